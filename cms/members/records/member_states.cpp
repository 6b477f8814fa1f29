/*
 * Offers, proposes and writes the hand-made state changes of a member. The stored state and note
 * pick the options offered, an option's position yields the proposed note and start month, and
 * writeMemberState turns the same position into the code it stores. Positions are thus the shared
 * language of the enums, the offers and the option lists, and must agree in all three. A new
 * auto-transfer registration also runs through takePayerNumber, which calls back to write the row.
 */
#include "cms/members/records/member_states.h"

#include "foundation/journal/document_marks.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/payer_numbers.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"

namespace {

const QString kCustomerField = QStringLiteral("SLCMS01");
const QString kCustomerTag = QStringLiteral("SLCMS01");
constexpr int kCustomerWidth = 10;

// Bank options by position.
enum BankOption { kBankNew, kBankChange, kBankApproved, kBankOnHold, kBankEnding, kBankEnded, kBankDropped };
// Cash and card options by position.
enum ActiveOption { kActive, kTerminated, kHeld };

QString stateField(MemberStateFamily family) {
  switch (family) {
    case MemberStateFamily::Bank: return QStringLiteral("SLCMS21");
    case MemberStateFamily::Cash: return QStringLiteral("SLCMS81");
    case MemberStateFamily::Card: return QStringLiteral("SLCMS71");
  }
  return {};
}

// The rules run from top to bottom and the first that fits ends the search, so their order is part
// of the result. In each answer the first list is what is enabled, the second what is selected in
// turn.
MemberStateOffer bankOffer(const QString& s, const QString& note) {
  // The note trigger outranks the state: a member in "N1" whose note holds it gets these options,
  // not those of the next rule.
  if (s == u"12" || note.contains(u"미등록회원")) return {{kBankNew, kBankDropped}, {kBankNew, kBankDropped}};
  if (s == u"N1" || s == u"N2") return {{kBankEnded}, {kBankEnded}};
  // Stands before the "D1" rules because its trigger words contain the shorter word sought there;
  // a "D1" member with such a note must stop here.
  if (note.contains(u"고객해지") || note.contains(u"기해지")) return {{kBankNew, kBankEnded}, {kBankEnded}};
  if (s == u"13") return {{kBankApproved, kBankEnding}, {kBankApproved}};
  // The last selection stays, so this opens on kBankApproved although kBankEnded is selected
  // first.
  if (s == u"D1" && note.contains(u"해지")) return {{kBankEnded, kBankApproved, kBankOnHold}, {kBankEnded, kBankApproved}};
  if (s == u"D1") return {{kBankApproved, kBankOnHold}, {kBankApproved}};
  if (s == u"11") return {{kBankOnHold, kBankEnding}, {kBankOnHold}};
  // States without a rule, such as "U1" or "00", are offered nothing, and selected() then gives
  // -1.
  return {};
}

MemberStateOffer activeOffer(const QString& s) {
  if (s == u"1") return {{kHeld, kTerminated}, {kHeld}};
  if (s == u"2") return {{kActive, kHeld}, {kActive}};
  if (s == u"3") return {{kTerminated, kActive}, {kTerminated}};
  return {};
}

// Trims before aligning, so "123" and an already aligned number give the same key: seven blanks
// and "123". Leaves the table in customer number order.
bool seekStateMember(dbf::Table& members, const QString& customerNo) {
  members.setOrder(members.orderOf(kCustomerTag));
  return members.seek(xPadLeft(customerNo.trimmed(), kCustomerWidth));
}

void setChange(dbf::Table& members, MemberStateFamily family, const MemberStateChange& change) {
  // The option is used as an index unchecked; writeMemberState has tested its range before.
  members.setText(stateField(family), memberStateOptions(family)[change.option].code);
  // The counterpart of textWithoutMark in readMemberState: what is hidden from the dialog there
  // must be kept when the edited note is written back.
  setTextKeepingMark(members, u"SLCMS79", change.note);
  members.setText(u"SLCMS31", change.startMonth);
}

}  // namespace

