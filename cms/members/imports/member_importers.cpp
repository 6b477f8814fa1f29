#include "cms/members/imports/member_importers.h"

#include "foundation/excel/sheet_import.h"

#include "cms/members/approval/entered_payer_numbers.h"
#include "cms/members/imports/bank_aliases.h"
#include "cms/members/imports/member_import_cells.h"
#include "cms/members/member/member_record.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/member_amounts.h"
#include "cms/members/records/member_ids.h"
#include "cms/members/records/payer_numbers.h"
#include "foundation/journal/document_marks.h"
#include "foundation/excel/field_width.h"
#include "foundation/excel/replaced_rows.h"
#include "foundation/routines/address_routines.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/failure.h"

#include <algorithm>
#include <tuple>
#include "platform/dbf/environment.h"
#include "platform/dbf/expression.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNoHost = u"xx"_s;
// Why a layout-2 row whose customer the host table does not hold is not
// stored, as the import's closing box names it.
const QString kNoHostCustomerReason = u"전화번호, 휴대폰번호, 고객명으로 찾은 고객이 없습니다"_s;

// The host fields layout 3 and the host-key rebuild read or write; WEM98,
// the mark of customers the CMS brought in, is written only where it exists.
const QStringList kLayout3HostFields = {u"WWM02"_s, u"SLM01"_s, u"SLM24"_s, u"SLM08"_s, u"SLM32"_s, u"SLM33"_s,
                                        u"SLM27"_s, u"SLM12"_s, u"SLM13"_s, u"SLM34"_s, u"SLM04"_s, u"WWM03"_s,
                                        u"WWM06"_s, u"WWM09"_s, u"WWM10"_s, u"WWM11"_s, u"WWM13"_s, u"WWM17"_s,
                                        u"SLM39"_s, u"SLM49"_s, u"SLM65"_s, u"SLM66"_s, u"SLM67"_s};

QString cell(const QStringList& cells, int index) { return cells.value(index); }

bool skipsExisting(const QString& mode) { return mode == u"skip" || mode == u"init"; }

// Moves to the member of customer in SLCMS01 order; false when table holds
// none (or is null).
bool seekMember(dbf::Table* table, const QString& customer) {
  if (!table) return false;
  table->setOrder(table->orderOf(u"SLCMS01"));
  return table->seek(customer);
}

// Moves to the member of customer, locked, or appends one (an auto-transfer
// member); true when a new member was appended. In mode "init" the member
// the replaced table held comes back whole, to be written over by the
// sheet's columns: it is no new member. A member without a unique id gets
// the one its customer number gives.
bool editMember(dbf::Table& members, const QString& customer, dbf::Table* replaced) {
  bool added = !seekMember(&members, customer);
  if (added) {
    members.append();
    if (seekMember(replaced, customer)) {
      startFromReplacedRow(*replaced, members);
      added = false;
    } else {
      members.setText(u"SLCMS51", u"1");
    }
  } else {
    members.lockRecord();
  }
  if (xIsBlank(members.text(u"SLCMS91"))) members.setText(u"SLCMS91", memberIdOfCustomer(customer));
  return added;
}

void finishRow(dbf::Table& table) {
  table.commit();
  table.unlockRecord();
}

void setIfField(dbf::Table& table, QStringView field, QStringView value) {
  if (table.fieldIndex(field) >= 0) table.setText(field, value);
}

// The amounts of a row, read before anything is written.
struct ImportedAmounts {
  qint64 monthly = 0;   // SLCMS07
  qint64 arrears = 0;   // SLCMS13
  qint64 maturity = 0;  // SLCMS15
  qint64 paid = 0;      // SLCMS16
};

// Reads the amounts from the cells given (-1: none) through the import
// door; the refusal of the first that cannot be stored, naming it and why,
// or empty. What is owed may be below 0 (paid ahead); no other amount is.
QString readImportedAmounts(const dbf::Table& members, const QStringList& cells, int monthly, int arrears,
                            int maturity, int paid, ImportedAmounts& out) {
  const struct {
    int cell;
    qint64* value;
    const char16_t* field;
    const char16_t* caption;
    DoorKind kind;
  } amounts[] = {{monthly, &out.monthly, u"SLCMS07", u"월납입액", DoorKind::Amount},
                 {arrears, &out.arrears, u"SLCMS13", u"미수금", DoorKind::SignedAmount},
                 {maturity, &out.maturity, u"SLCMS15", u"만기금액", DoorKind::Amount},
                 {paid, &out.paid, u"SLCMS16", u"납부총액", DoorKind::Amount}};
  for (const auto& amount : amounts) {
    if (amount.cell < 0) continue;
    DoorValue value;
    if (QString refusal = fieldRefusal(members, amount.field, amount.kind, QString::fromUtf16(amount.caption),
                                       cells.value(amount.cell), value);
        !refusal.isEmpty())
      return refusal;
    *amount.value = value.amount;
  }
  return monthlyAmountRefusal(out.monthly);
}

