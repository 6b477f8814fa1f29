/*
 * Drives EtaxLink against a service started by the fixture and checks both the values handed back
 * and the requests that service received. A test scripts the answers through startService, sets
 * switches in the ETAX settings or in a TSGSet, makes the call, then reads operations() for the
 * order of calls and requests() for their arguments. Registration and update ask the service about
 * the key first, so index 0 is the key check and index 1 the invoice itself. The last tests leave
 * the service out and look at how the settings file and this PC's store share the password and
 * resident number.
 */
#include "tax/etax/etax_link.h"

#include "foundation/settings/settings.h"
#include "platform/secret/secret_store.h"
#include "tests/support/failure_kind.h"
#include "tests/tax/etax/etax_fixture.h"

#include <QDate>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// A success puts today's date into result, while the date out holds the record's issue date, so
// the two must not be compared with the same source.
QString etaxLinkToday() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

// A missing level becomes an empty object here, so a malformed request shows up as a failed
// comparison and not as a crash.
QJsonObject invoiceOf(const QJsonObject& request) { return request[u"args"][u"Invoice"].toObject(); }
QJsonArray itemsOf(const QJsonObject& request) { return invoiceOf(request)[u"TaxInvoiceTradeLineItems"].toArray(); }

class EtaxLinkTest : public EtaxFolderTest {
 protected:
  // Registers record; returns the outcome with the outs.
  struct Sent {
    bool ok = false;
    QString key, result, date;
  };
  // The three outs start empty, so a text found in them afterwards was written by the link. An
  // exception passes straight through and loses them, which is why the fault test calls
  // RegistInvoice itself.
  Sent regist(EtaxLink& link, const TTaxBaro& record) {
    Sent sent;
    sent.ok = link.RegistInvoice(dataFolder(), record, sent.key, sent.result, sent.date);
    return sent;
  }

  // SGS_DETOK alone makes a registration send the record's entries one by one. A link that gets no
  // book sends the summary entry instead.
  TSGSet detailBook() const {
    TSGSet book;
    book.SGS_DETOK = QStringLiteral("Y");
    return book;
  }
};

// FILE turns the attachment on, ETC1 and ETC2 each let one remark through. The template has to be
// installed before the registration, because the statement is made from it.
TEST_F(EtaxLinkTest, RegistersInDetailWithTheStatementStoredAndAttached) {
  installStatementTemplate();
  startService("{}", {{QStringLiteral("FILE"), QStringLiteral("Y")},
                      {QStringLiteral("ETC1"), QStringLiteral("Y")},
                      {QStringLiteral("ETC2"), QStringLiteral("Y")}});
  EtaxLink link;
  link.setTaxSettings(detailBook());
  const Sent sent = regist(link, sampleRecord());
  EXPECT_TRUE(sent.ok);
  EXPECT_FALSE(link.attachmentFailed());
  EXPECT_EQ(sent.result, etaxLinkToday());
  EXPECT_EQ(sent.date, QStringLiteral("2024.03.05"));
  // A key is "pn" and fifteen digits of date and time down to the millisecond: 2 + 15 = 17.
  ASSERT_EQ(sent.key.size(), 17);
  EXPECT_TRUE(sent.key.startsWith(u"pn"));
  EXPECT_EQ(violations(), QByteArray());

  const QList<QJsonObject> got = requests();
  // The key is checked before it is used, and the file is attached only to an invoice that is
  // already registered. The assertion stops the test here because the lines below index the
  // requests by this order.
  ASSERT_EQ(operations(), (QStringList{"CheckMgtNumIsExists", "RegistTaxInvoice", "AttachFileByFTP"}));
  for (const QJsonObject& request : got) {
    EXPECT_EQ(request[u"args"][u"CERTKEY"].toString(), kTestCertKey);
    EXPECT_EQ(request[u"args"][u"CorpNum"].toString(), QStringLiteral("1234567891"));
  }
  EXPECT_EQ(got[0][u"args"][u"MgtKey"].toString(), sent.key);
  const QJsonObject invoice = invoiceOf(got[1]);
  EXPECT_EQ(invoice[u"InvoicerParty"][u"MgtNum"].toString(), sent.key);
  EXPECT_EQ(invoice[u"InvoicerParty"][u"ContactID"].toString(), QStringLiteral("member1"));
  EXPECT_EQ(invoice[u"InvoiceeParty"][u"CorpNum"].toString(), QStringLiteral("2118612345"));
  EXPECT_EQ(invoice[u"InvoiceeParty"][u"CorpName"].toString(), QStringLiteral("(주)한빛상사"));
  EXPECT_EQ(invoice[u"Remark1"].toString(), QStringLiteral("비고1 비고2"));
  EXPECT_EQ(invoice[u"Credit"].toString(), QStringLiteral("451000"));
  // The same day that comes back as 2024.03.05 travels without its dots.
  EXPECT_EQ(invoice[u"WriteDate"].toString(), QStringLiteral("20240305"));
  EXPECT_EQ(invoice[u"PurposeType"].toString(), QStringLiteral("1"));
  const QJsonArray items = itemsOf(got[1]);
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[1][u"Name"].toString(), QStringLiteral("토너"));
  // Registration sends a zero quantity as the text 0. An update with the hiding switches sends an
  // empty text for it, as tested below.
  EXPECT_EQ(items[2][u"ChargeableUnit"].toString(), QStringLiteral("0"));
  EXPECT_EQ(items[2][u"Information"].toString(), QStringLiteral("흑색"));
  const QJsonObject attach = got[2][u"args"].toObject();
  // The file is named by the key alone, and the readable name with its extension travels in a
  // field of its own.
  EXPECT_EQ(attach[u"FileName"].toString(), sent.key);
  EXPECT_EQ(attach[u"DisplayFileName"].toString(), QStringLiteral("거래내역서.txt"));

  // The FTP server holds the statement under the bare key.
  const QByteArray statement = bytesOf(link.statementFile(sent.key));
  // Checked before the comparison, since two empty reads would also be equal.
  EXPECT_FALSE(statement.isEmpty());
  EXPECT_EQ(bytesOf(ftpRoot() + u'/' + sent.key), statement);
}

