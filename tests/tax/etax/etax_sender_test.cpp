/*
 * Drives the sending, setting aside and state checking of tax invoices against a scripted service
 * and a folder of SLTAX rows. A test starts the service with its answers, adds rows in chosen
 * states, runs the call through an EtaxLink and then compares the returned counts, the requests
 * the service recorded and the rows as read back. The service's requests and operations add up
 * over a test, so a second send in the same test is checked against running totals. Where an
 * answer list is given without keys, the answers are used up in the order of the calls, so the
 * order of the rows decides which row gets which answer.
 */
#include "tax/etax/etax_sender.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/sent_under.h"
#include "platform/failure.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_settings.h"
#include "tax/invoices/tax_book_services.h"
#include "tests/support/sent_codes.h"
#include "tests/tax/etax/etax_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The day in the form the result field holds it. Registrations are stamped with the real day even
// where a test passes sendEtaxRows another one, so their rows are compared with this and not with
// a fixed date.
QString etaxSenderToday() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

// Adds to the e-tax folder fixture the three things the tests share: a row ready to send, the rows
// as they stand afterwards, and the keys the sender made up, which no test can know beforehand.
class EtaxSenderTest : public EtaxFolderTest {
 protected:
  // A document of one line in state, with more fields.
  static void addTarget(const QString& number, const QString& state,
                        const QList<std::pair<const char*, QString>>& more = {}) {
    // The fields of more are written last, over these.
    QList<std::pair<const char*, QString>> values{{"SLTAX29", state},
                                                  {"SLTAX21", QStringLiteral("영수")},
                                                  {"SLTAX05", QStringLiteral("한빛상사")},
                                                  {"SLTAX04", QStringLiteral("211-86-12345")},
                                                  {"SLTAX02", QStringLiteral("2024.03.05")}};
    values.append(more);
    addDocument(number, values);
    // One line of amount 10000 without VAT, VAT 1000, quantity 1 and price 10000, so a target
    // differs from the next only in its header fields.
    addLine(number, {QStringLiteral("1"), 10000, false, 1000, 1, 10000});
  }

  static QStringList rows() {
    // A row reads as number, state, result and key: "+0000000003|연동예정|ERR-11|" is a row still
    // waiting, with the service's refusal as its result and no key kept. The codes of what an
    // invoice was sent under are taken out, since their values are not known to the expectations.
    return withoutSentCodes(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX01"), QStringLiteral("SLTAX29"),
                                                          QStringLiteral("SLTAX27"), QStringLiteral("SLTAX28")}));
  }

  // The management keys of the registrations the service took, in order.
  QStringList registeredKeys() const {
    QStringList keys;
    // Goes by the request and not by its answer, so a refused or faulted registration gives a key
    // too. Updates are left out.
    for (const QJsonObject& request : requests())
      if (request[u"op"].toString() == u"RegistTaxInvoice")
        keys.append(request[u"args"][u"Invoice"][u"InvoicerParty"][u"MgtNum"].toString());
    return keys;
  }
};

