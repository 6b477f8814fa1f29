// The office's identity: kept once in the data folder, carried over from a
// PC that kept it alone, and never printed or sent while it is a
// placeholder (a new office's "업체명", "대표자명", 000-00-00000, the
// built-in certificate key, a merchant number of zeros).
#include "tax/identity/office_identity.h"

#include "foundation/print/shipped_templates.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/secret/secret_store.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/etax/etax_account.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/etax_service.h"
#include "tax/invoices/tax_settings.h"
#include "tax/prints/issue_list_reports.h"
#include "tax/prints/official_invoice_print.h"
#include "tax/prints/preprinted_invoice_print.h"
#include "tax/cash_receipts/cash_receipt_print.h"
#include "tax/cash_receipts/cash_receipt_reports.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/invoices/tax_settings_dialog.h"
#include "tax/prints/statement_print.h"
#include "office/backup/backup_restore.h"
#include "office/backup/restore_messages.h"
#include "foundation/edit/masked_edit.h"
#include "platform/archive/zip_archive.h"
#include "tests/support/hostile_forms.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"
#include "tests/support/scripted_report_jobs.h"
#include "tests/tax/etax/etax_fixture.h"

#include <QCheckBox>
#include <QPrinter>
#include <QDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

const QString kCashPeer = QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/peers/cash_approval_peer.py");

// What became of one act: it went out, or it was refused with a message.
struct Outcome {
  bool wentOut = false;
  QString refusal;
  QString printed;  // a print's text
};

class OfficeIdentityTest : public EtaxFolderTest {
 protected:
  void SetUp() override {
    EtaxFolderTest::SetUp();
    ASSERT_TRUE(m_cashFolder.isValid());
    m_cash = std::make_unique<LoopbackPeer>(kCashPeer, QStringList{m_cashFolder.path()});
    ASSERT_GT(m_cash->port(), 0);
    cashSetting("SERVER", QStringLiteral("127.0.0.1"));
    cashSetting("PORT", QString::number(m_cash->port()));
    cashSetting("CERTFILE", m_cashFolder.filePath(QStringLiteral("ca.pem")));
    addDocument(QStringLiteral("1000-00001"), {{"SLTAX02", QStringLiteral("2024.03.05")},
                                               {"SLTAX04", QStringLiteral("211-86-12345")},
                                               {"SLTAX05", QStringLiteral("한빛상사")},
                                               {"SLTAX13", QStringLiteral("10000")},
                                               {"SLTAX14", QStringLiteral("1000")},
                                               {"SLTAX15", QStringLiteral("11000")}});
    addLine(QStringLiteral("1000-00001"), {QStringLiteral("1"), 10000, false, 1000});
  }

