#include "organiser/money_books/bank_exchange.h"

#include "foundation/excel/import_door.h"
#include "foundation/excel/sheet_import.h"
#include "organiser/money_books/bank_balances.h"
#include "organiser/money_books/bank_settings.h"
#include "platform/dbf/table.h"
#include "organiser/exchange/sheet_cells.h"
#include "foundation/routines/text_routines.h"

// One sheet row as the bank book stores it: what a person typed. The
// balance is the book's own, computed once the import ends.
struct BankSheetRow {
  QString date, item, bank, remark, other, memo;
  qint64 amounts[2] = {};  // withdrawal, deposit
  // The refusal of a date let through only as one the book held.
  QString heldOver;
};

namespace {

enum BankExchangeCell { kBankExchangeDate, kBankExchangeItem, kBank, kWithdrawal, kDeposit, kBankExchangeBalance, kBankExchangeRemark, kBankExchangeOther, kMemo };

int bankExchangeWidthOf(const dbf::Table& table, QStringView field) {
  return table.fields().value(table.fieldIndex(field)).width;
}

// text blank-padded to width bytes: the item as the key holds it.
QString bankExchangeStored(const QString& text, int width) { return text + QString(width - xByteLen(text), u' '); }

constexpr const char16_t* kBankAmountFields[2] = {u"SLB12", u"SLB11"};
constexpr BankExchangeCell kBankAmountCells[2] = {kWithdrawal, kDeposit};

// Whether the row table stands on holds row in every typed column the
// sheet brings.
bool holdsBankRow(const dbf::Table& table, const BankSheetRow& row, const SheetColumns& columns) {
  for (int i = 0; i < 2; ++i)
    if (columns.brought(kBankAmountCells[i]) && static_cast<qint64>(table.number(kBankAmountFields[i])) != row.amounts[i])
      return false;
  const std::pair<BankExchangeCell, std::pair<const char16_t*, const QString*>> texts[] = {
      {kBank, {u"SLB03", &row.bank}},
      {kBankExchangeRemark, {u"SLB04", &row.remark}},
      {kBankExchangeOther, {u"SLB05", &row.other}},
      {kMemo, {u"SLB09", &row.memo}}};
  for (const auto& [at, field] : texts)
    if (columns.brought(at) && table.text(field.first).trimmed() != field.second->trimmed()) return false;
  return true;
}

}  // namespace

const QList<ExportField>& bankExchangeColumns() {
  // The texts, and the date a row's key holds, go out as stored: a row
  // comes back only as it was (an item " 잔액실사 " is not "잔액실사").
  static const QList<ExportField> columns = {
      {.name = QStringLiteral("SLB01"), .caption = QStringLiteral("적요일"), .asStored = true},
      {.name = QStringLiteral("SLB02"), .caption = QStringLiteral("적요"), .asStored = true},
      {.name = QStringLiteral("SLB03"), .caption = QStringLiteral("거래은행"), .asStored = true},
      {QStringLiteral("SLB12"), QStringLiteral("출금액"), sheet::CellKind::Number},
      {QStringLiteral("SLB11"), QStringLiteral("입금액"), sheet::CellKind::Number},
      {QStringLiteral("SLB13"), QStringLiteral("잔액"), sheet::CellKind::Number},
      {.name = QStringLiteral("SLB04"), .caption = QStringLiteral("비고"), .asStored = true},
      {.name = QStringLiteral("SLB05"), .caption = QStringLiteral("기타사항"), .asStored = true},
      {.name = QStringLiteral("SLB09"), .caption = QStringLiteral("참고사항"), .asStored = true},
  };
  return columns;
}

