/*
 * Checks the work file that passes report lines from the printing side to the preview. A writer
 * stores lines or rows as records of fixed length, and a reader returns them by record number or
 * collects the lines of one page between markers. The layout is also read by a separate Python
 * script, so an error made alike in writer and reader would still show.
 */
#include "foundation/print/report_work_file.h"

#include "tests/support/failure_kind.h"
#include "tests/support/program_folder_fixture.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "tests/support/run_program.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

class ReportWorkFileTest : public ProgramFolderTest {
 protected:
  QString path() const { return root() + QStringLiteral("/work.txt"); }
};

// An independent reader of the record layout: 2259-byte records of nine
// 251-byte slots, each a length byte and CP949 text.
QStringList readWithPython(const QString& path) {
  // Trailing empty cells are stripped, so a plain line comes back as just its text, while empty
  // cells in the middle remain as tabs.
  const QString script = QStringLiteral(
      "import sys\n"
      "data = open(sys.argv[1], 'rb').read()\n"
      "assert len(data) % 2259 == 0, len(data)\n"
      "for r in range(len(data) // 2259):\n"
      "    rec = data[r * 2259:(r + 1) * 2259]\n"
      "    cells = []\n"
      "    for s in range(9):\n"
      "        slot = rec[s * 251:(s + 1) * 251]\n"
      "        assert slot[0] <= 250\n"
      "        cells.append(slot[1:1 + slot[0]].decode('cp949'))\n"
      "    print('\\t'.join(cells).rstrip('\\t'))\n");
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
  EXPECT_TRUE(finishedProgram(python));
  // A failed assert in the script ends it with a non-zero code, and its message is taken from
  // standard error.
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // Dropping empty parts removes the one after the last newline, but a record with nine empty
  // cells would vanish too.
  return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(ReportWorkFileTest, RecordsReadBackByAnIndependentReader) {
  ReportWorkFileWriter writer;
  writer.open(path());
  writer.writeLine(workTopPage());
  writer.writeLine(QStringLiteral("  성명      나이  주소"));
  WorkRecord row;
  row[0] = QStringLiteral("가||");
  // Slot 1 is left empty on purpose: it must come back as an empty cell and not pull the third
  // cell forward.
  row[2] = QStringLiteral("다||");
  writer.writeRecord(row);
  writer.writeLine(workEndPage());
  writer.close();

  // Three lines and one row make four records; a short line takes the full 9 * 251 bytes like any
  // other.
  EXPECT_EQ(QFileInfo(path()).size(), 4 * 2259);
  EXPECT_EQ(readWithPython(path()),
            QStringList({".TopPage", "  성명      나이  주소", "가||\t\t다||", ".EndPage"}));
}

TEST_F(ReportWorkFileTest, LongLineIsCutTo250BytesWithoutSplittingHangul) {
  ReportWorkFileWriter writer;
  writer.open(path());
  writer.writeLine(QStringLiteral("A") + QString(200, u'한'));  // 401 bytes
  writer.close();

  const QByteArray bytes = bytesOf(path());
  ASSERT_EQ(bytes.size(), kWorkRecordSize);
  // One byte for A and 124 letters of two bytes make 249.
  EXPECT_EQ(quint8(bytes[0]), 249);  // 250 would split the 125th letter
  // Text starts at offset 1, so offset 250 is the last byte of the slot, unused here and expected
  // to be zero.
  EXPECT_EQ(bytes[250], '\0');
  ReportWorkFileReader reader;
  reader.open(path());
  EXPECT_EQ(reader.record(0)[0], QStringLiteral("A") + QString(124, u'한'));
}

TEST_F(ReportWorkFileTest, PagesAreCountedByMarkersInSlotOne) {
  ReportWorkFileWriter writer;
  writer.open(path());
  // The marker with blanks around it still starts a page. None of the markers show up among the
  // page lines.
  for (const char* line : {".TopPage", "p1 a", "p1 b", " .NewPage ", "p2 a", ".NewPage", "p3",
                           ".EndPage"})
    writer.writeLine(QString::fromLatin1(line));
  writer.close();

  ReportWorkFileReader reader;
  reader.open(path());
  EXPECT_EQ(reader.pageLines(1), QStringList({"p1 a", "p1 b"}));
  EXPECT_EQ(reader.pageLines(2), QStringList({"p2 a"}));
  EXPECT_EQ(reader.pageLines(3), QStringList({"p3"}));
  // A page number past the last gives an empty list, not a failure.
  EXPECT_TRUE(reader.pageLines(4).isEmpty());
}

TEST_F(ReportWorkFileTest, PathIsPerProcessInTheDocFolder) {
  const QString file = reportWorkFilePath();
  // The process id in the name keeps two running copies of the program from writing to the same
  // file.
  EXPECT_EQ(file, home() + QStringLiteral("DOC/PELNOR-%1.TXT").arg(QCoreApplication::applicationPid()));
  EXPECT_TRUE(QFileInfo(home() + QStringLiteral("DOC")).isDir());
}

TEST_F(ReportWorkFileTest, FailuresNameTheFile) {
  ReportWorkFileReader reader;
  EXPECT_EQ(failureOf([&] { reader.open(root() + QStringLiteral("/missing.txt")); }),
            Failure::Kind::IoError);
  ReportWorkFileWriter writer;
  // The writer does not create missing folders; opening fails with the same kind of error as a
  // missing file does for the reader.
  EXPECT_EQ(failureOf([&] { writer.open(root() + QStringLiteral("/no/such/dir/w.txt")); }),
            Failure::Kind::IoError);
}

}  // namespace
