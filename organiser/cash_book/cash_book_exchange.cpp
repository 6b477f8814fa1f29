#include "organiser/cash_book/cash_book_exchange.h"

#include "organiser/cash_book/cash_book_month.h"
#include "foundation/excel/import_door.h"
#include "foundation/excel/sheet_import.h"
#include "platform/dbf/table.h"
#include "foundation/routines/text_routines.h"
#include "organiser/exchange/sheet_cells.h"

#include <QDate>

// One sheet row as the month stores it: what a person typed. The balance is
// the month's own, computed once the import ends.
struct CoinSheetRow {
  QString day, item, remark, other, note, vatMark;
  qint64 amounts[3] = {};  // expense, income, VAT
  // The refusal of a day let through only as one the book held.
  QString heldOver;
};

namespace {

enum Cell { kDay, kItem, kRemark, kExpense, kIncome, kBalance, kVat, kOther, kNote, kVatMark };
constexpr int kTypedAmounts = 3;

int cashBookExchangeWidthOf(const dbf::Table& table, QStringView field) {
  return table.fields().value(table.fieldIndex(field)).width;
}

// text blank-padded to width bytes: the field as the key holds it.
QString stored(const QString& text, int width) { return text + QString(width - xByteLen(text), u' '); }

// The amount columns a person types: cell, field.
constexpr std::pair<Cell, const char16_t*> kCoinAmountCells[kTypedAmounts] = {
    {kExpense, u"SLB12"}, {kIncome, u"SLB11"}, {kVat, u"SLB14"}};

// Whether the entry table stands on holds row in every typed column the
// sheet brings.
bool holdsCoinRow(const dbf::Table& table, const CoinSheetRow& row, const SheetColumns& columns) {
  for (int i = 0; i < kTypedAmounts; ++i)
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
  // The day, item and remark, a row's key, and the texts go out as stored.
  static const QList<ExportField> columns = {
      {.name = QStringLiteral("SLB01"), .caption = QStringLiteral("일자"), .asStored = true},
      {.name = QStringLiteral("SLB02"), .caption = QStringLiteral("적요"), .asStored = true},
      {.name = QStringLiteral("SLB03"), .caption = QStringLiteral("비고"), .asStored = true},
      {QStringLiteral("SLB12"), QStringLiteral("지출"), sheet::CellKind::Number},
      {QStringLiteral("SLB11"), QStringLiteral("수입"), sheet::CellKind::Number},
      {QStringLiteral("SLB13"), QStringLiteral("잔액"), sheet::CellKind::Number},
      {QStringLiteral("SLB14"), QStringLiteral("부가세"), sheet::CellKind::Number},
      {.name = QStringLiteral("SLB04"), .caption = QStringLiteral("기타사항"), .asStored = true},
      {.name = QStringLiteral("SLB09"), .caption = QStringLiteral("메 모 장"), .asStored = true},
      {QStringLiteral("SLB05"), QStringLiteral("VAT")},
  };
  return columns;
}

QString TSLCoinImport::read(const QStringList& cells, CoinSheetRow& row) const {
  const auto cell = [&cells](Cell at) { return cells.value(at); };
  const auto pass = [&](Cell at, DoorKind kind, const char16_t* field, QString* text, qint64* amount) -> QString {
    // The book's own export brings a day back as the book held it.
    const DoorField door{kind, coinExchangeColumns()[at].caption, field ? cashBookExchangeWidthOf(Table, field) : 0,
                         QDate(Month.year, Month.month, 1), kind == DoorKind::Day && m_columns.byCaption()};
    const DoorValue value = throughDoor(door, cell(at));
    if (!value.ok()) return doorRefusal(door, cell(at), value.reason);
    if (!value.heldOver.isEmpty()) row.heldOver = doorRefusal(door, cell(at), value.heldOver);
    if (text) *text = value.value;
    if (amount) *amount = value.amount;
    return {};
  };
  QString refusal = pass(kDay, DoorKind::Day, u"SLB01", &row.day, nullptr);
  for (int i = 0; i < kTypedAmounts && refusal.isEmpty(); ++i)
    refusal = pass(kCoinAmountCells[i].first, DoorKind::Amount, kCoinAmountCells[i].second, nullptr, &row.amounts[i]);
  const std::pair<Cell, std::pair<const char16_t*, QString*>> texts[] = {
      {kItem, {u"SLB02", &row.item}}, {kRemark, {u"SLB03", &row.remark}}, {kOther, {u"SLB04", &row.other}}};
  for (const auto& [at, field] : texts)
    if (refusal.isEmpty()) refusal = pass(at, DoorKind::Text, field.first, field.second, nullptr);
  // The day, item and remark as the key holds them, the export's leading
  // blanks kept: trimmed, or a day the month held as it was ("@", "3")
  // narrower than its field, they would not find their own entry again.
  row.day = stored(row.day, cashBookExchangeWidthOf(Table, u"SLB01"));
  row.item = stored(row.item, cashBookExchangeWidthOf(Table, u"SLB02"));
  row.remark = stored(row.remark, cashBookExchangeWidthOf(Table, u"SLB03"));
  row.note = sheetMemo(cell(kNote), m_columns.byCaption());
  row.vatMark = cell(kVatMark).trimmed().compare(u"VAT", Qt::CaseInsensitive) == 0 ? QStringLiteral("VAT") : QString();
  return refusal;
}

QString TSLCoinImport::recordKey(const QStringList& sheetCells) const {
  const QStringList cells = m_columns.inColumnOrder(sheetCells, coinExchangeColumns().size());
  const auto width = [this](QStringView field) { return cashBookExchangeWidthOf(Table, field); };
  const DoorValue day = throughDoor(
      {DoorKind::Day, {}, width(u"SLB01"), QDate(Month.year, Month.month, 1), m_columns.byCaption()}, cells.value(kDay));
  const DoorValue item = throughDoor({DoorKind::Text, {}, width(u"SLB02")}, cells.value(kItem));
  const DoorValue remark = throughDoor({DoorKind::Text, {}, width(u"SLB03")}, cells.value(kRemark));
  if (!day.ok() || !item.ok() || !remark.ok()) return {};
  return stored(item.value, width(u"SLB02")) + stored(remark.value, width(u"SLB03")) + stored(day.value, width(u"SLB01"));
}

QString TSLCoinImport::ImportRow(const QString& mode, const QStringList& sheetCells) {
  const QStringList cells = m_columns.inColumnOrder(sheetCells, coinExchangeColumns().size());
  if ((cells.value(kDay) + cells.value(kItem)).trimmed().isEmpty()) return QStringLiteral("E");
  CoinSheetRow row;
  if (const QString refusal = read(cells, row); !refusal.isEmpty()) return u'X' + refusal;

  const QString key = row.item + row.remark + row.day;
  const auto inKey = [&key](const dbf::Table& table) {
    return table.text(u"SLB02") + table.text(u"SLB03") + table.text(u"SLB01") == key;
  };
  const auto same = [this, &row](const dbf::Table& table) { return holdsCoinRow(table, row, m_columns); };
  const bool exists = mode != u"init" && m_rows.take(Table, key, inKey, same, mode == u"over");
  if (mode == kReplayMode || (exists && mode == u"skip")) return QStringLiteral("D");
  // Mode "init": an entry equal to one of the month being replaced starts
  // from it.
  const bool replacedRow = !exists && m_rows.takeReplaced(key, inKey, same);
  // A day the door refuses comes back only to the entry that held it.
  if (!row.heldOver.isEmpty() && !exists && !replacedRow) return u'X' + row.heldOver;
  // Its balance is the month's, computed as the import ends.
  // The day, item and remark are its key; a column the sheet lacks keeps
  // what the entry holds.
  m_rows.write(Table, exists, replacedRow, u"SLB13", [&](bool blankRow) {
    const auto brought = [&](Cell at) { return blankRow || m_columns.brought(at); };
    Table.setText(u"SLB01", row.day);
    Table.setText(u"SLB02", row.item);
    Table.setText(u"SLB03", row.remark);
    for (int i = 0; i < kTypedAmounts; ++i)
      if (brought(kCoinAmountCells[i].first))
        Table.setNumber(kCoinAmountCells[i].second, static_cast<double>(row.amounts[i]));
    if (brought(kOther)) Table.setText(u"SLB04", row.other);
    if (brought(kVatMark)) Table.setText(u"SLB05", row.vatMark);
    if (brought(kNote)) Table.setText(u"SLB09", row.note);
  });
  return QStringLiteral("N");
}

void TSLCoinImport::finish() { recalcCoinMonth(Table); }
