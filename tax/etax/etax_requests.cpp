/*
 * Ties each e-tax request to an invoice, to the identity it goes out under and to the answer kept
 * for it. A request takes its identity from the link's settings, is journaled with it, and its
 * answer is packed into one text that is later unpacked to decide what the invoice row should
 * show. When no answer came, the service is asked by key. The booking places then compare the
 * invoice row with the answer and write it, and lookups by key or number read the book first and
 * fall back on the journal where the book cannot tell.
 */
#include "tax/etax/etax_requests.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/record_keys.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/etax/etax_account.h"
#include "tax/etax/etax_answers.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_settings.h"
#include "tax/etax/supplier_sent.h"
#include "tax/identity/office_identity.h"
#include "tax/invoices/tax_book_rows.h"
#include "platform/fs/path_case.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

namespace {

using namespace Qt::StringLiterals;

// These words are written into journal rows and compared when the rows are read back, so changing
// one would make rows already kept read differently.
const QString kDoneWord = u"done"_s;
const QString kNotDoneWord = u"not done"_s;
const QString kStatementOwedWord = u"statement"_s;

// Goes to the book's invoice registered under key (SLTAX28, "연동완료");
// false when none holds it. The registered rows are few: they are walked by
// state.
bool seekRegistered(dbf::Table& headers, const QString& key) {
  // The walk relies on this order: rows of one state stand together, so it can end at the first
  // row of another state.
  headers.setOrder(headers.orderOf(u"SLTAX29"));
  bool found = false;
  for (const QString& state : {u"연동완료"_s}) {
    if (!headers.seek(state)) continue;
    // Zero stands for not found, since record numbers start at 1. The walk ends as soon as a row
    // is noted, and the table is then moved to that row for the caller to read.
    qint64 row = 0;
    headers.walk([&] {
      if (headers.text(u"SLTAX29").trimmed() != state) return false;
      if (headers.text(u"SLTAX28").trimmed() == key) row = headers.recNo();
      return row == 0;
    });
    if (row != 0) {
      headers.go(row);
      found = true;
      break;
    }
  }
  return found;
}

// Goes to the book's invoice that holds key (SLTAX28), in any state; false
// when none does.
bool seekByKey(dbf::Table& headers, const QString& key) {
  if (key.isEmpty()) return false;
  // The state is not known here, so the rows are read one after another without an index. On
  // success the table stays on the row found.
  headers.setOrder(0);
  for (headers.goTop(); !headers.eof(); headers.skip())
    if (headers.text(u"SLTAX28").trimmed() == key) return true;
  return false;
}

// The document an earlier request of key was journaled under, if any: a
// withdrawal (once booked its invoice holds the key no more, and a run
// that read the invoice before then must still meet it under its
// invoice's document, where it is booked from the journal, not sent
// again), else a registration or update (one still open, whose invoice
// holds no key yet: the withdrawal waits for it as any request of the
// document would).
std::optional<QString> journaledDocument(const QString& dataFolder, const QString& key) {
  if (!QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s))) return std::nullopt;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  // Later matches replace earlier ones, so the last entry the journal lists counts for each of the
  // two. A registration matches by the first part of its key, so both a plain "pn1" and a numbered
  // "pn1|0000000007|2024.05.31" are met by "pn1".
  std::optional<QString> withdrawn, registered;
  for (const JournalEntry& entry : journal.all(etaxServiceName())) {
    if (entry.request.kind == QStringView(kEtaxDeleteKind) && entry.request.key.trimmed() == key)
      withdrawn = entry.request.document;
    else if (entry.request.kind != QStringView(kEtaxAttachKind) &&
             etaxNumberedKeyOf(entry.request.key).managementKey.trimmed() == key)
      registered = entry.request.document;
  }
  return withdrawn ? withdrawn : registered;
}

}  // namespace

QString etaxServiceName() { return QString::fromUtf16(kEtaxService); }

