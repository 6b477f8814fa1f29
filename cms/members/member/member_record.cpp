/*
 * Reads a member's row from SLCMS.DBF into the entry the screen edits, and writes an edited entry
 * back. Both ways find the row through seekCustomer, which leaves the table on it for the reads or
 * writes that follow. A save checks the typed fields and the requests in flight, settles the id
 * and the payer number, makes sure that a keyed row exists, and only then writes the fields under
 * a row lock. The state to write comes from comparing the entry with the values read at the start,
 * so these must be taken before anything is written.
 */
#include "cms/members/member/member_record.h"

#include "foundation/journal/document_marks.h"
#include "cms/members/member/member_pictures.h"
#include "platform/failure.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/member_ids.h"
#include "cms/members/records/member_states.h"
#include "cms/members/approval/entered_payer_numbers.h"
#include "cms/members/records/payer_numbers.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"

namespace {

const QString kApprovedWord = QStringLiteral("승인완료");
const QString kReceivedWord = QStringLiteral("접수");

// Leaves the table in SLCMS01 order and, when true, on the member's row. The key is the customer
// number right-aligned in 10; the comparison after the seek accepts only a row that holds exactly
// this key.
bool seekCustomer(dbf::Table& members, const QString& customerNo) {
  members.setOrder(members.orderOf(u"SLCMS01"));
  const QString key = xPadLeft(customerNo.trimmed(), 10);
  return members.seek(key) && members.text(u"SLCMS01") == key;
}

QString amountText(const dbf::Table& members, QStringView field) {
  return QString::number(qint64(members.number(field)));
}

void readStored(const dbf::Table& m, MemberEntry& e) {
  const auto text = [&m](QStringView field) { return m.text(field).trimmed(); };
  e.stored = true;
  e.uniqueId = text(u"SLCMS91");
  const QString method = m.text(u"SLCMS51");
  // A stored method without a known word leaves the entry's default "1", so the screen has a
  // position to select.
  if (!cmsMethodWord(method).isEmpty()) e.method = method;
  e.contractDate = text(u"SLCMS11");
  e.monthly = amountText(m, u"SLCMS07");
  e.agreedDay = text(u"SLCMS06");
  e.maturity = amountText(m, u"SLCMS15");
  e.totalPaid = amountText(m, u"SLCMS16");
  e.startMonth = text(u"SLCMS31");
  e.endMonth = text(u"SLCMS32");
  e.arrears = amountText(m, u"SLCMS13");
  e.remark = text(u"SLCMS12");
  e.latestDate = text(u"SLCMS25");
  e.latestWord = cmsLatestResultWord(m.text(u"SLCMS24"));
  const QString receipt = m.text(u"SLCMS23");
  // Anything but "1" or "2" reads as "0", which keeps the value a valid position in the screen's
  // list.
  e.receipt = receipt == u"1" || receipt == u"2" ? receipt : QStringLiteral("0");
  e.noticeName = text(u"SLCMS52");
  e.noticeMobile = text(u"SLCMS53");
  e.noticeMail = text(u"SLCMS54");
  e.bank = text(u"SLCMS42");
  e.account = text(u"SLCMS43");
  e.holder = text(u"SLCMS44");
  e.birth = text(u"SLCMS45");
  const QString state = text(u"SLCMS21");
  e.bankStateWord = cmsBankStateWord(state);
  // The alert needs both a planned state and a text in SLCMS79 besides its document mark; the mark
  // alone does not raise it.
  e.bankStateAlert = (state == u"N1" || state == u"U1") && !textWithoutMark(m.text(u"SLCMS79")).isEmpty();
  const bool terminated = state == u"12";
  e.approvalCaption = terminated ? QStringLiteral("계좌해지") : QStringLiteral("계좌승인");
  e.approvalDate = text(terminated ? u"SLCMS28" : u"SLCMS22");
  e.payerNumber = text(u"SLCMS02");
  e.virtBank = text(u"SLCMS63");
  e.virtHolder = text(u"SLCMS65");
  e.virtAccount = text(u"SLCMS64");
  e.virtDate = text(u"SLCMS62");
  e.virtStateWord = cmsVirtualStateWord(m.text(u"SLCMS61"));
  e.cardHolder = text(u"SLCMS72");
  e.cardNumber = text(u"SLCMS73");
  e.cardExpiry = text(u"SLCMS74");
  e.cardBirth = text(u"SLCMS75");
  e.cardConsent = text(u"SLCMS76");
  const QString card = m.text(u"SLCMS71");
  e.cardStateWord = cmsActiveStateWord(card).isEmpty() ? card.trimmed() : cmsActiveStateWord(card);
}

void newMemberDefaults(const MemberCaller& caller, const VirtualBankDefault& virtDefault, QDate today,
                       MemberEntry& e) {
  e.startMonth = xNextMonth(today.toString(QStringLiteral("yyyy.MM")), today);
  e.endMonth = QStringLiteral("2099.12");
  if (virtDefault.ok == u"Y" && !xIsBlank(virtDefault.bank)) e.virtBank = virtDefault.bank.trimmed();
  e.virtHolder = caller.memberName.trimmed();
}

// What the save compares and decides with.
struct StoredMember {
  QString state;   // SLCMS21, as stored
  QString bankCode, account, holder, birth;
  QString payerNumber;
  QString cardState, cashState;
};

StoredMember storedMember(const dbf::Table& m) {
  // The braces fill StoredMember in the order of its fields. SLCMS21 stays untrimmed because
  // plannedBankState may hand it back to be written as it was.
  return {m.text(u"SLCMS21"),         m.text(u"SLCMS42").left(2),  m.text(u"SLCMS43").trimmed(),
          m.text(u"SLCMS44").trimmed(), m.text(u"SLCMS45").trimmed(), m.text(u"SLCMS02").trimmed(),
          m.text(u"SLCMS71"),         m.text(u"SLCMS81")};
}

// Whether the entry changes what a request about the member or its bills
// carries: the method, the bank account, the payer number, the virtual
// account's bank and depositor, the card.
bool paymentFieldsChanged(const MemberEntry& stored, const MemberEntry& typed) {
  const auto differ = [&](QString MemberEntry::*field) {
    return (stored.*field).trimmed() != (typed.*field).trimmed();
  };
  // Amounts, billing months, the remark and the notice fields are not in this list, so changing
  // them alone does not bring up the in-flight check.
  for (QString MemberEntry::*field :
       {&MemberEntry::method, &MemberEntry::bank, &MemberEntry::account, &MemberEntry::holder, &MemberEntry::birth,
        &MemberEntry::payerNumber, &MemberEntry::virtBank, &MemberEntry::virtHolder, &MemberEntry::cardHolder,
        &MemberEntry::cardNumber, &MemberEntry::cardExpiry, &MemberEntry::cardBirth})
    if (differ(field)) return true;
  return false;
}

QString newBankState(const std::optional<StoredMember>& stored, const MemberEntry& e) {
  const MemberAccount typed{e.bank, e.account, e.holder, e.birth};
  if (!stored) return plannedBankState(std::nullopt, typed);
  return plannedBankState(StoredAccount{stored->state, {stored->bankCode, stored->account, stored->holder, stored->birth}},
                          typed);
}

// Expects the table on the member's row with the row locked, and leaves the commit to
// saveMemberEntry. The payer number is not written here, since keyRow has seen to it. before
// supplies the card and cash states as they were.
void writeEntry(dbf::Table& m, const MemberCaller& caller, const MemberEntry& e, const QString& state,
                const StoredMember& before) {
  m.setText(u"SLCMS21", state);
  m.setText(u"SLCMS03", caller.memberName);
  m.setText(u"SLCMS04", caller.customerInfo);
  m.setText(u"SLCMS06", e.agreedDay);
  // A double holds whole numbers exactly up to 2 to the power of 53, about 9 quadrillion, so an
  // amount of at most 12 places is not rounded.
  m.setNumber(u"SLCMS07", double(memberAmount(e.monthly)));
  m.setText(u"SLCMS11", e.contractDate);
  m.setText(u"SLCMS12", e.remark);
  m.setText(u"SLCMS14", caller.managerName);
  m.setNumber(u"SLCMS15", double(memberAmount(e.maturity)));
  m.setNumber(u"SLCMS16", double(memberAmount(e.totalPaid)));
  m.setText(u"SLCMS23", e.receipt);
  m.setText(u"SLCMS42", e.bank);
  m.setText(u"SLCMS44", e.holder);
  m.setText(u"SLCMS43", e.account);
  m.setText(u"SLCMS45", e.birth);
  m.setText(u"SLCMS31", e.startMonth);
  m.setText(u"SLCMS32", e.endMonth);
  // Clears the text that readStored turns into the alert, but keeps the document mark in the same
  // field.
  setTextKeepingMark(m, u"SLCMS79", QString());
  m.setText(u"SLCMS51", e.method);
  m.setText(u"SLCMS52", e.noticeName);
  m.setText(u"SLCMS53", e.noticeMobile);
  m.setText(u"SLCMS54", e.noticeMail);
  if (xIsBlank(m.text(u"SLCMS91"))) m.setText(u"SLCMS91", e.uniqueId);
  // A bank chosen before the account is issued is the bank it is issued at.
  m.setText(u"SLCMS63", e.virtBank);
  m.setText(u"SLCMS65", e.virtHolder);
  // Without an account number the stored number, date and state stay as they are. With one, the
  // word shown is turned back into a code: approved "1", terminated "2", any other word "3".
  if (!xIsBlank(e.virtAccount)) {
    m.setText(u"SLCMS64", e.virtAccount);
    m.setText(u"SLCMS62", e.virtDate);
    m.setText(u"SLCMS61", e.virtStateWord == kApprovedWord       ? QStringLiteral("1")
                          : e.virtStateWord == u"해지회원" ? QStringLiteral("2")
                                                                 : QStringLiteral("3"));
  }
  m.setText(u"SLCMS72", e.cardHolder);
  m.setText(u"SLCMS73", e.cardNumber);
  m.setText(u"SLCMS74", e.cardExpiry);
  m.setText(u"SLCMS75", e.cardBirth);
  m.setText(u"SLCMS76", e.cardConsent);
  // A new cash or card member is active from its first save: billing takes
  // only active ones.
  if (e.method == u"4" && before.cashState.trimmed().isEmpty()) m.setText(u"SLCMS81", QStringLiteral("1"));
  // The hyphens are removed first, so a card field holding only "---" does not count as a number.
  if (e.method == kCardMethod && before.cardState.trimmed().isEmpty() && !xIsBlank(QString(e.cardNumber).remove(u'-')))
    m.setText(u"SLCMS71", QStringLiteral("1"));
}

}  // namespace

