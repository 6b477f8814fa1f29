#include "organiser/front/front_exchange.h"

#include "organiser/front/front_entries.h"
#include "placement/records/write_guards.h"
#include "foundation/excel/import_door.h"
#include "foundation/excel/replaced_rows.h"
#include "foundation/excel/sheet_import.h"
#include "platform/dbf/table.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "organiser/exchange/sheet_cells.h"

#include <algorithm>

namespace {

constexpr int kColumns = 18;
enum Column { Date, Time, Counsellor, CustomerNo, Customer, Phone, Mobile, Subject, Further1 };
constexpr int kDoneDate = 13, kDoneTime = 14, kHandler = 15, kDoneMark = 16, kFrontExchangeMemo = 17;
const QString kFrontEmptyDate = QStringLiteral("    .  .  ");
const QString kFrontEmptyTime = QStringLiteral("  :  ");

// A stored date or time as its cell comes back: "" when it holds no digit
// (the blank of a date edit is "    .  .  ").
QString frontStoredMoment(const QString& stored) {
  const bool empty = std::none_of(stored.cbegin(), stored.cend(), [](QChar c) { return c.isDigit(); });
  return empty ? QString() : stored.trimmed();
}

// The columns, every text, date and time exported as stored (leading
// blanks and line breaks kept) so that the log taken elsewhere loses
// nothing and an entry's key comes back as the log holds it; the customer
// number is read back by its value.
QList<ExportField> asStoredButCustomerNumber(QList<ExportField> columns) {
  for (qsizetype column = 0; column < columns.size(); ++column) columns[column].asStored = column != CustomerNo;
  return columns;
}

}  // namespace

const QList<ExportField>& frontExchangeColumns() {
  static const QList<ExportField> columns = asStoredButCustomerNumber({
      {QStringLiteral("SLFRONT01"), QStringLiteral("상담일자")},  {QStringLiteral("SLFRONT02"), QStringLiteral("상담시간")},
      {QStringLiteral("SLFRONT03"), QStringLiteral("상 담 자")},  {QStringLiteral("SLFRONT10"), QStringLiteral("고객번호")},
      {QStringLiteral("SLFRONT04"), QStringLiteral("고객정보")},  {QStringLiteral("SLFRONT05"), QStringLiteral("전화번호")},
      {QStringLiteral("SLFRONT12"), QStringLiteral("휴 대 폰")},  {QStringLiteral("SLFRONT06"), QStringLiteral("상담제목")},
      {QStringLiteral("SLFRONT11"), QStringLiteral("기타사항1")}, {QStringLiteral("SLFRONT13"), QStringLiteral("기타사항2")},
      {QStringLiteral("SLFRONT14"), QStringLiteral("기타사항3")}, {QStringLiteral("SLFRONT15"), QStringLiteral("기타사항4")},
      {QStringLiteral("SLFRONT16"), QStringLiteral("기타사항5")}, {QStringLiteral("SLFRONT07"), QStringLiteral("처리일자")},
      {QStringLiteral("SLFRONT08"), QStringLiteral("처리시간")},  {QStringLiteral("SLFRONT09"), QStringLiteral("처 리 자")},
      {QStringLiteral("SLFRONT77"), QStringLiteral("구분")},      {QStringLiteral("SLFRONT88"), QStringLiteral("상담내용")},
  });
  return columns;
}

void FrontRowImporter::setCaptionRow(const QStringList& captions) {
  m_columns.setCaptionRow(frontExchangeColumns(), captions, {Date});
}

QList<int> FrontRowImporter::phoneColumns() const {
  QList<int> phones;
  for (const int column : {int(Phone), int(Mobile)})
    if (const int sheet = m_columns.sheetColumn(column); sheet >= 0) phones.append(sheet);
  return phones;
}