QString etaxRequestIdentity(const EtaxSettings& settings) {
  // The 종사업장 number by its digits (ten at most), empty for none.
  const QString branch = withoutPlaceholder("NOJONG", settings.NOJONG).remove(QRegularExpression(u"[^0-9]"_s));
  // Only the host of the service address goes in, so another path on the same host leaves the
  // identity as it was.
  return requestIdentity({{u"N"_s, settings.corpNum()},
                          {u"J"_s, branch},
                          {u"H"_s, hostPart(QUrl(settings.SERVICE).host())},
                          {u"C"_s, etaxSupplierFields(settings).join(u'|')}});
}

void sendEtaxUnderOffice(const QString& dataFolder, EtaxLink& link, RequestJournal& journal) {
  // The settings are loaded first because both the host and the identity below are taken from
  // them.
  link.LoadEtaxSettings(dataFolder);
  keepRequestHost(dataFolder, etaxServiceName(), QUrl(link.settings().SERVICE).host());
  journal.sendUnder(etaxServiceName(), etaxRequestIdentity(link.settings()));
}

EtaxGoingOut::EtaxGoingOut(const QString& dataFolder, EtaxLink& link, const QString& kept, const QString& kind)
    : m_dataFolder(dataFolder), m_link(link) {
  // The order matters: the link is told what to go under before it loads, and the settings are
  // held only after the load, so that the reading held is the one made under kept. A kept identity
  // is used as it stands and not worked out again from the settings.
  m_link.goUnder(kept);
  m_link.LoadEtaxSettings(dataFolder);
  m_under = kept.isEmpty() ? etaxRequestIdentity(m_link.settings()) : kept;
  reachJournalPoint(etaxServiceName() + u'.' + kind + QStringLiteral(".read"));
  m_link.holdSettings(true);
}

EtaxGoingOut::~EtaxGoingOut() {
  // Releases the hold and clears the identity, so the link's next request starts from the office's
  // own settings. The link is held by reference and must outlive this object.
  m_link.holdSettings(false);
  m_link.goUnder({});
}

JournalEntry EtaxGoingOut::open(RequestJournal& journal, JournalRequest request) const {
  keepEtaxSupplier(m_dataFolder, m_link.settings());
  // Replaces whatever the caller had put in under, so the row agrees with the settings the link is
  // holding.
  request.under = m_under;
  return journal.open(request);
}

QString etaxSupplierChangeRefusal(const QString& kept, const EtaxSettings& settings) {
  const QString named = identityPart(kept, u"C"_s);
  // The identity keeps a fingerprint of the supplier, so the joined fields are matched through
  // partStandsFor and not by plain equality.
  if (named.isEmpty() || partStandsFor(u"C"_s, named, etaxSupplierFields(settings).join(u'|'))) return {};
  return u"보낼 때의 공급자(상호, 대표자, 주소, 업태, 종목)가 지금과 달라 수정하지 않음 - "_s
         u"보낼 때의 공급자로 되돌려 수정하거나 수정세금계산서를 새로 발행하세요"_s;
}

namespace {

std::optional<QString> etaxSentUnderOf(const dbf::Table& headers) {
  // SLTAX27 holds the result text together with a mark; underIn takes the mark out of it, and
  // sentUnderOf finds the identity it stands for in the table's folder.
  return sentUnderOf(headers.folder(), etaxServiceName(), underIn(headers.text(u"SLTAX27")));
}

}  // namespace

QString etaxSupplierNoOf(const dbf::Table& headers) {
  const std::optional<QString> kept = etaxSentUnderOf(headers);
  return kept ? identityPart(*kept, u"N"_s) : QString();
}

std::optional<QString> etaxSupplierBranchOf(const dbf::Table& headers) {
  const std::optional<QString> kept = etaxSentUnderOf(headers);
  // Asked separately because a J part that is present but blank means the invoice went out with no
  // branch, while a missing one means that nothing is known.
  if (!kept || !hasIdentityPart(*kept, u"J"_s)) return std::nullopt;
  return identityPart(*kept, u"J"_s);
}