TEST_F(EtaxLinkTest, SummaryModeSendsOneItemAndRemarkTwoAlone) {
  startService("{}", {{QStringLiteral("ETC2"), QStringLiteral("Y")}});
  EtaxLink link;  // no book record: every switch is off, so summary mode
  const Sent sent = regist(link, sampleRecord());
  EXPECT_TRUE(sent.ok);
  ASSERT_EQ(operations(), (QStringList{"CheckMgtNumIsExists", "RegistTaxInvoice"}));
  const QJsonObject request = requests()[1];
  // With ETC1 off the first remark is dropped and the second moves up into Remark1, without a
  // leading space.
  EXPECT_EQ(invoiceOf(request)[u"Remark1"].toString(), QStringLiteral("비고2"));
  const QJsonArray items = itemsOf(request);
  ASSERT_EQ(items.size(), 1);
  // The summary names the first entry and counts the others: three entries give the first name and
  // "외2건".
  EXPECT_EQ(items[0][u"Name"].toString(), QStringLiteral("복사용지 외2건"));
  EXPECT_EQ(items[0][u"ChargeableUnit"].toString(), QStringLiteral("1"));
  EXPECT_EQ(items[0][u"Amount"].toString(), QStringLiteral("410000"));
}

TEST_F(EtaxLinkTest, TheBatchsSummaryOnlyRecordSendsOneItemEvenInDetailMode) {
  startService();
  TTaxBaro record = sampleRecord();
  // With the entries emptied, the one item can only come from the summary. The line count of 21
  // stays to show that it does not decide how many items go out.
  record.entries = {};
  record.lineCount = 21;
  record.summaryOnly = true;
  record.paymentKind = QStringLiteral("현금");
  // In order: date, name, information, quantity, unit price, supply, tax. The date is expected
  // back as PurchaseExpiry.
  record.summary() = {QStringLiteral("20240331"), QStringLiteral("3월 회비"), QStringLiteral("CMS"), 1, 50000, 50000, 5000};
  EtaxLink link;
  link.setTaxSettings(detailBook());
  EXPECT_TRUE(regist(link, record).ok);
  const QJsonArray items = itemsOf(requests()[1]);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0][u"Name"].toString(), QStringLiteral("3월 회비"));
  EXPECT_EQ(items[0][u"PurchaseExpiry"].toString(), QStringLiteral("20240331"));
  // The total of 451000 that the first test finds in Credit now stands in Cash, because the
  // payment kind was changed.
  EXPECT_EQ(invoiceOf(requests()[1])[u"Cash"].toString(), QStringLiteral("451000"));
}

