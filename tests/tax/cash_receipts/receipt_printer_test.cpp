// Receipts as a receipt printer receives them: through a serial line pair
// (socat) and through a file standing for LPT1, byte for byte against
// golden files written from the printer's codes; the hidden digits, the
// port speeds, and the list reports' range conditions.
#include "tax/cash_receipts/receipt_printer_bytes.h"
#include "tax/cash_receipts/receipt_printer_port.h"

#include "foundation/print/template_lines.h"
#include "platform/text/cp949.h"
#include "tax/cash_receipts/cash_receipt_lists.h"
#include "tests/support/serial_line_pair.h"
#include "tests/tax/cash_receipts/cash_receipt_fixture.h"

#include <QTemporaryDir>

namespace {

// The path ends in a slash, so a file name can be appended to it directly; PLACEON_SOURCE_DIR has
// to be a string literal macro, because it is joined to the literal beside it at compile time.
const QString kGolden = QStringLiteral(PLACEON_SOURCE_DIR "/tests/tax/cash_receipts/golden/");

// Rows go into the book through addReceipt, receipts() turns them into printer bytes, and setPort
// says where a port name leads. A test therefore sets the port before it sends, since
// sendToReceiptPrinter is given only the name.
class ReceiptPrinterTest : public CashReceiptFolderTest {
 protected:
  void setPort(const QString& name, const QString& path) {
    // The file written here has the [PORTS] section with a single entry, so COM4 can lead to one
    // end of the line pair and LPT1 to an ordinary file.
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PORTS]\r\n") + name + u'=' + path + QStringLiteral("\r\n"));
  }

  // The receipt bytes of every row of the book, in receipt-number order.
  static QList<QByteArray> receipts(bool lpt) {
    const QStringList form = *readTemplateLines(kGolden + QStringLiteral("SLPRT#56.TXT"), 98);
    dbf::Table book;
    openBook(book);
    QList<QByteArray> all;
    // SLEC03, the kind of the receipt, is passed beside the tokens because it chooses the heading,
    // such as 개인 for the income deduction one.
    for (book.goTop(); !book.eof(); book.skip())
      all << receiptPrinterBytes(form, receiptTokens(book, false), book.text(u"SLEC03"), lpt);
    return all;
  }

  // One row for each kind of identification number: telephone, resident, business and card. The
  // amounts run from two to seven digits, so the goldens also hold the placing of short and long
  // figures. Changing a row means the goldens no longer match.
  void addFourKinds() {
    using Row = QList<std::pair<const char*, QString>>;
    addReceipt("1000-00001", Row{{"SLEC04", "010-1234-5678"}, {"SLEC09", "11000"}});
    addReceipt("1000-00002", Row{{"SLEC04", "8001011234567"}, {"SLEC09", "220000"}});
    addReceipt("1000-00003", Row{{"SLEC04", "123-45-67890"}, {"SLEC09", "3300000"}});
    addReceipt("1000-00004", Row{{"SLEC04", "1234-5678-9012-3456"}, {"SLEC09", "44"}});
  }
};

// The function gets only the text, so the kind has to come from the text itself. Positions count
// digits and skip hyphens: 123-45-67890 has the digits 1234567890, the 3rd to 6th are 3456, and
// with the hyphens left in place it prints as 12*-**-*7890.
TEST(ReceiptDigitsTest, EachKindOfNumberHidesItsOwnDigits) {
  const QList<std::pair<QString, QString>> cases = {
      {"010-1234-5678", "010-****-5678"},              // a telephone: 4th to 7th digit
      {"8001011234567", "800101*******"},              // a resident number: 7th to 13th
      {"800101-1234567", "800101-*******"},
      {"123-45-67890", "12*-**-*7890"},                // a business number: 3rd to 6th
      {"1234-5678-9012-3456", "1234-5678-****-3456"},  // a card: 9th to 12th
      {"12345", "12345"},                              // too short to hide anything
      {"", ""},
  };
  for (const auto& [stored, printed] : cases) EXPECT_EQ(maskedIdentification(stored), printed) << stored.toStdString();
}