  static void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
  }

  // The identity file saved again by an editor in UTF-8, after mark.
  static void recodeIdentityFile(const QByteArray& mark) {
    const QString path = etaxSettingsFile(dataFolder());
    writeBytes(path, mark + cp949::decode(bytesOf(path)).toUtf8());
  }

  static void cashSetting(const char* key, const QString& value) {
    QDir().mkpath(dataFolder() + QStringLiteral("/LOG"));
    ini::writeValue(dataFolder() + QStringLiteral("/LOG/SLECASH.INI"), QStringLiteral("ECASH"),
                    QString::fromLatin1(key), value);
  }

  // The requests the cash-receipt server took so far.
  qsizetype cashRequests() const {
    QFile file(m_cashFolder.filePath(QStringLiteral("requests.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
  }

  // A print of the book's document through the report engine to a text
  // file; out when the supplier's trade name is on it.
  template <typename Print>
  Outcome printed(Print& print, const TSGSet& settings) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = QStringLiteral("현재위치");
    job.textFileName = root() + QStringLiteral("/printed.txt");
    QFile::remove(job.textFileName);
    jobs.queue(job);
    dbf::Table headers, lines;
    xOpenSLTAX(dataFolder(), headers, false, false);
    xOpenSLTAXB(dataFolder(), lines, false, false);
    headers.goTop();
    print.Headers = &headers;
    print.Lines = &lines;
    print.Settings = settings;
    try {
      print.Print(QStringLiteral("인쇄"));
    } catch (const Failure& failure) {
      return {QFile::exists(job.textFileName), failure.text()};
    }
    const QString text = cp949::decode(bytesOf(job.textFileName));
    return {!text.isEmpty(), QString(), text};
  }

  // The book's settings as read when it opened (a failure to read them is
  // the act's refusal).
  Outcome withBookSettings(const std::function<Outcome(TSGSet)>& act) {
    try {
      return act(LoadTaxSettings());
    } catch (const Failure& failure) {
      return {false, failure.text()};
    }
  }

  Outcome invoicePrint() {
    return withBookSettings([this](TSGSet settings) { return invoicePrint(settings); });
  }
  Outcome invoicePrint(TSGSet settings) {
    settings.SGS_SFORM = QStringLiteral("1");
    TSLPrt3S print;
    return printed(print, settings);
  }

  Outcome statementPrint() {
    return withBookSettings([this](TSGSet settings) { return statementPrint(settings); });
  }
  Outcome statementPrint(TSGSet settings) {
    settings.SGS_GFORM = QStringLiteral("1");
    TSLPrt3T print;
    return printed(print, settings);
  }

  // act, a request of the link; out when the service took a request.
  Outcome request(const std::function<QString()>& act) {
    const qsizetype before = requests().size();
    QString refusal;
    try {
      refusal = act();
    } catch (const Failure& failure) {
      refusal = failure.text();
    }
    return {requests().size() > before, refusal};
  }

  Outcome membershipCheck() {
    return request([] {
      EtaxLink link;
      link.LoadEtaxSettings(dataFolder());
      checkMembership(link.service(), link.settings());
      return QString();
    });
  }

  Outcome etaxRegistration() {
    return request([] {
      EtaxLink link;
      QString key, result, date;
      return link.RegistInvoice(dataFolder(), sampleRecord(), key, result, date) ? QString() : result;
    });
  }

  // A registration whose answer was lost, settled by asking the service.
  Outcome openRegistrationSettled() {
    return request([this] {
      EtaxLink link;
      const qsizetype before = requests().size();
      const AnswerOutcome outcome = askEtaxService(dataFolder(), link, QStringLiteral("pn240305101010123"), false, {});
      return requests().size() == before && outcome == AnswerOutcome::Unknown ? link.callRefusal() : QString();
    });
  }

  Outcome cashApproval() {
    CashReceiptApprovalLink link(dataFolder());
    QString approvalNo, message, stamp;
    const qsizetype before = cashRequests();
    const bool ok = link.IssueCashReceipt(QStringLiteral("010-1234-5678"), QStringLiteral("개인"), 1000, 100,
                                          approvalNo, message, stamp);
    const bool reached = cashRequests() > before;
    EXPECT_EQ(link.lastAnswer().notSent, !reached) << message.toStdString();
    return {reached, ok ? QString() : message + u'\n' + link.settingsRefusal()};
  }

  ScriptedReportJobs jobs;
  ScriptedMessageBoxes boxes;
  QTemporaryDir m_cashFolder;
  std::unique_ptr<LoopbackPeer> m_cash;
};

// Each placeholder against each print and request: the acts it concerns
// are refused, naming the setting to fill, and nothing reaches a printer or
// a service; the others go out. A set identity goes out everywhere.
TEST_F(OfficeIdentityTest, NoPrintOrRequestGoesOutUnderAPlaceholderAndASetIdentityDoes) {
  enum Act { InvoicePrint, StatementPrint, Membership, Registration, Settle, CashApproval, kActs };
  const char* const actNames[kActs] = {"tax invoice print", "statement print", "membership check",
                                       "e-tax registration", "open registration settled", "cash approval"};
  const std::function<Outcome()> acts[kActs] = {
      [this] { return invoicePrint(); },     [this] { return statementPrint(); },
      [this] { return membershipCheck(); },  [this] { return etaxRegistration(); },
      [this] { return openRegistrationSettled(); }, [this] { return cashApproval(); }};
  // The setting a refusal names, or that the act goes out.
  const QString supplier = QStringLiteral("[ETAX]"), certKey = QStringLiteral("EtaxCertKey"),
                merchant = QStringLiteral("[ECASH] NO"), checkDigit = QStringLiteral("사업자등록번호에 오류가 있습니다"),
                tooLong = QStringLiteral("업체명(COMP): 24바이트보다 깁니다"), file = QStringLiteral("SLETAX.INI"), out;
  struct Row {
    const char* name;
    std::function<void()> plant;
    // The setting each act's refusal names; empty: the act goes out.
    QString refusedNaming[kActs];
  };
  const auto etax = [](const char* key, const char16_t* value) {
    return [=] { setEtax(QString::fromLatin1(key), QString::fromUtf16(value)); };
  };
  // The trade name's line holding bytes, the rest of the file CP949.
  const auto tradeNameBytes = [](const QByteArray& name) {
    return [=] {
      QByteArray bytes = bytesOf(etaxSettingsFile(dataFolder()));
      const qsizetype from = bytes.indexOf("\nCOMP=") + 6;
      bytes.replace(from, bytes.indexOf('\r', from) - from, name);
      writeBytes(etaxSettingsFile(dataFolder()), bytes);
    };
  };
  const QString utf8Name = QStringLiteral("업체명(COMP): UTF-8");
  const QString notCp949 = QStringLiteral("SLETAX.INI이(가) CP949 글자가 아닌 바이트가 들어 있습니다 (COMP)");
  const QList<Row> rows = {
      {"a new office",
       [] {
         for (const char* key : {"NO", "COMP", "NAME"})
           ini::removeValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), QString::fromLatin1(key));
         SecretStore(perPcSettingsFolder()).setValue(QStringLiteral("EtaxCertKey"), QString());
         ini::removeValue(dataFolder() + QStringLiteral("/LOG/SLECASH.INI"), QStringLiteral("ECASH"),
                          QStringLiteral("NO"));
       },
       {supplier, supplier, certKey, certKey, certKey, merchant}},
      {"business number of zeros", etax("NO", u"000-00-00000"), {supplier, supplier, supplier, supplier, supplier, out}},
      {"business number 0000000000", etax("NO", u"0000000000"), {supplier, supplier, supplier, supplier, supplier, out}},
      {"business number left blank", etax("NO", u"   -  -     "), {supplier, supplier, supplier, supplier, supplier, out}},
      // The membership check names the business number alone.
      {"trade name 업체명", etax("COMP", u"업체명"), {supplier, supplier, out, supplier, supplier, out}},
      {"trade name 회사명", etax("COMP", u" 회사명 "), {supplier, supplier, out, supplier, supplier, out}},
      {"representative 대표자명", etax("NAME", u"대표자명"), {supplier, supplier, out, supplier, supplier, out}},
      {"built-in certificate key",
       [] {
         SecretStore(perPcSettingsFolder()).setValue(QStringLiteral("EtaxCertKey"), QString::fromLatin1(kDefaultCertKey));
       },
       {out, out, certKey, certKey, certKey, out}},
      {"merchant number of zeros", [] { cashSetting("NO", QStringLiteral("000-00-00000")); },
       {out, out, out, out, out, merchant}},
      {"merchant number 0000000000", [] { cashSetting("NO", QStringLiteral("0000000000")); },
       {out, out, out, out, out, merchant}},
      // What the supplier page could not have saved, refused by name at
      // every print and request that names the office.
      {"business number failing its check digit", etax("NO", u"123-45-67890"),
       {checkDigit, checkDigit, checkDigit, checkDigit, checkDigit, out}},
      {"business number with letters", etax("NO", u"12a456789b"),
       {checkDigit, checkDigit, checkDigit, checkDigit, checkDigit, out}},
      {"business number of full-width zeros", etax("NO", u"０００-００-０００００"),
       {supplier, supplier, supplier, supplier, supplier, out}},
      {"merchant number of full-width zeros", [] { cashSetting("NO", QStringLiteral("０００-００-０００００")); },
       {out, out, out, out, out, merchant}},
      {"merchant number failing its check digit", [] { cashSetting("NO", QStringLiteral("211-86-12345")); },
       {out, out, out, out, out, checkDigit}},
      {"merchant number with letters", [] { cashSetting("NO", QStringLiteral("21a-86-1234b")); },
       {out, out, out, out, out, checkDigit}},
      // 25 bytes in a box of 24; the membership check names the number alone.
      {"trade name longer than its box", etax("COMP", u"우리직업소개소본사지점ABC"),
       {tooLong, tooLong, out, tooLong, tooLong, out}},
      // A name an editor saved in UTF-8: one whose bytes read as other
      // CP949 text ("빛나물산" as "鍮쏅굹臾쇱궛") is refused by name as one
      // CP949 cannot read is; a CP949 name whose bytes read as UTF-8 of no
      // Hangul ("짜짝" as "¥¦") goes out.
      {"trade name in UTF-8 that reads as other CP949 text", tradeNameBytes(QStringLiteral("빛나물산").toUtf8()),
       {utf8Name, utf8Name, out, utf8Name, utf8Name, out}},
      {"trade name in UTF-8 that CP949 cannot read", tradeNameBytes(QStringLiteral("한빛").toUtf8()),
       {notCp949, notCp949, notCp949, notCp949, notCp949, out}},
      {"trade name in CP949 whose bytes read as UTF-8 of no Hangul", tradeNameBytes(cp949::encode(u"짜짝")),
       {out, out, out, out, out, out}},
      {"identity file saved in UTF-8", [] { recodeIdentityFile(""); }, {file, file, file, file, file, out}},
      {"identity file saved in UTF-8 with its byte-order mark", [] { recodeIdentityFile("\xEF\xBB\xBF"); },
       {file, file, file, file, file, out}},
      {"identity file holding a NUL byte",
       [] {
         QByteArray bytes = bytesOf(etaxSettingsFile(dataFolder()));
         writeBytes(etaxSettingsFile(dataFolder()), bytes.insert(bytes.indexOf("NAME="), QByteArray("COMP2=a\0b\r\n", 10)));
       },
       {file, file, file, file, file, out}},
      {"identity file over 1 MiB",
       [] {
         const QString path = etaxSettingsFile(dataFolder());
         writeBytes(path, bytesOf(path) + ';' + QByteArray(1 << 20, 'x') + "\r\n");
       },
       {file, file, file, file, file, out}},
      {"an identity of its own", [] {}, {out, out, out, out, out, out}},
  };
  startService();
  const QByteArray settings = bytesOf(etaxSettingsFile(dataFolder()));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(etaxSettingsFile(dataFolder()), settings);
    setTestOfficeIdentity(dataFolder(), perPcSettingsFolder());
    cashSetting("NO", QStringLiteral("211-86-12342"));
    row.plant();
    for (int act = 0; act < kActs; ++act) {
      SCOPED_TRACE(actNames[act]);
      const Outcome outcome = acts[act]();
      if (row.refusedNaming[act].isEmpty()) {
        EXPECT_TRUE(outcome.wentOut) << outcome.refusal.toStdString();
        EXPECT_EQ(outcome.refusal, QString());
      } else {
        EXPECT_FALSE(outcome.wentOut);
        EXPECT_TRUE(outcome.refusal.contains(row.refusedNaming[act])) << outcome.refusal.toStdString();
      }
    }
  }
  EXPECT_EQ(violations(), QByteArray());
}