std::optional<QStringList> FrontRowImporter::storedValues(const QStringList& cells, QString& refusal,
                                                          QString& heldOver) const {
  // The log's own export carries every text as stored, leading blanks
  // included; a sheet from elsewhere is trimmed.
  const bool ownExport = m_columns.byCaption();
  QStringList values(kColumns);
  for (int column = 0; column < kColumns; ++column) values[column] = ownExport ? cells[column] : cells[column].trimmed();
  // The log's own export brings a date or time back as the log held it.
  for (const auto& [column, kind] : {std::pair{int(Date), DoorKind::Date}, std::pair{kDoneDate, DoorKind::Date},
                                     std::pair{int(Time), DoorKind::Time}, std::pair{kDoneTime, DoorKind::Time}}) {
    const ExportField& field = frontExchangeColumns()[column];
    const DoorField door{kind, field.caption, Table->fields().value(Table->fieldIndex(field.name)).width, {}, ownExport};
    const DoorValue moment = throughDoor(door, cells[column]);
    if (!moment.ok()) {
      refusal = doorRefusal(door, cells[column], moment.reason);
      return std::nullopt;
    }
    values[column] = moment.value;
    if (!moment.heldOver.isEmpty() && heldOver.isEmpty()) heldOver = doorRefusal(door, cells[column], moment.heldOver);
  }
  // A date or time edit left empty keeps its mask, which the export wrote
  // without its blanks.
  for (const auto& [column, mask] : {std::pair{int(Date), kFrontEmptyDate}, std::pair{kDoneDate, kFrontEmptyDate},
                                     std::pair{int(Time), kFrontEmptyTime}, std::pair{kDoneTime, kFrontEmptyTime}})
    if (values[column].isEmpty() && !cells[column].trimmed().isEmpty()) values[column] = mask;
  values[CustomerNo] = xPadLeft(values[CustomerNo].trimmed(), 10);
  // The log's own export carries the numbers as the panel kept them; a
  // number typed in full-width digits is taken by its digits either way.
  for (const int column : {int(Phone), int(Mobile)}) {
    values[column] = asciiDigits(values[column]);
    if (!ownExport) values[column] = xFormatPhone(values[column]);
  }
  values[kFrontExchangeMemo] = sheetMemo(cells[kFrontExchangeMemo], ownExport);
  // A text longer than its field is refused, never cut.
  for (int column = 0; column < kColumns; ++column) {
    if (column == kFrontExchangeMemo) continue;
    const ExportField& field = frontExchangeColumns()[column];
    const DoorField door{DoorKind::Text, field.caption.simplified(), Table->fields().value(Table->fieldIndex(field.name)).width};
    if (const DoorValue value = throughDoor(door, values[column]); !value.ok()) {
      refusal = doorRefusal(door, cells[column], value.reason);
      return std::nullopt;
    }
  }
  return values;
}

bool FrontRowImporter::holds(const dbf::Table& row, const QStringList& values, int column) const {
  const QString& field = frontExchangeColumns()[column].name;
  const QString stored = row.text(field);
  if (column == Date || column == Time || column == kDoneDate || column == kDoneTime)
    return frontStoredMoment(stored) == frontStoredMoment(values[column]);
  // The panel keeps a number as typed, a sheet from elsewhere is formatted.
  if (column == Phone || column == Mobile)
    return xFormatPhone(stored.trimmed()) == xFormatPhone(values[column].trimmed());
  return stored.trimmed() == values[column].trimmed();
}

QString FrontRowImporter::ImportRow(const QString& mode, const QStringList& sheetCells) {
  const QStringList cells = m_columns.inColumnOrder(sheetCells, kColumns);
  if ((cells[Date] + cells[Time]).trimmed().isEmpty()) return QStringLiteral("E");
  QString refusal, heldOver;
  const std::optional<QStringList> values = storedValues(cells, refusal, heldOver);
  if (!values) return u'X' + refusal;

  dbf::Table& table = *Table;
  const QString key = xPadRight((*values)[Date], 10) + xPadRight((*values)[Time], 5) + xPadRight((*values)[Counsellor], 10);
  const auto holdsKey = [this, &values](const dbf::Table& row) {
    return holds(row, *values, Date) && holds(row, *values, Time) && holds(row, *values, Counsellor);
  };
  const auto holdsRow = [this, &values](const dbf::Table& row) {
    for (int column = 0; column < kColumns; ++column)
      if (m_columns.brought(column) && !holds(row, *values, column)) return false;
    return true;
  };
  const bool exists = m_existing.take(table, key, holdsKey, holdsRow, mode == QLatin1StringView("over"));
  if (mode == kReplayMode || (exists && mode != QLatin1StringView("over"))) return QStringLiteral("D");
  // Mode "init": an entry equal to one of the log being replaced starts
  // from it.
  const bool kept = !exists && m_replaced && m_replacedRows.take(*m_replaced, key, holdsKey, holdsRow);
  // A date or time the door refuses comes back only to the entry that held it.
  if (!heldOver.isEmpty() && !exists && !kept) return u'X' + heldOver;

  // A stored row keeps each field that reads as the sheet's cell as it is,
  // and each field whose column the sheet lacks.
  const auto write = [this, &table, &values, exists, kept] {
    if (kept) startFromReplacedRow(*m_replaced, table);
    for (int column = 0; column < kColumns; ++column)
      if (!(exists || kept) || (m_columns.brought(column) && !holds(table, *values, column)))
        table.setText(frontExchangeColumns()[column].name, (*values)[column]);
    table.setText(u"SLFRONT65", frontSearchKey(table.text(u"SLFRONT04"), table.text(u"SLFRONT06"),
                                               table.text(u"SLFRONT05"), table.text(u"SLFRONT12")));
  };
  if (exists) {
    RowLock lock(table);
    write();
    table.commit();
  } else {
    AppendedRow row(table);
    write();
    table.commit();
    row.written();
    table.unlockRecord();
  }
  return QStringLiteral("N");
}

void FrontRowImporter::setReplaced(dbf::Table* replaced) {
  m_replaced = replaced;
  if (replaced) m_replacedRows.beginOver(*replaced);
}
