// The cash-receipt book without a window: its layout, numbering, the
// entry dialog's writes (an approved row keeps what the service approved),
// the delete with its audit row and the small rules of its dialogs.
#include "tax/cash_receipts/cash_receipt_records.h"

#include "foundation/routines/text_routines.h"
#include "tests/tax/cash_receipts/cash_receipt_fixture.h"
#include "tests/tax/book_number_workers.h"


namespace {

// The fixture cases put rows in with addReceipt, run the code on a dbf::Table opened by openBook,
// and mostly read the outcome back through rowsAsPeerReads, so they check what is in the file and
// not only what this cursor holds. A row read that way starts with "+" when it is live and "-"
// when it is deleted; its fields are joined by "|".
class CashReceiptRecordsTest : public CashReceiptFolderTest {};

TEST_F(CashReceiptRecordsTest, TheTableIsWhatAnotherReaderExpects) {
  const QJsonDocument dump = peerDump("SLECASH.DBF");
  QStringList fields;
  // A field comes as an array of name, type and width, so the sixth one turns into "SLEC06 N10".
  for (const QJsonValue& field : dump["fields"].toArray())
    fields << field[0].toString() + u' ' + field[1].toString() + QString::number(field[2].toInt());
  EXPECT_EQ(fields.size(), 24);
  EXPECT_EQ(fields.mid(5, 4), (QStringList{"SLEC06 N10", "SLEC07 N10", "SLEC08 N10", "SLEC09 N10"}));
  EXPECT_EQ(fields.last(2), (QStringList{"SLEC65 C70", "SLEC99 C4"}));
}

struct CashReceiptRecordsNumberCase {
  QStringList book;  // numbers in the book; "-" before one marks it deleted
  QString wanted;    // the number asked for; empty: the next free one
  QString given;     // the number stored, trimmed; empty when none
  // Set when the number asked for is held by a live row; a book with no number left is refused
  // with this still false.
  bool taken = false;
};

TEST_F(CashReceiptRecordsTest, ARowIsNumberedUnderTheLockOrRefused) {
  // The successor is taken from live rows alone: with 1000-00001 live and 1000-00009 deleted the
  // next is 1000-00002. After 1000-99999 it would be 1000-100000, which is 11 characters.
  const QList<CashReceiptRecordsNumberCase> cases = {
      {{}, "", "1000-00001"},
      {{"1000-00001", "-1000-00009"}, "", "1000-00002"},  // a deleted row is no longer in the book
      {{"1000-00003"}, "1000-00003", "", true},
      {{"1000-00003"}, "A-7", "A-7"},
      {{"-1000-00003"}, "1000-00003", "1000-00003"},  // only a live row holds a number typed
      {{"1000-99999"}, "", ""},                         // no successor fits in 10 characters
  };
  for (const CashReceiptRecordsNumberCase& c : cases) {
    SCOPED_TRACE((c.book.join(u' ') + u'/' + c.wanted).toStdString());
    // Each case starts from an empty table. The index goes with it, as one left from the case
    // before would describe rows that are gone.
    QFile::remove(dataPath("SLECASH.DBF"));
    QFile::remove(dataPath("SLECASH.NSX"));
    dbf::Table::create(dataPath("SLECASH.DBF"), findTableLayout(u"SLECASH.DBF")->fields);
    for (const QString& number : c.book)
      addReceipt(number.startsWith(u'-') ? number.mid(1) : number, {}, number.startsWith(u'-'));
    dbf::Table book;
    openBook(book);
    const qint64 rows = book.recordCount();
    // The callback fills in only the id number and the name; the number and the search key SLEC65
    // must come from appendCashReceipt itself.
    const BookNumberResult result = appendCashReceipt(book, c.wanted, [](dbf::Table& row) {
      row.setText(u"SLEC04", u"010-1234 5678");
      row.setText(u"SLEC15", u"홍 길동");
    });
    EXPECT_EQ(result.taken, c.taken);
    EXPECT_EQ(result.ok(), !c.given.isEmpty());
    if (result.ok()) {
      EXPECT_EQ(book.text(u"SLEC18").trimmed(), c.given);
      // The key joins number, id number, approval number and name by commas, without hyphens or
      // blanks: 1000-00001 gives "100000001,01012345678,,홍길동", the approval number's place being
      // empty.
      EXPECT_EQ(book.text(u"SLEC65").trimmed(), QString(c.given).remove(u'-') + QStringLiteral(",01012345678,,홍길동"));
      EXPECT_FALSE(book.isRecordLocked());
    } else {
      // A refusal must not leave a blank row behind.
      EXPECT_EQ(book.recordCount(), rows);
      // The two refusals are told apart here: a taken number comes without a text, so the caller
      // can ask its own question, while a full book brings its reason in refusal.
      EXPECT_EQ(result.refusal.isEmpty(), c.taken);
    }
  }
}

// The entry dialog's change: a row the service approved keeps its identity
// and amounts whatever the dialog sends; the other fields change in any
// state.
TEST_F(CashReceiptRecordsTest, AChangeKeepsWhatTheServiceApproved) {
  const QStringList states = {"", "승인실패", "승인완료", "취소예정", "승인취소"};
  for (const QString& state : states) {
    SCOPED_TRACE(state.toStdString());
    // The position in the list numbers the row, 1000-00001 to 1000-00005, because the rows of
    // earlier states stay in the book and a repeated number would be refused.
    const qint64 recNo = addReceipt(QStringLiteral("1000-0000%1").arg(states.indexOf(state) + 1),
                                    {{"SLEC10", state}, {"SLEC04", "123-45-67891"}, {"SLEC03", "사업"},
                                     {"SLEC05", "987654321"}, {"SLEC06", "10000"}, {"SLEC07", "1000"},
                                     {"SLEC09", "11000"}, {"SLEC15", "옛이름"}});
    dbf::Table book;
    openBook(book);
    book.go(recNo);
    // The entry starts as the row's own content, so whatever is not altered below, the number
    // above all, is saved back as it was.
    CashReceiptEntry entry = readCashReceiptEntry(book);
    entry.idNo = QStringLiteral("010-9999-0000");
    entry.kind = QStringLiteral("개인");
    entry.supply = 1;
    entry.vat = 2;
    entry.total = 3;
    entry.name = QStringLiteral("새이름");
    ASSERT_TRUE(saveCashReceiptChange(book, entry));
    // Planned and finished cancels count as fixed too, since both rest on an approval; a failed
    // approval leaves the row open to change.
    const bool fixed = cashReceiptIdentityFixed(state);
    EXPECT_EQ(fixed, state == u"승인완료" || state == u"취소예정" || state == u"승인취소");
    EXPECT_EQ(book.text(u"SLEC04").trimmed(), fixed ? u"123-45-67891" : u"010-9999-0000");
    EXPECT_EQ(book.number(u"SLEC09"), fixed ? 11000 : 3);
    EXPECT_EQ(book.text(u"SLEC15").trimmed(), u"새이름");
    EXPECT_EQ(book.text(u"SLEC10").trimmed(), state);  // the dialog never changes the state
    // The key is rebuilt from what was stored, not from what the dialog sent. The approved row
    // gets "100000003,1234567891,987654321,새이름", the one without a state
    // "100000001,01099990000,987654321,새이름".
    EXPECT_EQ(book.text(u"SLEC65").trimmed(), QStringLiteral("10000000%1,%2,987654321,새이름")
                                                  .arg(states.indexOf(state) + 1)
                                                  .arg(fixed ? u"1234567891" : u"01099990000"));
  }
}

TEST_F(CashReceiptRecordsTest, AChangeRefusesAnotherRowsNumberAndKeepsItsOwn) {
  addReceipt(QStringLiteral("1000-00001"));
  const qint64 second = addReceipt(QStringLiteral("1000-00002"));
  dbf::Table book;
  openBook(book);
  book.go(second);
  CashReceiptEntry entry = readCashReceiptEntry(book);
  // The duplicate check must leave out the row being saved, or no row could be changed under its
  // own number.
  EXPECT_TRUE(saveCashReceiptChange(book, entry));
  entry.number = QStringLiteral("1000-00001");
  EXPECT_FALSE(saveCashReceiptChange(book, entry));
  // The refusal leaves the cursor on the row being edited, so the caller can go on with it.
  EXPECT_EQ(book.recNo(), second);
  EXPECT_EQ(rowsAsPeerReads("SLECASH.DBF", "SLEC18"), (QStringList{"+1000-00001", "+1000-00002"}));
}

TEST_F(CashReceiptRecordsTest, ADeleteWritesItsAuditRowAndTheFlag) {
  addReceipt(QStringLiteral("1000-00001"));
  const qint64 second = addReceipt(QStringLiteral("1000-00002"), {{"SLEC10", "승인완료"}});
  dbf::Table book;
  dbf::Table audit;
  openBook(book);
  xOpenSLEVENT(dataFolder(), audit, true, false);
  book.go(second);
  EXPECT_TRUE(deleteCashReceipt(book, audit));
  EXPECT_EQ(rowsAsPeerReads("SLECASH.DBF", "SLEC18"), (QStringList{"+1000-00001", "-1000-00002"}));
  // The log's kind holds three characters of the tag "SLECASH".
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT03", "SLEVENT04", "SLEVENT05"}),
            QStringList{"+SLE|삭제|1000-00002"});

