// The calls of a record across both call logs, written by python3-dbf as
// the caller-ID companion would write them.
#include "companies/attachments/received_calls.h"
#include "companies/attachments/received_calls_dialog.h"
#include "tests/companies/attachments/attachments_fixture.h"
#include "foundation/excel/excel_export.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"
#include "foundation/widgets/message_boxes.h"

#include <QStandardItemModel>
#include <QTableView>

namespace {

// Checks how the calls of one record are gathered from two DBF tables, the archive SLCID.DBF and
// the current log SLCIDT.DBF, and how a dialog lists and exports them. Rows are built by call(),
// written by a separate program, then read either directly or through the dialog, which needs its
// owner kind and number before show. A record is known by its kind together with its number,
// right-aligned in ten characters, since one number occurs under several kinds.
const QString kSeven = QStringLiteral("         7");

// Field names with their widths, in the order in which call() lists its values. CIDSERI is ten
// wide, the length of kSeven.
const QList<std::pair<const char*, int>> kLogFields = {
    {"CIDDATE", 10}, {"CIDTIME", 5},  {"CIDTELE", 20}, {"CIDLINE", 10}, {"CIDNAME", 30},
    {"CIDADDR", 60}, {"CIDSERI", 10}, {"CIDMODE", 1},  {"CIDBUFF", 1},  {"CIDSNUM", 14}};

// A call of the number and kind at date and time.
QStringList call(const char* date, const char* time, const QString& number, const char* kind, const char* phone,
                 const char* buffered = "") {
  // The values match kLogFields by position, so a change of order there must be made here too. The
  // last one, CIDSNUM, stays empty.
  return {QString::fromLatin1(date),
          QString::fromLatin1(time),
          QString::fromLatin1(phone),
          QStringLiteral("1"),
          QStringLiteral("홍길동"),
          QStringLiteral("서울"),
          number,
          QString::fromLatin1(kind),
          QString::fromLatin1(buffered),
          QString()};
}

// Each test call carries a label as its phone, so one list comparison shows both which rows came
// back and in what order.
QStringList phones(const QList<ReceivedCall>& calls) {
  QStringList list;
  for (const ReceivedCall& c : calls) list.append(c.phone);
  return list;
}

class ReceivedCallsTest : public AttachmentsTest {
 protected:
  // The archive and the current log, each written out of date order, with
  // calls of other records and kinds in between.
  void writeBothLogs() {
    // "a2" stands before the older "a1", so file order would give the wrong result. Number 17 also
    // ends in 7 and catches a partial match. The leading "-" marks a row as deleted.
    writeWithPeer("SLCID.DBF", kLogFields,
                  {call("2024.03.02", "09:00", kSeven, "M", "a2"), call("2024.03.01", "10:00", kSeven, "M", "a1", "B"),
                   call("2024.03.01", "11:00", kSeven, "C", "company"),
                   call("2024.03.01", "12:00", QStringLiteral("        17"), "M", "seventeen"),
                   QStringList{"-"} + call("2024.03.01", "08:00", kSeven, "M", "deleted")});
    writeWithPeer("SLCIDT.DBF", kLogFields,
                  {call("2024.05.02", "08:00", kSeven, "M", "c2"), call("2024.05.01", "23:59", kSeven, "M", "c1"),
                   call("2024.05.01", "00:00", kSeven, "Y", "offer"),
                   call("2024.01.01", "00:00", QStringLiteral("         8"), "M", "eight")});
  }
};

TEST_F(ReceivedCallsTest, TheArchiveComesFirstThenTheCurrentLogEachInDateOrderForTheKindAsked) {
  writeBothLogs();
  // The row "deleted" has the earliest time of this record and would come first if deleted rows
  // were read.
  EXPECT_EQ(phones(readReceivedCalls(dataFolder(), QStringLiteral("M"), kSeven)),
            QStringList({"a1", "a2", "c1", "c2"}));
  EXPECT_EQ(phones(readReceivedCalls(dataFolder(), QStringLiteral("C"), kSeven)), QStringList{"company"});
  EXPECT_EQ(phones(readReceivedCalls(dataFolder(), QStringLiteral("Y"), kSeven)), QStringList{"offer"});
  EXPECT_EQ(phones(readReceivedCalls(dataFolder(), QStringLiteral("M"), QStringLiteral("        17"))),
            QStringList{"seventeen"});
  // The limit counts both logs together.
  EXPECT_EQ(phones(readReceivedCalls(dataFolder(), QStringLiteral("M"), kSeven, 3)), QStringList({"a1", "a2", "c1"}));
  // A number is only ever a key, never part of an expression.
  for (const char* odd : {"7\" .OR. .T. .OR. \"", "'", ""})
    EXPECT_TRUE(readReceivedCalls(dataFolder(), QStringLiteral("M"), QString::fromLatin1(odd)).isEmpty());
}

TEST_F(ReceivedCallsTest, ADataFolderWithoutCallLogsHasNoCalls) {
  EXPECT_TRUE(readReceivedCalls(dataFolder(), QStringLiteral("M"), kSeven).isEmpty());
  // Only the current log exists now; a missing archive must not stop it from being read.
  writeWithPeer("SLCIDT.DBF", kLogFields, {call("2024.05.02", "08:00", kSeven, "M", "c2")});
  EXPECT_EQ(phones(readReceivedCalls(dataFolder(), QStringLiteral("M"), kSeven)), QStringList{"c2"});
}

TEST_F(ReceivedCallsTest, AFullArchiveLeavesNoRoomForTheCurrentLog) {
  QList<QStringList> archive;
  // The index becomes a time of day: 75 gives "01:15". Times repeat after 1440 rows, which does no
  // harm because the rows need not differ.
  for (int i = 0; i < kMaxReceivedCalls; ++i)
    archive.append(
        call("2024.01.01",
             qPrintable(QStringLiteral("%1:%2").arg(i / 60 % 24, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0'))),
             kSeven, "M", "old"));
  writeWithPeer("SLCID.DBF", kLogFields, archive);
  // This call is newer than the whole archive, so it would show up if the limit kept the latest
  // calls instead of the first ones read.
  writeWithPeer("SLCIDT.DBF", kLogFields, {call("2024.05.02", "08:00", kSeven, "M", "new")});
  const QList<ReceivedCall> calls = readReceivedCalls(dataFolder(), QStringLiteral("M"), kSeven);
  EXPECT_EQ(calls.size(), kMaxReceivedCalls);
  EXPECT_FALSE(phones(calls).contains(QStringLiteral("new")));
}

TEST_F(ReceivedCallsTest, TheDialogNumbersTheCallsMarksKeptOnesAndExportsThem) {
  writeBothLogs();
  ScriptedMessageBoxes boxes;
  TFormSLTel dialog;
  dialog.OwnerKind = QStringLiteral("M");
  dialog.OwnerNo = kSeven;
  dialog.show();
  QStandardItemModel* calls = dialog.calls();
  // An assertion, because item() returns null for a missing row and the checks below use the
  // result directly.
  ASSERT_EQ(calls->rowCount(), 4);
  EXPECT_EQ(calls->headerData(1, Qt::Horizontal).toString(), QStringLiteral("수신일시"));
  EXPECT_EQ(calls->item(0, 0)->text(), QStringLiteral("   1"));
  EXPECT_EQ(calls->item(3, 0)->text(), QStringLiteral("   4"));
  EXPECT_EQ(calls->item(0, 1)->text(), QStringLiteral("2024.03.01 10:00"));
  // "a1" was written with "B" in CIDBUFF. Only its phone cell is yellow: the same column of the
  // next row and the date cell beside it are not.
  EXPECT_EQ(calls->item(0, 2)->background().color(), QColor(Qt::yellow));
  EXPECT_NE(calls->item(1, 2)->background().color(), QColor(Qt::yellow));
  EXPECT_NE(calls->item(0, 1)->background().color(), QColor(Qt::yellow));
  EXPECT_EQ(dialog.grid()->currentIndex(), calls->index(3, 1));  // the newest call

  // The file name takes the owner number without its padding.
  EXPECT_EQ(dialog.exportFile(), home() + QStringLiteral("DOC/PELNOR-수신내역-7.xlsx"));
  // The handler must be in place before exportCalls opens the form. It saves and then rejects the
  // form to close it, yet exportCalls still returns true. The cast relies on the next dialog being
  // the export form.
  onNextDialog(
      [](QDialog& form) {
        static_cast<TFormDBF2Excel&>(form).SaveToExcel();
        form.reject();
      },
      &dialog);
  EXPECT_TRUE(dialog.exportCalls());
  // The sheet is read back by openpyxl, one line per row with cells joined by "|"; empty cells
  // print as nothing.
  const QString sheet =
      programOutput(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys, openpyxl\n"
                                    "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
                                    "  print('|'.join(str(c or '') for c in r))\n"),
                     dialog.exportFile()});
  const QStringList lines = sheet.split(u'\n', Qt::SkipEmptyParts);
  // One heading line and four calls.
  ASSERT_EQ(lines.size(), 5) << sheet.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("순번|수신일시|전화번호|회선구분|고객명|고객주소"));
  // section() from field 1 skips the running number and compares the rest of the row.
  EXPECT_EQ(lines[1].section(u'|', 1), QStringLiteral("2024.03.01 10:00|a1|1|홍길동|서울"));
  EXPECT_EQ(lines[4].section(u'|', 1, 2), QStringLiteral("2024.05.02 08:00|c2"));
}

TEST_F(ReceivedCallsTest, ARecordWithoutCallsShowsTheHeadOnly) {
  ScriptedMessageBoxes boxes;
  TFormSLTel dialog;
  dialog.OwnerKind = QStringLiteral("C");
  dialog.OwnerNo = kSeven;
  dialog.show();
  // No log was written in this test, so the list is empty but keeps its six columns, and no
  // message is shown.
  EXPECT_EQ(dialog.calls()->rowCount(), 0);
  EXPECT_EQ(dialog.calls()->columnCount(), 6);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
