// The program's own print templates: which file a report loads, and the
// copies a data folder gets.
#include "foundation/print/shipped_templates.h"

#include "platform/failure.h"
#include "tests/support/program_folder_fixture.h"

#include <atomic>
#include <thread>

namespace {

class ShippedTemplatesTest : public ProgramFolderTest {
 protected:
  QString dataFolder() const { return root() + QStringLiteral("/data"); }
  QString shipped() const { return root() + QStringLiteral("/program/sys"); }
};

TEST_F(ShippedTemplatesTest, TheDataFoldersTemplateWinsThenTheProgramsOwn) {
  writeFile(shipped() + QStringLiteral("/IKPRT#02.txt"), QStringLiteral("program"));
  writeFile(shipped() + QStringLiteral("/IKPRT#C1.txt"), QStringLiteral("program"));
  writeFile(dataFolder() + QStringLiteral("/SYS/IKPRT#C1.TXT"), QStringLiteral("office"));
  const struct {
    const char* name;
    QString expected;
  } cases[] = {
      {"IKPRT#C1.txt", dataFolder() + QStringLiteral("/SYS/IKPRT#C1.TXT")},  // any letter case
      {"IKPRT#02.txt", shipped() + QStringLiteral("/IKPRT#02.txt")},
      {"iKPrt#02.TXT", shipped() + QStringLiteral("/IKPRT#02.txt")},
      {"SLPRT#04.txt", dataFolder() + QStringLiteral("/SYS/SLPRT#04.txt")},  // where it is missing
  };
  for (const auto& c : cases)
    EXPECT_EQ(printFormFile(dataFolder(), shipped(), QLatin1String(c.name)), c.expected) << c.name;
}

TEST_F(ShippedTemplatesTest, ADataFolderGetsTheTemplatesItLacksAndKeepsItsOwn) {
  writeFile(shipped() + QStringLiteral("/IKPRT#02.txt"), QStringLiteral("program 02"));
  writeFile(shipped() + QStringLiteral("/IKPRT#C1.txt"), QStringLiteral("program C1"));
  writeFile(dataFolder() + QStringLiteral("/sys/IKPRT#C1.txt"), QStringLiteral("office C1"));
  EXPECT_EQ(copyShippedTemplates(shipped(), dataFolder()), QStringList{QStringLiteral("IKPRT#02.txt")});
  EXPECT_EQ(bytesOf(dataFolder() + QStringLiteral("/sys/IKPRT#02.txt")), "program 02");
  EXPECT_EQ(bytesOf(dataFolder() + QStringLiteral("/sys/IKPRT#C1.txt")), "office C1");
  EXPECT_EQ(QDir(dataFolder() + QStringLiteral("/sys")).entryList(QDir::Files).size(), 2) << "no work file left";

  // Without templates of its own the program copies nothing; a data folder
  // that cannot take them is a failure naming it.
  EXPECT_TRUE(copyShippedTemplates(root() + QStringLiteral("/none"), dataFolder()).isEmpty());
  writeFile(root() + QStringLiteral("/file"), QStringLiteral("not a folder"));
  EXPECT_THROW(copyShippedTemplates(shipped(), root() + QStringLiteral("/file")), Failure);
}

}  // namespace

namespace {

// Two PCs setting up one new data folder at once both copy the templates:
// neither fails, and every copy is whole.
TEST_F(ShippedTemplatesTest, TwoPcsCopyingAtOnceBothSucceedAndLeaveWholeCopies) {
  const QByteArray body(64 * 1024, 'x');
  for (int i = 0; i < 40; ++i) writeFile(shipped() + QStringLiteral("/SLPRT#%1.txt").arg(i), QString::fromLatin1(body));
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    QDir(dataFolder()).removeRecursively();
    std::atomic<int> failures = 0;
    auto copy = [&] {
      try {
        copyShippedTemplates(shipped(), dataFolder());
      } catch (const Failure&) {
        ++failures;
      }
    };
    std::thread other(copy);
    copy();
    other.join();
    EXPECT_EQ(failures, 0);
    const QStringList copies = QDir(dataFolder() + QStringLiteral("/sys")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 40) << "no work file left";
    for (const QString& name : copies) EXPECT_EQ(bytesOf(dataFolder() + QStringLiteral("/sys/") + name), body) << name.toStdString();
  }
}

}  // namespace
