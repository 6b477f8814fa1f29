/*
 * Carries one tax invoice to the e-tax service and back: it loads the office's settings, checks
 * whether a call may go out, builds the invoice, sends it and turns the numeric answer into a
 * result text. Register, update and delete share this path and leave in m_lastAnswer whether the
 * call was made and what came back, which the caller needs to tell a refusal from an unknown
 * outcome. With the FILE option on, a statement is then written from a template, uploaded and
 * announced to the service. LoadItemLines comes earlier, filling the record from the book's tables
 * before it is sent.
 */
#include "tax/etax/etax_link.h"

#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/net/ftp_client.h"
#include "platform/text/cp949.h"
#include "tax/etax/etax_invoice.h"
#include "tax/etax/etax_service.h"
#include "tax/etax/invoice_record.h"
#include "tax/etax/management_keys.h"
#include "tax/etax/statement_tokens.h"
#include "tax/etax/supplier_sent.h"
#include "tax/identity/office_identity.h"
#include "tax/invoices/tax_line_reader.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QUrl>

#include <cmath>

namespace {

using namespace Qt::StringLiterals;

// Bounds the search for an unused management key, so a service that keeps answering that keys are
// taken cannot hold a registration forever.
constexpr int kKeyTries = 100;
constexpr int kTemplateHighest = 78;  // at most 79 template lines
constexpr int kStatementLines = 60;
constexpr int kNumberWidth = 10;
const QString kTemplateName = QStringLiteral("SLPRT#T5.TXT");

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

QString etaxLinkWithoutDots(const QString& date) { return QString(date).remove(u'.'); }

// The book's settings naming the supplier the link sends as: the office's
// identity (a caller such as the CMS batch hands the link no supplier).
TSGSet withSupplier(TSGSet book, const EtaxSettings& identity) {
  // These replace whatever supplier the book's settings held; a field still at its placeholder
  // prints blank on the statement.
  book.SGS_FRNO = withoutPlaceholder("NO", identity.NO);
  book.SGS_FRCOMP = withoutPlaceholder("COMP", identity.COMP);
  book.SGS_FRNAME = withoutPlaceholder("NAME", identity.NAME);
  book.SGS_FRADDR1 = withoutPlaceholder("ADDR1", identity.ADDR1);
  book.SGS_FRADDR2 = withoutPlaceholder("ADDR2", identity.ADDR2);
  book.SGS_FRUP = withoutPlaceholder("UP", identity.UP);
  book.SGS_FRJONG = withoutPlaceholder("JONG", identity.JONG);
  return book;
}

}  // namespace

EtaxLink::EtaxLink(QString programFolder, QString secretFolder)
    : m_programFolder(std::move(programFolder)), m_secretFolder(std::move(secretFolder)) {}

EtaxLink::EtaxLink() : EtaxLink(programFolder(), perPcSettingsFolder()) {}

void EtaxLink::LoadEtaxSettings(const QString& dataFolder) {
  // While held, neither the settings nor m_dataFolder change, even when another folder is passed,
  // so every step of one request sees the same identity.
  if (m_held) return;
  m_dataFolder = dataFolder;
  m_settings = readEtaxSettings(dataFolder, m_secretFolder);
  // The two parts differ on purpose in their tests: an empty business number leaves the settings'
  // own, while a NOJONG part that is present replaces the setting even when it is empty.
  if (const QString number = identityPart(m_under, u"N"_s); !number.isEmpty()) m_settings.NO = number;
  if (hasIdentityPart(m_under, u"J"_s)) m_settings.NOJONG = identityPart(m_under, u"J"_s);
  // Runs last because it works on the settings after the identity's numbers have been put in.
  useEtaxSupplierWentOut(dataFolder, m_under, m_settings);
}

IdentitySend EtaxLink::SendMemberPage(const QString& dataFolder, const EtaxSettings& page, const EtaxSettings& opened,
                                      bool setMode, const ClashQuestion& ask, const std::function<bool()>& send) {
  return sendMemberPage(dataFolder, m_secretFolder, page, opened, setMode, ask, send);
}

EtaxService EtaxLink::service() const {
  // A new client is made for each call from the settings loaded at that moment, so a reload or a
  // changed time-out takes effect with the next operation.
  EtaxService service(m_settings.SERVICE, m_settings.CERTKEY);
  service.setTimeout(m_timeout);
  service.setStop(m_stop);
  return service;
}

