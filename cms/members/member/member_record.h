#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The collection record of one member as the member screen shows and takes
// it: read from SLCMS.DBF, the defaults of a new member, the collection
// method changes that are refused, and the save with its payer number and
// states. No window; user-interface thread only (table locks, payer
// numbers). Engine failures throw Failure.

// What the opener of the member screen hands it.
struct MemberCaller {
  QString uniqueId;      // SLCMS91 of a new member; key of the virtual-account requests
  QString customerNo;    // SLCMS01, aligned here
  QString memberName;    // SLCMS03
  QString customerInfo;  // SLCMS04
  QString managerName;   // SLCMS14
  QString address1, address2;
  QString mobile;
  QString mail;
};

// Every field as the screen shows it, texts trimmed.
struct MemberEntry {
  bool stored = false;  // a live member row was found
  // SLCMS91: as stored; for a member without one, the id handed in by the
  // caller or else the one its customer number gives (member_ids.h).
  QString uniqueId;
  // Collection.
  QString method = QStringLiteral("1");  // SLCMS51, "1" to "4"
  QString contractDate, monthly, agreedDay, maturity, totalPaid, startMonth, endMonth, arrears, remark;
  QString latestDate, latestWord;  // SLCMS25 and the word of SLCMS24
  QString receipt = QStringLiteral("0");  // SLCMS23, "0" to "2"
  QString noticeName, noticeMobile, noticeMail;
  // Auto-transfer.
  QString bank, account, holder, birth;
  QString approvalCaption = QStringLiteral("계좌승인");  // "계좌해지" for a terminated member
  QString approvalDate;
  QString bankStateWord;
  bool bankStateAlert = false;  // a planned request that the service refused
  QString payerNumber;
  // Virtual account.
  QString virtBank, virtHolder, virtAccount, virtDate, virtStateWord;
  // Credit card.
  QString cardHolder, cardNumber, cardExpiry, cardBirth, cardConsent, cardStateWord;
};

// The virtual-account bank a new member starts with (SLUSER.INI [NH]
// VirtBaseOk and VirtBase): used when ok is "Y" and bank is not blank.
struct VirtualBankDefault {
  QString ok = QStringLiteral("N");
  QString bank = QStringLiteral("_");
};

// The member of caller.customerNo; a customer without a live row gets the
// defaults of a new member (start next month, end "2099.12", the default
// virtual-account bank, the member's name as depositor). Either way an
// empty notice name, mobile ("" or "-") or e-mail takes the caller's.
MemberEntry loadMemberEntry(const QString& dataFolder, const MemberCaller& caller, const VirtualBankDefault& virtDefault,
                            QDate today = QDate::currentDate());

// Why the collection method may not change from the stored one to chosen
// ("1" to "4"): an auto-transfer account still held or under request, or a
// card still active or on hold. Empty when the change may be made (or
// nothing changes). No member row reads as method, state and card state
// "0".
QString methodChangeRefusal(const QString& dataFolder, const QString& customerNo, const QString& chosen);

// The monthly amount and the account may be typed only while no request
// and no withdrawal is under way: the state word does not end in "접수" and
// the latest result is not "접수".
bool accountEditable(const MemberEntry& entry);

// Whether a request for the member's account is under way at the bank
// (its state word, of SLCMS21, ends in "접수", or its latest result,
// SLCMS24, is "접수"): then the account cannot change, on the screen or by
// an import.
bool accountUnderRequest(const QString& bankState, const QString& latestResult);

// A member's account as the bank knows it: bank ("04 국민은행", its code the
// first two characters), account number, holder, birth number.
struct MemberAccount {
  QString bank, account, holder, birth;
};
struct StoredAccount {
  QString state;  // SLCMS21 as stored
  MemberAccount account;
};
// The auto-transfer state (SLCMS21) a member takes when its account is
// written as typed, on the member screen and by an import alike: a new
// member "N1" with bank, account, holder and birth all given, else "00"; a
// stored one without a registration ("", "00", "99") "N1" once all are
// given; an approved or held member ("11", "13") whose account changed
// "U1", the change request the next send carries; otherwise as stored.
QString plannedBankState(const std::optional<StoredAccount>& stored, const MemberAccount& typed);
// Whether typed is another account than before: bank code, number, holder
// or birth number (blanks around them left out).
bool accountChanged(const MemberAccount& before, const MemberAccount& typed);

// The virtual-account bank and depositor may be typed unless the account
// is issued.
bool virtualBankEditable(const MemberEntry& entry);

// The agreed day as it is left: right-aligned in 2 with "0"; empty stays
// empty.
QString normalizedDay(const QString& typed);

struct MemberSave {
  QString state;        // SLCMS21 written
  QString payerNumber;  // SLCMS02 as stored after the save
  QString refusal;      // the entry cannot be saved or no payer number could be had; nothing written
  bool ok() const { return refusal.isEmpty(); }
};

// Writes entry as the member of caller. A typed field that does not fit
// its picture or limit (memberEntryRefusal) refuses the save, nothing
// written. A blank payer number of a member
// whose account is not approved takes the next one in SLCMS02 order (into
// entry too); a customer without a live row gets a new row keyed by its
// customer number, payer number and unique id (entry.uniqueId, which a
// stored member without one takes too). The auto-transfer state
// becomes "N1" (new or unregistered member with bank, account, holder and
// birth all given), "U1" (approved or held member whose account changed),
// "00" (new member without them) or stays. A cash/other member, or a card
// member with a card number, whose own state is blank becomes active "1".
// The virtual-account bank and depositor are written as typed; its number,
// date and state only when it has a number.
MemberSave saveMemberEntry(const QString& dataFolder, const MemberCaller& caller, MemberEntry& entry);
