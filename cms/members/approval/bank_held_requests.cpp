/*
 * Works out which account registrations the bank holds, from the answers kept in the request
 * journal. Reading the journal groups the registrations by payer and by customer in row order and
 * keeps the last cancel of each date. A lookup walks one group from its newest row back and takes
 * the first that is settled, held and not withdrawn, asking the day's own row where the answer
 * leaves the result or the account open. Callers pass one RequestDayAnswers through their lookups,
 * because it keeps the last day table open between them.
 */
#include "cms/members/approval/bank_held_requests.h"

#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/bank_member_bookings.h"
#include "cms/members/approval/bank_request_key.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"
#include "platform/text/cp949.h"

#include <QFileInfo>

#include <algorithm>

using namespace approval;

namespace {

const QString kHeldService = QString::fromUtf16(kBankService);
const QString kHeldRegisterKind = QString::fromUtf16(kBankRegisterKind);
const QChar kAccountSeparator = u'|';
// The width of the journal's answer field (RQ07), in CP949 bytes.
constexpr int kAnswerWidth = 80;

// An answer without a separator comes back whole, so a bare word and a word followed by an account
// read alike.
QString answerWord(const QString& answer) { return answer.section(kAccountSeparator, 0, 0); }

// A request settled by hand as done counts as received, not approved. Any word not named here, a
// refusal included, means the bank holds nothing.
BankHeld heldByAnswer(const QString& answer) {
  const QString word = answerWord(answer);
  if (word == kBankReceivedAnswer || word == bankRequestAnswer(true)) return BankHeld::Received;
  if (word == kBankApprovedAnswer) return BankHeld::Approved;
  return BankHeld::None;
}

// An account number as the bank tells accounts apart: without the blanks
// and dashes people type in it.
QString accountNumberOf(const QString& typed) { return QString(typed).remove(u' ').remove(u'-'); }

QString customerOf(const JournalEntry& entry) { return entry.request.document.section(u'|', 1).trimmed(); }

void sortByRow(QList<JournalEntry>& rows) {
  std::sort(rows.begin(), rows.end(), [](const JournalEntry& a, const JournalEntry& b) { return a.row < b.row; });
}

}  // namespace

// The bank is compared by its two-character code alone, so a renamed bank still matches. Blanks
// and dashes in the account number do not count, while holder and birth must be equal.
bool SentAccount::isHeldBy(const dbf::Table& member) const {
  return member.text(u"SLCMS42").left(2) == bankCode() &&
         accountNumberOf(member.text(u"SLCMS43")) == accountNumberOf(account) &&
         member.text(u"SLCMS44").trimmed() == holder && member.text(u"SLCMS45").trimmed() == birth;
}

SentAccount sentAccountOf(const dbf::Table& day) {
  return {day.text(u"DMEM07").trimmed(), day.text(u"DMEM08").remove(u' '), day.text(u"DMEM09").trimmed(),
          day.text(u"DMEM10").trimmed()};
}

// Writes word|bank|account|holder|birth, which accountOfBankAnswer takes apart again. A separator
// inside a part would shift the others, so such an account is left out and the word stands alone.
QString bankAnswer(const QString& word, const SentAccount& account) {
  for (const QString* part : {&account.bank, &account.account, &account.holder, &account.birth})
    if (part->contains(kAccountSeparator)) return word;
  // The width counts bytes, two for a Hangul syllable. With a word of 10, an account of 14, a
  // holder of 30, a birth of 6 and four separators, 64 bytes are taken: a bank name of up to 16
  // fits, a longer one gives way to its code.
  const auto joined = [&](const QString& bank) {
    return QStringList{word, bank, account.account, account.holder, account.birth}.join(kAccountSeparator);
  };
  // A bank whose name leaves no room is kept by its code: the bank table
  // names it again.
  for (const QString& bank : {account.bank, account.bankCode()})
    if (cp949::byteWidth(joined(bank)) <= kAnswerWidth) return joined(bank);
  // Without its account the answer still tells the outcome; heldOf then takes the account from the
  // day's row.
  return word;
}

std::optional<SentAccount> accountOfBankAnswer(const QString& answer) {
  const QStringList parts = answer.split(kAccountSeparator);
  // A bare word has one part and gives no account. Empty parts count, so a missing holder or birth
  // still makes five; the bank needs at least the two characters of its code.
  if (parts.size() != 5 || parts[1].size() < 2) return std::nullopt;
  return SentAccount{parts[1], parts[2], parts[3], parts[4]};
}