QString EtaxLink::callRefusal() const {
  // The first reason found wins: missing or refused service address, then certificate key, then
  // another host, then the supplier. The host is compared only once the address itself has passed.
  QString refusal = m_settings.SERVICE.isEmpty() ? QString::fromUtf16(kNoEtaxServiceText)
                                                 : etaxServiceRefusal(m_settings.SERVICE);
  if (refusal.isEmpty()) refusal = etaxCertKeyRefusal(m_settings.CERTKEY);
  // Another host's refusal is shown whole, never written to a row.
  if (const QString otherHost = otherHostRefusal(); refusal.isEmpty() && !otherHost.isEmpty()) return otherHost;
  if (refusal.isEmpty()) refusal = supplierRefusal(m_settings.NO, m_settings.COMP, m_settings.NAME);
  return refusal.simplified();  // one line: it becomes a row's result
}

QString etaxHostSetting() { return u"SLETAX.INI의 SERVICE"_s; }

QString EtaxLink::otherHostRefusal() const {
  const QString kept = identityPart(m_under, u"H"_s);
  const QString host = QUrl(m_settings.SERVICE).host();
  // Without a kept host there is nothing to compare, so a call under the settings' own identity is
  // not refused here. A different host passes if the data folder records it as the same service.
  if (kept.isEmpty() || servesHost(m_dataFolder, etaxServiceName(), kept, host)) return {};
  return hostRefusal(m_dataFolder, {etaxServiceName(), etaxHostSetting(), kept, host});
}

bool EtaxLink::serviceSet(QString& result) const {
  // On success this leaves result empty; the caller still has to fill it.
  result = callRefusal();
  return result.isEmpty();
}

QString EtaxLink::resultOf(qint64 answer) const {
  // Zero and above count as taken. The date is the day of the call, not the invoice's issue date.
  if (answer >= 0) return today();
  const EtaxService service = this->service();
  return service.errString(answer);
}

bool EtaxLink::RegistInvoice(const QString& dataFolder, const TTaxBaro& invoice, QString& key, QString& result,
                             QString& issueDate) {
  m_attachmentFailed = false;
  // Starts as "not sent", so each early return below reports that no registration left. The key
  // checks do not change this.
  m_lastAnswer = {std::nullopt, true};
  key.clear();
  issueDate.clear();
  LoadEtaxSettings(dataFolder);
  if (!serviceSet(result)) return false;
  const EtaxService service = this->service();
  const QString corpNum = m_settings.corpNum();

  QString candidate;
  // The starting value must differ from kEtaxKeyFree, or the loop would end before choosing any
  // key.
  qint64 answer = 0;
  for (int i = 0; i < kKeyTries && answer != kEtaxKeyFree; ++i) {
    candidate = nextManagementKey();
    answer = service.checkMgtNumIsExists(corpNum, candidate);
  }
  // The text carries the last answer received, which may be an error code rather than "key in
  // use".
  if (answer != kEtaxKeyFree) {
    result = QStringLiteral("연동번호오류(%1)").arg(answer);
    return false;
  }
  // Set before the call that may throw, so that after a transport failure the caller still knows
  // which key to ask the service about.
  key = candidate;
  issueDate = invoice.issueDate;

  TaxInvoice sent = buildTaxInvoice(invoice, m_settings, key);
  sent.TaxInvoiceTradeLineItems = registerLineItems(invoice, m_book);
  // The last point at which the invoice can be held back. On false the key and issue date stay
  // filled, but lastAnswer still says nothing was sent.
  if (KeyChosen && !KeyChosen(key)) {
    result = QStringLiteral("다른 요청이 진행 중이라 보내지 않음");
    return false;
  }
  // Marked as sent with no value before the call: if it throws, the caller sees an unknown outcome
  // rather than a request that never left. Setting it afterwards would lose that difference.
  m_lastAnswer = {std::nullopt, false};
  answer = service.registTaxInvoice(corpNum, sent);
  m_lastAnswer.value = answer;
  if (answer < 0) {
    result = resultOf(answer);
    return false;
  }
  // Comes before the statement because writing the statement can throw; by then the caller has
  // already been told that the registration exists.
  if (Registered) Registered();
  // A failed attachment changes the result text and attachmentFailed(), not the return value,
  // since the service already holds the invoice.
  result = m_settings.FILE == u"Y" ? AttachStatement(dataFolder, invoice, key) : today();
  return true;
}

