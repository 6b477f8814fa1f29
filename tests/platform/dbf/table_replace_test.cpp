// Replacing a table whole by one built beside it: the new rows, memos and
// tags take the old ones' place, and a replacement cut short at any step
// is finished by the next open.

#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using dbf::Table;
using namespace Qt::StringLiterals;

class TableReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    make(QStringLiteral("NOTE.DBF"), {{"1", "옛 메모"}, {"2", "둘"}});
    make(QStringLiteral("NOTE_NEW.DBF"), {{"7", "새 메모"}});
  }

  QString path(const QString& name) const { return m_dir.path() + u'/' + name; }

  void make(const QString& name, const std::vector<std::pair<const char*, const char*>>& rows) {
    Table::create(path(name), {{QStringLiteral("CODE"), 'C', 4, 0}, {QStringLiteral("MEMO1"), 'M', 10, 0}});
    Table table;
    open(table, name, true);
    table.createTag({QStringLiteral("CODE"), QStringLiteral("CODE"), {}, false, false});
    for (const auto& [code, memo] : rows) {
      table.append();
      table.setText(u"CODE", QString::fromUtf8(code));
      table.setText(u"MEMO1", QString::fromUtf8(memo));
      table.commit();
    }
  }

  void open(Table& table, const QString& name, bool exclusive) {
    table.setFolder(m_dir.path());
    table.setTableName(name);
    table.setExclusive(exclusive);
    table.open();
  }

  // CODE=MEMO1 of every row, found through the tag.
  QStringList rows() {
    Table table;
    open(table, QStringLiteral("NOTE.DBF"), false);
    table.setOrder(1);
    QStringList found;
    for (table.goTop(); !table.eof(); table.skip())
      found.append(table.text(u"CODE").trimmed() + u'=' + table.text(u"MEMO1"));
    if (!found.isEmpty()) { EXPECT_TRUE(table.seek(found.first().left(1))); }
    return found;
  }

  QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir m_dir;
};

TEST_F(TableReplace, TheBuiltTableTakesThePlaceOfTheOneHeldAlone) {
  Table held;
  open(held, QStringLiteral("NOTE.DBF"), true);
  held.replaceWith(path(QStringLiteral("NOTE_NEW.DBF")));
  EXPECT_FALSE(held.isOpen());
  EXPECT_EQ(rows(), QStringList{u"7=새 메모"_s});
  EXPECT_EQ(files(), (QStringList{"NOTE.DBF", "NOTE.NSX", "NOTE.SMT"}));
}

TEST_F(TableReplace, ATableOthersHaveOpenIsNotReplaced) {
  Table shared, other;
  open(shared, QStringLiteral("NOTE.DBF"), false);
  open(other, QStringLiteral("NOTE.DBF"), false);
  try {
    shared.replaceWith(path(QStringLiteral("NOTE_NEW.DBF")));
    FAIL() << "replaced a table held by others";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::Busy);
  }
  other.close();
  shared.close();
  EXPECT_EQ(rows(), (QStringList{u"1=옛 메모"_s, u"2=둘"_s}));
}

// A process that died once the replacement was decided (the mark written)
// leaves the files as they were at any later step; the next open, of any
// cursor, finishes the replacement.
TEST_F(TableReplace, AReplacementCutShortIsFinishedByTheNextOpen) {
  const QString base = m_dir.path() + u'/';
  const QString kept = QDir(m_dir.path()).filePath(QStringLiteral("kept"));
  QDir().mkpath(kept);
  for (const QString& file : files()) QFile::copy(base + file, kept + u'/' + file);
  struct Case {
    const char* name;
    QStringList renamed;  // of the built files, those already in place
  };
  for (const Case& c : {Case{"mark only", {}}, Case{"memo renamed", {".SMT"}}, Case{"memo and index renamed", {".SMT", ".NSX"}}}) {
    SCOPED_TRACE(c.name);
    for (const QString& file : files()) QFile::remove(base + file);
    for (const QString& file : QDir(kept).entryList(QDir::Files)) QFile::copy(kept + u'/' + file, base + file);
    for (const QString& extension : c.renamed) {
      QFile::remove(base + u"NOTE"_s + extension);
      QFile::rename(base + u"NOTE_NEW"_s + extension, base + u"NOTE"_s + extension);
    }
    QFile mark(base + u"NOTE.SWP"_s);
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.write("NOTE_NEW.DBF");
    mark.close();
    EXPECT_EQ(rows(), QStringList{u"7=새 메모"_s});
    EXPECT_EQ(files(), (QStringList{"NOTE.DBF", "NOTE.NSX", "NOTE.SMT"}));
  }
}

// Without the mark the built files are no one's: the table stays itself.
TEST_F(TableReplace, BuiltFilesWithoutTheMarkChangeNothing) {
  EXPECT_EQ(rows(), (QStringList{u"1=옛 메모"_s, u"2=둘"_s}));
  EXPECT_TRUE(files().contains(u"NOTE_NEW.DBF"_s));
}

}  // namespace