// Spaces around the text are dropped, and what is left must be one of the known speeds. 57600 and
// +2400 read well as numbers but still give 9600, as do an empty text and one with a trailing
// letter.
TEST(ReceiptDigitsTest, ThePortSpeedIsTakenByItsText) {
  const QList<std::pair<QString, qint32>> cases = {
      {"115200", 115200}, {" 19200 ", 19200}, {"1200", 1200}, {"57600", 9600}, {"", 9600}, {"9600x", 9600}, {"+2400", 9600}};
  for (const auto& [text, rate] : cases) EXPECT_EQ(receiptBaudRate(text), rate) << text.toStdString();
}

TEST_F(ReceiptPrinterTest, ReceiptsReachTheSerialPrinterAsGolden) {
  addFourKinds();
  SerialLinePair pair(root(), QStringLiteral("receipt"));
  ASSERT_TRUE(pair.ready());
  setPort(QStringLiteral("COM4"), pair.portPath());
  // Each receipt is a separate send, while the golden below holds the four back to back, so
  // nothing may be added or lost between two sends.
  for (const QByteArray& receipt : receipts(false))
    ASSERT_EQ(sendToReceiptPrinter(QStringLiteral("COM4"), QStringLiteral("115200"), receipt), ReceiptPortResult::Sent);
  const QByteArray golden = bytesOf(kGolden + QStringLiteral("receipts_serial.bin"));
  EXPECT_EQ(pair.readAtBox(golden.size()), golden);
}

TEST_F(ReceiptPrinterTest, TheTestSheetReachesTheSerialPrinter) {
  SerialLinePair pair(root(), QStringLiteral("sheet"));
  ASSERT_TRUE(pair.ready());
  setPort(QStringLiteral("COM12"), pair.portPath());
  ASSERT_EQ(sendToReceiptPrinter(QStringLiteral("COM12"), QStringLiteral("9600"), receiptTestSheetBytes()),
            ReceiptPortResult::Sent);
  const QByteArray golden = bytesOf(kGolden + QStringLiteral("test_sheet.bin"));
  EXPECT_EQ(pair.readAtBox(golden.size()), golden);
}

// The flag given to receipts() asks for the LPT form of the bytes, which has its own golden. Only
// the first row, 1000-00001, is sent, and the speed is left empty since a parallel port has none.
TEST_F(ReceiptPrinterTest, LptPrintsTheBarCodeWithTheLengthOfItsDigits) {
  addFourKinds();
  const QString lpt = root() + QStringLiteral("/lpt1.out");
  setPort(QStringLiteral("LPT1"), lpt);
  ASSERT_EQ(sendToReceiptPrinter(QStringLiteral("LPT1"), QString(), receipts(true).first()), ReceiptPortResult::Sent);
  EXPECT_EQ(bytesOf(lpt), bytesOf(kGolden + QStringLiteral("receipt_lpt1.bin")));
}

TEST_F(ReceiptPrinterTest, AnUnreachablePrinterIsTold) {
  // The folder does not exist, so no file can be created there and the open fails.
  setPort(QStringLiteral("LPT1"), root() + QStringLiteral("/no/such/folder/lpt"));
  EXPECT_EQ(sendToReceiptPrinter(QStringLiteral("LPT1"), QString(), "x"), ReceiptPortResult::LptFailed);
  EXPECT_EQ(receiptPortMessage(ReceiptPortResult::LptFailed), QStringLiteral("LPT1 프린터가 연결되지 않습니다"));
  setPort(QStringLiteral("COM7"), root() + QStringLiteral("/no-such-port"));
  EXPECT_EQ(sendToReceiptPrinter(QStringLiteral("COM7"), QString(), "x"), ReceiptPortResult::SerialFailed);
  // This test writes no entry for COM31, and the send must still end as a serial failure.
  EXPECT_EQ(sendToReceiptPrinter(QStringLiteral("COM31"), QString(), "x"), ReceiptPortResult::SerialFailed);
  // Port names are compared with their case: lpt1 is not LPT1, so it is handled as a serial port
  // and gives the serial result, whose message names no port.
  EXPECT_EQ(sendToReceiptPrinter(QStringLiteral("lpt1"), QString(), "x"), ReceiptPortResult::SerialFailed);
  EXPECT_EQ(receiptPortMessage(ReceiptPortResult::SerialFailed), QStringLiteral("프린터가 연결되지 않습니다"));
}