TEST_F(EtaxSenderTest, SendsTheMarkedTargetsAndKeepsEachRowsOutcome) {
  // Needed because FILE is Y below: the statement attached to an invoice is written from this
  // template.
  installStatementTemplate();
  // Row 1 takes the first registration and the first attachment answer, both "1". Row 2 has a key
  // the service knows, so it is updated and uses up no registration answer; its attachment gets
  // -20. Row 3 therefore gets the second registration answer, -11.
  startService(R"({"RegistTaxInvoice": ["1", "-11"], "AttachFileByFTP": ["1", "-20"],
                   "CheckMgtNumIsExists": {"by": "MgtKey", "answers": {"pn240301000000000": "1"}}})",
               {{QStringLiteral("FILE"), QStringLiteral("Y")}});
  addTarget(QStringLiteral("0000000001"), QStringLiteral("연동예정"), {{"SLTAX99", QStringLiteral("1234")}});
  addTarget(QStringLiteral("0000000002"), QStringLiteral("수정예정"),
            {{"SLTAX99", QStringLiteral("1234")}, {"SLTAX28", QStringLiteral("pn240301000000000")}});
  addTarget(QStringLiteral("0000000003"), QStringLiteral("연동예정"), {{"SLTAX99", QStringLiteral("1234")}});
  // Left alone for its mark, 0077 where the selection asks for 1234; the next row carries the
  // right mark but is registered already.
  addTarget(QStringLiteral("0000000004"), QStringLiteral("연동예정"), {{"SLTAX99", QStringLiteral("0077")}});
  addTarget(QStringLiteral("0000000005"), QStringLiteral("연동완료"), {{"SLTAX99", QStringLiteral("1234")}});

  EtaxLink link;
  const EtaxSendCount count =
      sendEtaxRows(dataFolder(), sendTargetQuery({QStringLiteral("1234"), 4, QString(), 0}), link);
  // Rows 1 and 2. A refused attachment does not make row 2 a failure, because its invoice did go
  // out.
  EXPECT_EQ(count.done, 2);
  EXPECT_EQ(count.failed, 1);
  EXPECT_EQ(violations(), QByteArray());
  const QStringList keys = registeredKeys();
  // An assertion that ends the test, since keys[0] is read below. The second key is that of row 3,
  // which was refused and so keeps no key in its row.
  ASSERT_EQ(keys.size(), 2);
  // The mark is made during the send, so it is read back from the folder and then looked for in
  // the row's result.
  const QString attachMark = readDocumentMark(dataFolder(), QStringLiteral("SLTAX|0000000002")).mark;
  EXPECT_FALSE(attachMark.isEmpty());
  EXPECT_EQ(rows(), (QStringList{
                        "+0000000001|연동완료|" + etaxSenderToday() + "|" + keys[0],
                        // Registered again under its key; only the statement is
                        // missing, and the open attach request marks the row.
                        // The result field keeps, beside the text, what the invoice went out
                        // under and the open attachment's mark: the text is cut for them.
                        "+0000000002|연동완료|거래명세서 첨부실 " + attachMark + "|pn240301000000000",
                        QStringLiteral("+0000000003|연동예정|ERR-11|"),
                        QStringLiteral("+0000000004|연동예정||"),
                        QStringLiteral("+0000000005|연동완료||"),
                    }));
  EXPECT_EQ(operations().count(QStringLiteral("UpdateTaxInvoice")), 1);
}

