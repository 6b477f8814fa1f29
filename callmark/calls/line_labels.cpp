/*
 * Picks a call's label by the range its line number falls in, preferring a configured name where
 * the range has one.
 */
#include "callmark/calls/line_labels.h"

QString lineLabel(const QHash<QString, QString>& lineNames, int port, int line, const QString& receiverLabel) {
  if (line == 0) return receiverLabel;
  if (line >= 1 && line <= 5)
    return lineNames.value(QStringLiteral("CIDN%1%2").arg(port).arg(line),
                           QStringLiteral("회선%1x%2").arg(port).arg(line));
  const QString twoDigits = QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
  if (line >= 6 && line <= 20)
    return lineNames.value(QStringLiteral("CIDx") + twoDigits, QStringLiteral("회선") + twoDigits);
  return QStringLiteral("회선%1x").arg(port) + twoDigits;
}