QString TSLBankimport::read(const QStringList& cells, BankSheetRow& row) const {
  const auto cell = [&cells](BankExchangeCell at) { return cells.value(at); };
  const auto pass = [&](BankExchangeCell at, DoorKind kind, const char16_t* field, QString* text,
                        qint64* amount) -> QString {
    // The book's own export brings a date back as the book held it.
    const DoorField door{kind, bankExchangeColumns()[at].caption, field ? bankExchangeWidthOf(Table, field) : 0, {},
                         kind == DoorKind::Date && m_columns.byCaption()};
    const DoorValue value = throughDoor(door, cell(at));
    if (!value.ok()) return doorRefusal(door, cell(at), value.reason);
    if (!value.heldOver.isEmpty()) row.heldOver = doorRefusal(door, cell(at), value.heldOver);
    if (text) *text = value.value;
    if (amount) *amount = value.amount;
    return {};
  };
  QString refusal = pass(kBankExchangeDate, DoorKind::Date, u"SLB01", &row.date, nullptr);
  if (refusal.isEmpty() && row.date.isEmpty())
    refusal = doorRefusal({DoorKind::Date, bankExchangeColumns()[kBankExchangeDate].caption}, cell(kBankExchangeDate),
                          QStringLiteral("날짜가 아닙니다"));
  for (int i = 0; i < 2 && refusal.isEmpty(); ++i)
    refusal = pass(kBankAmountCells[i], DoorKind::Amount, kBankAmountFields[i], nullptr, &row.amounts[i]);
  const std::pair<BankExchangeCell, std::pair<const char16_t*, QString*>> texts[] = {
      {kBankExchangeItem, {u"SLB02", &row.item}},
      {kBank, {u"SLB03", &row.bank}},
      {kBankExchangeRemark, {u"SLB04", &row.remark}},
      {kBankExchangeOther, {u"SLB05", &row.other}}};
  for (const auto& [at, field] : texts)
    if (refusal.isEmpty()) refusal = pass(at, DoorKind::Text, field.first, field.second, nullptr);
  // The date and item as the key holds them: a date the book held as it
  // was ("R-1234") is not as wide as the field.
  row.date = bankExchangeStored(row.date, bankExchangeWidthOf(Table, u"SLB01"));
  row.item = bankExchangeStored(row.item, bankExchangeWidthOf(Table, u"SLB02"));
  row.memo = sheetMemo(cell(kMemo), m_columns.byCaption());
  return refusal;
}

QString TSLBankimport::recordKey(const QStringList& sheetCells) const {
  const QStringList cells = m_columns.inColumnOrder(sheetCells, bankExchangeColumns().size());
  const int dateWidth = bankExchangeWidthOf(Table, u"SLB01"), itemWidth = bankExchangeWidthOf(Table, u"SLB02");
  const DoorValue date =
      throughDoor({DoorKind::Date, {}, dateWidth, {}, m_columns.byCaption()}, cells.value(kBankExchangeDate));
  const DoorValue item = throughDoor({DoorKind::Text, {}, itemWidth}, cells.value(kBankExchangeItem));
  if (!date.ok() || date.value.isEmpty() || !item.ok()) return {};
  return bankExchangeStored(item.value, itemWidth) + bankExchangeStored(date.value, dateWidth);
}

QString TSLBankimport::ImportRow(const QString& mode, const QStringList& sheetCells) {
  const QStringList cells = m_columns.inColumnOrder(sheetCells, bankExchangeColumns().size());
  if (xIsBlank(cells.value(kBankExchangeDate))) return QStringLiteral("E");
  BankSheetRow row;
  if (const QString refusal = read(cells, row); !refusal.isEmpty()) return u'X' + refusal;

  const QString key = row.item + row.date;
  const auto inKey = [&key](const dbf::Table& table) { return table.text(u"SLB02") + table.text(u"SLB01") == key; };
  const auto same = [this, &row](const dbf::Table& table) { return holdsBankRow(table, row, m_columns); };
  const bool exists = m_rows.take(Table, key, inKey, same, mode == u"over");
  if (mode == kReplayMode || (exists && mode != u"over")) return QStringLiteral("D");
  // Mode "init": a row equal to one of the book being replaced starts from
  // it.
  const bool replacedRow = !exists && m_rows.takeReplaced(key, inKey, same);
  // A date the door refuses comes back only to the row that held it.
  if (!row.heldOver.isEmpty() && !exists && !replacedRow) return u'X' + row.heldOver;
  // Its balance is the book's, computed as the import ends.
  // The date and item are its key; a column the sheet lacks keeps what
  // the row holds.
  m_rows.write(Table, exists, replacedRow, u"SLB13", [&](bool blankRow) {
    const auto brought = [&](BankExchangeCell at) { return blankRow || m_columns.brought(at); };
    Table.setText(u"SLB01", row.date);
    Table.setText(u"SLB02", row.item);
    if (brought(kBank)) Table.setText(u"SLB03", row.bank);
    for (int i = 0; i < 2; ++i)
      if (brought(kBankAmountCells[i])) Table.setNumber(kBankAmountFields[i], static_cast<double>(row.amounts[i]));
    if (brought(kBankExchangeRemark)) Table.setText(u"SLB04", row.remark);
    if (brought(kBankExchangeOther)) Table.setText(u"SLB05", row.other);
    if (brought(kMemo)) Table.setText(u"SLB09", row.memo);
  });
  return QStringLiteral("N");
}

void TSLBankimport::finish() { recalcEveryBalance(Table, readBankSettings().perBank); }