MemberEntry loadMemberEntry(const QString& dataFolder, const MemberCaller& caller,
                            const VirtualBankDefault& virtDefault, QDate today) {
  MemberEntry entry;
  {
    dbf::Table members;
    xOpenSLCMS(dataFolder, members, true, false);
    if (seekCustomer(members, caller.customerNo))
      readStored(members, entry);
    else
      newMemberDefaults(caller, virtDefault, today, entry);
  }
  // Done for stored and new members alike; the arguments stand in order of preference: the stored
  // id, the caller's, then the customer number to derive one from.
  entry.uniqueId = memberIdToKeep(entry.uniqueId, caller.uniqueId, caller.customerNo);
  if (entry.noticeName.isEmpty()) entry.noticeName = caller.memberName.trimmed();
  if (entry.noticeMobile.isEmpty() || entry.noticeMobile == u"-") entry.noticeMobile = caller.mobile.trimmed();
  if (entry.noticeMail.isEmpty()) entry.noticeMail = caller.mail.trimmed();
  return entry;
}

QString methodChangeRefusal(const QString& dataFolder, const QString& customerNo, const QString& chosen) {
  // Without a row all three stay "0", which matches neither hold below, so a new member may take
  // any method.
  QString method = QStringLiteral("0"), state = method, card = method;
  {
    dbf::Table members;
    xOpenSLCMS(dataFolder, members, true, false);
    if (seekCustomer(members, customerNo)) {
      method = members.text(u"SLCMS51");
      state = members.text(u"SLCMS21");
      card = members.text(u"SLCMS71");
    }
  }
  if (chosen == method) return {};
  static const QStringList heldBankStates{QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("U1"),
                                          QStringLiteral("U2"), QStringLiteral("D1"), QStringLiteral("D2")};
  // The screen looks at the start of this text ("자동이체") to know which method to put back, so the
  // opening words of the two refusals must stay distinct.
  if (method == u"1" && heldBankStates.contains(state))
    return QStringLiteral("자동이체를 해지하고 나서 수납방식 변경이 가능합니다");
  if (method == kCardMethod && (card == u"1" || card == u"3"))
    return QStringLiteral("신용카드를 해지하고 나서 수납방식 변경이 가능합니다");
  return {};
}

