/*
 * Defines the layout of SLEVENT.DBF, opens the table through the table catalogue and appends rows
 * to it. The caller opens the table first and hands it to xLogEvent, which supplies the date, time
 * and user itself. A row's values are gathered and checked before the table is touched, then
 * written in one go.
 */
#include "foundation/audit/audit_log.h"

#include "foundation/routines/date_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"
#include "platform/text/cp949.h"

#include <QTime>

#include <array>

TableLayout auditLogLayout() {
  return {QStringLiteral("SLEVENT.DBF"), fieldList({"SLEVENT01 C10", "SLEVENT02 C5", "SLEVENT03 C3", "SLEVENT04 C4",
                                                    "SLEVENT05 C10", "SLEVENT06 C10", "SLEVENT07 C14"})};
}

void xOpenSLEVENT(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild) {
  // The catalogue must hold a row for SLEVENT.DBF, since the result is dereferenced directly.
  openCatalogued(*findCatalogueRow(u"SLEVENT.DBF"), dataFolder, dataset, commitFlag, rebuild);
}

void xLogEvent(const QString& kind, const QString& action, const QString& before, const QString& after,
               dbf::Table& audit) {
  const std::array<std::pair<QStringView, QString>, 7> values = {{
      {u"SLEVENT01", xDateToStr(QDate::currentDate())},
      {u"SLEVENT02", QTime::currentTime().toString(QStringLiteral("HH:mm"))},
      {u"SLEVENT03", kind},
      {u"SLEVENT04", action},
      {u"SLEVENT05", before},
      {u"SLEVENT06", after},
      {u"SLEVENT07", xUserID()},
  }};
  // Refused before the append, so a text that cannot be stored leaves no
  // blank row behind.
  for (const auto& value : values) cp949::encode(value.second);
  audit.append();
  for (const auto& [field, value] : values) audit.setText(field, value);
  // The new row stays locked until its seven fields are set; the commit follows the release.
  audit.unlockRecord();
  audit.commit();
}
