#include "cms/members/imports/member_import_cells.h"

#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

using namespace Qt::StringLiterals;

QString importedMonthAt(const QString& s) { return xIsBlank(s) ? QString() : s.left(4) + u'.' + s.mid(5, 2); }

QString importedDateAt(const QString& s) {
  return xIsBlank(s) ? QString() : importedMonthAt(s) + u'.' + s.mid(8, 2);
}

QString layout1ContractDate(QString cell, QDate today) {
  cell = cell.trimmed().remove(u'"');
  if (cell.size() == 7 && cell.contains(u'-'))
    cell += u"-01"_s;
  else if (cell.size() == 8 && cell.contains(u'.'))
    cell.prepend(u"20"_s);
  else if (cell.size() == 8)
    cell = cell.left(4) + u'.' + cell.mid(4, 2) + u'.' + cell.mid(6, 2);
  return cell.isEmpty() ? cell : xNormalizeDate(cell, today);
}

QString layout1AgreedDay(QString cell, QDate today) {
  cell.remove(u'?');
  if (cell.contains(u"년"_s)) cell = xNormalizeDate(cell, today);
  if (cell.size() == 10)
    cell = cell.mid(8, 2);
  else if (cell.size() > 2)
    cell = cell.trimmed().mid(6, 2);
  cell = cell.trimmed();
  return cell.isEmpty() ? cell : xPadLeft(cell, 2, u'0');
}

QString layout1StartMonth(QString cell, QDate today) {
  cell.remove(u'"');
  if (cell.trimmed().isEmpty()) return {};
  if (cell.contains(u"년"_s)) cell = xNormalizeDate(cell, today);
  if (cell.size() == 6 || cell.size() == 8) return cell.left(4) + u'.' + cell.mid(4, 2);
  return importedMonthAt(cell);
}

QString advanceMonths(QString month, int count, QDate today) {
  for (int i = 1; i < count; ++i) month = xNextMonth(month, today);
  return month;
}

QString layout1EndMonth(QString cell, const QString& startMonth, int contractMonths, QDate today) {
  if (contractMonths > 0 && !startMonth.isEmpty()) cell = advanceMonths(startMonth, contractMonths, today);
  if (xIsBlank(cell)) cell = u"2099.01"_s;
  if (cell.size() == 6 || cell.trimmed().size() == 8) cell = cell.left(4) + u'.' + cell.mid(4, 2);
  return cell.replace(u'-', u'.');
}

QString importedPayerNumber(QString cell) { return xPadLeft(cell.remove(u'"').trimmed(), 11, u'0'); }

bool isNoPayerNumber(const QString& payer) { return payer == u"00000000000"; }