// The account cells through the import door: the number and the birth
// number as the bank takes them (digits, full-width ones made ASCII); the
// refusal naming the first that cannot be, or empty.
QString readAccountCells(const dbf::Table& members, const QString& accountCell, const QString& birthCell,
                         QString& account, QString& birth) {
  DoorValue value;
  if (QString refusal = fieldRefusal(members, u"SLCMS43", DoorKind::Digits, u"계좌번호"_s,
                                     QString(accountCell).remove(u'"').remove(u'_'), value);
      !refusal.isEmpty())
    return refusal;
  account = value.value;
  if (QString refusal = fieldRefusal(members, u"SLCMS45", DoorKind::Digits, u"생년월일"_s,
                                     QString(birthCell).remove(u'"'), value);
      !refusal.isEmpty())
    return refusal;
  birth = value.value;
  return {};
}

MemberAccount storedAccountOf(const dbf::Table& member) {
  return {member.text(u"SLCMS42"), member.text(u"SLCMS43"), member.text(u"SLCMS44"), member.text(u"SLCMS45")};
}

// The auto-transfer state a stored member takes with typed, as the member
// screen's save gives it: an approved or held member whose account changed
// plans its change request.
QString plannedStateOf(const dbf::Table& member, const MemberAccount& typed) {
  return plannedBankState(StoredAccount{member.text(u"SLCMS21"), storedAccountOf(member)}, typed);
}

// An import never replaces the payer number of a member the CMS service
// knows by it: that would break the member's link with the bank.
bool replacesKnownPayer(const dbf::Table& members, const QString& payer) {
  const QString stored = members.text(u"SLCMS02").trimmed();
  return cmsServiceKnowsPayer(members.text(u"SLCMS21")) && !stored.isEmpty() && stored != payer.trimmed();
}

// Why a stored member must outlive a table replaced without it: what a
// request in flight (openDocuments: the journal's open documents), a live
// virtual account or a bank file not answered yet carries; empty when
// nothing does.
QString requestCarryingRefusal(const dbf::Table& member, const QStringList& openDocuments) {
  if (QString refusal = memberInFlightRefusal(member, openDocuments); !refusal.isEmpty()) return refusal;
  if (member.text(u"SLCMS61") == u"1") return u"가상계좌가 발급되어 있습니다"_s;
  return {};
}

// Whether the bank ever knew the member's payer number in auto-transfer
// state code: it knows it now, or the member was terminated there ("12").
bool bankKnewPayer(const QString& code) { return cmsServiceKnowsPayer(code) || code.trimmed() == u"12"; }

// What read gives from the request journal; a journal a bank send (or
// another money run) holds alone stops the import with Failure(Busy) that
// says so and to try again once the send is done.
template <typename Read>
auto importJournalRead(const Read& read) -> decltype(read()) {
  try {
    return read();
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::Busy) throw;
    throw Failure(Failure::Kind::Busy, u"은행 송신(돈이 오가는 작업)이 요청 기록(SLREQ.DBF)을 쓰고 있어 지금은 회원을 "
                                       u"가져올 수 없습니다.\r송신이 끝난 뒤에 다시 가져오십시오."_s);
  }
}

}  // namespace

QString memberInFlightRefusal(const dbf::Table& member, const QStringList& openDocuments) {
  if (QString refusal = inFlightRefusal(member, memberDocument(member.text(u"SLCMS01")), openDocuments);
      !refusal.isEmpty())
    return refusal;
  if (const QString state = member.text(u"SLCMS21"); state == u"N2" || state == u"U2" || state == u"D2")
    return u"은행에 보낸 신청(%1)의 결과를 받지 않았습니다"_s.arg(cmsBankStateWord(state));
  return {};
}

QStringList importOpenRequestDocuments(const QString& dataFolder) {
  return importJournalRead([&dataFolder] { return openRequestDocuments(dataFolder); });
}

// A request for the account under way at the bank, or a money request in
// flight carrying the member or one of its bills, refuses the change.
QString TSLCashGuestimport::accountChangeRefusal(const dbf::Table& member, const MemberAccount& typed) {
  if (!accountChanged(storedAccountOf(member), typed)) return {};
  if (accountUnderRequest(member.text(u"SLCMS21"), member.text(u"SLCMS24")))
    return u"계좌를 은행에 신청 중이라 은행, 계좌번호, 예금주, 생년월일을 바꿀 수 없습니다"_s;
  if (!m_openDocuments) m_openDocuments = importOpenRequestDocuments(member.folder());
  return inFlightRefusal(member, memberDocument(member.text(u"SLCMS01")), *m_openDocuments);
}

QString TSLCashGuestimport::Title() const { return Layout + u"번째 엑셀포맷을 지원합니다."_s; }

QList<int> TSLCashGuestimport::PhoneColumns() const {
  if (Layout == u"2") return {16, 17};
  if (Layout == u"3") return {4, 5};
  return {};
}