// An invoice registered under the supplier of then, updated after the
// office saved another name: the update would name a supplier that never
// issued the invoice, and goes nowhere, named; the supplier of then put
// back, it goes.
TEST_F(EtaxSenderTest, AnUpdateNeverNamesASupplierTheInvoiceDidNotGoOutAs) {
  startService(R"({"CheckMgtNumIsExists": {"by": "MgtKey", "answers": {"pn240301000000000": "1"}}})");
  makeFolderIdentity(dataFolder());
  // Read before the loop saves another name, so the code kept from it stands for the supplier the
  // invoice went out as.
  const EtaxSettings then = readEtaxSettings(dataFolder(), perPcSettingsFolder());
  const QString code = keepSentUnder(dataFolder(), etaxServiceName(), etaxRequestIdentity(then));
  // Built as a sent row would look: its key, and in the result field the date followed by the code
  // that leads back to the supplier of then.
  addTarget(QStringLiteral("0000000001"), QStringLiteral("수정예정"),
            {{"SLTAX99", QStringLiteral("1234")},
             {"SLTAX28", QStringLiteral("pn240301000000000")},
             {"SLTAX27", QStringLiteral("2024.03.05 ") + code}});
  // The order matters: the refused pass has to leave the row waiting for the second one to find
  // it. The updates are totals over both passes, 0 and then 1.
  const struct {
    const char* what;
    QString company;
    int updates;
  } cases[] = {{"another name saved", QStringLiteral("새법인소개소"), 0}, {"the name of then", then.COMP, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setEtax(QStringLiteral("COMP"), c.company);
    EtaxLink link;
    const EtaxSendCount count =
        sendEtaxRows(dataFolder(), sendTargetQuery({QStringLiteral("1234"), 4, QString(), 0}), link);
    EXPECT_EQ(operations().count(QStringLiteral("UpdateTaxInvoice")), c.updates);
    // Checks both directions at once: the reason is named when nothing was sent, and is absent
    // once the update goes.
    EXPECT_EQ(count.documents.join(u'\n').contains(QStringLiteral("보낼 때의 공급자")), c.updates == 0)
        << count.documents.join(u'\n').toStdString();
  }
}

// An invoice registered, then updated after the office saved another
// name, representative and address: the update names, exactly, the
// supplier the invoice went out as, which the folder's list kept whole
// when it went out.
TEST_F(EtaxSenderTest, AnUpdateNamesTheSupplierTheInvoiceWentOutAs) {
  startService(R"({"ledger": true})");
  makeFolderIdentity(dataFolder());
  // Values that a careless store would change: a "|" that could split a list, a "%41" that
  // percent-decoding would turn into "A", and two blanks in a row in the address. They have to
  // come back exactly.
  const struct {
    const char* key;
    QString then, now;
  } supplier[] = {{"COMP", QStringLiteral("옛|소개소 %41"), QStringLiteral("새법인소개소")},
                  {"NAME", QStringLiteral("김 옛대표"), QStringLiteral("박새대표")},
                  {"ADDR1", QStringLiteral("부산시  옛길 1"), QStringLiteral("서울시 새길 2")}};
  for (const auto& field : supplier) setEtax(QString::fromLatin1(field.key), field.then);
  addTarget(QStringLiteral("0000000001"), QStringLiteral("연동예정"), {{"SLTAX99", QStringLiteral("1234")}});
  EtaxLink link;
  const TaxBookSelection marked{QStringLiteral("1234"), 4, QString(), 0};
  EXPECT_EQ(sendEtaxRows(dataFolder(), sendTargetQuery(marked), link).done, 1);

  for (const auto& field : supplier) setEtax(QString::fromLatin1(field.key), field.now);
  {
    // Marks the sent row for an update, as the office would. Only the state is written, so the key
    // and the sent-under code of the first send stay in the row, and the second send depends on
    // both. The only row is the top one. The block ends the table's life before that send begins.
    dbf::Table table;
    xOpenSLTAX(dataFolder(), table, true, false);
    table.goTop();
    table.lockRecord();
    table.setText(u"SLTAX29", QStringLiteral("수정예정"));
    table.commit();
    table.unlockRecord();
  }
  const EtaxSendCount count = sendEtaxRows(dataFolder(), sendTargetQuery(marked), link);
  EXPECT_EQ(count.done, 1) << count.documents.join(u'\n').toStdString();
  QList<QJsonObject> invoicers;
  // Takes in RegistTaxInvoice and UpdateTaxInvoice alike, but not GetTaxInvoiceState, which ends
  // otherwise. The two found are the first send and the update, and both must name the old
  // supplier.
  for (const QJsonObject& request : requests())
    if (request[u"op"].toString().endsWith(u"TaxInvoice"))
      invoicers.append(request[u"args"][u"Invoice"][u"InvoicerParty"].toObject());
  ASSERT_EQ(invoicers.size(), 2);
  for (const QJsonObject& invoicer : invoicers) {
    EXPECT_EQ(invoicer[u"CorpName"].toString(), supplier[0].then);
    EXPECT_EQ(invoicer[u"CEOName"].toString(), supplier[1].then);
    EXPECT_TRUE(invoicer[u"Addr"].toString().startsWith(supplier[2].then)) << invoicer[u"Addr"].toString().toStdString();
  }
}

TEST_F(EtaxSenderTest, WithoutMarksTheRangeDecides) {
  startService();
  // Row 1 lies before the range, row 2 within it, and row 3 within it but in a state that is not
  // sent. None of them is given the mark.
  addTarget(QStringLiteral("0000000001"), QStringLiteral("연동예정"), {{"SLTAX02", QStringLiteral("2024.02.28")}});
  addTarget(QStringLiteral("0000000002"), QStringLiteral("연동예정"), {{"SLTAX02", QStringLiteral("2024.03.02")}});
  addTarget(QStringLiteral("0000000003"), QStringLiteral("발행안함"), {{"SLTAX02", QStringLiteral("2024.03.03")}});

  EtaxLink link;
  // Dates written year first with leading zeros compare as text in the order of the days, so
  // "2024.02.28" falls below "2024.03.01" and "2024.03.02" does not.
  const TaxBookSelection range{QStringLiteral("1234"), 0, QStringLiteral("SLTAX02 >= \"2024.03.01\""), 2};
  const EtaxSendCount count = sendEtaxRows(dataFolder(), sendTargetQuery(range), link);
  EXPECT_EQ(count.done, 1);
  EXPECT_EQ(count.failed, 0);
  const QStringList keys = registeredKeys();
  ASSERT_EQ(keys.size(), 1);
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("+0000000001|연동예정||"),
                                 "+0000000002|연동완료|" + etaxSenderToday() + "|" + keys[0],
                                 QStringLiteral("+0000000003|발행안함||")}));
}

