#include "organiser/cash_book/cash_book_exchange.h"

#include "organiser/cash_book/cash_book_month.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <QScopeGuard>

#include <exception>

namespace {

enum Cell { kDay, kItem, kRemark, kExpense, kIncome, kBalance, kVat, kOther, kNote };

int cashBookExchangeWidthOf(const dbf::Table& table, QStringView field) {
  return table.fields().value(table.fieldIndex(field)).width;
}

// text blank-padded, or cut, to width bytes: the field as stored.
QString stored(const QString& text, int width) {
  const QString cut = cp949::cutToWidth(text, width);
  return cut + QString(width - xByteLen(cut), u' ');
}

}  // namespace

const QList<ExportField>& coinExchangeColumns() {
  static const QList<ExportField> columns = {
      {QStringLiteral("SLB01"), QStringLiteral("일자")},
      {QStringLiteral("SLB02"), QStringLiteral("적요")},
      {QStringLiteral("SLB03"), QStringLiteral("비고")},
      {QStringLiteral("SLB12"), QStringLiteral("지출"), sheet::CellKind::Number},
      {QStringLiteral("SLB11"), QStringLiteral("수입"), sheet::CellKind::Number},
      {QStringLiteral("SLB13"), QStringLiteral("잔액"), sheet::CellKind::Number},
      {QStringLiteral("SLB14"), QStringLiteral("부가세"), sheet::CellKind::Number},
      {QStringLiteral("SLB04"), QStringLiteral("기타사항")},
      {QStringLiteral("SLB09"), QStringLiteral("메 모 장")},
  };
  return columns;
}

QString importCoinRow(dbf::Table& table, const QString& mode, const QStringList& cells) {
  const auto cell = [&cells](Cell at) { return cells.value(at); };
  if ((cell(kDay) + cell(kItem)).trimmed().isEmpty()) return QStringLiteral("E");

  const std::pair<Cell, QStringView> amountCells[] = {
      {kExpense, u"SLB12"}, {kIncome, u"SLB11"}, {kBalance, u"SLB13"}, {kVat, u"SLB14"}};
  qint64 amounts[4] = {};
  for (int i = 0; i < 4; ++i) {
    const auto& [at, field] = amountCells[i];
    try {
      amounts[i] = xToInt(cell(at));
    } catch (const Failure&) {
      return QStringLiteral("X") + cell(at).trimmed() + QStringLiteral(": 금액이 너무 큽니다");
    }
    if (!xIntFitsWidth(amounts[i], cashBookExchangeWidthOf(table, field)))
      return QStringLiteral("X") + cell(at).trimmed() + QStringLiteral(": 금액이 %1자리를 넘습니다").arg(cashBookExchangeWidthOf(table, field));
  }

  const QString day = coinDay(cell(kDay));
  const QString item = stored(cell(kItem).trimmed(), cashBookExchangeWidthOf(table, u"SLB02"));
  const QString key = item + stored(cell(kRemark), cashBookExchangeWidthOf(table, u"SLB03")) + day;
  const bool exists = mode != u"init" && table.seek(key);
  if (exists && mode == u"skip") return QStringLiteral("D");
  if (!exists) table.append(); else table.lockRecord();

  const auto release = qScopeGuard([&table] {
    if (std::uncaught_exceptions() > 0) {
      table.cancel();
      table.unlockRecord();
    }
  });
  QString note = cell(kNote);
  note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  table.setText(u"SLB01", day);
  table.setText(u"SLB02", item);
  table.setText(u"SLB03", cell(kRemark));
  table.setNumber(u"SLB12", static_cast<double>(amounts[0]));
  table.setNumber(u"SLB11", static_cast<double>(amounts[1]));
  table.setNumber(u"SLB13", static_cast<double>(amounts[2]));
  table.setNumber(u"SLB14", static_cast<double>(amounts[3]));
  table.setText(u"SLB04", cell(kOther));
  table.setText(u"SLB09", note);
  table.unlockRecord();
  table.commit();
  return QStringLiteral("N");
}