std::optional<EtaxSupplier> etaxSupplierOf(const dbf::Table& headers) {
  const std::optional<QString> kept = etaxSentUnderOf(headers);
  return kept ? etaxSupplierWentOut(headers.folder(), *kept) : std::nullopt;
}

QString etaxDocumentIdentity(const QString& dataFolder, const QString& key) {
  const QString trimmedKey = key.trimmed();
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  // The registered invoice is tried first because a withdrawn one keeps its key in SLTAX28 and
  // could otherwise be met before it.
  if (seekRegistered(headers, trimmedKey) || seekByKey(headers, trimmedKey)) {
    if (const std::optional<QString> kept = documentSentUnder(dataFolder, etaxServiceName(),
                                                              underIn(headers.text(u"SLTAX27")),
                                                              etaxRowDocument(headers.text(u"SLTAX01"))))
      return *kept;
  }
  if (!QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s))) return {};
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  QString under;
  // Only a registration or update that was made and has an identity counts; a refused or open one
  // tells nothing about the invoice the service holds. The last such entry wins.
  for (const JournalEntry& entry : journal.all(etaxServiceName()))
    if ((entry.request.kind == QStringView(kEtaxRegisterKind) || entry.request.kind == QStringView(kEtaxUpdateKind)) &&
        etaxNumberedKeyOf(entry.request.key).managementKey.trimmed() == trimmedKey && etaxAnswerKept(entry).done &&
        !entry.request.under.isEmpty())
      under = entry.request.under;
  return under;
}
QString etaxRowDocument(const QString& number) { return u"SLTAX|"_s + number.trimmed(); }
QString etaxKeyDocument(const QString& key) { return u"KEY|"_s + key.trimmed(); }

QString etaxWithdrawalDocument(const QString& dataFolder, const QString& key) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  if (seekRegistered(headers, key.trimmed())) return etaxRowDocument(headers.text(u"SLTAX01"));
  return journaledDocument(dataFolder, key.trimmed()).value_or(etaxKeyDocument(key));
}

QString etaxNumberedKey(const QString& managementKey, const QString& number, const QString& writeDate) {
  return managementKey.trimmed() + u'|' + number.trimmed() + u'|' + writeDate;
}

EtaxNumberedKey etaxNumberedKeyOf(const QString& key) {
  // A key without bars comes back whole as managementKey with the other two empty, so callers can
  // pass plain and numbered keys alike.
  const QStringList parts = key.split(u'|');
  return {parts.value(0), parts.value(1), parts.value(2)};
}

namespace {

// The invoice numbers registrations went out under that may stand at the
// service (still open, or made): the batch's numbered ones, and with book
// those of the book's invoices.
QSet<QString> registeredNumbers(const QString& dataFolder, bool book) {
  QSet<QString> numbers;
  if (!requestJournalExists(dataFolder)) return numbers;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  for (const JournalEntry& entry : journal.all(etaxServiceName())) {
    // An open registration counts because the service may have taken it. One settled as refused is
    // passed over, which leaves its number free.
    if (entry.request.kind != QStringView(kEtaxRegisterKind) || (entry.isSettled() && !etaxAnswerKept(entry).done))
      continue;
    // Two bars mark a numbered key: "pn1|0000000007|2024.05.31" gives "0000000007". Otherwise the
    // number comes from the document, "SLTAX|0000000001" giving "0000000001", and only when the
    // book's invoices are wanted.
    if (entry.request.key.count(u'|') == 2)
      numbers.insert(etaxNumberedKeyOf(entry.request.key).number.trimmed());
    else if (book && entry.request.document.startsWith(u"SLTAX|"))
      numbers.insert(entry.request.document.section(u'|', 1));
  }
  return numbers;
}

}  // namespace

QSet<QString> etaxNumbersHandedOut(const QString& dataFolder) { return registeredNumbers(dataFolder, false); }

QSet<QString> etaxNumbersKnown(const QString& dataFolder) { return registeredNumbers(dataFolder, true); }