TEST_F(EtaxSenderTest, AFaultStopsTheSendAtItsRowKeepingTheKeyItUsed) {
  startService(R"({"RegistTaxInvoice": ["1", {"fault": "server down"}]})");
  for (const char* number : {"0000000001", "0000000002", "0000000003"})
    addTarget(QString::fromLatin1(number), QStringLiteral("연동예정"));

  EtaxLink link;
  QString message;
  EtaxSendCount count;
  try {
    // The count goes in by pointer because a send that ends in a throw returns nothing; what was
    // done up to the fault can only be read this way.
    sendEtaxRows(dataFolder(), sendTargetQuery({}), link, QDate::currentDate(), &count);
    ADD_FAILURE() << "the fault did not end the send";
  } catch (const Failure& failure) {
    message = failure.text();
  }
  // The send whose answer was lost is counted apart, never as done.
  EXPECT_EQ(etaxSendResultText(count), QStringLiteral("전송결과: 완료(1), 실패(0), 응답없음(1)"));
  const QStringList keys = registeredKeys();
  // The second key belongs to the request that faulted. There is no third, as the send stopped
  // before row 3.
  ASSERT_EQ(keys.size(), 2);
  EXPECT_TRUE(message.contains(QStringLiteral("0000000002"))) << message.toStdString();
  EXPECT_TRUE(message.contains(keys[1])) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("server down"))) << message.toStdString();
  // The request left open marks its document.
  const QString openMark = readDocumentMark(dataFolder(), QStringLiteral("SLTAX|0000000002")).mark;
  EXPECT_FALSE(openMark.isEmpty());
  // Row 2 stays waiting but keeps the key it used, so that a later send can ask about that key
  // instead of registering blindly. Row 3 is as it was added.
  EXPECT_EQ(rows(), (QStringList{"+0000000001|연동완료|" + etaxSenderToday() + "|" + keys[0],
                                 "+0000000002|연동예정|" + openMark + "|" + keys[1],
                                 QStringLiteral("+0000000003|연동예정||")}));
}