QString TSLCashGuestimport::Begin(const QString& dataFolder) {
  m_failures = m_rows = 0;
  m_sheetCustomers.clear();
  m_openDocuments.reset();
  m_host.close();
  m_host.setFolder(dataFolder);
  m_host.setTableName(HostTable);
  m_host.open();
  if (const int order = m_host.orderOf(HostKeyField); order > 0) m_host.setOrder(order);
  if (Layout == u"3") {
    if (QString refusal = layout3Refusal(); !refusal.isEmpty()) {
      m_host.close();
      return refusal;
    }
  }
  xOpenSLCMS(dataFolder, m_members, false, false);
  m_members.setOrder(m_members.orderOf(u"SLCMS01"));
  m_handedOut.emplace(dataFolder);
  m_enteredPayers.reset();
  m_list.Open(u"PNERR.TXT"_s);
  return {};
}

QString TSLCashGuestimport::layout3Refusal() const {
  QStringList missing;
  for (const QString& field : QStringList{HostKeyField} + kLayout3HostFields)
    if (m_host.fieldIndex(field) < 0) missing << field;
  // Customers are sought by their key, under its tag.
  if (m_host.orderOf(HostKeyField) == 0 && !missing.contains(HostKeyField)) missing.prepend(HostKeyField + u" 색인"_s);
  if (missing.isEmpty()) return {};
  return u"3번째 엑셀포맷은 고객정보를 함께 등록합니다. 고객 테이블("_s + HostTable + u")에 다음 항목이 없어서 처리할 수 없습니다:\r"_s +
         missing.join(u", "_s);
}

void TSLCashGuestimport::End() {
  m_list.Close();
  if (m_members.isOpen()) m_markBatch.write(m_members.folder());
  m_members.close();
  m_host.close();
}

void TSLCashGuestimport::listFailure(const QString& text) {
  ++m_failures;
  m_list.Add(xIntToStrPad(m_failures, 4) + text);
}

void TSLCashGuestimport::listKnownPayer(const dbf::Table& member, const QString& reference, const QString& name,
                                        const QString& payer) {
  listFailure(u"  [승인회원] "_s + reference + u" - "_s + xPadRight(name, 16) + u" - "_s +
              member.text(u"SLCMS02").trimmed() + u" -> "_s + payer + u" (납부자번호 유지)"_s);
}

const dbf::Table* TSLCashGuestimport::storedMember(const QString& customer) {
  if (seekMember(&m_members, customer)) return &m_members;
  if (seekMember(m_replaced, customer)) return m_replaced;
  return nullptr;
}

void TSLCashGuestimport::SetReplaced(dbf::Table* replaced) {
  // Until the old table is gone, its numbers are its members': none is
  // handed out to a new one.
  QSet<QString> held;
  if (replaced) {
    const dbf::ShowDeletedRows everyRow;
    replaced->setOrder(0);
    for (replaced->goTop(); !replaced->eof(); replaced->skip())
      if (const QString payer = replaced->text(u"SLCMS02").trimmed(); !payer.isEmpty()) held.insert(payer);
  }
  m_markBatch.holdAlso(held);
  m_replaced = replaced;
}

QStringList TSLCashGuestimport::CarryOver() {
  if (!m_replaced) return {};
  QStringList kept;
  // The journal is read once for every member the sheet left out.
  const QStringList openDocuments = importOpenRequestDocuments(m_replaced->folder());
  m_replaced->setOrder(0);
  for (m_replaced->goTop(); !m_replaced->eof(); m_replaced->skip()) {
    const QString customer = m_replaced->text(u"SLCMS01");
    if (seekMember(&m_members, customer)) continue;
    const QString reason = requestCarryingRefusal(*m_replaced, openDocuments);
    if (reason.isEmpty()) continue;
    m_members.append();
    startFromReplacedRow(*m_replaced, m_members);
    finishRow(m_members);
    kept.append(u"관리번호 %1 %2: %3"_s.arg(customer.trimmed(), m_replaced->text(u"SLCMS03").trimmed(), reason));
  }
  KeepKnownPayerNumbers();
  return kept;
}

void TSLCashGuestimport::KeepKnownPayerNumbers() {
  const dbf::ShowDeletedRows everyRow;
  m_replaced->setOrder(0);
  for (m_replaced->goTop(); !m_replaced->eof(); m_replaced->skip()) {
    const QString payer = m_replaced->text(u"SLCMS02");
    if (xIsBlank(payer) || isNoPayerNumber(payer.trimmed()) || !bankKnewPayer(m_replaced->text(u"SLCMS21"))) continue;
    m_members.setOrder(m_members.orderOf(u"SLCMS02"));
    if (m_members.seek(payer)) continue;
    m_members.append();
    startFromReplacedRow(*m_replaced, m_members);
    m_members.deleteRecord();
    finishRow(m_members);
  }
  m_members.setOrder(m_members.orderOf(u"SLCMS01"));
}