TEST_F(EtaxLinkTest, GivesUpAfterAHundredKeysTheServiceRefuses) {
  // Every key check is answered 1, which means the service already holds the key, so a new key is
  // tried each time until the limit is reached.
  startService(R"({"CheckMgtNumIsExists": "1"})");
  EtaxLink link;
  const Sent sent = regist(link, sampleRecord());
  EXPECT_FALSE(sent.ok);
  EXPECT_EQ(sent.result, QStringLiteral("연동번호오류(1)"));
  // No key was accepted, so none is handed out. A refused registration differs: it does return its
  // key.
  EXPECT_EQ(sent.key, QString());
  EXPECT_EQ(sent.date, QString());
  const QList<QJsonObject> got = requests();
  ASSERT_EQ(got.size(), 100);  // no registration after the checks
  // The set drops duplicates, so its size proves that the keys differ, which the number of
  // requests alone would not.
  QSet<QString> keys;
  for (const QJsonObject& request : got) keys.insert(request[u"args"][u"MgtKey"].toString());
  EXPECT_EQ(keys.size(), 100);  // a key is never asked twice
}

TEST_F(EtaxLinkTest, ARegisteredInvoiceWhoseAttachmentFailsStaysRegistered) {
  installStatementTemplate();
  startService(R"({"AttachFileByFTP": "-20"})", {{QStringLiteral("FILE"), QStringLiteral("Y")}});
  EtaxLink link;
  const Sent sent = regist(link, sampleRecord());
  // The return value speaks of the invoice alone. It exists at the service by now, so a failed
  // attachment is told through attachmentFailed() and result, and the key stays valid.
  EXPECT_TRUE(sent.ok);
  EXPECT_TRUE(link.attachmentFailed());
  EXPECT_EQ(sent.key.size(), 17);
  EXPECT_EQ(sent.result, QStringLiteral("거래명세서 첨부실패: ERR-20"));
  EXPECT_EQ(operations(),
            (QStringList{"CheckMgtNumIsExists", "RegistTaxInvoice", "AttachFileByFTP", "GetErrString"}));
  // The attachment's code is passed on unchanged to GetErrString, whose answer follows the prefix
  // in result.
  EXPECT_EQ(requests()[3][u"args"][u"ErrCode"].toString(), QStringLiteral("-20"));
}

// The statement cannot be made without its template, so neither the attachment call nor
// GetErrString is sent. The registration before it stands.
TEST_F(EtaxLinkTest, AMissingStatementTemplateIsReportedInTheResult) {
  startService("{}", {{QStringLiteral("FILE"), QStringLiteral("Y")}});
  EtaxLink link;
  const Sent sent = regist(link, sampleRecord());
  EXPECT_TRUE(sent.ok);
  EXPECT_TRUE(link.attachmentFailed());
  EXPECT_TRUE(sent.result.startsWith(QStringLiteral("거래명세서 첨부실패: 거래명세서 양식이 누락되었습니다:  ")))
      << sent.result.toStdString();
  EXPECT_EQ(operations(), (QStringList{"CheckMgtNumIsExists", "RegistTaxInvoice"}));
}

TEST_F(EtaxLinkTest, ARefusedRegistrationGivesTheServicesText) {
  startService(R"({"RegistTaxInvoice": "-31"})");
  EtaxLink link;
  const Sent sent = regist(link, sampleRecord());
  EXPECT_FALSE(sent.ok);
  EXPECT_EQ(sent.result, QStringLiteral("ERR-31"));
  EXPECT_EQ(sent.key.size(), 17);  // the key the service was asked under
}

