#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QWindow>

// What the window manager keeps on the root window, read with xprop, for
// the tests run under with_window_manager.sh: who has the keyboard and how
// the windows are stacked.

// The window ids a property of the root window lists, in its order.
inline QList<WId> rootWindowIds(const char* property) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
  xprop.waitForFinished(5000);
  QList<WId> ids;
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  for (const QRegularExpressionMatch& match : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(out))
    ids.append(match.captured().toULongLong(nullptr, 16));
  return ids;
}

// The window the window manager has given the keyboard; 0 for none.
inline WId keyboardWindowId() {
  const QList<WId> active = rootWindowIds("_NET_ACTIVE_WINDOW");
  return active.isEmpty() ? 0 : active.first();
}

// Whether window stands above below in the window manager's stacking.
inline bool stackedAbove(WId window, WId below) {
  const QList<WId> stacking = rootWindowIds("_NET_CLIENT_LIST_STACKING");
  return stacking.indexOf(window) > stacking.indexOf(below) && stacking.indexOf(below) >= 0;
}