void TSLCashGuestimport::RemoveRowsCutOff() {
  // Past the deleted flag, an appended row is blanks only.
  const auto allBlank = [this] {
    const QByteArrayView bytes = m_members.recordBytes();
    return std::all_of(bytes.begin() + 1, bytes.end(), [](char byte) { return byte == ' '; });
  };
  m_members.setOrder(0);
  for (m_members.goTop(); !m_members.eof(); m_members.skip()) {
    if (!allBlank()) continue;
    m_members.lockRecord();
    m_members.deleteRecord();
    finishRow(m_members);
  }
  m_members.setOrder(m_members.orderOf(u"SLCMS01"));
}

QString TSLCashGuestimport::customerOfPayer(const QString& payer) {
  for (dbf::Table* members : {&m_members, m_replaced}) {
    if (!members) continue;
    members->setOrder(members->orderOf(u"SLCMS02"));
    if (members->seek(payer)) return members->text(u"SLCMS01");
  }
  return {};
}

QString TSLCashGuestimport::payerHeldRefusal(const QString& payer, const QString& customer) {
  if (isNoPayerNumber(payer)) return {};
  const dbf::ShowDeletedRows everyRow;
  const QString key = xPadRight(payer.trimmed(), 11);
  bool ownRow = false;
  for (dbf::Table* members : {&m_members, m_replaced}) {
    if (!members) continue;
    members->setOrder(members->orderOf(u"SLCMS02"));
    for (bool found = members->seek(key); found && !members->eof() && members->text(u"SLCMS02") == key;
         members->skip()) {
      const QString holder = members->text(u"SLCMS01");
      if (holder.trimmed() == customer.trimmed()) {
        ownRow = true;
        continue;
      }
      return (members->isDeleted() ? u"납부자번호 %1은(는) 고객번호 %2의 삭제된 회원이 쓰던 번호라 다른 회원에게 줄 수 "
                                     u"없습니다"_s
                                   : u"납부자번호 %1은(는) 고객번호 %2의 회원이 이미 쓰고 있습니다"_s)
          .arg(payer.trimmed(), holder.trimmed());
    }
  }
  if (ownRow) return {};
  // A number handed out or registered before whose member no row keeps (a
  // table replaced without it, a pack) may still be the bank's for that
  // member.
  if (const QString mark = m_handedOut->reaching(payer); !mark.isEmpty())
    return u"납부자번호 %1은(는) 이미 내준 번호(%2까지)라 은행에 남아 있을 수 있어 다른 회원에게 줄 수 없습니다"_s.arg(
        payer.trimmed(), mark);
  const QStringList registered = importJournalRead([&] { return m_handedOut->registeredFor(payer); });
  for (const QString& holder : registered)
    if (holder != customer.trimmed())
      return u"납부자번호 %1은(는) 고객번호 %2의 회원으로 은행에 신청한 번호라 다른 회원에게 줄 수 없습니다"_s.arg(
          payer.trimmed(), holder);
  return {};
}

EnteredPayer TSLCashGuestimport::enteredPayer(const QString& customer, const QString& payer, const QString& account,
                                              const QString& holder) {
  if (!m_enteredPayers)
    m_enteredPayers.emplace(m_members.folder(), [this](const QString& other) {
      return storedMember(xPadLeft(other, 10)) != nullptr;
    });
  return importJournalRead([&] {
    return m_enteredPayers->payerFor(customer.trimmed(), isNoPayerNumber(payer) ? QString() : payer, account, holder);
  });
}

QString TSLCashGuestimport::newCustomerNumber() {
  const auto held = [this](const QString& key) {
    return seekMember(&m_members, key) || seekMember(m_replaced, key) || m_host.seek(key);
  };
  qint64 number = m_members.recordCount() + 1;
  while (held(xPadLeft(QString::number(number), 10))) ++number;
  return xPadLeft(QString::number(number), 10);
}

QString TSLCashGuestimport::ImportRow(const QString& mode, const QStringList& sheetCells) {
  // Every cell is checked before anything is written: a row is stored
  // whole or not at all.
  if (QString refusal = importRowRefusal(sheetCells); !refusal.isEmpty()) return u"X"_s + refusal;
  const QStringList cells = importedCells(sheetCells);
  // Rows of the other layouts find their members in the table itself.
  if (mode == kReplayMode && Layout != u"1") return u"D"_s;
  if (Layout == u"2") return ImportRow2(mode, cells);
  if (Layout == u"3") return ImportRow3(mode, cells);
  return ImportRow1(mode, cells);
}