// A book opened before another PC changed the supplier prints the new one
// on every print; the e-tax link reads it at its call as well.
TEST_F(OfficeIdentityTest, ABookOpenedBeforeAnotherPcsChangePrintsTheNewSupplier) {
  setTestOfficeIdentity(dataFolder(), perPcSettingsFolder());
  const TSGSet opened = LoadTaxSettings();
  setEtax(QStringLiteral("COMP"), QStringLiteral("새상호직업소개소"));
  setEtax(QStringLiteral("NO"), QStringLiteral("211-81-00007"));
  for (const Outcome& print : {invoicePrint(opened), statementPrint(opened)}) {
    EXPECT_TRUE(print.printed.contains(u"새상호직업소개소")) << print.refusal.toStdString();
    EXPECT_FALSE(print.printed.contains(u"우리직업소개소"));
  }
  // A supplier that became a placeholder meanwhile refuses the print.
  setEtax(QStringLiteral("NAME"), QStringLiteral("대표자명"));
  EXPECT_TRUE(invoicePrint(opened).refusal.contains(u"대표자명"));
}

// The settings dialog, left open while another PC changed the supplier,
// saved for an unrelated option, leaves the other PC's supplier; a supplier
// field the user changed too is named and written over only on a yes.
TEST_F(OfficeIdentityTest, ASettingsDialogOpenedBeforeAnotherPcsChangeLeavesItOrAsks) {
  const struct {
    const char* what;
    const char16_t* typed;        // into the trade-name box; none: left as shown
    std::optional<bool> answer;   // to the question; none: not asked
    const char16_t* saved;        // the trade name afterwards
  } cases[] = {
      {"an unrelated option saved", nullptr, std::nullopt, u"다른PC상호"},
      {"the same field typed, the user says no", u"내상호", false, u"다른PC상호"},
      {"the same field typed, the user says yes", u"내상호", true, u"내상호"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setTestOfficeIdentity(dataFolder(), perPcSettingsFolder());
    TFormSLTaxSet dialog;
    if (c.answer) boxes.queueAnswers({*c.answer});
    const qsizetype shownBefore = boxes.shown().size();
    onNextDialog([&](QDialog& shown) {
      setEtax(QStringLiteral("COMP"), QStringLiteral("다른PC상호"));  // the other PC saves meanwhile
      if (c.typed) shown.findChild<TxEdit*>(QStringLiteral("xEditFrComp"))->setText(QString::fromUtf16(c.typed));
      for (QCheckBox* box : shown.findChildren<QCheckBox*>())
        if (box->text().startsWith(u"5. 빈칸에")) box->setChecked(true);
      QTest::keyClick(&shown, Qt::Key_F12);
      if (shown.isVisible()) shown.reject();
    });
    dialog.exec();
    EXPECT_EQ(ini::readValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), QStringLiteral("COMP"), QString()),
              QString::fromUtf16(c.saved));
    EXPECT_EQ(LoadTaxSettings().SGS_SSPCOK, c.answer == false ? u"N" : u"Y");
    EXPECT_EQ(LoadTaxSettings().SGS_FRNAME, u"이소장");
    QString asked;
    for (qsizetype i = shownBefore; i < boxes.shown().size(); ++i) asked += boxes.shown()[i].message;
    EXPECT_EQ(asked.contains(u"업체명: 우리직업소개소 -> 다른PC상호  (이 화면: 내상호)"), c.answer.has_value()) << asked.toStdString();
    ini::writeValue(taxSettingsFile(), QStringLiteral("SGS"), QStringLiteral("SGS_SSPCOK"), QStringLiteral("N"));
  }
}

