#include "organiser/cash_book/cash_book_exchange.h"

#include "organiser/cash_book/cash_book_month.h"
#include "foundation/excel/sheet_import.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"
#include "organiser/exchange/sheet_cells.h"

#include <QScopeGuard>

#include <exception>

namespace {

enum Cell { kDay, kItem, kRemark, kExpense, kIncome, kBalance, kVat, kOther, kNote, kVatMark };
constexpr int kCashBookExchangeAmounts = 4;

int cashBookExchangeWidthOf(const dbf::Table& table, QStringView field) {
  return table.fields().value(table.fieldIndex(field)).width;
}

// text blank-padded, or cut, to width bytes: the field as stored.
QString stored(const QString& text, int width) {
  const QString cut = cp949::cutToWidth(text, width);
  return cut + QString(width - xByteLen(cut), u' ');
}

// The day of a day cell: a date cell (a serial day number or a whole date)
// gives its day of the month; a day as typed ("4", "04") is padded.
QString sheetCoinDay(const QString& cell) {
  if (cell.trimmed().size() > 2)
    if (const std::optional<QString> date = sheetDate(cell); date && !date->isEmpty()) return date->right(2);
  return coinDay(cell);
}

// One sheet row as the month stores it.
struct CoinSheetRow {
  QString day, item, remark, other, note, vatMark;
  qint64 amounts[kCashBookExchangeAmounts] = {};
};

// The amount columns: cell, field.
constexpr std::pair<Cell, const char16_t*> kCoinAmountCells[kCashBookExchangeAmounts] = {
    {kExpense, u"SLB12"}, {kIncome, u"SLB11"}, {kBalance, u"SLB13"}, {kVat, u"SLB14"}};

// Whether the cursor's entry holds row in every column the sheet brings.
bool holdsCoinRow(const dbf::Table& table, const CoinSheetRow& row, const SheetColumns& columns) {
  for (int i = 0; i < kCashBookExchangeAmounts; ++i)
    if (columns.brought(kCoinAmountCells[i].first) &&
        static_cast<qint64>(table.number(kCoinAmountCells[i].second)) != row.amounts[i])
      return false;
  const std::pair<Cell, std::pair<const char16_t*, const QString*>> texts[] = {
      {kOther, {u"SLB04", &row.other}}, {kNote, {u"SLB09", &row.note}}, {kVatMark, {u"SLB05", &row.vatMark}}};
  for (const auto& [at, field] : texts)
    if (columns.brought(at) && table.text(field.first).trimmed() != field.second->trimmed()) return false;
  return true;
}

}  // namespace

const QList<ExportField>& coinExchangeColumns() {
  static const QList<ExportField> columns = {
      {QStringLiteral("SLB01"), QStringLiteral("일자")},
      {.name = QStringLiteral("SLB02"), .caption = QStringLiteral("적요"), .asStored = true},
      {.name = QStringLiteral("SLB03"), .caption = QStringLiteral("비고"), .asStored = true},
      {QStringLiteral("SLB12"), QStringLiteral("지출"), sheet::CellKind::Number},
      {QStringLiteral("SLB11"), QStringLiteral("수입"), sheet::CellKind::Number},
      {QStringLiteral("SLB13"), QStringLiteral("잔액"), sheet::CellKind::Number},
      {QStringLiteral("SLB14"), QStringLiteral("부가세"), sheet::CellKind::Number},
      {QStringLiteral("SLB04"), QStringLiteral("기타사항")},
      {.name = QStringLiteral("SLB09"), .caption = QStringLiteral("메 모 장"), .asStored = true},
      {QStringLiteral("SLB05"), QStringLiteral("VAT")},
  };
  return columns;
}

QString TSLCoinImport::ImportRow(const QString& mode, const QStringList& sheetCells) {
  const QStringList cells = m_columns.inColumnOrder(sheetCells, coinExchangeColumns().size());
  const auto cell = [&cells](Cell at) { return cells.value(at); };
  if ((cell(kDay) + cell(kItem)).trimmed().isEmpty()) return QStringLiteral("E");

  CoinSheetRow row;
  for (int i = 0; i < kCashBookExchangeAmounts; ++i) {
    const auto& [at, field] = kCoinAmountCells[i];
    const std::optional<qint64> amount = sheetAmount(cell(at));
    if (!amount) return QStringLiteral("X") + cell(at).trimmed() + QStringLiteral(": 금액이 아닙니다");
    // An expense or an income is money that moved: never below 0.
    if (*amount < 0 && (at == kExpense || at == kIncome))
      return QStringLiteral("X") + cell(at).trimmed() + QStringLiteral(": %1은(는) 0원 이상이어야 합니다")
                                                            .arg(coinExchangeColumns()[at].caption);
    if (!xIntFitsWidth(*amount, cashBookExchangeWidthOf(Table, field)))
      return QStringLiteral("X") + cell(at).trimmed() +
             QStringLiteral(": 금액이 %1자리를 넘습니다").arg(cashBookExchangeWidthOf(Table, field));
    row.amounts[i] = *amount;
  }
  row.day = sheetCoinDay(cell(kDay));
  // The item as the export writes it, leading blanks kept: trimmed, it
  // would not find its own entry again.
  row.item = stored(cell(kItem), cashBookExchangeWidthOf(Table, u"SLB02"));
  row.remark = stored(cell(kRemark), cashBookExchangeWidthOf(Table, u"SLB03"));
  row.other = cell(kOther);
  row.note = sheetMemo(cell(kNote), m_columns.byCaption());
  row.vatMark = cell(kVatMark).trimmed().compare(u"VAT", Qt::CaseInsensitive) == 0 ? QStringLiteral("VAT") : QString();

  const QString key = row.item + row.remark + row.day;
  const auto inKey = [this, &key] { return Table.text(u"SLB02") + Table.text(u"SLB03") + Table.text(u"SLB01") == key; };
  const bool exists = mode != u"init" && m_existing.take(Table, key, inKey, [this, &row] { return holdsCoinRow(Table, row, m_columns); });
  if (mode == kReplayMode || (exists && mode == u"skip")) return QStringLiteral("D");
  if (!exists) Table.append(); else Table.lockRecord();

  const auto release = qScopeGuard([this] {
    if (std::uncaught_exceptions() > 0) {
      Table.cancel();
      Table.unlockRecord();
    }
  });
  Table.setText(u"SLB01", row.day);
  Table.setText(u"SLB02", row.item);
  Table.setText(u"SLB03", row.remark);
  for (int i = 0; i < kCashBookExchangeAmounts; ++i)
    Table.setNumber(kCoinAmountCells[i].second, static_cast<double>(row.amounts[i]));
  Table.setText(u"SLB04", row.other);
  Table.setText(u"SLB05", row.vatMark);
  Table.setText(u"SLB09", row.note);
  Table.unlockRecord();
  Table.commit();
  return QStringLiteral("N");
}