  // With no row to stand on there is nothing to delete, and the call answers false.
  dbf::Table empty;
  QFile::remove(dataPath("SLECASH.DBF"));
  QFile::remove(dataPath("SLECASH.NSX"));
  dbf::Table::create(dataPath("SLECASH.DBF"), findTableLayout(u"SLECASH.DBF")->fields);
  openBook(empty);
  EXPECT_FALSE(deleteCashReceipt(empty, audit));
}

TEST(CashReceiptRules, KindReasonAndHistoryFilter) {
  // An empty or all-zero number counts as a business. 123-45-67891 and 123-45-67890 differ only in
  // the check digit, and the one that fails it is taken for a person's.
  const QList<std::pair<QString, QString>> kinds = {
      {"", "사업"}, {"000-00-00000", "사업"}, {"123-45-67891", "사업"}, {"1234567891", "사업"},
      {"123-45-67890", "개인"}, {"010-1234-5678", "개인"}, {"800101-1234567", "개인"}};
  for (const auto& [idNo, kind] : kinds) EXPECT_EQ(cashReceiptKindOf(idNo), kind) << idNo.toStdString();

  // The cases fit a minimum of four bytes in CP949, where a Hangul letter takes two: "취소" and
  // "abcd" just reach it. Blanks at the ends do not count, so " ab  " fails although it is five
  // characters long.
  const QList<std::pair<QString, bool>> reasons = {
      {"가", false}, {"abc", false}, {" ab  ", false}, {"취소", true}, {"abcd", true}, {"거래취소", true}};
  for (const auto& [reason, accepted] : reasons)
    EXPECT_EQ(cashReceiptReasonAccepted(reason), accepted) << reason.toStdString();

  EXPECT_EQ(cashReceiptHistoryFilter(QStringLiteral("        17")), u"( SLEC14 = \"        17\" )");
  // A value holding a double quote is put in single quotes, or it would end the literal early.
  EXPECT_EQ(cashReceiptHistoryFilter(QStringLiteral("O\"N")), u"( SLEC14 = 'O\"N' )");
}

TEST_F(CashReceiptRecordsTest, TwoProcessesTakingNumbersAtOnceNeverShareOne) {
  constexpr int kEach = 30;
  {
    dbf::Table book;
    openBook(book);  // builds the index before the workers share it
  }
  // Two workers taking 30 each must together give the first 60 numbers, without a gap or a repeat.
  const QStringList expected = firstBookNumbers(2 * kEach);
  EXPECT_EQ(numbersTakenByTwoWorkers(dataFolder(), "SLECASH", kEach), expected);
  QStringList stored = rowsAsPeerReads("SLECASH.DBF", "SLEC18");
  // The order of the rows depends on how the workers interleaved. The numbers have equal width, so
  // sorting them as text puts them in numeric order.
  stored.sort();
  QStringList live;
  for (const QString& number : expected) live.append(u'+' + number);
  // The table is compared as well as the numbers the workers report: one handed out but not
  // stored, or stored twice, shows only here.
  EXPECT_EQ(stored, live);
}

}  // namespace