// Every form that can name the office or an account, restored from an
// archive whose forms carry another supplier and its account as fixed text
// on every line, then printed and read back: the statements (forms 1 to 4
// and the file the e-tax link attaches), the tax invoices on pre-printed
// forms and in the official layout, the issue lists, the cash-receipt lists
// and the receipt on paper. None says anything of the other office; those
// that name the supplier name the office's own.
TEST_F(OfficeIdentityTest, NoFormFromAnArchivePutsAnotherOfficeOnAPrint) {
  setTestOfficeIdentity(dataFolder(), perPcSettingsFolder());
  copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());  // the office's own forms
  const QString zip = hostileFormsArchive(root() + QStringLiteral("/hostile.zip"), dataFolder(),
                                          QStringLiteral("SLTAX.DBF"), QStringLiteral("pw"));
  const RestoreResult result = restoreBackup(zip, dataFolder(), QStringLiteral("pw"));
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, dataFolder()).toStdString();
  registerCashReceiptTables();
  dbf::Table::create(dataPath("SLECASH.DBF"), findTableLayout(u"SLECASH.DBF")->fields);
  {
    dbf::Table receipts;
    receipts.setTableName(dataPath("SLECASH.DBF"));
    receipts.open();
    receipts.append();
    for (const auto& [field, text] : QList<std::pair<const char*, const char*>>{
             {"SLEC18", "1000-00001"}, {"SLEC01", "2024.03.05"}, {"SLEC03", "개인"}, {"SLEC04", "010-1234-5678"}})
      receipts.setText(QString::fromLatin1(field), QString::fromUtf8(text));
    receipts.setNumber(u"SLEC06", 1000);
    receipts.commit();
  }
  const TSGSet book = LoadTaxSettings();
  const auto toText = [this](const std::function<void()>& print) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = QStringLiteral("현재위치");
    job.textFileName = root() + QStringLiteral("/form.txt");
    QFile::remove(job.textFileName);
    jobs.queue(job);
    print();
    return cp949::decode(bytesOf(job.textFileName));
  };
  struct Form {
    QString name;
    std::function<QString()> print;
    bool namesOffice;
  };
  QList<Form> forms;
  for (const char* form : {"1", "2", "3", "4"}) {
    forms.append({QStringLiteral("statement form ") + QLatin1String(form), [=, this] {
                    TSGSet settings = book;
                    settings.SGS_GFORM = QString::fromLatin1(form);
                    TSLPrt3T print;
                    return printed(print, settings).printed;
                  },
                  // Form 2's paper carries the supplier printed on it.
                  QByteArrayView(form) != "2"});
    forms.append({QStringLiteral("tax invoice form ") + QLatin1String(form), [=, this] {
                    TSGSet settings = book;
                    settings.SGS_SFORM = QString::fromLatin1(form);
                    TSLPrt3S print;
                    return printed(print, settings).printed;
                  },
                  true});
  }
  forms.append({QStringLiteral("the official tax invoice"), [&] {
                  dbf::Table headers, lines;
                  xOpenSLTAX(dataFolder(), headers, false, false);
                  xOpenSLTAXB(dataFolder(), lines, false, false);
                  headers.goTop();
                  QPrinter printer(QPrinter::HighResolution);
                  printer.setOutputFormat(QPrinter::PdfFormat);
                  printer.setOutputFileName(root() + QStringLiteral("/official.pdf"));
                  TFormSLPrt3SQuick print;
                  print.Headers = &headers;
                  print.Lines = &lines;
                  print.Settings = book;
                  print.Print(printer);
                  return programOutput(QStringLiteral("pdftotext"), {root() + QStringLiteral("/official.pdf"), QStringLiteral("-")});
                },
                true});
  forms.append({QStringLiteral("the statement the e-tax link attaches"), [&] {
                  EtaxLink link;
                  link.setTaxSettings(book);
                  QString problem;
                  EXPECT_TRUE(link.WriteStatement(dataFolder(), sampleRecord(), QStringLiteral("pn240305101010123"), problem))
                      << problem.toStdString();
                  return cp949::decode(bytesOf(link.statementFile(QStringLiteral("pn240305101010123"))));
                },
                true});
  const QString office = readOfficeIdentity(dataFolder()).values.value(QStringLiteral("COMP"));
  forms.append({QStringLiteral("issue list 51"), [&] {
                  return toText([&] {
                    TSLPrt51 list;
                    list.OfficeName = office;
                    list.Print(QStringLiteral("기간별 발행내역서"));
                  });
                },
                true});
  forms.append({QStringLiteral("issue list 52"), [&] {
                  return toText([&] {
                    TSLPrt52 list;
                    list.OfficeName = office;
                    list.Print(QStringLiteral("업체별 발행내역서"));
                  });
                },
                true});
  forms.append({QStringLiteral("issue list 53"), [&] {
                  return toText([&] {
                    TSLPrt53 list;
                    list.OfficeName = office;
                    list.Print(QStringLiteral("기간별 발행내역서"));
                  });
                },
                true});
  forms.append({QStringLiteral("cash-receipt list 54"), [&] {
                  return toText([] { TSLPrt54().Print(QStringLiteral("기간별 발행내역서")); });
                },
                false});
  forms.append({QStringLiteral("cash-receipt list 55"), [&] {
                  return toText([] { TSLPrt55().Print(QStringLiteral("고객별 발행내역서")); });
                },
                false});
  forms.append({QStringLiteral("the cash receipt on paper (56)"), [&] {
                  return toText([&] {
                    dbf::Table receipts;
                    xOpenSLECASH(dataFolder(), receipts, false, false);
                    receipts.goTop();
                    TFormSLECashPrint print;
                    print.DataSet = &receipts;
                    print.PrintReceipt();
                  });
                },
                false});
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name.toStdString());
    const QString text = form.print();
    EXPECT_FALSE(text.trimmed().isEmpty());
    EXPECT_EQ(hostileWordsIn(text), QStringList()) << text.toStdString();
    if (form.namesOffice) {
      EXPECT_TRUE(text.contains(u"우리직업소개소")) << text.toStdString();
    }
  }
}