// The answer to a registration was lost, so the row kept its key: the next
// send asks the service about that key first and registers nothing twice;
// a key the service says it holds nothing under is replaced by a new
// registration, and an update of an invoice the service has issued is not
// sent.
TEST_F(EtaxSenderTest, AKeyTheServiceHoldsIsNeverRegisteredAgain) {
  // Only the first registration faults. The three states answer the second send row by row: 1000
  // is a saved invoice, -26005 says nothing is held under the key, and 3014 is an issued one.
  startService(R"({"RegistTaxInvoice": [{"fault": "connection lost"}],
                   "GetTaxInvoiceState": [{"fields": {"BarobillState": "1000"}}, {"fields": {"BarobillState": "-26005"}},
                                          {"fields": {"BarobillState": "3014"}}]})");
  addTarget(QStringLiteral("0000000001"), QStringLiteral("연동예정"));
  addTarget(QStringLiteral("0000000002"), QStringLiteral("연동예정"), {{"SLTAX28", QStringLiteral("pn-unknown")}});
  addTarget(QStringLiteral("0000000003"), QStringLiteral("수정예정"), {{"SLTAX28", QStringLiteral("pn-issued")}});
  EtaxLink link;
  // Faults at row 1, which had no key yet and so is registered without a state question. Rows 2
  // and 3 are not reached.
  EXPECT_THROW(sendEtaxRows(dataFolder(), sendTargetQuery({}), link), Failure);
  const QString lost = registeredKeys().value(0);
  ASSERT_FALSE(lost.isEmpty());

  // The fixed day shows in the results taken from a state answer, such as "2024.03.07임시저장"; row 2,
  // registered anew, gets the real day.
  const EtaxSendCount count = sendEtaxRows(dataFolder(), sendTargetQuery({}), link, QDate(2024, 3, 7));
  const QStringList keys = registeredKeys();
  ASSERT_EQ(keys.size(), 2);  // the lost one, then the second row's new one
  // Row 2 alone. Rows the service already holds are listed in alreadyHeld and not counted as done.
  EXPECT_EQ(count.done, 1);
  EXPECT_EQ(count.alreadyHeld, (QStringList{"0000000001 (연동문서번호 " + lost + "): 2024.03.07임시저장",
                                            QStringLiteral("0000000003 (연동문서번호 pn-issued): 2024.03.07발행완료")}));
  EXPECT_EQ(rows(), (QStringList{"+0000000001|연동완료|2024.03.07임시저장|" + lost,
                                 "+0000000002|연동완료|" + etaxSenderToday() + "|" + keys[1],
                                 QStringLiteral("+0000000003|발행완료|2024.03.07발행완료|pn-issued")}));
  EXPECT_EQ(operations().count(QStringLiteral("UpdateTaxInvoice")), 0);
  // One question for each row of the second send, none from the first.
  EXPECT_EQ(operations().count(QStringLiteral("GetTaxInvoiceState")), 3);
  EXPECT_EQ(violations(), QByteArray());
}

