/*
 * Cuts the text at each bar through a view: "A:1||B:2|" gives "A:1", an empty item and "B:2".
 */
#include "callmark/carriers/event_text.h"

QStringList splitEventText(const QString& text) {
  QStringList items;
  QStringView rest(text);
  while (!rest.trimmed().isEmpty()) {
    const qsizetype bar = rest.indexOf(u'|');
    items.append((bar < 0 ? rest : rest.left(bar)).toString());
    rest = bar < 0 ? QStringView() : rest.mid(bar + 1);
  }
  return items;
}