QString keepEtaxAnswer(const EtaxAnswer& answer) {
  // Gives "done|result|key", with "|statement" added only when one is owed; etaxAnswerKept reads
  // the parts back by these positions.
  QStringList parts{answer.done ? kDoneWord : kNotDoneWord, answer.result, answer.key};
  if (answer.statementOwed) parts.append(kStatementOwedWord);
  return parts.join(u'|');
}

EtaxAnswer etaxAnswerKept(const JournalEntry& entry) {
  const QStringList parts = entry.answer.split(u'|');
  // Rows of an earlier version kept "taken|result" for a registration made.
  const bool done = parts.value(0) == kDoneWord || parts.value(0) == u"taken"_s || parts.value(0) == u"연동취소"_s;
  // Missing parts read as empty, so "taken|R" gives done, result "R" and the request's own key. A
  // row with no answer yet reads as not done.
  return {done, parts.value(1), parts.value(2).isEmpty() ? entry.request.key : parts.value(2),
          parts.value(3) == kStatementOwedWord};
}

AnswerOutcome askEtaxService(const QString& dataFolder, EtaxLink& link, const QString& key, bool withdrawal,
                             const QString& under, std::optional<qint64>* state) {
  const EtaxCall call = withdrawal ? EtaxCall::StateOfWithdrawal : EtaxCall::StateOfRegistration;
  link.goUnder(under);
  // Runs on every way out, a rethrown failure included, so the identity of this request does not
  // stay on the link.
  const auto asItWas = qScopeGuard([&] { link.goUnder({}); });
  try {
    link.LoadEtaxSettings(dataFolder);
    if (!link.callRefusal().isEmpty()) return AnswerOutcome::Unknown;  // nothing can be asked
    const std::optional<qint64> answered = invoiceState(link.service(), link.settings().corpNum(), key);
    // Handed over before the outcome is judged, so the caller has it even when the result is
    // Unknown; it is left untouched when the call is refused or fails.
    if (state) *state = answered;
    const AnswerOutcome outcome = etaxAnswerOutcome(call, {answered, false});
    if (outcome != AnswerOutcome::Unknown) return outcome;
    // The key check settles only that the key is held.
    if (etaxAnswerOutcome(EtaxCall::KeyCheck, link.CheckKey(dataFolder, key)) == AnswerOutcome::Done)
      return withdrawal ? AnswerOutcome::NotDone : AnswerOutcome::Done;
  } catch (const Failure& failure) {
    // Only an input or output failure counts as no answer; other kinds go on to the caller.
    if (failure.kind() != Failure::Kind::IoError) throw;
  }
  return AnswerOutcome::Unknown;
}

QList<BookingPlace> etaxWithdrawalPlaces(const QString& dataFolder, const QString& key, const EtaxAnswer& answer) {
  const auto open = [=](dbf::Table& headers) {
    xOpenSLTAX(dataFolder, headers, true, false);
    return seekRegistered(headers, key);
  };
  // A place is a name, a test whether the answer is already booked, and the write that books it.
  return {{u"invoice"_s,
           [=] {
             dbf::Table headers;
             // Once a withdrawal is booked the row is no longer registered, so it is not found and
             // the test holds; the same goes for a key no registered invoice has. While the row is
             // still registered, a made withdrawal tests as not booked, and a refused one is
             // judged by its result text alone.
             return !open(headers) || (textWithoutMark(headers.text(u"SLTAX27")) == answer.result.trimmed() &&
                                       (!answer.done || headers.text(u"SLTAX29").trimmed() == u"연동취소"_s));
           },
           [=] {
             dbf::Table headers;
             if (open(headers)) recordTaxLinkCancel(headers, answer.done, answer.result);
           }}};
}

qint64 etaxInvoiceRow(const QString& dataFolder, const QString& number) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  selectTag(headers, QStringLiteral("SLTAX01"));
  // The number is padded to ten places for the seek, and the row found is compared again so that
  // only the exact number counts. The caller passes the number without outer blanks, since it is
  // compared with trimmed text.
  if (!headers.seek(number.leftJustified(10, u' ')) || headers.text(u"SLTAX01").trimmed() != number) return 0;
  return headers.recNo();
}

