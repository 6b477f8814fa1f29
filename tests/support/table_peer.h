#pragma once

#include "tests/support/run_program.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// The table at path as python3-dbf reads it, through peers/dbf_peer.py at
// peerScript: {"fields": [[name, type, width, decimals], ...], "rows":
// [{"deleted": bool, "values": [...]}, ...]}. One peer serves every dump of
// the test process ("serve"), read afresh from the file each time: python's
// start and its import of the reader took most of a dump's time, and a
// test reads a dozen tables. A table the peer cannot read fails the test
// with its reason and gives an empty document.
inline QJsonDocument tableAsPeerDumps(const QString& peerScript, const QString& path) {
  // Lives as long as the test process; the peer ends at the end of its input.
  static QProcess* peer = nullptr;
  if (!peer || peer->state() == QProcess::NotRunning) {
    delete peer;
    peer = new QProcess;
    peer->start(QStringLiteral("/usr/bin/python3"), {peerScript, QStringLiteral("serve")});
  }
  peer->write(path.toUtf8() + '\n');
  QElapsedTimer waited;
  waited.start();
  while (!peer->canReadLine()) {
    const qint64 left = kProgramRunMs - waited.elapsed();
    if (left <= 0 || !peer->waitForReadyRead(int(left))) {
      ADD_FAILURE() << "the table peer gave no dump of " << path.toStdString() << " within "
                    << waited.elapsed() / 1000 << " s: " << peer->errorString().toStdString() << " "
                    << peer->readAllStandardError().toStdString();
      peer->kill();
      peer->waitForFinished();
      return {};
    }
  }
  const QJsonDocument dump = QJsonDocument::fromJson(peer->readLine());
  if (dump.object().contains(u"error")) {
    ADD_FAILURE() << "the table peer cannot read " << path.toStdString() << ": "
                  << dump[u"error"].toString().toStdString();
    return {};
  }
  return dump;
}