QString TSLCashGuestimport::ImportRow1(const QString& mode, const QStringList& cells) {
  ++m_rows;
  if (xIsBlank(cell(cells, 0)) || xIsBlank(cell(cells, 1))) return u"E"_s;
  const QString customer = xPadLeft(xBlankLeadingZeros(cell(cells, 0).trimmed()), 10);
  const QString name = cell(cells, 1);
  // A row an earlier part of this batch applied (kReplayMode): its member
  // is one the rows after it must not write over again.
  if (mode == kReplayMode) {
    m_members.setOrder(m_members.orderOf(u"SLCMS01"));
    if (m_members.seek(customer)) m_sheetCustomers.insert(customer);
    return u"D"_s;
  }
  // A customer number is one member: a second row of it in the sheet is the
  // member typed twice, so it is named instead of written over the first.
  if (m_sheetCustomers.contains(customer)) {
    listFailure(u"  [중  복] "_s + customer + u" - "_s + name + u" - 앞 행과 같은 관리번호"_s);
    return u"X관리번호("_s + customer.trimmed() + u")가 앞 행과 같은 회원이라 앞 행만 저장하였습니다"_s;
  }
  m_members.setOrder(m_members.orderOf(u"SLCMS01"));
  if (skipsExisting(mode) && m_members.seek(customer)) {
    listFailure(u"  [누락] "_s + customer + u" - "_s + name);
    return u"D"_s;
  }
  // The date as the sheet's spellings make it must be a day of the calendar.
  const DoorField contractDoor{DoorKind::Date, u"계약일자"_s, 0, {}};
  const DoorValue contractDate = throughDoor(contractDoor, layout1ContractDate(cell(cells, 2), Today));
  if (!contractDate.ok()) return u"X"_s + doorRefusal(contractDoor, cell(cells, 2), contractDate.reason);
  const QString contract = contractDate.value;
  MemberDateCells dates;
  const QString day = dates.day(u"약정일"_s, cell(cells, 4));
  const QString start = dates.month(u"시작년월"_s, cell(cells, 6));
  // The end: the contract's months from the start, else the cell's month.
  const int months = xToInt(cell(cells, 16));
  QString end = months > 0 && !start.isEmpty() ? advanceMonths(start, months, Today) : dates.month(u"종료년월"_s, cell(cells, 7));
  if (end.isEmpty()) end = u"2099.01"_s;
  const QString approved = dates.date(u"승인일"_s, cell(cells, 12));
  if (!dates.refusal().isEmpty()) return u"X"_s + dates.refusal();
  const QString bank = memberBankText(cell(cells, 8).trimmed());
  QString account, birth;
  if (QString refusal = readAccountCells(m_members, cell(cells, 9), cell(cells, 11), account, birth); !refusal.isEmpty())
    return u"X"_s + refusal;
  const QString holder = QString(cell(cells, 10)).remove(u'?');
  const QString state = cell(cells, 14).contains(u"해지"_s) || cell(cells, 14).contains(u"보류"_s) ? u"12"_s : u"N1"_s;
  ImportedAmounts amounts;
  if (QString refusal = readImportedAmounts(m_members, cells, 3, 5, 15, -1, amounts); !refusal.isEmpty()) return u"X"_s + refusal;
  QString payerRefusal;
  QString payer = importedPayerNumber(cell(cells, 13), &payerRefusal);
  if (!payerRefusal.isEmpty()) return u"X"_s + payerRefusal;
  for (const auto& [field, caption, text] : {std::tuple{u"SLCMS03", u"고객명"_s, name.trimmed()},
                                             std::tuple{u"SLCMS44", u"예금주"_s, holder.trimmed()}})
    if (QString refusal = fieldWidthRefusal(m_members, field, caption, text); !refusal.isEmpty())
      return u"X"_s + refusal;
  const MemberAccount typed{bank, account, holder, birth};
  const auto write = [&](dbf::Table& members, const QString& payer) {
    // The bank's state of a member and the day it approved the account are
    // the bank's: a sheet sets them for a new member only. A member the
    // bank knows whose account changes plans the change, as on the screen.
    if (editMember(members, customer, m_replaced)) {
      members.setText(u"SLCMS21", state);
      members.setText(u"SLCMS22", approved);
    } else {
      members.setText(u"SLCMS21", plannedStateOf(members, typed));
    }
    members.setText(u"SLCMS01", customer);
    members.setText(u"SLCMS02", payer);
    members.setText(u"SLCMS03", name);
    members.setText(u"SLCMS11", contract);
    members.setNumber(u"SLCMS07", double(amounts.monthly));
    members.setText(u"SLCMS06", day);
    members.setNumber(u"SLCMS13", double(amounts.arrears));
    members.setNumber(u"SLCMS15", double(amounts.maturity));
    members.setText(u"SLCMS31", start);
    members.setText(u"SLCMS32", end);
    members.setText(u"SLCMS42", bank);
    members.setText(u"SLCMS43", account);
    members.setText(u"SLCMS44", holder);
    members.setText(u"SLCMS45", birth);
    finishRow(members);
  };
  // A member rewritten without a payer number keeps the one it has; one
  // entered anew that the bank holds takes the number it holds it under.
  const dbf::Table* stored = storedMember(customer);
  if (isNoPayerNumber(payer) && stored && !xIsBlank(stored->text(u"SLCMS02"))) payer = stored->text(u"SLCMS02");
  if (!stored) {
    const EnteredPayer entered = enteredPayer(customer, payer, account, holder);
    if (!entered.refusal.isEmpty()) return u"X"_s + entered.refusal;
    if (!entered.payer.isEmpty()) payer = entered.payer;
  }
  if (stored && replacesKnownPayer(*stored, payer)) {
    listKnownPayer(*stored, cell(cells, 0), name, payer);
    return u"D"_s;
  }
  if (stored)
    if (QString refusal = accountChangeRefusal(*stored, {bank, account, holder, birth}); !refusal.isEmpty())
      return u"X"_s + refusal;
  if (QString refusal = payerHeldRefusal(payer, customer); !refusal.isEmpty()) return u"X"_s + refusal;
  const PayerNumberResult taken = isNoPayerNumber(payer)
                                      ? takePayerNumber(m_members, dailyPayerNumberRule(Today), write, &m_markBatch)
                                      : keepPayerNumber(m_members, payer, customer, write);
  if (!taken.ok()) return u"X"_s + taken.refusal;
  m_sheetCustomers.insert(customer);
  return u"N"_s;
}

