/*
 * Supplies the placement register's columns, state list, filter texts and quick find. One ordered
 * field list yields both the columns and the column numbers, so formatting and painting follow
 * when it is rearranged. The text functions only build conditions; findPlacement is the one that
 * moves the cursor.
 */
#include "placement/registers/placement_register_rows.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "foundation/records/first_match.h"
#include "placement/placements/placement_columns.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"

namespace {

const QString kStateField = QStringLiteral("ILS48");

const QStringList& registerFields() {
  static const QStringList fields{
      "ILS01", "ILS51", "ILS52", "ILS53", "ILS12", "ILS11", "SLM68", "ILS31", "ILS32",
      "ILS33", "ILS34", "ILS35", "ILS43", "ILS17", "ILS45", "ILS42", "ILS04", "ILS48",
      "ILS44", "ILS13", "ILS46", "ILS47", "ILS61", "ILS62", "ILS54", "ILS55", "ILS56"};
  return fields;
}

// A field that is not in registerFields gives -1, which is no valid index, so the fields asked for
// below must stay in the list. The numbers also rely on placementColumns keeping its order:
// "ILS01" is 0 and "ILS11" is 5.
int columnOf(const char* field) { return int(registerFields().indexOf(QString::fromLatin1(field))); }

}  // namespace

QList<dbf::GridColumn> placementRegisterColumns() {
  QList<dbf::GridColumn> columns = placementColumns(registerFields());
  // The numbers are stored right-aligned in 10; the grid shows them as read.
  for (const char* field : {"ILS01", "ILS11"})
    columns[columnOf(field)].format = [](const QString& stored) { return stored.trimmed(); };
  return columns;
}

int placementRegisterStateColumn() { return columnOf("ILS48"); }

QList<int> placementRegisterColouredColumns() { return {columnOf("ILS52"), columnOf("ILS48"), columnOf("ILS12")}; }

QStringList readPlacementStates(const QString& dataFolder) {
  dbf::Table lookup;
  xOpenILTABLE16(dataFolder, lookup, false, false);
  selectTag(lookup, QStringLiteral("SEQ"));
  QStringList states;
  for (lookup.goTop(); !lookup.eof(); lookup.skip()) states << lookup.text(u"DATA");
  return states;
}

QString placementStateFilter(const QString& listText) {
  if (listText.trimmed().isEmpty()) return {};
  return kStateField + QStringLiteral(" = ") + dbf::quoteLiteral(listText);
}

QString placementCountText(qint64 count) {
  // Grouped to any width: a five-digit picture would drop the leading
  // digits of a register past 99,999 placements.
  return formatFloat(double(count), u"###,###,###,##0") + QStringLiteral("명");
}

QString placementFindCondition(const QString& typed) {
  QString text = typed.trimmed();
  if (text.isEmpty()) return {};
  if (text.startsWith(u'/')) {
    // Padding to the full width of ILS01 makes the substring test act as equality: "/12" becomes
    // eight blanks and "12", which does not occur in the stored number 112.
    const QString number = xPadLeft(text.mid(1, 10), 10);
    return dbf::quoteLiteral(number) + QStringLiteral(" $ ILS01");
  }
  text.remove(u'-');
  // Tested a second time because a text of dashes alone, such as "--", is empty only now.
  if (text.isEmpty()) return {};
  // The candidates' names are stored as typed: compared in capitals, as
  // the seeker register compares its keys, so case does not matter.
  return QStringLiteral("( %1 $ SLM55 ) .or. ( %2 $ UPPER(SLM68) )")
      .arg(dbf::quoteLiteral(toUpperAscii(text)), dbf::quoteLiteral(toUpperAscii(text)));
}

bool findPlacement(dbf::Table& placements, const QString& typed, bool fromNext) {
  const QString condition = placementFindCondition(typed);
  // A blank text stops here, before any scan, and leaves the cursor where it is.
  return !condition.isEmpty() && goToFirstMatch(placements, condition, fromNext);
}