// A refusal returns false, but a fault, a timeout or an HTTP error is thrown as a Failure. The key
// must be written out before the call goes off: after a lost answer the caller can't tell whether
// the invoice was registered, and needs the key to ask.
TEST_F(EtaxLinkTest, AFaultOrALostAnswerEndsTheRegistrationWithTheKeyOut) {
  struct Case {
    QByteArray script;
    QString text;
  } cases[] = {
      {R"({"RegistTaxInvoice": {"fault": "인증키가 잘못되었습니다"}})", QStringLiteral("인증키가 잘못되었습니다")},
      {R"({"RegistTaxInvoice": {"hang": 5}})", QString()},
      {R"({"RegistTaxInvoice": {"status": 503}})", QStringLiteral("503")},
  };
  for (const Case& c : cases) {
    startService(c.script);
    EtaxLink link;
    // Kept short so that the hanging answer ends in the link's own timeout without holding up the
    // run.
    link.setTimeout(std::chrono::milliseconds(600));
    // Declared outside the try block so that the key can still be read after the exception.
    QString key, result, date;
    try {
      link.RegistInvoice(dataFolder(), sampleRecord(), key, result, date);
      ADD_FAILURE() << c.script.constData();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::IoError);
      EXPECT_TRUE(failure.text().contains(c.text)) << failure.text().toStdString();
    }
    EXPECT_EQ(key.size(), 17) << c.script.constData();
    // The key handed out has to be the very one the invoice was sent under, or a later check would
    // ask about another invoice.
    EXPECT_EQ(key, requests().last()[u"args"][u"Invoice"][u"InvoicerParty"][u"MgtNum"].toString());
    // Clears the request log, so the next case reads only its own requests.
    QFile::remove(m_peerDir.filePath(QStringLiteral("requests.jsonl")));
  }
}

TEST_F(EtaxLinkTest, UpdatesUnderTheStoredKeyWithTheHidingSwitches) {
  startService(R"({"CheckMgtNumIsExists": "1"})");  // held
  TSGSet book = detailBook();
  book.SGS_ZEROHIDE = QStringLiteral("Y");
  book.SGS_ZEROBUGA = QStringLiteral("Y");
  EtaxLink link;
  link.setTaxSettings(book);
  TTaxBaro record = sampleRecord();
  record.summaryOnly = true;  // not consulted by an update
  QString key, result, date;
  // The stored key comes with blanks around it. It is trimmed before use, and the trimmed form is
  // both sent and handed back.
  EXPECT_TRUE(link.UpdateInvoice(dataFolder(), record, QStringLiteral(" pn240305101010123 "), key, result, date));
  EXPECT_EQ(key, QStringLiteral("pn240305101010123"));
  EXPECT_EQ(result, etaxLinkToday());
  EXPECT_EQ(date, QStringLiteral("2024.03.05"));
  ASSERT_EQ(operations(), (QStringList{"CheckMgtNumIsExists", "UpdateTaxInvoice"}));
  EXPECT_EQ(requests()[0][u"args"][u"MgtKey"].toString(), key);
  const QJsonArray items = itemsOf(requests()[1]);
  ASSERT_EQ(items.size(), 3);
  // The first item keeps its quantity of 10. The third has quantity 0 and supply 0, which go out
  // empty, while its unit price of 500 is still sent.
  EXPECT_EQ(items[0][u"ChargeableUnit"].toString(), QStringLiteral("10"));
  EXPECT_EQ(items[2][u"ChargeableUnit"].toString(), QString());  // quantity 0
  EXPECT_EQ(items[2][u"UnitPrice"].toString(), QStringLiteral("500"));
  EXPECT_EQ(items[2][u"Amount"].toString(), QString());  // supply 0
  EXPECT_EQ(items[2][u"Tax"].toString(), QString());
}

// A service keeping its invoices answers the key check 1 for a key it holds
// and 2 for a free one: the key a registration took is then held by the
// settle's reading and the update's alike, and a free key is neither.
TEST_F(EtaxLinkTest, TheKeyCheckIsReadOneWayByRegistrationSettleAndUpdate) {
  startService(R"({"ledger": true})");
  EtaxLink link;
  const Sent sent = regist(link, sampleRecord());
  ASSERT_TRUE(sent.ok) << sent.result.toStdString();
  // The raw answer is read through etaxAnswerOutcome, where Done stands for a key the service
  // holds. Registration wants the opposite, a free key.
  EXPECT_EQ(etaxAnswerOutcome(EtaxCall::KeyCheck, link.CheckKey(dataFolder(), sent.key)), AnswerOutcome::Done);
  EXPECT_NE(etaxAnswerOutcome(EtaxCall::KeyCheck, link.CheckKey(dataFolder(), QStringLiteral("pn-free"))),
            AnswerOutcome::Done);
  QString key, result, date;
  EXPECT_TRUE(link.UpdateInvoice(dataFolder(), sampleRecord(), sent.key, key, result, date)) << result.toStdString();
  EXPECT_FALSE(link.UpdateInvoice(dataFolder(), sampleRecord(), QStringLiteral("pn-free"), key, result, date));
  EXPECT_EQ(result, QStringLiteral("연동문서번호없음"));
  // The one update is that of the held key; the one for the free key stopped at its check.
  EXPECT_EQ(operations().count(QStringLiteral("UpdateTaxInvoice")), 1);
}

