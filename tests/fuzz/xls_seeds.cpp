// Seeds of the ".xls" fuzz target (a file without its first eight bytes,
// which the target puts back): the test workbooks, each whole, cut short
// and with bytes of its header and directory changed.
#include "tests/fuzz/replay_seeds.h"

#include <QDir>
#include <QFile>

QList<QByteArray> replaySeeds() {
  QList<QByteArray> seeds;
  const QDir fixtures(QStringLiteral(SHEET_FIXTURES));
  for (const QString& name : fixtures.entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name)) {
    QFile file(fixtures.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray whole = file.readAll().mid(8);
    seeds << whole << whole.left(whole.size() / 2) << whole.left(600);
    for (const qsizetype at : {qsizetype(0x24), qsizetype(0x28), qsizetype(0x38), qsizetype(0x44), qsizetype(0x400)}) {
      if (at >= whole.size()) continue;
      QByteArray changed = whole;
      changed[at] = char(0xFF);
      changed[at + 1 < changed.size() ? at + 1 : at] = char(0x7F);
      seeds << changed;
    }
  }
  return seeds;
}