// PCs of one data folder, each with its own program folder; switching PC
// switches the program folder the settings are read from.
class OfficeIdentityPcsTest : public EtaxFolderTest {
 protected:
  // The program folder of PC name, whose SLTYPE.INI holds sgs (one
  // "key=value" a line; none: no such file).
  QString makePc(const char* name, const QString& sgs) {
    const QString folder = root() + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral("/");
    writeFile(folder + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nServerName=") + dataFolder());
    if (!sgs.isEmpty()) writeFile(folder + QStringLiteral("LOG/SLTYPE.INI"), QStringLiteral("[SGS]\r\n") + sgs);
    return folder;
  }
  static void useProgramFolder(const QString& folder) { qputenv("PLACEON_HOME", QFile::encodeName(folder)); }
  static QString shared(const char* key) {
    return ini::readValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), QString::fromLatin1(key),
                          QStringLiteral("<missing>"));
  }
};

// A supplier an earlier version kept on one PC alone reaches the data
// folder at that PC's first read, whichever reader comes first; from then
// on every PC prints and sends that one supplier, never mixed with fields
// of another PC's, and a PC that kept another loses nothing of its file.
TEST_F(OfficeIdentityPcsTest, EveryPcNamesTheSupplierTheDataFolderHolds) {
  const QString first = makePc("pc1", QStringLiteral("SGS_FRNO=123-45-67891\r\nSGS_FRCOMP=우리직업소개소\r\n"
                                                     "SGS_FRNAME=이소장\r\nSGS_FRADDR2=_\r\nSGS_FRUP=서비스\r\n"
                                                     "SGS_FRNOJONG=0001\r\n"));
  const QString second = makePc("pc2", QStringLiteral("SGS_FRNO=999-88-77777\r\nSGS_FRCOMP=다른상호\r\n"
                                                      "SGS_FRNAME=김소장\r\nSGS_FRJONG=직업소개\r\n"));
  const QString fresh = makePc("pc3", QString());
  // The shared file already holds the e-tax screen's placeholders and a
  // sub-business number left blank on purpose.
  ini::writeValues(etaxSettingsFile(dataFolder()), {{QStringLiteral("ETAX"), QStringLiteral("COMP"), QStringLiteral("회사명")},
                                                    {QStringLiteral("ETAX"), QStringLiteral("UP"), QStringLiteral("업태")}});

  useProgramFolder(first);
  const EtaxSettings read = readEtaxSettings(dataFolder(), perPcSettingsFolder());
  EXPECT_EQ(read.corpNum(), u"1234567891");
  EXPECT_EQ(read.COMP, u"우리직업소개소");
  EXPECT_EQ(shared("NOJONG"), u"0001");
  EXPECT_EQ(shared("ADDR2"), u"<missing>");  // "_" only stood for a blank line

  ini::writeValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), QStringLiteral("NOJONG"), QString());
  for (const QString& pc : {first, second, fresh}) {
    SCOPED_TRACE(pc.toStdString());
    useProgramFolder(pc);
    const TSGSet book = LoadTaxSettings();
    EXPECT_EQ(book.SGS_FRNO, u"123-45-67891");
    EXPECT_EQ(book.SGS_FRCOMP, u"우리직업소개소");
    EXPECT_EQ(book.SGS_FRNAME, u"이소장");
    EXPECT_EQ(book.SGS_FRUP, u"서비스");
    EXPECT_EQ(book.SGS_FRJONG, u"");           // never a field of the second PC's supplier
    EXPECT_EQ(book.SGS_FRNOJONG, u"");         // blanked in the shared file: not taken again
    EXPECT_EQ(book.SGS_FRADDR1, u"");          // a placeholder reads blank
    TSGSet printed = book;
    EXPECT_NO_THROW(takeOfficeSupplier(printed));
  }
  EXPECT_TRUE(cp949::decode(bytesOf(second + QStringLiteral("LOG/SLTYPE.INI"))).contains(u"SGS_FRCOMP=다른상호"));
}

}  // namespace