QString etaxInvoiceDiffers(const QString& dataFolder, const JournalEntry& registration) {
  if (!registration.request.document.startsWith(u"SLTAX|")) return {};
  const qint64 recNo = etaxInvoiceRow(dataFolder, registration.request.document.section(u'|', 1));
  // With no such invoice in the book there is no total to compare, so no difference is reported.
  if (recNo == 0) return {};
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.go(recNo);
  const qint64 total = qint64(headers.number(u"SLTAX15"));
  if (total == registration.request.amount) return {};
  return u"복구한 세금계산서(%1, %2원)가 요청 기록의 것(%3원)과 다름"_s.arg(
      headers.text(u"SLTAX05").trimmed(), QString::number(total), QString::number(registration.request.amount));
}

std::optional<bool> etaxInvoiceShowsWithdrawal(const QString& dataFolder, const JournalEntry& withdrawal) {
  if (!withdrawal.request.document.startsWith(u"SLTAX|") || withdrawal.request.kind != QStringView(kEtaxDeleteKind) ||
      !etaxAnswerKept(withdrawal).done)
    return std::nullopt;
  const qint64 recNo = etaxInvoiceRow(dataFolder, withdrawal.request.document.section(u'|', 1));
  if (recNo == 0) return std::nullopt;
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.go(recNo);
  // A withdrawn row keeps its key, so both are checked: a row that is registered again, or that
  // holds another key, gives false and not nullopt.
  return headers.text(u"SLTAX29").trimmed() == u"연동취소" &&
         headers.text(u"SLTAX28").trimmed() == withdrawal.request.key.trimmed();
}

QList<BookingPlace> etaxInvoicePlaces(const QString& dataFolder, const QString& number, const EtaxAnswer& answer,
                                      const QString& under) {
  const auto open = [=](dbf::Table& headers) {
    const qint64 recNo = etaxInvoiceRow(dataFolder, number);
    if (recNo == 0) return false;
    xOpenSLTAX(dataFolder, headers, true, false);
    headers.go(recNo);
    return true;
  };
  return {{QStringLiteral("invoice"),
           [=] {
             dbf::Table headers;
             // An invoice the book does not hold counts as booked, as the write below would change
             // nothing for it either.
             if (!open(headers)) return true;
             const QString state = headers.text(u"SLTAX29").trimmed();
             // The issued state is accepted too, as the invoice may have moved on since it was
             // registered. When an identity was given, its mark must also be there, so a row that
             // has the key but lacks the mark is booked again.
             return answer.done ? headers.text(u"SLTAX28").trimmed() == answer.key &&
                                      (state == kEtaxRegistered || state == kEtaxIssued) &&
                                      (under.isEmpty() || !underIn(headers.text(u"SLTAX27")).isEmpty())
                                : textWithoutMark(headers.text(u"SLTAX27")) == answer.result.trimmed();
           },
           [=] {
             dbf::Table headers;
             if (!open(headers)) return;
             // What it went out under goes with the invoice, for every later
             // call about it and its prints.
             const QString code = answer.done && !under.isEmpty() ? keepSentUnder(dataFolder, etaxServiceName(), under)
                                                                  : QString();
             // The lock lasts to the end of this function, so the fields and the commit are
             // written under it as one change.
             RowLock lock(headers);
             headers.setText(u"SLTAX27", answer.result);  // the booking's own write: the mark goes
             if (answer.done) {
               headers.setText(u"SLTAX28", answer.key);
               headers.setText(u"SLTAX29", kEtaxRegistered);
               // Must follow the write of the result above, which replaces the whole field and
               // would wipe out a mark set earlier.
               if (!code.isEmpty()) setUnderKeepingText(headers, u"SLTAX27", code);
             }
             headers.commit();
           }}};
}

