// The recipient lists of SMS requests: the group list over a real table
// (numbers in any form, the fall-back field, consent, repeats, the cap and
// the caller's cursor), the personal list, and the spreadsheet list over
// sheets written by other programs' libraries.
#include "tests/messaging/sms/sms_fixture.h"

#include "messaging/sms/recipient_lists.h"
#include "messaging/sms/sender/sms_provider_link.h"
#include "messaging/sms/sender/sms_send_rules.h"
#include "messaging/sms/sms_numbers.h"
#include "messaging/sms/spreadsheet_list.h"

#include "platform/failure.h"
#include "tests/support/run_program.h"

namespace {

// One entry a group list should hold. The texts are UTF-8 literals, turned into QString where they
// are compared; mark is a blank for a number to send to and '*' for a repeat.
struct Expected {
  char16_t mark;
  const char* phone;
  const char* key;
  const char* name;
};

// Turns the table into the lines it would show, so that one comparison covers mark, running
// number, phone and name together.
QStringList linesOf(const RecipientTable& table) {
  QStringList lines;
  for (int i = 0; i < table.Count(); ++i) lines << table.listLine(i);
  return lines;
}

TEST(SmsNumberRule, OnlyOneKoreanMobileNumberPasses) {
  // An accepted number comes back in one form whatever its punctuation: eleven digits as 3-4-4,
  // ten as 3-3-4. Landlines, two numbers in one text, trailing words, full-width digits and a
  // wrong count of digits are refused whole; nothing is cut out of them.
  const struct {
    const char* text;
    const char* number;  // nullptr: refused
  } cases[] = {
      {"010-1234-5678", "010-1234-5678"},
      {" (010) 1234.5678 ", "010-1234-5678"},
      {"01612345678", "016-1234-5678"},
      {"011-444-5555", "011-444-5555"},
      {"abcdefghijk", nullptr},
      {"010-1111-2222|010-3333-4444", nullptr},
      {"010-1111-2222,010-3333-4444", nullptr},
      {"010-1234-5678 본인", nullptr},
      {"02-555-0101", nullptr},
      {"031-123-4567", nullptr},
      {"010-123", nullptr},
      {"010123456789", nullptr},
      {"0201234567", nullptr},
      {"", nullptr},
      {"０１０-1234-5678", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<QString> number = smsMobileNumber(QString::fromUtf8(c.text));
    EXPECT_EQ(number.has_value(), c.number != nullptr) << c.text;
    // Reached only when both sides hold a number. A mismatch in that has been reported by the line
    // above, and an empty optional is never read.
    if (number && c.number) { EXPECT_EQ(*number, QString::fromUtf8(c.number)) << c.text; }
  }
  // A number stored as a number lost its leading 0.
  EXPECT_EQ(smsSheetPhoneCell(QStringLiteral("1012345678")), u"01012345678");
  // Nine or ten digits beginning with 1 get the 0 back, as here 101234567 becomes 0101234567. The
  // texts below stay as they are: one already has its 0, one has eight digits, one thirteen, and
  // one is empty.
  EXPECT_EQ(smsSheetPhoneCell(QStringLiteral("101234567")), u"0101234567");
  for (const char* kept : {"010-1234-5678", "25550101", "1234567890123", ""})
    EXPECT_EQ(smsSheetPhoneCell(QString::fromUtf8(kept)), QString::fromUtf8(kept));
}

TEST(SmsSendRules, AReservationMustNameARealMomentNotInThePast) {
  // The moment is passed in, so the results do not hang on the clock. Its 40 seconds matter: 10:30
  // on the same day is still accepted although the minute has begun, while 10:29 is refused.
  const QDateTime now(QDate(2026, 12, 13), QTime(10, 30, 40));
  // Besides past moments, the refused rows hold dates and times that do not exist, such as 29
  // February in 2027, which is no leap year, and the empty masks of the two edits.
  const struct {
    const char* date;
    const char* time;
    bool refused;
  } cases[] = {
      {"2026.12.13", "10:30", false}, {"2026.12.14", "09:00", false}, {"2027.02.28", "23:59", false},
      {"2026.13.45", "25:99", true},  {"2026.12.14", "25:00", true},  {"2027.02.29", "10:00", true},
      {"2026.12.13", "10:29", true},  {"2025.12.31", "23:59", true},  {"    .  .  ", "  :  ", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(smsReservationRefusal(QString::fromUtf8(c.date), QString::fromUtf8(c.time), now).has_value(), c.refused)
        << c.date << " " << c.time;
}

TEST(SmsSendRules, TheGroupSummaryCountsWhatWentAndSaysSoWhenNothingDid) {
  // For batches the headline goes by accepted and not by sent: 1203 sent with 0 accepted reads as
  // nothing sent, and 700 accepted gives "( 700 )".
  SmsGroupTally batches;
  batches.batched = true;
  batches.sent = 1203;
  batches.accepted = 0;
  batches.failures = {QStringLiteral("1번째 묶음")};
  EXPECT_EQ(smsGroupHeadline(QStringLiteral("단체발송을 완료하였습니다"), batches),
            QStringLiteral("단체발송된 문자가 없습니다 (전송된 문자 0건)"));
  batches.accepted = 700;
  EXPECT_EQ(smsGroupHeadline(QStringLiteral("단체발송을 완료하였습니다"), batches),
            QStringLiteral("단체발송을 완료하였습니다 ( 700 )"));

  // One by one, the failures are taken off what was sent: 3 less 3 leaves none, so the report
  // opens with the line for nothing sent. The 2 refused numbers are reported in a sentence of
  // their own.
  SmsGroupTally oneByOne;
  oneByOne.sent = 3;
  oneByOne.failed = 3;
  oneByOne.numbersRefused = 2;
  const QString report = standardGroupReport(QStringLiteral("SMS 전송을 완료하였습니다"), oneByOne);
  EXPECT_TRUE(report.startsWith(QStringLiteral("단체발송된 문자가 없습니다"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("2개의 자료는 휴대폰번호가 아니어서 발송에서 제외되었습니다")));
}

using RecipientListTest = SmsFolderTest;

TEST_F(RecipientListTest, GroupListTakesMobilesOnceConsentedAndMarksLaterRepeats) {
  // A row gives key, name, mobile, fall-back phone and consent, in the order of the table's fields
  // below; texts left off at the end are blank. The entries are what the list must hold after the
  // walk, in table order.
  const struct {
    const char* name;
    QList<Contact> rows;
    QList<Expected> entries;
    int dupes;
  } cases[] = {
      {"a mobile in any punctuation",
       {{"1", "김민수", " (010) 1234.5678 "}, {"2", "이영희", "016 123 4567"}, {"3", "박지훈", "01098765432"}},
       {{u' ', "010-1234-5678", "1", "김민수"},
        {u' ', "016-123-4567", "2", "이영희"},
        {u' ', "010-9876-5432", "3", "박지훈"}},
       0},
      {"landlines and short numbers are skipped",
       {{"1", "서울", "02-123-4567"}, {"2", "경기", "031-123-4567"}, {"3", "짧음", "010-123"}, {"4", "빈칸", ""}},
       {},
       0},
      {"the fall-back field stands in for a mobile shorter than 10",
       {{"1", "없음", "", "010 2222 3333"}, {"2", "짧음", "010-11", "011-444-5555"}, {"3", "있음", "010-1111-2222", "010-9999-9999"},
        {"4", "둘다집", "", "02-555-0101"}},
       {{u' ', "010-2222-3333", "1", "없음"},
        {u' ', "011-444-5555", "2", "짧음"},
        {u' ', "010-1111-2222", "3", "있음"}},
       0},
      {"consent 0 leaves a row out; blank and 1 take it",
       {{"1", "거부", "010-1111-1111", "", "0"}, {"2", "빈값", "010-2222-2222", "", ""}, {"3", "동의", "010-3333-3333", "", "1"}},
       {{u' ', "010-2222-2222", "2", "빈값"}, {u' ', "010-3333-3333", "3", "동의"}},
       0},
      {"every later repeat is marked, however it was written",
       {{"1", "첫째", "010-1234-5678"}, {"2", "둘째", "01012345678"}, {"3", "셋째", "010-5555-6666"}, {"4", "넷째", "010 1234 5678"}},
       {{u' ', "010-1234-5678", "1", "첫째"},
        {u'*', "010-1234-5678", "2", "둘째"},
        {u' ', "010-5555-6666", "3", "셋째"},
        {u'*', "010-1234-5678", "4", "넷째"}},
       2},
      {"an empty table", {}, {}, 0},
  };
  // Rows that want SMS but hold no mobile number are counted for the summary.
  const int refused[] = {0, 2, 1, 0, 0, 0};
  // refused runs parallel to cases by index, so a new case needs its count there too.
  for (int k = 0; k < int(std::size(cases)); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.name);
    // Each case starts from a newly made table, so no row of the case before can leak in. The
    // table object of that case has gone out of scope by then and no longer holds the file.
    QFile::remove(contactsPath());
    dbf::Table::create(contactsPath(), fieldList({"KEY C10", "NAME C20", "MOBILE C20", "PHONE C20", "CONSENT C1"}));
    addContacts(c.rows);
    dbf::Table table;
    table.setTableName(contactsPath());
    table.open();
    const RecipientTable list = SmsBuildGroupList(groupRequest(table)).recipients;
    // An assertion, because the loop below indexes the expected entries by the list's count.
    ASSERT_EQ(list.Count(), c.entries.size());
    EXPECT_EQ(list.DupeCount(), c.dupes);
    // Not every skipped row counts. In the second case the two landlines do, while "010-123" and
    // the blank, both too short and without a fall-back, do not. In the third it is the landline
    // in the fall-back field, and a row without consent is not counted at all.
    EXPECT_EQ(list.RefusedCount(), refused[k]);
    for (int i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.entry(i).Mark, QChar(c.entries[i].mark)) << i;
      EXPECT_EQ(list.entry(i).Phone, QString::fromUtf8(c.entries[i].phone)) << i;
      // Key and name come from fixed-width fields and may carry padding, so they are trimmed
      // first. The phone above is compared exactly, since the list must hold it in its normal
      // form.
      EXPECT_EQ(list.entry(i).Key.trimmed(), QString::fromUtf8(c.entries[i].key));
      EXPECT_EQ(list.entry(i).Name.trimmed(), QString::fromUtf8(c.entries[i].name));
    }
  }
}

TEST_F(RecipientListTest, GroupListFollowsTheCallersFilterAndPutsItsCursorBack) {
  addContacts({{"1", "가", "010-1111-1111"}, {"2", "나", "010-2222-2222"}, {"3", "다", "010-3333-3333"}});
  dbf::Table table;
  table.setTableName(contactsPath());
  table.open();
  // Hides record 2, so the table shows two rows.
  table.setFilter(QStringLiteral("KEY <> \"2\""));
  table.goTop();
  table.skip();
  // goTop and skip lead to record 3, so a cursor left at the top by the walk would be noticed.
  const qint64 shown = table.recNo();
  QList<std::pair<qint64, qint64>> steps;
  const GroupListOutcome outcome = SmsBuildGroupList(groupRequest(table), [&](qint64 row, qint64 rows) {
    steps << std::pair(row, rows);
    return true;
  });
  EXPECT_EQ(outcome.recipients.Count(), 2);
  // The callback gets the place among the rows the filter shows and their total, not record
  // numbers: record 3 is reported as row 2 of 2.
  EXPECT_EQ(steps, (QList<std::pair<qint64, qint64>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(table.recNo(), shown);

  // A stopped walk hands over what it took.
  const GroupListOutcome stopped = SmsBuildGroupList(groupRequest(table), [](qint64 row, qint64) { return row < 2; });
  // The callback is asked before a row is taken: it agrees to row 1 and refuses row 2, so only the
  // first contact is in the list.
  EXPECT_EQ(stopped.recipients.Count(), 1);
  // Only rows dropped because the list is full count as left out, not those after a stop by the
  // caller.
  EXPECT_EQ(stopped.rowsLeftOut, 0);

  TxSMS wrongField = groupRequest(table);
  // A field the table does not have. The failure must leave the cursor where the caller had it, as
  // a finished walk does.
  wrongField.Phone1 = QStringLiteral("HP");
  EXPECT_THROW(SmsBuildGroupList(wrongField), Failure);
  EXPECT_EQ(table.recNo(), shown);
}

TEST_F(RecipientListTest, AFullGroupStopsAndCountsTheRowsItLeftOut) {
  QList<Contact> rows;
  QList<QByteArray> numbers;
  // Builds distinct numbers, so that no repeat blurs the counts. Adding 10000 and cutting the
  // first digit keeps the leading zeros: i = 7 gives 10007, then "0007", and the number
  // 010-1000-0007.
  for (int i = 0; i < RecipientTable::kCapacity + 3; ++i)
    numbers << QByteArray("010-") + QByteArray::number(1000 + i / 10000) + '-' + QByteArray::number(10000 + i % 10000).mid(1);
  // The numbers are complete in their own list before this loop, so the pointers from constData
  // stay good until addContacts has written the rows.
  for (const QByteArray& number : numbers) rows.append({"k", "n", number.constData()});
  rows.insert(5, {"k", "n", "02-000-0000"});  // a row not taken still counts as a row walked
  addContacts(rows);
  dbf::Table table;
  table.setTableName(contactsPath());
  table.open();
  const GroupListOutcome outcome = SmsBuildGroupList(groupRequest(table));
  EXPECT_EQ(outcome.recipients.Count(), RecipientTable::kCapacity);
  EXPECT_EQ(outcome.recipients.DupeCount(), 0);
  // The table has kCapacity + 4 rows, one of them the landline. Taking the list's count off the
  // rows would give 4; the right answer is the 3 rows never reached.
  EXPECT_EQ(outcome.rowsLeftOut, 3);
  EXPECT_EQ(outcome.recipients.entry(RecipientTable::kCapacity - 1).Phone, u"010-1006-9998");
}

// The personal list judges a phone by its length alone, with the punctuation counted: 0101234567
// has ten characters and is dropped, while 010-123-4567 has twelve and is kept as written.
TEST(PersonalList, TakesEachPhoneLongerThanTenAsGiven) {
  TxSMS request;
  request.Mode = QStringLiteral("P");
  request.Phone1 = QStringLiteral("0101234567");  // ten characters: left out
  request.Name1 = QStringLiteral("하나");
  request.Phone2 = QStringLiteral("010-123-4567");
  request.Name2 = QStringLiteral("둘");
  request.Phone3 = QStringLiteral("010-123-4567");
  request.Name3 = QStringLiteral("셋");
  const RecipientTable list = SmsBuildPersonalList(request);
  ASSERT_EQ(list.Count(), 2);
  // The running number counts the entries taken, so the second phone is shown as 1. The phone is
  // padded to 13 places, which puts one more blank before the name than a full 010-1234-5678 would
  // have.
  EXPECT_EQ(list.listLine(0), QStringLiteral("     1)  010-123-4567    둘"));
  EXPECT_EQ(list.entry(1).Mark, u' ');  // repeats are not marked here
  EXPECT_EQ(list.DupeCount(), 0);
}

TEST(RecipientTableMarks, ExclusionTogglesAndKeepsThePlannedCountExact) {
  RecipientTable list;
  for (const char* phone : {"010-1", "010-2", "010-1", "010-3", "010-2", "010-4", "010-5", "010-6", "010-7", "010-8"}) {
    list.append({QString(), QString::fromLatin1(phone), QString(), QString()});
    // Marks after the append, so the table already holds the new entry when repeats are looked
    // for. The entries at index 2 and 4 become the two repeats.
    SmsMarkDuplicate(list, QString::fromLatin1(phone));
  }
  ASSERT_EQ(list.DupeCount(), 2);
  list.toggleExclusion(3);
  // Of 10 entries, true leaves out the 2 repeats and the excluded one, giving 7; false leaves out
  // only the excluded one, giving 9.
  EXPECT_EQ(list.plannedCount(true), 7);
  EXPECT_EQ(list.plannedCount(false), 9);
  EXPECT_EQ(list.listLine(3).left(1), u"x");

  // Twice on the same line: as it was.
  list.toggleExclusion(3);
  EXPECT_EQ(list.entry(3).Mark, u' ');
  EXPECT_EQ(list.ExcludeCount(), 0);
  // A repeat left out is not taken off twice, and is a repeat again when
  // re-admitted.
  list.toggleExclusion(2);
  // Entry 2 is now excluded and no longer counted as a repeat, so 10 less the other repeat and
  // less the exclusion gives 8. Taking it off under both heads would give 7.
  EXPECT_EQ(list.plannedCount(true), 8);
  EXPECT_EQ(list.plannedCount(false), 9);
  list.toggleExclusion(2);
  EXPECT_EQ(list.entry(2).Mark, u'*');
  EXPECT_EQ(list.plannedCount(true), 8);
  // An index past the end changes nothing.
  list.toggleExclusion(99);
  EXPECT_EQ(list.ExcludeCount(), 0);
}

// --- Spreadsheet lists ----------------------------------------------------------

class SpreadsheetListTest : public SmsFolderTest {
 protected:
  // Writes rows (column A, column B; None for an empty cell) with xlwt
  // (".xls") or openpyxl (".xlsx"), as another program would.
  QString writeSheet(const QString& name, const QString& rowsExpression) {
    const QString path = root() + u'/' + name;
    // rowsExpression is pasted in as Python source, so it must be a valid expression giving rows.
    // Only the script's own %1 is replaced; a format such as %08d inside the expression reaches
    // Python untouched.
    const QString script =
        name.endsWith(QStringLiteral(".xls"))
            ? QStringLiteral("import sys, xlwt\nbook = xlwt.Workbook(encoding='utf-8')\nsheet = book.add_sheet('s')\n"
                             "for r, row in enumerate(%1):\n"
                             "    for c, v in enumerate(row):\n"
                             "        if v is not None: sheet.write(r, c, v)\n"
                             "book.save(sys.argv[1])\n")
                  .arg(rowsExpression)
            : QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook(write_only=True)\nsheet = book.create_sheet()\n"
                             "for row in %1: sheet.append(row)\nbook.save(sys.argv[1])\n")
                  .arg(rowsExpression);
    // The path travels as an argument and not inside the script, so it needs no quoting for
    // Python.
    const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // An expectation, because gtest's ASSERT macros cannot be used in a function that returns a
    // value. The script's output then shows what Python complained about.
    EXPECT_EQ(code, 0) << output.toStdString();
    return path;
  }
};

TEST_F(SpreadsheetListTest, RowsOfBothFormatsGiveTheListWithAllButTheLastRepeatMarked) {
  // Rows 3 and 7 share a number; row 2 has none; row 4 has no name; row 8
  // is a number cell; rows 9 to 11 hold no mobile number; row 12 is empty.
  const QString rows = QStringLiteral(
      "[['010-1111-1111', '김민수'], [None, '번호없음'], ['  010-3333-3333 ', ' 이영희 '], ['010-4444-4444', None],"
      " ['010-5555-5555', '박'], ['010-6666-6666', '최'], ['010-3333-3333', '다시'], [1012345678, '숫자'],"
      " ['010-1111-2222|010-3333-4444', '둘'], ['abcdefghijk', '글자'], ['02-555-0101', '집'], [None, None],"
      " ['010-7777-7777', '끝']]");
  for (const QString& name : {QStringLiteral("list.xls"), QStringLiteral("list.xlsx")}) {
    SCOPED_TRACE(name.toStdString());
    const QList<ExcelRow> read = readExcelRows(writeSheet(name, rows));
    // Rows without a number and the empty row are kept by the reader, so index plus 1 is the row
    // in the sheet.
    ASSERT_EQ(read.size(), 13);
    // The reader trims the phone but leaves the blanks around the name.
    EXPECT_EQ(read[2].Phone, u"010-3333-3333");
    EXPECT_EQ(read[2].Name, u" 이영희 ");
    EXPECT_EQ(read[3].Name, u"");
    // The number cell 1012345678 has its leading 0 back already at this stage, before the list is
    // built.
    EXPECT_EQ(read[7].Phone, u"01012345678");
    QStringList refused;
    const RecipientTable list = SmsSpreadsheetList(read, &refused);
    // Here the earlier repeat gets the mark and the last one stays plain, the reverse of the group
    // list: sheet row 3 is '*' and row 7 is to be sent. The running numbers skip the refused rows.
    EXPECT_EQ(linesOf(list), (QStringList{QStringLiteral("     1)  010-1111-1111   김민수"),
                                          QStringLiteral("*    2)  010-3333-3333    이영희 "),
                                          QStringLiteral("     3)  010-4444-4444   "),
                                          QStringLiteral("     4)  010-5555-5555   박"),
                                          QStringLiteral("     5)  010-6666-6666   최"),
                                          QStringLiteral("     6)  010-3333-3333   다시"),
                                          QStringLiteral("     7)  010-1234-5678   숫자"),
                                          QStringLiteral("     8)  010-7777-7777   끝")}));
    EXPECT_EQ(list.DupeCount(), 1);
    // Rows 2, 9, 10 and 11. Row 2 counts because it has a name without a number, while row 12,
    // empty in both columns, is passed over silently.
    EXPECT_EQ(list.RefusedCount(), 4);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("2행: "), QStringLiteral("9행: 010-1111-2222|010-3333-4444"),
                                    QStringLiteral("10행: abcdefghijk"), QStringLiteral("11행: 02-555-0101")}));
  }
}

// Rows past the capacity are not read at all: the over-long cell at the end
// would refuse the sheet if they were.
TEST_F(SpreadsheetListTest, ALongSheetGivesItsFirstRowsAndABadFileFails) {
  const QList<ExcelRow> read = readExcelRows(writeSheet(
      QStringLiteral("long.xlsx"),
      QStringLiteral("[*(['010-%08d' % i, 'n%d' % i] for i in range(70000)), ['x' * 40000]]")));
  ASSERT_EQ(read.size(), RecipientTable::kCapacity);
  // i starts at 0, so the last row read carries the capacity less 1, padded to eight digits.
  EXPECT_EQ(read.last().Phone, u"010-00069998");

  writeFile(root() + QStringLiteral("/not.xls"), QStringLiteral("이것은 엑셀이 아닙니다"));
  // The name ends in .xls but the content is plain text. That must come out as a Failure and not
  // as an empty list.
  EXPECT_THROW(readExcelRows(root() + QStringLiteral("/not.xls")), Failure);
}

}  // namespace
