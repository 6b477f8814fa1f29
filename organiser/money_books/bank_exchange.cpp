#include "organiser/money_books/bank_exchange.h"

#include "foundation/excel/sheet_import.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "organiser/exchange/sheet_cells.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

#include <QScopeGuard>

#include <exception>

namespace {

enum BankExchangeCell { kBankExchangeDate, kBankExchangeItem, kBank, kWithdrawal, kDeposit, kBankExchangeBalance, kBankExchangeRemark, kBankExchangeOther, kMemo };

int bankExchangeWidthOf(const dbf::Table& table, QStringView field) {
  return table.fields().value(table.fieldIndex(field)).width;
}

// text blank-padded, or cut, to width bytes: the field as bankExchangeStored.
QString bankExchangeStored(const QString& text, int width) {
  const QString cut = cp949::cutToWidth(text, width);
  return cut + QString(width - xByteLen(cut), u' ');
}

// One sheet row as the bank book stores it.
struct BankSheetRow {
  QString date, item, bank, remark, other, memo;
  qint64 amounts[3] = {};  // withdrawal, deposit, balance
};

constexpr const char16_t* kBankAmountFields[3] = {u"SLB12", u"SLB11", u"SLB13"};

// Whether the cursor's row holds row in every column the sheet brings.
bool holdsBankRow(const dbf::Table& table, const BankSheetRow& row, const SheetColumns& columns) {
  const BankExchangeCell amountCells[] = {kWithdrawal, kDeposit, kBankExchangeBalance};
  for (int i = 0; i < 3; ++i)
    if (columns.brought(amountCells[i]) && static_cast<qint64>(table.number(kBankAmountFields[i])) != row.amounts[i])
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
  // The texts go out as stored: a row comes back only as it was (an item
  // " 잔액실사 " is not "잔액실사").
  static const QList<ExportField> columns = {
      {QStringLiteral("SLB01"), QStringLiteral("적요일")},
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

QString TSLBankimport::ImportRow(const QString& mode, const QStringList& sheetCells) {
  const QStringList cells = m_columns.inColumnOrder(sheetCells, bankExchangeColumns().size());
  const auto cell = [&cells](BankExchangeCell at) { return cells.value(at); };
  if (xIsBlank(cell(kBankExchangeDate))) return QStringLiteral("E");

  BankSheetRow row;
  const std::optional<QString> date = sheetDate(cell(kBankExchangeDate));
  if (!date || date->isEmpty()) return QStringLiteral("X") + cell(kBankExchangeDate).trimmed() + QStringLiteral(": 날짜가 아닙니다");
  row.date = *date;
  const BankExchangeCell amountCells[] = {kWithdrawal, kDeposit, kBankExchangeBalance};
  for (int i = 0; i < 3; ++i) {
    const QString text = cell(amountCells[i]).trimmed();
    const std::optional<qint64> amount = sheetAmount(text);
    if (!amount) return QStringLiteral("X") + text + QStringLiteral(": 금액이 아닙니다");
    const int width = bankExchangeWidthOf(Table, kBankAmountFields[i]);
    if (!xIntFitsWidth(*amount, width)) return QStringLiteral("X") + text + QStringLiteral(": 금액이 %1자리를 넘습니다").arg(width);
    row.amounts[i] = *amount;
  }
  row.item = bankExchangeStored(cell(kBankExchangeItem), bankExchangeWidthOf(Table, u"SLB02"));
  row.bank = cell(kBank);
  row.remark = cell(kBankExchangeRemark);
  row.other = cell(kBankExchangeOther);
  row.memo = sheetMemo(cell(kMemo), m_columns.byCaption());

  const QString key = row.item + row.date;
  const auto inKey = [this, &key] { return Table.text(u"SLB02") + Table.text(u"SLB01") == key; };
  const bool exists = m_existing.take(Table, key, inKey, [this, &row] { return holdsBankRow(Table, row, m_columns); });
  if (mode == kReplayMode || (exists && mode != u"over")) return QStringLiteral("D");
  if (!exists) Table.append(); else Table.lockRecord();

  const auto release = qScopeGuard([this] {
    if (std::uncaught_exceptions() > 0) {
      Table.cancel();
      Table.unlockRecord();
    }
  });
  Table.setText(u"SLB01", row.date);
  Table.setText(u"SLB02", row.item);
  Table.setText(u"SLB03", row.bank);
  for (int i = 0; i < 3; ++i) Table.setNumber(kBankAmountFields[i], static_cast<double>(row.amounts[i]));
  Table.setText(u"SLB04", row.remark);
  Table.setText(u"SLB05", row.other);
  Table.setText(u"SLB09", row.memo);
  Table.unlockRecord();
  Table.commit();
  return QStringLiteral("N");
}
