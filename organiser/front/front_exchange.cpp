#include "organiser/front/front_exchange.h"

#include "organiser/front/front_entries.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kColumns = 18;
enum Column { Date, Time, Counsellor, CustomerNo, Customer, Phone, Mobile, Subject, Further1 };
constexpr int kDoneDate = 13, kDoneTime = 14, kHandler = 15, kDoneMark = 16, kFrontExchangeMemo = 17;

QString timeCell(const QString& cell) { return cell.startsWith(u'"') ? cell.mid(1, 5) : cell; }

QString withCrLf(const QString& memo) {
  if (memo.contains(QStringLiteral("\r\n"))) return memo;
  QString text = memo;
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

QString rowKey(const QStringList& cells) {
  return xPadRight(xNormalizeDate(cells[Date].trimmed()), 10) + xPadRight(cells[Time].trimmed(), 5) +
         xPadRight(cells[Counsellor].trimmed(), 10);
}

}  // namespace

const QList<ExportField>& frontExchangeColumns() {
  static const QList<ExportField> columns = {
      {QStringLiteral("SLFRONT01"), QStringLiteral("상담일자")},  {QStringLiteral("SLFRONT02"), QStringLiteral("상담시간")},
      {QStringLiteral("SLFRONT03"), QStringLiteral("상 담 자")},  {QStringLiteral("SLFRONT10"), QStringLiteral("고객번호")},
      {QStringLiteral("SLFRONT04"), QStringLiteral("고객정보")},  {QStringLiteral("SLFRONT05"), QStringLiteral("전화번호")},
      {QStringLiteral("SLFRONT12"), QStringLiteral("휴 대 폰")},  {QStringLiteral("SLFRONT06"), QStringLiteral("상담제목")},
      {QStringLiteral("SLFRONT11"), QStringLiteral("기타사항1")}, {QStringLiteral("SLFRONT13"), QStringLiteral("기타사항2")},
      {QStringLiteral("SLFRONT14"), QStringLiteral("기타사항3")}, {QStringLiteral("SLFRONT15"), QStringLiteral("기타사항4")},
      {QStringLiteral("SLFRONT16"), QStringLiteral("기타사항5")}, {QStringLiteral("SLFRONT07"), QStringLiteral("처리일자")},
      {QStringLiteral("SLFRONT08"), QStringLiteral("처리시간")},  {QStringLiteral("SLFRONT09"), QStringLiteral("처 리 자")},
      {QStringLiteral("SLFRONT77"), QStringLiteral("구분")},      {QStringLiteral("SLFRONT88"), QStringLiteral("상담내용")},
  };
  return columns;
}

void FrontRowImporter::setCaptionRow(const QStringList& captions) {
  m_columns.clear();
  QList<int> columns(kColumns, -1);
  bool any = false;
  for (qsizetype sheet = 0; sheet < captions.size(); ++sheet) {
    const QString caption = captions[sheet].trimmed();
    if (caption.isEmpty()) continue;
    qsizetype column = 0;
    while (column < kColumns && frontExchangeColumns()[column].caption != caption) ++column;
    if (column == kColumns) return;  // not the export's caption row
    columns[column] = static_cast<int>(sheet);
    any = true;
  }
  if (any) m_columns = columns;
}

QStringList FrontRowImporter::mapped(const QStringList& cells) const {
  QStringList row(kColumns);
  for (int column = 0; column < kColumns; ++column) {
    const int sheet = m_columns.isEmpty() ? column : m_columns[column];
    if (sheet >= 0) row[column] = cells.value(sheet);
  }
  row[Time] = timeCell(row[Time]);
  row[kDoneTime] = timeCell(row[kDoneTime]);
  return row;
}

QString FrontRowImporter::ImportRow(const QString& mode, const QStringList& sheetCells) {
  const QStringList cells = mapped(sheetCells);
  if ((cells[Date] + cells[Time]).trimmed().isEmpty()) return QStringLiteral("E");
  dbf::Table& table = *Table;
  const bool exists = table.seek(rowKey(cells));
  if (exists && mode != QLatin1StringView("over")) return QStringLiteral("D");

  const auto write = [&table, &cells] {
    table.setText(u"SLFRONT01", xNormalizeDate(cells[Date].trimmed()));
    table.setText(u"SLFRONT02", cells[Time]);
    table.setText(u"SLFRONT03", cells[Counsellor].trimmed());
    table.setText(u"SLFRONT10", xPadLeft(cells[CustomerNo].trimmed(), 10));
    table.setText(u"SLFRONT04", cells[Customer].trimmed());
    table.setText(u"SLFRONT05", xFormatPhone(cells[Phone].trimmed()));
    table.setText(u"SLFRONT12", xFormatPhone(cells[Mobile].trimmed()));
    table.setText(u"SLFRONT06", cells[Subject].trimmed());
    for (int i = 0; i < 5; ++i) table.setText(frontFurtherFields()[i], cells[Further1 + i].trimmed());
    table.setText(u"SLFRONT07", xNormalizeDate(cells[kDoneDate].trimmed()));
    table.setText(u"SLFRONT08", cells[kDoneTime]);
    table.setText(u"SLFRONT09", cells[kHandler].trimmed());
    table.setText(u"SLFRONT77", cells[kDoneMark].trimmed());
    table.setText(u"SLFRONT88", withCrLf(cells[kFrontExchangeMemo]));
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
