/*
 * Checks the steps that turn a record into a request and an answer back into values, without a
 * running service. buildTaxInvoice joins a record with the member's settings, registerLineItems or
 * updateLineItems supplies the items separately, soapEnvelope writes the whole as XML, and
 * parseSoapAnswer reads a reply. Most cases share record() and member(), and their values also
 * stand in a golden file, so a change to either helper can break several tests at once. The
 * management keys are tested on their own at the end.
 */
#include "tax/etax/etax_invoice.h"
#include "tax/etax/etax_settings.h"
#include "tax/etax/etax_soap.h"
#include "tax/etax/invoice_record.h"
#include "tax/etax/management_keys.h"
#include "tax/invoices/tax_settings.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The closing slash matters: soapAction puts the operation's name directly behind it.
const QString kNs = QStringLiteral("https://etax.example/");

// An unreadable file gives a text no envelope can equal, so the comparison fails and its output
// names the reason.
QByteArray golden(const char* name) {
  QFile file(QStringLiteral(PLACEON_SOURCE_DIR "/tests/tax/etax/golden/") + QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing golden file");
}

// ETC1 and ETC2 are left unset, so no remark goes out unless a test turns one on.
EtaxSettings member() {
  EtaxSettings settings;
  settings.NO = QStringLiteral("123-45-67890");
  settings.COMP = QStringLiteral("우리직업소개소");
  settings.NAME = QStringLiteral("이소장");
  settings.ADDR1 = QStringLiteral("부산시");
  settings.ADDR2 = QStringLiteral("중앙대로 9");
  settings.UP = QStringLiteral("서비스");
  settings.JONG = QStringLiteral("직업소개");
  settings.CONTACT = QStringLiteral("최직원");
  settings.TEL1 = QStringLiteral("051-000-0000");
  settings.MOBILE = QStringLiteral("010-0000-0000");
  settings.EMAIL = QStringLiteral("office@example.com");
  settings.ID = QStringLiteral("member1");
  return settings;
}

// The blanks around the company and the remarks are there to test trimming. Entries are counted
// from 1, and the second has no information, quantity, unit price or tax, for the rules on zeros.
// The supplies 600 and 400 add up to the total of 1000.
TTaxBaro record() {
  TTaxBaro r;
  r.number = QStringLiteral("0000000007");
  r.company = QStringLiteral(" 받는회사 ");
  r.businessNo = QStringLiteral("211-86-12345");
  r.receiptOrClaim = QStringLiteral("청구");
  r.issueDate = QStringLiteral("2024.03.05");
  r.paymentKind = QStringLiteral("현금");
  r.supplyTotal = 1000;
  r.vatTotal = 100;
  r.grandTotal = 1100;
  r.remark1 = QStringLiteral(" 하나 ");
  r.remark2 = QStringLiteral(" 둘 ");
  r.lineCount = 2;
  r.entry(1) = {QStringLiteral("20240305"), QStringLiteral("상담료"), QStringLiteral("1회"), 1, 600, 600, 60};
  r.entry(2) = {QStringLiteral("20240305"), QStringLiteral("소개료 외"), QString(), 0, 0, 400, 0};
  r.summary() = {QStringLiteral("20240305"), QStringLiteral("상담료 외1건"), QString(), 1, 1000, 1000, 100};
  return r;
}

// The grand total of 1100 goes into the one field that fits the payment kind and the other three
// stay empty. A kind without a field, such as 카드, leaves all four empty.
TEST(EtaxInvoice, PaymentKindPurposeAndRemarks) {
  struct Case {
    QString payment, purpose, etc1, etc2;
    // Each remark is trimmed and sent only if its switch is Y. Two are joined by one blank: " 하나 "
    // and " 둘 " become "하나 둘".
    QString cash, check, note, credit, remark;
    // 영수 gives 1. Both 청구 and an empty text give 2, so 2 is also the value for a record without a
    // purpose.
    int purposeType;
  } cases[] = {
      {"현금", "영수", "Y", "Y", "1100", "", "", "", "하나 둘", 1},
      {"수표", "청구", "Y", "N", "", "1100", "", "", "하나", 2},
      {"어음", "", "N", "Y", "", "", "1100", "", "둘", 2},
      {"외상", "영수", "N", "N", "", "", "", "1100", "", 1},
      {"카드", "영수", "N", "N", "", "", "", "", "", 1},
  };
  for (const Case& c : cases) {
    TTaxBaro r = record();
    r.paymentKind = c.payment;
    r.receiptOrClaim = c.purpose;
    EtaxSettings settings = member();
    settings.ETC1 = c.etc1;
    settings.ETC2 = c.etc2;
    const TaxInvoice invoice = buildTaxInvoice(r, settings, QStringLiteral("pnKEY"));
    const QString where = c.payment + u'/' + c.etc1 + c.etc2;
    EXPECT_EQ(invoice.Cash, c.cash) << where.toStdString();
    EXPECT_EQ(invoice.ChkBill, c.check) << where.toStdString();
    EXPECT_EQ(invoice.Note, c.note) << where.toStdString();
    EXPECT_EQ(invoice.Credit, c.credit) << where.toStdString();
    EXPECT_EQ(invoice.Remark1, c.remark) << where.toStdString();
    EXPECT_EQ(invoice.PurposeType, c.purposeType) << where.toStdString();
  }
  const TaxInvoice invoice = buildTaxInvoice(record(), member(), QStringLiteral("pnKEY"));
  EXPECT_EQ(invoice.InvoicerParty.CorpNum, QStringLiteral("1234567890"));
  // The two address parts are joined by one blank, and both business numbers lose their hyphens.
  EXPECT_EQ(invoice.InvoicerParty.Addr, QStringLiteral("부산시 중앙대로 9"));
  EXPECT_EQ(invoice.InvoiceeParty.CorpNum, QStringLiteral("2118612345"));
  EXPECT_EQ(invoice.InvoiceeParty.CorpName, QStringLiteral("받는회사"));
}

// The variants start from the detail book and add to it, so a difference between two results comes
// from the added switches. Registration and update are listed side by side because they treat the
// same entry differently.
TEST(EtaxInvoice, LineItemsOfRegistrationAndUpdate) {
  TSGSet detail;
  detail.SGS_DETOK = QStringLiteral("Y");
  // Moves the information behind the name: "상담료" with "1회" becomes "상담료,1회" and the information
  // goes out empty. An entry without information gets no comma.
  TSGSet danok = detail;
  danok.SGS_DANOK = QStringLiteral("Y");
  // Registering the summary sends quantity 1 and unit price 1000. An update of the same entry
  // leaves both empty because of its name, "상담료 외1건".
  TSGSet summary;
  summary.SGS_DETOK = QStringLiteral("N");
  // Empties the quantity and unit price in an update but keeps supply and tax, so the first entry
  // still shows 600 and 60.
  TSGSet nodans = detail;
  nodans.SGS_NODANS = QStringLiteral("Y");
  // With both set, the second entry of an update keeps nothing but its name: its supply of 400
  // goes out empty along with its zeros.
  TSGSet zeros = detail;
  zeros.SGS_ZEROHIDE = QStringLiteral("Y");
  zeros.SGS_ZEROBUGA = QStringLiteral("Y");

  // name, information, quantity, unit price, amount, tax of each item
  using Items = QList<QStringList>;
  // Flattens the items to lists of texts, which compare with == and print readably when a case
  // fails.
  const auto shown = [](const QList<TaxInvoiceTradeLineItem>& items) {
    Items out;
    for (const TaxInvoiceTradeLineItem& i : items)
      out.append({i.Name, i.Information, i.ChargeableUnit, i.UnitPrice, i.Amount, i.Tax});
    return out;
  };
  struct Case {
    const char* what;
    QList<TaxInvoiceTradeLineItem> items;
    Items want;
  } cases[] = {
      {"register detail", registerLineItems(record(), detail),
       {{"상담료", "1회", "1", "600", "600", "60"}, {"소개료 외", "", "0", "0", "400", "0"}}},
      {"register, standard after the name", registerLineItems(record(), danok),
       {{"상담료,1회", "", "1", "600", "600", "60"}, {"소개료 외", "", "0", "0", "400", "0"}}},
      {"register summary", registerLineItems(record(), summary), {{"상담료 외1건", "", "1", "1000", "1000", "100"}}},
      {"update detail, zeros hidden", updateLineItems(record(), zeros),
       {{"상담료", "1회", "1", "600", "600", "60"}, {"소개료 외", "", "", "", "", ""}}},
      {"update without quantities and prices", updateLineItems(record(), nodans),
       {{"상담료", "1회", "", "", "600", "60"}, {"소개료 외", "", "", "", "400", "0"}}},
      {"update summary: its name hides the units", updateLineItems(record(), summary),
       {{"상담료 외1건", "", "", "", "1000", "100"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.items), c.want) << c.what;

  // A summary-only record registers its one entry, an update ignores the flag.
  TTaxBaro only = record();
  only.summaryOnly = true;
  EXPECT_EQ(registerLineItems(only, detail).size(), 1);
  EXPECT_EQ(updateLineItems(only, detail).size(), 2);
}

TEST(EtaxSoap, RequestsMatchTheirGoldenEnvelopes) {
  TaxInvoice invoice = buildTaxInvoice(record(), member(), QStringLiteral("pn240305101010123"));
  TSGSet detail;
  detail.SGS_DETOK = QStringLiteral("Y");
  // The items are chosen by the book's switches, which buildTaxInvoice does not receive, so they
  // are filled in afterwards.
  invoice.TaxInvoiceTradeLineItems = registerLineItems(record(), detail);
  const EtaxOperation& regist = *etaxOperation(QStringLiteral("RegistTaxInvoice"));
  // The arguments carry no names and are matched by position: certificate key, business number,
  // invoice.
  EXPECT_EQ(soapEnvelope(kNs, regist, {QString::fromLatin1(kDefaultCertKey), QStringLiteral("1234567890"), invoice}),
            golden("regist_tax_invoice.xml"));

  // No lines: the array goes as an empty element.
  invoice.TaxInvoiceTradeLineItems.clear();
  EXPECT_TRUE(soapEnvelope(kNs, regist, {QString(), QString(), invoice}).contains("<TaxInvoiceTradeLineItems/>"));

  const EtaxOperation& err = *etaxOperation(QStringLiteral("GetErrString"));
  // The error code goes in as a number, which covers a negative integer argument beside the texts
  // and the invoice.
  EXPECT_EQ(soapEnvelope(kNs, err, {QString::fromLatin1(kDefaultCertKey), qint64(-10002)}),
            golden("get_err_string.xml"));
  // The quotation marks belong to the header value.
  EXPECT_EQ(soapAction(kNs, QStringLiteral("RegistTaxInvoice")), QByteArray("\"https://etax.example/RegistTaxInvoice\""));
  // Adding or removing an operation has to be matched here.
  EXPECT_EQ(etaxOperations().size(), 20);
  // An unknown name gives a null pointer, so only names known to be in the table may be
  // dereferenced directly as above.
  EXPECT_EQ(etaxOperation(QStringLiteral("Ping")), nullptr);
}

TEST(EtaxSoap, ReadsResultsFaultsAndRefusesOtherAnswers) {
  const QByteArray env = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
  const QByteArray end = "</soap:Body></soap:Envelope>";
  // One answer is reused for all the replies, so each successful parse also has to replace what
  // the one before left in it.
  SoapAnswer answer;
  // The value is looked up by the operation's name: DeleteTaxInvoice is expected in
  // DeleteTaxInvoiceResponse, inside DeleteTaxInvoiceResult.
  ASSERT_TRUE(parseSoapAnswer(env + "<DeleteTaxInvoiceResponse xmlns=\"x/\"><DeleteTaxInvoiceResult>-3</DeleteTaxInvoiceResult>"
                                    "</DeleteTaxInvoiceResponse>" + end,
                              QStringLiteral("DeleteTaxInvoice"), answer));
  EXPECT_FALSE(answer.fault);
  EXPECT_EQ(answer.text, QStringLiteral("-3"));

  ASSERT_TRUE(parseSoapAnswer(env + "<GetTaxInvoiceStateResponse xmlns=\"x/\"><GetTaxInvoiceStateResult><MgtKey>pn1</MgtKey>"
                                    "<BarobillState>3011</BarobillState></GetTaxInvoiceStateResult></GetTaxInvoiceStateResponse>" + end,
                              QStringLiteral("GetTaxInvoiceState"), answer));
  // A result made of child elements is read into fields, keyed by element name.
  EXPECT_EQ(answer.fields.value(QStringLiteral("BarobillState")), QStringLiteral("3011"));
  EXPECT_EQ(answer.fields.value(QStringLiteral("MgtKey")), QStringLiteral("pn1"));

  // A fault is a readable answer, so the parser returns true and the caller must look at the fault
  // flag. The text is the fault string, trimmed.
  ASSERT_TRUE(parseSoapAnswer(env + "<soap:Fault><faultcode>soap:Client</faultcode><faultstring> 형식 오류 </faultstring>"
                                    "</soap:Fault>" + end,
                              QStringLiteral("DeleteTaxInvoice"), answer));
  EXPECT_TRUE(answer.fault);
  EXPECT_EQ(answer.text, QStringLiteral("형식 오류"));

  // False is kept for replies that are no answer to this call: a page that is not SOAP, and a
  // proper envelope that answers another operation.
  EXPECT_FALSE(parseSoapAnswer("<html>503</html>", QStringLiteral("DeleteTaxInvoice"), answer));
  EXPECT_FALSE(parseSoapAnswer(env + "<OtherResponse><OtherResult>1</OtherResult></OtherResponse>" + end,
                               QStringLiteral("DeleteTaxInvoice"), answer));
}

TEST(ManagementKeys, KeysOfOneMillisecondAreEqualButNeverHandedOutTwice) {
  const QDateTime at(QDate(2024, 3, 5), QTime(9, 8, 7, 65));
  // Two-digit year, month, day, hour, minute, second and three-digit millisecond, padded with
  // zeros: 240305, 090807, 065.
  EXPECT_EQ(managementKeyAt(at), QStringLiteral("pn240305090807065"));
  EXPECT_EQ(managementKeyAt(at), managementKeyAt(at));
  QSet<QString> keys;
  // The loop can ask for several keys within one millisecond, where the plain time would repeat,
  // so nextManagementKey has to do more than read the clock.
  for (int i = 0; i < 50; ++i) keys.insert(nextManagementKey());
  EXPECT_EQ(keys.size(), 50);
}

}  // namespace