bool accountEditable(const MemberEntry& entry) {
  // Works on the words the entry shows, while accountUnderRequest puts the same question to the
  // stored codes; the two rules have to change together.
  return !entry.bankStateWord.endsWith(kReceivedWord) && entry.latestWord != kReceivedWord;
}

bool accountUnderRequest(const QString& bankState, const QString& latestResult) {
  return cmsBankStateWord(bankState.trimmed()).endsWith(kReceivedWord) ||
         cmsLatestResultWord(latestResult) == kReceivedWord;
}

QString plannedBankState(const std::optional<StoredAccount>& stored, const MemberAccount& typed) {
  // Pads before cutting, so a blank bank gives two blanks and "04 국민은행" gives "04".
  const auto code = [](const QString& bank) { return xPadRight(bank.trimmed(), 2).left(2); };
  const bool complete = code(typed.bank) != u"  " && !typed.account.trimmed().isEmpty() &&
                        !typed.holder.trimmed().isEmpty() && !typed.birth.trimmed().isEmpty();
  if (!stored) return complete ? QStringLiteral("N1") : QStringLiteral("00");
  const QString state = stored->state.trimmed();
  // "99" with a full account gives "N1"; "11" with a new account number gives "U1"; "12", or an
  // "N1" still planned, stays as stored whatever is typed.
  if ((state.isEmpty() || state == u"00" || state == u"99") && complete) return QStringLiteral("N1");
  if (accountChanged(stored->account, typed) && (state == u"11" || state == u"13")) return QStringLiteral("U1");
  return stored->state;
}