QString TSLCashGuestimport::ImportRow2(const QString& /*mode*/, const QStringList& cells) {
  QString payerRefusal;
  const QString payer = importedPayerNumber(cell(cells, 1), &payerRefusal);
  const QString name = QString(cell(cells, 2)).remove(u'"');
  QString account, birth;
  const QString accountRefusal = readAccountCells(m_members, cell(cells, 4), cell(cells, 6), account, birth);
  MemberDateCells dates;
  const QString registered = dates.date(u"등록일"_s, cell(cells, 7));
  const QString start = dates.month(u"시작년월"_s, cell(cells, 8));
  QString end = dates.month(u"종료년월"_s, cell(cells, 9));
  if (end < u"2000.01") end = u"2099.12"_s;
  const QString day = dates.day(u"약정일"_s, cell(cells, 10));
  const QString phone = cell(cells, 16).trimmed(), mobile = cell(cells, 17).trimmed();
  const QString manager = cell(cells, 21).trimmed();
  const QString info = QString(cell(cells, 23)).remove(u'"').trimmed();
  const QString stateText = cell(cells, 13);
  ++m_rows;
  if (xIsBlank(cell(cells, 1))) return u"E"_s;
  if (!payerRefusal.isEmpty()) return u"X"_s + payerRefusal;
  if (!accountRefusal.isEmpty()) return u"X"_s + accountRefusal;
  if (!dates.refusal().isEmpty()) return u"X"_s + dates.refusal();
  ImportedAmounts amounts;
  if (QString refusal = readImportedAmounts(m_members, cells, 11, 12, 14, 15, amounts); !refusal.isEmpty())
    return u"X"_s + refusal;
  for (const auto& [field, caption, text] : {std::tuple{u"SLCMS03", u"고객명"_s, name.trimmed()},
                                             std::tuple{u"SLCMS44", u"예금주"_s, cell(cells, 5).trimmed()},
                                             std::tuple{u"SLCMS04", u"정보"_s, info},
                                             std::tuple{u"SLCMS14", u"담당자"_s, manager}})
    if (QString refusal = fieldWidthRefusal(m_members, field, caption, text); !refusal.isEmpty())
      return u"X"_s + refusal;

  m_members.setOrder(m_members.orderOf(u"SLCMS02"));
  if (m_members.seek(payer)) {
    listFailure(u"  [중  복] "_s + cell(cells, 0) + u" - "_s + xPadRight(name, 16) + u" - "_s + payer + u" - "_s +
                xPadRight(mobile, 16));
    return u"D"_s;
  }
  QString key = kNoHost;
  if (!xIsBlank(phone) && phone.size() > 6) key = FindHostByPhone(phone);
  if (key == kNoHost && !xIsBlank(mobile) && mobile.size() > 6) key = FindHostByPhone(mobile);
  if (key == kNoHost && !xIsBlank(name) && name.size() > 4) key = FindHostByName(name);
  if (key == kNoHost) {
    if (!stateText.contains(u"해지"_s))
      listFailure(u" ] "_s + xIntToStrPad(m_rows, 4) + u"  [미확인] "_s + cell(cells, 0) + u" - "_s +
                  xPadRight(name, 16) + u" - "_s + payer + u" - "_s + xPadRight(name, 16) + u" - "_s + stateText);
    // Refused by name, not passed over as a blank row: its key is there,
    // its customer is not.
    return u"X"_s + kNoHostCustomerReason;
  }
  const MemberAccount typed{memberBankText(cell(cells, 3)), account, cell(cells, 5).trimmed(), birth};
  if (const dbf::Table* stored = storedMember(key); stored && replacesKnownPayer(*stored, payer)) {
    listKnownPayer(*stored, cell(cells, 0), name, payer);
    return u"D"_s;
  } else if (stored) {
    if (QString refusal = accountChangeRefusal(*stored, typed); !refusal.isEmpty()) return u"X"_s + refusal;
  } else if (const EnteredPayer entered = enteredPayer(key, payer, account, typed.holder); !entered.refusal.isEmpty()) {
    return u"X"_s + entered.refusal;
  }
  if (QString refusal = payerHeldRefusal(payer, key); !refusal.isEmpty()) return u"X"_s + refusal;
  const bool added = editMember(m_members, key, m_replaced);
  if (!added) m_members.setText(u"SLCMS21", plannedStateOf(m_members, typed));
  m_members.setText(u"SLCMS01", key);
  m_members.setText(u"SLCMS02", payer);
  m_members.setText(u"SLCMS03", name.trimmed());
  m_members.setText(u"SLCMS04", info);
  m_members.setText(u"SLCMS42", typed.bank);
  m_members.setText(u"SLCMS43", typed.account);
  m_members.setText(u"SLCMS44", typed.holder);
  m_members.setText(u"SLCMS45", typed.birth);
  m_members.setText(u"SLCMS11", registered);
  m_members.setText(u"SLCMS31", start);
  m_members.setText(u"SLCMS32", end);
  m_members.setText(u"SLCMS06", day);
  m_members.setNumber(u"SLCMS07", double(amounts.monthly));
  m_members.setNumber(u"SLCMS13", double(amounts.arrears));
  m_members.setNumber(u"SLCMS15", double(amounts.maturity));
  m_members.setNumber(u"SLCMS16", double(amounts.paid));
  m_members.setText(u"SLCMS14", manager);
  if (added) m_members.setText(u"SLCMS21", stateText.contains(u"정상"_s) ? u"N1"_s : u"12"_s);
  finishRow(m_members);
  return u"N"_s;
}

