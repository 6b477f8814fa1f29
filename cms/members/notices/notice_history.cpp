/*
 * Collects one member's rows from the notice log through its key tag, sorts them by time and turns
 * them into numbered text rows for a grid. A blank key gives an empty list without opening the
 * log.
 */
#include "cms/members/notices/notice_history.h"

#include "cms/members/notices/notice_sender.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <algorithm>

QList<QStringList> loadNoticeHistory(const QString& dataFolder, const QString& memberKey) {
  const QString key = memberKey.trimmed();
  if (key.isEmpty()) return {};
  dbf::Table log;
  xOpenSLTRANS(dataFolder, log, false, false);
  log.setOrder(log.orderOf(u"SLTR02"));
  struct Notice {
    QString when;
    qint64 row;
    QStringList cells;
  };
  QList<Notice> notices;
  for (bool more = log.seek(xPadRight(key, log.fields().at(log.fieldIndex(u"SLTR02")).width)); more && !log.eof();
       log.skip()) {
    // The tag keeps equal keys together, so the first other key ends the member's rows.
    if (log.text(u"SLTR02").trimmed() != key) break;
    notices.append({log.text(u"SLTR06") + log.text(u"SLTR07"), log.recNo(),
                    {QString(), log.text(u"SLTR06").trimmed() + u' ' + log.text(u"SLTR07").trimmed(),
                     log.text(u"SLTR05").trimmed(), noticeKindWord(log.text(u"SLTR04")),
                     noticeMethodWord(log.text(u"SLTR51"))}});
  }
  // Date and time are logged year first with fixed widths, so comparing text compares time.
  // Notices of the same minute keep their record order.
  std::sort(notices.begin(), notices.end(), [](const Notice& a, const Notice& b) {
    return a.when != b.when ? a.when < b.when : a.row < b.row;
  });
  QList<QStringList> rows;
  for (Notice& notice : notices) {
    if (rows.size() == kNoticeHistoryRows) break;
    notice.cells[0] = xPadLeft(QString::number(rows.size() + 1), 4);
    rows.append(notice.cells);
  }
  return rows;
}