TEST(ReceiptBytesTest, ATemplateWithoutEndSendsNinetyNineLines) {
  const QByteArray bytes =
      receiptPrinterBytes({QStringLiteral("A .EC01")}, {{".EC01", "2026.01.02", {}}}, QString(), false);
  // The one template line has its .EC01 token replaced by the date, and 98 empty lines bring the
  // count to 99. Five more line ends and the closing code follow.
  const QByteArray lines = QByteArray("A 2026.01.02\r\n") + QByteArray("\r\n").repeated(98);
  EXPECT_EQ(bytes, QByteArray::fromHex("1b47011b4d30") + lines + QByteArray("\r\n").repeated(5) +
                       QByteArray::fromHex("1d5601"));
}

// The shipped template's heading line prints the heading of the receipt's
// kind in double size on the receipt printer, as on paper, never the word
// that stands for it.
TEST(ReceiptBytesTest, TheShippedHeadingLineIsTheHeadingOfTheKind) {
  // This reads the template under sys, not the copy in the golden folder that receipts() uses, so
  // an edit to the shipped form shows up here.
  const QStringList form = *readTemplateLines(QStringLiteral(PLACEON_SOURCE_DIR "/sys/SLPRT#56.txt"), 98);
  // The opening codes are followed by an empty first line, so the heading is the second line of
  // the form.
  const QByteArray start = QByteArray::fromHex("1b47011b4d30") + "\r\n";
  for (const auto& [kind, heading] : {std::pair{"개인", "현금영수증(소득공제)"}, std::pair{"사업", "현금영수증(지출증빙)"}}) {
    const QByteArray bytes = receiptPrinterBytes(form, {}, QString::fromUtf8(kind), false);
    EXPECT_TRUE(bytes.startsWith(start + QByteArray::fromHex("1d2112") + cp949::encode(QString::fromUtf8(heading)) +
                                 QByteArray::fromHex("1d2100") + "\r\n\r\n"))
        << kind;
    // The word is encoded first because the receipt holds CP949 bytes; a search for its UTF-8 form
    // could pass without proving anything.
    EXPECT_FALSE(bytes.contains(cp949::encode(QStringLiteral(".현금영수증")))) << kind;
  }
}

// The first member of the range picks a day (1), a month (2) or a period (3). A adds no approval
// condition, Y wants SLEC10 equal to 승인완료 and N wants it different. A month is bounded by days 00
// and 32, both excluded, so text comparison takes in 01 to 31 whatever the month's length. Values
// are padded with spaces, 010-1 on the right and 42 on the left, and a value containing a double
// quote is put between single quotes.
TEST(CashReceiptListTest, TheRangeBecomesTitleAndCondition) {
  struct Case {
    CashReceiptListRange range;
    QString title;
    QString condition;
  };
  const QString word = QStringLiteral("기간별 발행내역서");
  const QList<Case> cases = {
      {{1, "2026.03.05", "", "A", "", "", ""}, "기간별 발행내역서 ( 일별: 2026.03.05 )", R"(( SLEC01 = "2026.03.05" ))"},
      {{2, "2026.03", "", "Y", "", "", ""},
       "기간별 발행내역서 ( 월별: 2026.03 )",
       R"(( SLEC01 > "2026.03.00" ) .and. ( SLEC01 < "2026.03.32" ) .and. ( SLEC10 = "승인완료" ))"},
      {{3, "2026.03.01", "2026.03.31", "N", "010-1", "", ""},
       "기간별 발행내역서 ( 기간: 2026.03.01 ~ 2026.03.31 )",
       R"(( SLEC01 >= "2026.03.01" ) .and. ( SLEC01 <= "2026.03.31" ) .and. ( SLEC04 = "010-1               " ))"
       R"( .and. ( SLEC10 <> "승인완료" ))"},
      {{1, "2026.03.05", "", "A", "", "", "42"}, "기간별 발행내역서 ( 일별: 2026.03.05 )",
       R"(( SLEC01 = "2026.03.05" ) .and. ( SLEC14 = "        42" ))"},
      {{1, "2026.03.05", "", "A", "", R"(a"b)", ""}, "기간별 발행내역서 ( 일별: 2026.03.05 )",
       R"(( SLEC01 = "2026.03.05" ) .and. ( SLEC17 = 'a"b                 ' ))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cashReceiptListTitle(word, c.range), c.title);
    EXPECT_EQ(cashReceiptListCondition(c.range), c.condition);
  }
}

}  // namespace