bool accountChanged(const MemberAccount& before, const MemberAccount& typed) {
  const auto code = [](const QString& bank) { return xPadRight(bank.trimmed(), 2).left(2); };
  // Only the codes of the banks are compared, so "04" and "04 국민은행" are the same bank.
  return code(typed.bank) != code(before.bank) || typed.account.trimmed() != before.account.trimmed() ||
         typed.holder.trimmed() != before.holder.trimmed() || typed.birth.trimmed() != before.birth.trimmed();
}

bool virtualBankEditable(const MemberEntry& entry) { return entry.virtStateWord != kApprovedWord; }

QString normalizedDay(const QString& typed) {
  const QString day = typed.trimmed();
  return day.isEmpty() ? QString() : xPadLeft(day, 2, u'0');
}

namespace {

// The payer number a member entered anew as customer takes where the bank
// holds it already, or why it cannot be saved (entered_payer_numbers.h).
EnteredPayer bankHeldPayer(const QString& dataFolder, const QString& customer, const MemberEntry& entry) {
  // The lookup opens a table of its own, so a search for another customer does not move the
  // position or order of the table the save works in.
  EnteredPayerNumbers entered(dataFolder, [&dataFolder](const QString& other) {
    dbf::Table table;
    xOpenSLCMS(dataFolder, table, true, false);
    return seekCustomer(table, other);
  });
  return entered.payerFor(customer, entry.payerNumber, entry.account, entry.holder);
}

}  // namespace