QString TSLCashGuestimport::ImportRow3(const QString& mode, const QStringList& cells) {
  const QString kind = cell(cells, 10).trimmed();
  ++m_rows;
  if (xIsBlank(cell(cells, 0)) || xIsBlank(cell(cells, 1))) return u"E"_s;
  // The dates in every spelling the door reads, never cut by position.
  const DoorField registeredDoor{DoorKind::Date, u"등록일"_s, 0, {}};
  const DoorValue registered = throughDoor(registeredDoor, cell(cells, 8));
  if (!registered.ok()) return u"X"_s + doorRefusal(registeredDoor, cell(cells, 8), registered.reason);
  const DoorField startDoor{DoorKind::Date, u"출금시작"_s, 0, {}};
  const DoorValue start = throughDoor(startDoor, cell(cells, 9));
  if (!start.ok()) return u"X"_s + doorRefusal(startDoor, cell(cells, 9), start.reason);
  // The sheet's key is the payer number: the member holding it is the one
  // the row updates.
  QString payerRefusal;
  const QString payer = importedPayerNumber(cell(cells, 0), &payerRefusal);
  if (!payerRefusal.isEmpty()) return u"X"_s + payerRefusal;
  ImportedAmounts amounts;
  if (QString refusal = readImportedAmounts(m_members, cells, 7, -1, -1, -1, amounts); !refusal.isEmpty()) return u"X"_s + refusal;
  QString account, birth;
  if (QString refusal = readAccountCells(m_members, cell(cells, 12), cell(cells, 6), account, birth); !refusal.isEmpty())
    return u"X"_s + refusal;
  const QString name = cell(cells, 1);
  for (const auto& [field, caption] : {std::pair{u"SLCMS03", u"고객명"_s}, std::pair{u"SLCMS44", u"예금주"_s}})
    if (QString refusal = fieldWidthRefusal(m_members, field, caption, name.trimmed()); !refusal.isEmpty())
      return u"X"_s + refusal;
  m_members.setOrder(m_members.orderOf(u"SLCMS02"));
  if (m_members.seek(payer) && skipsExisting(mode)) return u"D"_s;
  QString key = customerOfPayer(payer);
  // A number no member holds now may be a deleted member's.
  if (QString refusal = payerHeldRefusal(payer, key); !refusal.isEmpty()) return u"X"_s + refusal;
  if (key.isEmpty()) key = newCustomerNumber();
  // The layout has no holder cell: a member the books know keeps its holder
  // and what it owes; a new one is its own holder and owes nothing.
  QString holder = name;
  double arrears = 0;
  if (const dbf::Table* stored = storedMember(key)) {
    holder = stored->text(u"SLCMS44").trimmed();
    arrears = stored->number(u"SLCMS13");
  }
  const MemberAccount typed{memberBankText(cell(cells, 11)), account, holder, birth};
  if (const dbf::Table* stored = storedMember(key))
    if (QString refusal = accountChangeRefusal(*stored, typed); !refusal.isEmpty()) return u"X"_s + refusal;
  // As in layout 1: the bank's state of a member and the day it approved
  // the account are set for a new member only; a member the bank knows
  // whose account changes plans the change, as on the screen.
  if (editMember(m_members, key, m_replaced)) {
    m_members.setText(u"SLCMS21", kind.startsWith(u'0') || kind.startsWith(u'Y') ? u"N1"_s : u"12"_s);
    m_members.setText(u"SLCMS22", registered.value);
  } else {
    m_members.setText(u"SLCMS21", plannedStateOf(m_members, typed));
  }
  m_members.setText(u"SLCMS01", key);
  m_members.setText(u"SLCMS02", payer);
  m_members.setText(u"SLCMS03", name);
  m_members.setText(u"SLCMS44", holder);
  m_members.setText(u"SLCMS06", start.value.mid(8, 2));
  m_members.setNumber(u"SLCMS07", double(amounts.monthly));
  m_members.setText(u"SLCMS11", registered.value);
  m_members.setNumber(u"SLCMS13", arrears);
  m_members.setText(u"SLCMS31", start.value.left(7));
  m_members.setText(u"SLCMS32", advanceMonths(start.value.left(7), xToInt(cell(cells, 13).mid(2, 2)), Today));
  m_members.setText(u"SLCMS42", typed.bank);
  m_members.setText(u"SLCMS43", typed.account);
  m_members.setText(u"SLCMS45", typed.birth);
  finishRow(m_members);

  if (!m_host.seek(key)) {
    m_host.append();
  } else {
    m_host.lockRecord();
  }
  m_host.setText(HostKeyField, key);
  m_host.setText(u"WWM02", registered.value);
  m_host.setText(u"SLM01", name);
  m_host.setText(u"SLM24", cell(cells, 2));
  m_host.setText(u"SLM08", cell(cells, 6));
  m_host.setText(u"SLM32", xSplitAddress(cell(cells, 3), 1));
  m_host.setText(u"SLM33", xSplitAddress(cell(cells, 3), 2));
  m_host.setText(u"SLM27", xFormatPhone(cell(cells, 4)));
  m_host.setText(u"SLM12", xFormatPhone(cell(cells, 5)));
  finishRow(m_host);
  RebuildHostKeys();
  return u"N"_s;
}