EtaxWireAnswer EtaxLink::CheckKey(const QString& dataFolder, const QString& key) {
  LoadEtaxSettings(dataFolder);
  QString refusal;
  // The reason is dropped here; a caller that wants to show it asks callRefusal. m_lastAnswer is
  // not touched, so a check does not overwrite the answer of the send it follows up.
  if (!serviceSet(refusal)) return {std::nullopt, true};
  return {service().checkMgtNumIsExists(m_settings.corpNum(), key.trimmed()), false};
}

bool EtaxLink::UpdateInvoice(const QString& dataFolder, const TTaxBaro& invoice, const QString& storedKey,
                             QString& key, QString& result, QString& issueDate) {
  m_attachmentFailed = false;
  m_lastAnswer = {std::nullopt, true};
  key = storedKey.trimmed();
  issueDate.clear();
  LoadEtaxSettings(dataFolder);
  if (!serviceSet(result)) return false;
  const EtaxService service = this->service();
  const QString corpNum = m_settings.corpNum();
  // An update needs a registration to replace, so the key is checked first. Any outcome but Done
  // ends here with the key out emptied and lastAnswer still "not sent".
  const EtaxWireAnswer held{service.checkMgtNumIsExists(corpNum, key), false};
  if (etaxAnswerOutcome(EtaxCall::KeyCheck, held) != AnswerOutcome::Done) {
    key.clear();
    result = QStringLiteral("연동문서번호없음");
    return false;
  }
  issueDate = invoice.issueDate;
  TaxInvoice sent = buildTaxInvoice(invoice, m_settings, key);
  sent.TaxInvoiceTradeLineItems = updateLineItems(invoice, m_book);
  // As in RegistInvoice, set ahead of the call so that an exception reads as sent without an
  // answer.
  m_lastAnswer = {std::nullopt, false};
  const qint64 answer = service.updateTaxInvoice(corpNum, sent);
  m_lastAnswer.value = answer;
  if (answer < 0) {
    result = resultOf(answer);
    return false;
  }
  result = m_settings.FILE == u"Y" ? AttachStatement(dataFolder, invoice, key) : today();
  return true;
}

bool EtaxLink::DeleteInvoice(const QString& dataFolder, const QString& storedKey, QString& key, QString& result,
                             QString& issueDate) {
  key = storedKey.trimmed();
  issueDate.clear();
  m_lastAnswer = {std::nullopt, true};
  LoadEtaxSettings(dataFolder);
  if (!serviceSet(result)) return false;
  const EtaxService service = this->service();
  // No key check goes first: an unknown key comes back as the service's own negative answer and
  // its text.
  m_lastAnswer = {std::nullopt, false};
  const qint64 answer = service.deleteTaxInvoice(m_settings.corpNum(), key);
  m_lastAnswer.value = answer;
  result = resultOf(answer);
  return answer >= 0;
}

QString EtaxLink::AttachStatement(const QString& dataFolder, const TTaxBaro& invoice, const QString& key) {
  m_attachmentFailed = false;
  QString problem;
  // Without a statement file there is nothing to upload, so neither the FTP server nor the service
  // is called.
  if (!WriteStatement(dataFolder, invoice, key, problem)) {
    m_attachmentFailed = true;
    return QStringLiteral("거래명세서 첨부실패: ") + problem;
  }
  // The upload's outcome is not consulted: the service's answer to the
  // attachment says whether it holds the file. Why the upload failed is
  // named beside a failed attachment.
  const QString uploadProblem = UploadStatement(key);
  const EtaxService service = this->service();
  // The key is passed twice because it is both the invoice's management key and the name
  // UploadStatement stored the file under.
  const qint64 answer =
      service.attachFileByFTP(m_settings.corpNum(), key, key, QStringLiteral("거래내역서.txt"));
  if (answer >= 0) return today();
  m_attachmentFailed = true;
  return QStringLiteral("거래명세서 첨부실패: ") + resultOf(answer) +
         (uploadProblem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(uploadProblem));
}