MemberSave saveMemberEntry(const QString& dataFolder, const MemberCaller& caller, MemberEntry& entry) {
  MemberSave result;
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  const QString customer = xPadLeft(caller.customerNo.trimmed(), 10);
  std::optional<StoredMember> before;
  std::optional<MemberEntry> stored;
  if (seekCustomer(members, customer)) {
    before = storedMember(members);
    readStored(members, stored.emplace());
  }
  result.refusal = memberEntryRefusal(entry, stored ? &*stored : nullptr);
  if (!result.ok()) return result;
  // Asked before a payer number is filled in, since a number handed out by this save would
  // otherwise count as a changed field.
  if (stored && paymentFieldsChanged(*stored, entry)) {
    result.refusal = inFlightRefusal(dataFolder, memberDocument(caller.customerNo));
    if (!result.ok()) return result;
  }
  const QString handed = xIsBlank(entry.uniqueId) ? caller.uniqueId : entry.uniqueId;
  // Set before keyRow can run, because a new row is written with entry.uniqueId.
  entry.uniqueId = memberIdToKeep(stored ? stored->uniqueId : QString(), handed, customer);

  // The row exists, keyed and numbered, before its fields are written.
  auto keyRow = [&](dbf::Table& table, const QString& number) {
    // An existing row that has a number, or a call without a number, changes nothing; a blank
    // number in an existing row is filled under a lock. Without a row, one is appended and
    // committed with the customer number, the payer number and the id.
    if (seekCustomer(table, customer)) {
      if (!table.text(u"SLCMS02").trimmed().isEmpty() || number.isEmpty()) return;
      RowLock row(table);
      table.setText(u"SLCMS02", number);
      table.commit();
      return;
    }
    AppendedRow row(table);
    table.setText(u"SLCMS01", customer);
    table.setText(u"SLCMS02", number);
    table.setText(u"SLCMS91", entry.uniqueId);
    table.commit();
    table.unlockRecord();
    row.written();
  };
  // A member the bank holds already keeps the number the bank holds it
  // under; a blank number takes it.
  const bool numberToHandOut = xIsBlank(entry.payerNumber) && entry.bankStateWord != kApprovedWord;
  EnteredPayer bankNumber;
  // A stored member that has a number or is approved skips the bank lookup. A new one goes through
  // it even with a number typed, and can be refused here before its row exists.
  if (!stored || numberToHandOut) {
    bankNumber = bankHeldPayer(dataFolder, customer, entry);
    if (!bankNumber.refusal.isEmpty()) {
      result.refusal = bankNumber.refusal;
      return result;
    }
  }
  if (numberToHandOut) {
    const PayerNumberResult number = bankNumber.payer.isEmpty()
                                         ? takePayerNumber(members, sequentialPayerNumberRule(), keyRow)
                                         : keepPayerNumber(members, bankNumber.payer, customer, keyRow);
    if (!number.ok()) {
      result.refusal = number.refusal;
      return result;
    }
    entry.payerNumber = number.number.trimmed();
  } else {
    keyRow(members, entry.payerNumber);
  }

  // Taking a number and keying the row may have moved the table, so the row is sought again before
  // the write.
  if (!seekCustomer(members, customer)) return result;  // taken away meanwhile
  // before still says "new" for a row keyed a moment ago. Judged from that row instead, a member
  // without a full account would keep its blank state rather than get "00".
  result.state = newBankState(before, entry);
  try {
    RowLock row(members);
    // A new member passes blank card and cash states, which lets writeEntry make it active.
    writeEntry(members, caller, entry, result.state, before.value_or(StoredMember{}));
    members.commit();
  } catch (const Failure&) {
    // A member keyed by this save goes again rather than stay blank; its
    // payer number stays taken with the deleted row.
    if (!before && seekCustomer(members, customer)) members.deleteRecord();
    throw;
  }
  result.payerNumber = members.text(u"SLCMS02").trimmed();
  return result;
}