QString TSLCashGuestimport::findHost(const QString& text) {
  // The substring test narrows the search; a customer is found only when
  // one whole entry of its search field is text, so a number never matches
  // inside a longer one.
  m_host.setFilter(dbf::quoteLiteral(text) + u" $ "_s + HostSearchField);
  qint64 found = 0;
  int matches = 0;
  for (m_host.goTop(); !m_host.eof() && matches < 2; m_host.skip()) {
    if (!m_host.text(HostSearchField).trimmed().toUpper().split(u',').contains(text.toUpper())) continue;
    found = m_host.recNo();
    ++matches;
  }
  m_host.setFilter(QString());
  if (matches != 1) return kNoHost;
  m_host.go(found);
  if (m_host.fieldIndex(u"WEM98") >= 0) {
    m_host.lockRecord();
    m_host.setText(u"WEM98", u"CMS");
    finishRow(m_host);
  }
  return m_host.text(HostKeyField);
}

QString TSLCashGuestimport::FindHostByPhone(const QString& phone) {
  return findHost(QString(phone).remove(u'.').remove(u' ').remove(u'-'));
}

QString TSLCashGuestimport::FindHostByName(const QString& name) {
  const QString text = QString(name).remove(u' ').remove(u'-');
  return text.size() > 4 ? findHost(text) : kNoHost;
}

void TSLCashGuestimport::RebuildHostKeys() {
  const auto t = [this](const char16_t* field) { return m_host.text(QStringView(field)); };
  const auto tt = [&](const char16_t* field) { return t(field).trimmed(); };
  const QString keys65 = QString(t(u"SLM01") + t(u"SLM24") + t(u"WWM09") + u',' + t(u"SLM27") + u',' + t(u"SLM34") +
                                 u',' + t(u"SLM12") + u',' + t(u"SLM13"))
                             .remove(u' ')
                             .remove(u'-');
  const QString keys66 = QString(t(u"SLM32") + t(u"SLM33") + t(u"WWM10") + t(u"WWM13")).toUpper().remove(u' ');
  const QString keys67 = QString(tt(u"SLM04") + tt(u"WWM11") + tt(u"WWM17") + tt(u"WWM03") +
                                 QString(t(u"SLM08")).remove(u'-') + tt(u"WWM06"))
                             .toUpper()
                             .remove(u' ');
  m_host.lockRecord();
  m_host.setText(u"SLM39", u"2");
  m_host.setText(u"SLM49", u"1");
  m_host.setText(u"SLM65", keys65);
  m_host.setText(u"SLM66", keys66);
  m_host.setText(u"SLM67", keys67);
  setIfField(m_host, u"WEM98", u"CMS");
  finishRow(m_host);
}