void EtaxLink::LoadItemLines(const QString& dataFolder, TTaxBaro& invoice) const {
  // The entries and totals are built up from nothing, so calling this again on the same record
  // does not double them. The number and issue date must be set beforehand, as they select the
  // rows and date the summary.
  invoice.entries = {};
  invoice.supplyTotal = invoice.vatTotal = invoice.grandTotal = 0;
  invoice.lineCount = 0;

  dbf::Table lines;
  xOpenSLTAXB(dataFolder, lines, false, false);
  const TaxDocumentLines read =
      TaxLineReader(lines, m_book.SGS_ORGDAN == u"Y", m_book.SGS_NEWDAN == u"Y").read(invoice.number);
  for (const TaxLine& line : read.lines) {
    // Entries count from 1, which is how registerLineItems and updateLineItems walk them.
    TTaxBaroLine& entry = invoice.entry(++invoice.lineCount);
    entry = {etaxLinkWithoutDots(line.date), line.item.trimmed(), line.standard.trimmed(), line.quantity, line.unitPrice,
             line.supply, line.vat};
    invoice.supplyTotal += line.supply;
    invoice.vatTotal += line.vat;
    // Two lines of 10000 + 1000 and 5000 + 500 give a supply of 15000, VAT of 1500 and a grand
    // total of 16500.
    invoice.grandTotal += line.supply + line.vat;
  }

  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, false, false);
  selectTag(headers, QStringLiteral("SLTAX01"));
  // The index key is ten characters wide, so a number such as "1234" is padded with six blanks
  // before the seek.
  const bool found = headers.seek(xPadRight(invoice.number.trimmed(), kNumberWidth));
  TTaxBaroLine& summary = invoice.summary();
  summary.date = etaxLinkWithoutDots(invoice.issueDate);
  summary.quantity = 1;
  // The summary takes its amounts from the header row, not from the sums above; without a row they
  // are 0. With quantity 1 the unit price equals the supply.
  summary.unitPrice = summary.supply = found ? std::llround(headers.number(u"SLTAX13")) : 0;
  summary.vat = found ? std::llround(headers.number(u"SLTAX14")) : 0;
  // Three lines starting with "Paper" give "Paper 외2건" without a standard; a single line keeps its
  // own name and standard. With no lines the item is not set here.
  if (invoice.lineCount >= 1) {
    const TTaxBaroLine& first = invoice.entry(1);
    summary.item = first.item;
    if (invoice.lineCount == 1) summary.standard = first.standard;
    else summary.item += QStringLiteral(" 외%1건").arg(invoice.lineCount - 1);
  }
}

QString EtaxLink::statementFile(const QString& key) const {
  return QDir(m_programFolder).filePath(QStringLiteral("DOC/") + key + QStringLiteral(".TXT"));
}

bool EtaxLink::WriteStatement(const QString& dataFolder, const TTaxBaro& invoice, const QString& key,
                              QString& problem) {
  // The template is read once per link object. A failed read leaves it unset, so the next
  // statement tries again.
  if (!m_template) {
    const QString path = printFormFile(dataFolder, shippedTemplateFolder(), kTemplateName);
    m_template = readTemplateLines(path, kTemplateHighest);
    if (!m_template) {
      problem = QStringLiteral("거래명세서 양식이 누락되었습니다:  ") + QDir::toNativeSeparators(path);
      return false;
    }
  }
  // The outcome is not tested here; a folder that could not be made shows when the file is opened
  // below.
  QDir().mkpath(QDir(m_programFolder).filePath(QStringLiteral("DOC")));

  LoadEtaxSettings(dataFolder);
  const TemplateEntries tokens = statementTokens(invoice, withSupplier(m_book, m_settings));
  QByteArray text;
  for (int i = 0; i < kStatementLines; ++i) {
    const QString& line = m_template->at(i);
    // The marker line itself is not written; a template without it is cut off after
    // kStatementLines lines.
    if (line.contains(QStringLiteral(".EOF"))) break;
    text += cp949::encode(fillStatementLine(line, tokens)) + "\r\n";
  }
  const QString path = statementFile(key);
  // QSaveFile replaces the target only on commit, so a failed write leaves an earlier statement
  // under this key intact.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("거래명세서 파일을 쓸 수 없습니다: ") + QDir::toNativeSeparators(path));
  return true;
}

QString EtaxLink::UploadStatement(const QString& key) const {
  // Problems come back as text instead of an exception, so AttachStatement can go on and ask the
  // service.
  if (m_settings.FTPHOST.isEmpty()) return QStringLiteral("거래명세서를 받을 서버(SLETAX.INI의 FTPHOST)가 없습니다");
  net::FtpAccount account;
  account.host = m_settings.FTPHOST;
  account.port = m_settings.FTPPORT;
  // The upload logs in with the member's own service ID and password.
  account.user = m_settings.ID;
  account.password = m_settings.PW;
  account.timeout = std::chrono::milliseconds(10000);
  account.passive = true;
  account.askStoredSize = false;
  account.settingName = QStringLiteral("SLETAX.INI [ETAX] FTPHOST");
  try {
    net::ftpUpload(account, statementFile(key), QString(), key);
    return {};
  } catch (const Failure& failure) {
    // Reported beside the attachment's answer, not by itself.
    return failure.text();
  }
}
