#pragma once

#include "foundation/routines/text_routines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Dialogues of the virtual-account service for bank_link_peer.py, and the
// service's replies. Widths are CP949 bytes, as on the wire.
namespace virtual_service {

inline QJsonObject recv(int frames = 1) { return {{QStringLiteral("recv"), frames}}; }
inline QJsonObject empty(int frames) { return {{QStringLiteral("empty"), frames}}; }
inline QJsonObject send(const QString& text, int count = 1, int split = 0) {
  return {{QStringLiteral("send"), text}, {QStringLiteral("count"), count}, {QStringLiteral("split"), split}};
}

// The peer's script: one dialogue per entry.
inline QByteArray script(const QList<QJsonArray>& dialogues) {
  QJsonArray all;
  for (const QJsonArray& steps : dialogues) all.append(QJsonObject{{QStringLiteral("steps"), steps}});
  return QJsonDocument(all).toJson(QJsonDocument::Compact);
}

// Reply to S: "Y" at 38, or the refusal text from 39 (135 bytes).
inline QString startAccepted() { return xSpaces(37) + u'Y' + xSpaces(97); }
inline QString startRefused(const QString& text) { return xSpaces(37) + u'N' + xPadRight(text, 97); }
// Reply to R: "Y" at 17, or the error code at 18-21 and its text at 22-51.
inline QString requestAccepted() { return xSpaces(16) + u'Y' + xSpaces(34); }
inline QString requestRefused(const QString& code, const QString& text) {
  return xSpaces(16) + u'N' + code + xPadRight(text, 30);
}

// The first three steps of every dialogue that gets past the request.
inline QJsonArray accepted() { return {recv(), send(startAccepted()), recv(), send(requestAccepted())}; }

// A D line of the issue and query replies.
inline QString accountLine(const QString& bank, const QString& holder, const QString& account) {
  return u'D' + xSpaces(35) + xPadRight(bank, 2) + xPadRight(holder, 20) + xPadRight(account, 15);
}

// A D line of the deposit list; sequence is 10 characters ("{n}" lets the
// peer number repeated lines).
inline QString depositLine(const QString& uniqueId, const QString& kind, const QString& date, const QString& bank,
                           const QString& account, int amount, const QString& sequence, const QString& depositor) {
  return u'D' + xSpaces(15) + xPadRight(uniqueId, 20) + kind + date + bank + xPadRight(account, 15) +
         xPadLeft(QString::number(amount), 12, u'0') + sequence + xPadRight(depositor, 20);
}

inline QString endLine() { return QStringLiteral("T") + xSpaces(50); }

}  // namespace virtual_service