// A statement only ("제외") and a buyer without a whole business number
// (none, or one typed in part) are no send targets: they are listed apart
// with the reason.
TEST_F(EtaxSenderTest, StatementsOnlyAndBuyersWithoutANumberAreSetAside) {
  startService();
  addTarget(QStringLiteral("0000000001"), QStringLiteral("연동예정"), {{"SLTAX21", QStringLiteral("제외")}});
  // An empty mask of blanks and hyphens counts as no number, just like the empty text of row 3,
  // while rows 6 and 7 hold some digits and get the other reason, with the number as typed but
  // without its trailing blanks.
  addTarget(QStringLiteral("0000000002"), QStringLiteral("수정예정"), {{"SLTAX04", QStringLiteral("   -  -     ")}});
  addTarget(QStringLiteral("0000000003"), QStringLiteral("연동예정"), {{"SLTAX04", QString()}});
  // The one row that can be sent: ten digits are a whole number even without hyphens.
  addTarget(QStringLiteral("0000000004"), QStringLiteral("연동예정"), {{"SLTAX04", QStringLiteral("2118612345")}});
  // A statement only as well, but not waiting to be sent, so it is not listed.
  addTarget(QStringLiteral("0000000005"), QStringLiteral("발행안함"), {{"SLTAX21", QStringLiteral("제외")}});
  addTarget(QStringLiteral("0000000006"), QStringLiteral("연동예정"), {{"SLTAX04", QStringLiteral("12 -  -     ")}});
  addTarget(QStringLiteral("0000000007"), QStringLiteral("연동예정"), {{"SLTAX04", QStringLiteral("211-86-1234 ")}});
  const QList<EtaxSetAside> aside = setAsideRows(dataFolder(), setAsideQuery({}));
  QStringList listed;
  for (const EtaxSetAside& row : aside) listed << row.number + u'|' + row.reason;
  EXPECT_EQ(listed, (QStringList{QStringLiteral("0000000001|발행구분이 제외(거래명세서만 발행)인 자료입니다"),
                                 QStringLiteral("0000000002|공급받는자의 사업자번호가 없습니다"),
                                 QStringLiteral("0000000003|공급받는자의 사업자번호가 없습니다"),
                                 QStringLiteral("0000000006|공급받는자의 사업자번호가 다 입력되지 않았습니다: 12 -  -"),
                                 QStringLiteral("0000000007|공급받는자의 사업자번호가 다 입력되지 않았습니다: 211-86-1234")}));
  EtaxLink link;
  const EtaxSendCount count = sendEtaxRows(dataFolder(), sendTargetQuery({}), link);
  EXPECT_EQ(count.done, 1);
  const QList<QJsonObject> sent = requests();
  // Has to stand beside the loop, which would pass without checking anything if no registration
  // had been made.
  EXPECT_EQ(operations().count(QStringLiteral("RegistTaxInvoice")), 1);
  for (const QJsonObject& request : sent)
    if (request[u"op"].toString() == u"RegistTaxInvoice") {
      EXPECT_EQ(request[u"args"][u"Invoice"][u"InvoiceeParty"][u"CorpNum"].toString(), QStringLiteral("2118612345"));
    }
}

TEST_F(EtaxSenderTest, TheStateCheckTurnsIssuedRowsAndNamesEveryState) {
  // Answers are found by key here, so the order in which the rows are asked about does not matter.
  // 3014 turns the row to issued; 5031 is named in the result but leaves the state; -10 leaves
  // only the date.
  startService(R"({"GetTaxInvoiceState": {"by": "MgtKey", "answers": {
      "K1": {"fields": {"MgtKey": "K1", "BarobillState": "3014"}},
      "K2": {"fields": {"MgtKey": "K2", "BarobillState": "5031"}},
      "K3": {"fields": {"MgtKey": "K3", "BarobillState": "-10"}},
      "K4": {"empty": true}}}})");
  const QString registered = QStringLiteral("연동완료");
  addTarget(QStringLiteral("0000000001"), registered, {{"SLTAX28", QStringLiteral("K1")}});
  addTarget(QStringLiteral("0000000002"), registered, {{"SLTAX28", QStringLiteral("K2")}});
  addTarget(QStringLiteral("0000000003"), registered, {{"SLTAX28", QStringLiteral("K3")}});
  // Given an earlier result, so that an empty answer leaving the row alone can be told from one
  // that clears or restamps it.
  addTarget(QStringLiteral("0000000004"), registered,
            {{"SLTAX28", QStringLiteral("K4")}, {"SLTAX27", QStringLiteral("2024.03.01")}});
  addTarget(QStringLiteral("0000000005"), QStringLiteral("연동예정"), {{"SLTAX28", QStringLiteral("K5")}});

  EtaxLink link;
  checkEtaxStates(dataFolder(), link, QDate(2024, 3, 7));
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("+0000000001|발행완료|2024.03.07발행완료|K1"),
                                 QStringLiteral("+0000000002|연동완료|2024.03.07발행취소|K2"),
                                 QStringLiteral("+0000000003|연동완료|2024.03.07|K3"),
                                 QStringLiteral("+0000000004|연동완료|2024.03.01|K4"),
                                 QStringLiteral("+0000000005|연동예정||K5")}));
  // The four registered rows, one question each. Row 5 has a key but is still waiting to be sent,
  // so it is not asked about.
  EXPECT_EQ(operations(), QStringList(4, QStringLiteral("GetTaxInvoiceState")));
  EXPECT_EQ(violations(), QByteArray());
}

}  // namespace