TEST_F(EtaxLinkTest, AnUpdateOfAKeyTheServiceDoesNotKnowSendsNothing) {
  startService(R"({"CheckMgtNumIsExists": "2"})");  // free
  EtaxLink link;
  QString key, result, date;
  EXPECT_FALSE(link.UpdateInvoice(dataFolder(), sampleRecord(), QStringLiteral("pn1"), key, result, date));
  EXPECT_EQ(result, QStringLiteral("연동문서번호없음"));
  // The key is handed back only once the service is known to hold it.
  EXPECT_EQ(key, QString());
  EXPECT_EQ(operations(), QStringList{"CheckMgtNumIsExists"});
}

TEST_F(EtaxLinkTest, DeletesAndReportsARefusal) {
  // The two answers are used in turn: 0 accepts the first deletion, -7 refuses the second.
  startService(R"({"DeleteTaxInvoice": ["0", "-7"]})");
  EtaxLink link;
  // Filled beforehand so that the check below shows a deletion clearing the date.
  QString key, result, date = QStringLiteral("x");
  EXPECT_TRUE(link.DeleteInvoice(dataFolder(), QStringLiteral("pn240305101010123  "), key, result, date));
  EXPECT_EQ(key, QStringLiteral("pn240305101010123"));
  EXPECT_EQ(result, etaxLinkToday());
  EXPECT_EQ(date, QString());
  EXPECT_EQ(requests()[0][u"args"][u"MgtKey"].toString(), key);
  EXPECT_FALSE(link.DeleteInvoice(dataFolder(), key, key, result, date));
  EXPECT_EQ(result, QStringLiteral("ERR-7"));
  EXPECT_EQ(violations(), QByteArray());
}

TEST_F(EtaxLinkTest, WithoutAServiceAddressNothingIsCalled) {
  startService();
  // Cleared after startService, so a service is running and its empty log shows that no call was
  // made.
  setEtax(QStringLiteral("SERVICE"), QString());
  EtaxLink link;
  QString key, result, date;
  EXPECT_FALSE(link.RegistInvoice(dataFolder(), sampleRecord(), key, result, date));
  EXPECT_TRUE(result.contains(QStringLiteral("SERVICE")));
  EXPECT_FALSE(link.DeleteInvoice(dataFolder(), QStringLiteral("pn1"), key, result, date));
  EXPECT_TRUE(requests().isEmpty());
}

// The service takes the member's password and data: over TLS only, plain
// http to this PC itself alone.
TEST_F(EtaxLinkTest, AServiceAddressWithoutTlsIsRefusedWithAMessage) {
  startService();
  // In turn: plain http to another host, another scheme, no scheme at all, and a host name that
  // merely begins with the loopback address. The last one needs the whole host compared, not its
  // beginning.
  for (const QString& service : {QStringLiteral("http://etax.example/"), QStringLiteral("ftp://etax.example/"),
                                 QStringLiteral("etax.example/"), QStringLiteral("http://127.0.0.1.evil.example/")}) {
    SCOPED_TRACE(service.toStdString());
    setEtax(QStringLiteral("SERVICE"), service);
    EtaxLink link;
    QString key, result, date;
    EXPECT_FALSE(link.RegistInvoice(dataFolder(), sampleRecord(), key, result, date));
    EXPECT_TRUE(result.contains(u"https://") && result.contains(service)) << result.toStdString();
  }
  EXPECT_TRUE(requests().isEmpty());
  // An empty text means the address is accepted. Plain http passes for localhost, with a port as
  // well.
  EXPECT_EQ(etaxServiceRefusal(QStringLiteral("https://etax.example/")), QString());
  EXPECT_EQ(etaxServiceRefusal(QStringLiteral("http://localhost:9/")), QString());
}