// Goes by the entry's answer alone: neither the day's row nor a later cancel is consulted here, as
// heldOf does.
QList<BookingPlace> bankRequestPlaces(const QString& dataFolder, const JournalEntry& entry) {
  const BankHeld held = heldByAnswer(entry.answer);
  if (held == BankHeld::None) return {};
  HeldRegistration registration{entry, BankRequestKey::read(entry.request.key), customerOf(entry), held,
                                accountOfBankAnswer(entry.answer)};
  return memberBookingPlaces(dataFolder, registration, registration.customer);
}

// --- The day's rows ----------------------------------------------------------------

RequestDayAnswers::RequestDayAnswers(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}
RequestDayAnswers::~RequestDayAnswers() = default;

std::optional<RequestDayAnswers::Row> RequestDayAnswers::rowOf(const BankRequestKey& key) {
  // The table is changed only when the date changes, so asking date by date opens each one once. A
  // date without a file is remembered too, by m_day staying empty.
  if (key.date != m_date) {
    m_day.reset();
    m_date = key.date;
    const QString file = fs::resolveCase(m_dataFolder + QStringLiteral("/DOCMEM/m") + compactDate(key.date) +
                                         QStringLiteral(".DBF"));
    // openDay would create a missing table, and a mere question must not leave an empty day
    // behind.
    if (QFileInfo::exists(file)) {
      m_day = std::make_unique<dbf::Table>();
      openDay(m_dataFolder, key.date, *m_day);
    }
  }
  if (!m_day || !seekRequestRow(*m_day, key)) return std::nullopt;
  return Row{m_day->text(u"DMEM11").trimmed(), sentAccountOf(*m_day)};
}

// --- The journal's registrations ------------------------------------------------------

BankRegistrationRows::BankRegistrationRows(const QString& dataFolder) {
  if (!requestJournalExists(dataFolder)) return;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  read(journal);
}

BankRegistrationRows::BankRegistrationRows(RequestJournal& journal) { read(journal); }

void BankRegistrationRows::read(RequestJournal& journal) {
  const QString cancelKind = QString::fromUtf16(kBankCancelKind);
  for (const JournalEntry& entry : journal.all(kHeldService)) {
    if (entry.request.kind == cancelKind) {
      const QString date = entry.request.document.section(u'|', 1);
      // The highest row number wins, whatever order the journal lists its rows in.
      if (entry.row > m_lastCancel.value(date).row) m_lastCancel.insert(date, entry);
      continue;
    }
    if (entry.request.kind != kHeldRegisterKind) continue;
    // Noted before the trust check: a customer with an open request counts as open even when the
    // row itself is not used below.
    if (!entry.isSettled()) m_openCustomers.insert(customerOf(entry));
    // Rows that fail this check enter neither group, so no lookup can report them as held. Open
    // rows that pass do enter, and heldOf passes over them.
    if (!journal.trusted(entry)) continue;
    m_byPayer[BankRequestKey::read(entry.request.key).payer.trimmed()].append(entry);
    m_byCustomer[customerOf(entry)].append(entry);
  }
  // Lookups start from the end of a group and byLastRow reads its last entry, so the rows must
  // ascend.
  for (QList<JournalEntry>& rows : m_byPayer) sortByRow(rows);
  for (QList<JournalEntry>& rows : m_byCustomer) sortByRow(rows);
}

// A cancel reaches only registrations written before it: with the cancel in row 15, row 12 can be
// withdrawn, while row 18, sent again afterwards, stands.
bool BankRegistrationRows::withdrawnByACancel(const JournalEntry& entry, const QString& date) const {
  const auto cancel = m_lastCancel.constFind(date);
  return cancel != m_lastCancel.cend() && cancel->row > entry.row && cancelWithdrewTheDay(*cancel);
}

// Judged from the journal alone: a request the results refused later still counts here, since its
// day row is not read.
bool BankRegistrationRows::tookRequestsOf(const QString& date) const {
  for (const QList<JournalEntry>& rows : m_byPayer)
    for (const JournalEntry& entry : rows)
      if (entry.isSettled() && heldByAnswer(entry.answer) != BankHeld::None &&
          BankRequestKey::read(entry.request.key).date == date && !withdrawnByACancel(entry, date))
        return true;
  return false;
}