const QList<MemberStateOption>& memberStateOptions(MemberStateFamily family) {
  // Entries stand in the order of BankOption. One inserted or moved here without the enum would
  // make the offers point to, and write, another state.
  static const QList<MemberStateOption> bank = {
      {QStringLiteral("신규예정 - 미등록 또는 기해지회원인 경우 신규요청함"), QStringLiteral("신규예정"), QStringLiteral("N1")},
      {QStringLiteral("변경예정 - 기등록회원인 경우 변경요청함"), QStringLiteral("변경예정"), QStringLiteral("U1")},
      {QStringLiteral("승인완료 - 보류회원을 다시 정상출금함"), QStringLiteral("승인완료"), QStringLiteral("11")},
      {QStringLiteral("보류회원 - 승인완료를 계좌해지 않고 출금보류시킴"), QStringLiteral("보류회원"), QStringLiteral("13")},
      {QStringLiteral("해지예정 - 승인완료의 계좌를 해지요청함"), QStringLiteral("해지예정"), QStringLiteral("D1")},
      {QStringLiteral("해지회원 - CMS고객이 아닙니다"), QStringLiteral("해지회원"), QStringLiteral("12")},
      {QStringLiteral("명단제외 - 해지회원명단에서 안보이게합니다"), QStringLiteral("명단제외"), QStringLiteral("00")},
  };
  // Filled once from cmsActiveStates, whose word serves as both caption and note word. Its order
  // has to match ActiveOption.
  static const QList<MemberStateOption> active = [] {
    QList<MemberStateOption> options;
    for (const CmsCode& state : cmsActiveStates()) options.append({state.word, state.word, state.code});
    return options;
  }();
  return family == MemberStateFamily::Bank ? bank : active;
}

MemberStateOffer offerMemberStates(MemberStateFamily family, const QString& stored, const QString& note) {
  // Only the state is trimmed, since the rules compare it whole; the note is merely searched.
  const QString s = stored.trimmed();
  return family == MemberStateFamily::Bank ? bankOffer(s, note) : activeOffer(s);
}

QString memberStateWord(MemberStateFamily family, const QString& code) {
  const QString s = code.trimmed();
  return family == MemberStateFamily::Bank ? cmsBankStateWord(s) : cmsActiveStateWord(s);
}

std::optional<MemberStateRecord> readMemberState(const QString& dataFolder, MemberStateFamily family,
                                                 const QString& customerNo) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  if (!seekStateMember(members, customerNo)) return std::nullopt;
  MemberStateRecord record;
  record.state = members.text(stateField(family));
  // The other families leave payerNumber empty.
  if (family == MemberStateFamily::Bank) record.payerNumber = members.text(u"SLCMS02");
  record.startMonth = members.text(u"SLCMS31");
  record.note = textWithoutMark(members.text(u"SLCMS79"));
  return record;
}

QString memberStateNote(QDate today, const QString& currentWord, const QString& optionWord) {
  return today.toString(QStringLiteral("yyyy.MM.dd")) + u' ' + currentWord + QStringLiteral("->") + optionWord;
}

QString memberStateStartMonth(MemberStateFamily family, int option, const QString& storedStart, QDate today) {
  // The two enums are different types, hence the casts to int. Both options are at position 0, but
  // going by name keeps the test right if one list is reordered.
  const int startsNextMonth = family == MemberStateFamily::Bank ? int(kBankNew) : int(kActive);
  if (option != startsNextMonth) return storedStart;
  return xNextMonth(today.toString(QStringLiteral("yyyy.MM")), today);
}

QString normalizeStartMonth(const QString& typed) {
  // An empty field stays empty rather than becoming "    .00".
  if (QString(typed).remove(u'.').trimmed().isEmpty()) return QString();
  // The fifth character is skipped whatever it is, so "2024.5" and "2024-5" both become "2024.05".
  return typed.left(4) + u'.' + xPadLeft(typed.mid(5, 2).trimmed(), 2, u'0');
}

MemberStateWrite writeMemberState(const QString& dataFolder, MemberStateFamily family,
                                  const MemberStateChange& change, QDate today) {
  MemberStateWrite result;
  // Also catches the default option of -1, before any table is opened.
  if (change.option < 0 || change.option >= memberStateOptions(family).size()) return result;
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  // Used in two ways: called directly with no new number, or by takePayerNumber once it has found
  // a free one. It reports through result, which it captures by reference.
  auto writeRow = [&](dbf::Table& table, const QString& newNumber) {
    // The seek belongs inside the callback, because takePayerNumber has moved the table to other
    // rows and another order while looking for a number. A member not found leaves written false.
    if (!seekStateMember(table, change.customerNo)) return;
    RowLock row(table);
    setChange(table, family, change);
    if (!newNumber.isEmpty()) table.setText(u"SLCMS02", newNumber);
    table.commit();
    result.written = true;
    // Read back from the row, so without a new number this is the stored one.
    result.payerNumber = table.text(u"SLCMS02");
  };
  if (family == MemberStateFamily::Bank && change.option == kBankNew) {
    // On a refusal writeRow is not called: written stays false and the refusal text tells why.
    // Otherwise the state and the new number go into the row in one commit.
    const PayerNumberResult number = takePayerNumber(members, dailyPayerNumberRule(today), writeRow);
    result.refusal = number.refusal;
  } else {
    writeRow(members, QString());
  }
  return result;
}