TEST_F(EtaxLinkTest, APasswordInTheSharedFileMovesIntoThisPcsStore) {
  setEtax(QStringLiteral("PW"), QStringLiteral(" 9911 "));
  setEtax(QStringLiteral("SERVICE"), QStringLiteral("https://etax.example/"));
  EtaxLink link;
  link.LoadEtaxSettings(dataFolder());
  EXPECT_EQ(link.settings().PW, QStringLiteral("9911"));
  // The test sets only PW and SERVICE: the FTP host is taken from the service address, and the
  // port and certificate key fall back to their defaults.
  EXPECT_EQ(link.settings().FTPHOST, QStringLiteral("etax.example"));
  EXPECT_EQ(link.settings().FTPPORT, 9030);
  EXPECT_EQ(link.settings().CERTKEY, QString::fromLatin1(kDefaultCertKey));
  const QString file = etaxSettingsFile(dataFolder());
  // The fallback text tells a removed entry from one left in the file with an empty value.
  EXPECT_EQ(ini::readValue(file, QStringLiteral("ETAX"), QStringLiteral("PW"), QStringLiteral("missing")),
            QStringLiteral("missing"));
  // The file no longer has the password, so this second load can only get it from the store.
  link.LoadEtaxSettings(dataFolder());
  EXPECT_EQ(link.settings().PW, QStringLiteral("9911"));
  EXPECT_FALSE(bytesOf(file).contains("9911"));

  // The member page's save keeps the password out of the file too.
  EtaxSettings page = link.settings();
  page.NO = QStringLiteral("123-45-67890");
  page.PW = QStringLiteral("new-pw");
  link.SendMemberPage(dataFolder(), page, link.settings(), true, {}, [] { return true; });
  // Loaded again so that the checks see what was saved and not what the link still had in memory.
  link.LoadEtaxSettings(dataFolder());
  EXPECT_EQ(link.settings().MODE, QStringLiteral("OK"));
  EXPECT_EQ(link.settings().NO, QStringLiteral("123-45-67890"));
  EXPECT_EQ(link.settings().corpNum(), QStringLiteral("1234567890"));
  EXPECT_EQ(link.settings().PW, QStringLiteral("new-pw"));
  EXPECT_FALSE(bytesOf(file).contains("new-pw"));
}

// A password or resident number found in the shared file (a restored one,
// another PC's) never replaces what this PC's store keeps; it leaves the
// file all the same. The resident number is kept in the store like the
// password.
TEST_F(EtaxLinkTest, ClearSecretsOfTheSharedFileNeverReplaceThisPcsOwn) {
  EtaxLink link;
  EtaxSettings page;
  page.NO = QStringLiteral("123-45-67890");
  page.PW = QStringLiteral("mine");
  page.JUMIN = QStringLiteral("700101-1000000");
  link.SendMemberPage(dataFolder(), page, EtaxSettings(), true, {}, [] { return true; });
  const QString file = etaxSettingsFile(dataFolder());
  EXPECT_FALSE(bytesOf(file).contains("700101"));
  // Written after the save, so the store already has its own values when the file's differing ones
  // are found.
  setEtax(QStringLiteral("PW"), QStringLiteral("leak"));
  setEtax(QStringLiteral("JUMIN"), QStringLiteral("800101-2222222"));
  link.LoadEtaxSettings(dataFolder());
  EXPECT_EQ(link.settings().PW, QStringLiteral("mine"));
  EXPECT_EQ(link.settings().JUMIN, QStringLiteral("700101-1000000"));
  EXPECT_FALSE(bytesOf(file).contains("leak"));
  EXPECT_FALSE(bytesOf(file).contains("800101"));
}

// The counterpart of the test above: with nothing in the store, the file's number is taken over
// and then removed from the file.
TEST_F(EtaxLinkTest, AResidentNumberOfAnEarlierVersionMovesIntoAnEmptyStore) {
  setEtax(QStringLiteral("JUMIN"), QStringLiteral("800101-1234567"));
  EtaxLink link;
  link.LoadEtaxSettings(dataFolder());
  EXPECT_EQ(link.settings().JUMIN, QStringLiteral("800101-1234567"));
  EXPECT_FALSE(bytesOf(etaxSettingsFile(dataFolder())).contains("800101"));
  // Proves that the number reached the store, since the file has lost it.
  link.LoadEtaxSettings(dataFolder());
  EXPECT_EQ(link.settings().JUMIN, QStringLiteral("800101-1234567"));
}

}  // namespace