std::optional<HeldRegistration> BankRegistrationRows::heldOf(const JournalEntry& entry,
                                                              RequestDayAnswers& days) const {
  // The checks that need only the journal come first, so a day table is opened just for rows that
  // pass them.
  if (!entry.isSettled()) return std::nullopt;
  HeldRegistration registration{entry, BankRequestKey::read(entry.request.key), customerOf(entry),
                                heldByAnswer(entry.answer), accountOfBankAnswer(entry.answer)};
  if (registration.held == BankHeld::None) return std::nullopt;
  if (withdrawnByACancel(entry, registration.key.date)) return std::nullopt;
  // The request's own row tells the results the journal does not keep, and
  // the account a row of an earlier version kept nowhere else.
  if (registration.held == BankHeld::Received || !registration.account) {
    // The row refines a received answer: "25" means not held, "21" approved. An approval in the
    // journal is never lowered by it. When no row is found the registration stays as it was,
    // possibly without an account, so callers must test account.
    if (const std::optional<RequestDayAnswers::Row> row = days.rowOf(registration.key)) {
      if (registration.held == BankHeld::Received && row->state == kRefused) return std::nullopt;
      if (registration.held == BankHeld::Received && row->state == kApproved) registration.held = BankHeld::Approved;
      if (!registration.account) registration.account = row->account;
    }
  }
  return registration;
}

// A refused or withdrawn row does not hide an older one: if row 9 was refused and row 5 approved,
// row 5 is returned. A terminated registration can be returned too, so callers ask terminated()
// where it matters.
std::optional<HeldRegistration> BankRegistrationRows::lastHeldOf(const QList<JournalEntry>& rows,
                                                                 RequestDayAnswers& days) const {
  for (auto it = rows.crbegin(); it != rows.crend(); ++it)
    if (std::optional<HeldRegistration> held = heldOf(*it, days)) return held;
  return std::nullopt;
}

std::optional<HeldRegistration> BankRegistrationRows::lastHeldOfPayer(const QString& payer,
                                                                      RequestDayAnswers& days) const {
  return lastHeldOf(m_byPayer.value(payer.trimmed()), days);
}

std::optional<HeldRegistration> BankRegistrationRows::lastHeldOfCustomer(const QString& customer,
                                                                         RequestDayAnswers& days) const {
  return lastHeldOf(m_byCustomer.value(customer.trimmed()), days);
}

std::optional<HeldRegistration> BankRegistrationRows::registrationFor(const QString& customer, const QString& account,
                                                                      const QString& holder,
                                                                      RequestDayAnswers& days) const {
  // The customer's own registration goes first. Only when there is none, or it is terminated, is
  // the account looked for under whatever payer number it was registered with.
  if (std::optional<HeldRegistration> own = lastHeldOfCustomer(customer, days); own && !own->terminated()) return own;
  const QString number = accountNumberOf(account);
  if (number.isEmpty() || holder.trimmed().isEmpty()) return std::nullopt;
  // Account "12-34 5" is looked up as "12345" followed by the separator and the holder. Bank and
  // birth take no part in this match.
  const QString payer = payersByAccount(days).value(number + u'|' + holder.trimmed());
  if (payer.isEmpty()) return std::nullopt;
  return lastHeldOfPayer(payer, days);
}

const QHash<QString, QString>& BankRegistrationRows::payersByAccount(RequestDayAnswers& days) const {
  // Built at the first call and kept for the life of this object; days is read only then.
  if (m_payersByAccount) return *m_payersByAccount;
  m_payersByAccount.emplace();
  // In the order of their last rows: the day tables are read date by date.
  for (const QString& payer : payers()) {
    // If two payers hold the same account and holder, insert replaces the earlier entry, so the
    // payer whose last row is newer is kept.
    const std::optional<HeldRegistration> held = lastHeldOfPayer(payer, days);
    if (held && !held->terminated() && held->account)
      m_payersByAccount->insert(accountNumberOf(held->account->account) + u'|' + held->account->holder,
                                held->key.payer);
  }
  return *m_payersByAccount;
}

namespace {

// The keys of rows, in the order of each one's last row.
QStringList byLastRow(const QHash<QString, QList<JournalEntry>>& rows) {
  QList<std::pair<qint64, QString>> last;
  // read() creates a group only by appending to it, so last() has a row. A payer with rows 3 and
  // 40 sorts after one whose last row is 20.
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) last.append({it.value().last().row, it.key()});
  std::sort(last.begin(), last.end());
  QStringList keys;
  for (const auto& [row, key] : last) keys.append(key);
  return keys;
}

}  // namespace

// Lists payers whose requests are open or not held as well; what the bank holds of each is for
// lastHeldOfPayer to tell.
QStringList BankRegistrationRows::payers() const { return byLastRow(m_byPayer); }

QStringList BankRegistrationRows::customers() const { return byLastRow(m_byCustomer); }
