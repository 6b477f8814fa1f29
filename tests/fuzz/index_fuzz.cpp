// Fuzz target for the index reader: the input becomes the compound index
// file (.NSX) of a sound table (damaged_indexes.h), which is opened shared
// and exclusive; in every order it is walked both ways, counted, positioned
// and sought, and the shared opener writes a row and appends one. An input
// whose journal records do not match their checksums runs again with them
// made to match, so that what a damaged record says is read. Failure is the
// expected outcome for a damaged index (the exclusive opener may rebuild it
// instead); anything else is a fault: a crash, a sanitizer report, another
// exception, a hang, a walk that gives more rows than the table has, or a
// table written anywhere but its rows (its header but for its date and
// count, or past the row the shared opener appends).
#include "tests/fuzz/damaged_indexes.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

const QString kName = QStringLiteral("FUZZ");
const QString kTableName = kName + QStringLiteral(".DBF");

const QString& workFolder() {
  static QTemporaryDir folder;
  static const QString path = folder.path();
  return path;
}

// The sound table, made once by the engine.
const QByteArray& soundTable() {
  static const QByteArray table = fuzz::indexedTable(workFolder(), kName).table;
  return table;
}

void writeFile(const QString& name, const QByteArray& bytes) {
  QFile file(QDir(workFolder()).filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(file.fileName()));
  }
}

// Runs work and passes over a Failure, so that one refused step does not
// keep the others from running.
template <typename Work>
void attempt(Work work) {
  try {
    work();
  } catch (const Failure&) {
  }
}

void walk(dbf::Table& table) {
  const qint64 limit = table.recordCount();
  qint64 rows = 0;
  for (table.goTop(); !table.eof(); table.skip()) {
    if (rows % 50 == 0) (void)table.position();
    if (++rows > limit) qFatal("a forward walk of %s gives more rows than the table has", qPrintable(table.orderTagName()));
  }
  rows = 0;
  table.goBottom();
  while (!table.eof()) {
    if (++rows > limit) qFatal("a backward walk of %s gives more rows than the table has", qPrintable(table.orderTagName()));
    table.skip(-1);
    if (table.bof()) break;
  }
  const qint64 count = table.visibleCount();
  for (qint64 position : {qint64(1), count / 2, count, count + 1}) {
    if (position >= 1) table.goPosition(position);
  }
}

void seek(dbf::Table& table) {
  const QString keys[] = {QString(), QStringLiteral("1"), QStringLiteral("   370"), QStringLiteral("가"),
                          QStringLiteral("나다나다"), QStringLiteral("韓"), QStringLiteral("zz"),
                          QStringLiteral("키").repeated(40)};
  for (bool soft : {true, false}) {
    dbf::Environment::setSoftSeek(soft);
    for (const QString& key : keys) {
      attempt([&] {
        table.seek(key);
        (void)table.found();
        (void)table.position();
        if (!table.eof()) table.skip();
      });
    }
  }
  dbf::Environment::setSoftSeek(true);
}

void write(dbf::Table& table) {
  attempt([&] {
    table.setOrder(1);
    table.goTop();
    table.lockRecord();
    table.setText(u"NAME", QStringLiteral("바뀐 이름"));
    table.commit();
    table.unlockRecord();
  });
  attempt([&] {
    table.append();
    table.setText(u"CODE", QStringLiteral("   555"));
    table.setText(u"NAME", QStringLiteral("새 행"));
    table.setText(u"FLAG", QStringLiteral("Y"));
    table.commit();
    table.unlockRecord();
  });
}

void exercise(bool exclusive) {
  dbf::Table table;
  table.setFolder(workFolder());
  table.setTableName(kTableName);
  table.setExclusive(exclusive);
  table.open();
  const qsizetype tags = table.tags().size();
  for (int order = 0; order <= tags; ++order) {
    // A rebuilt index is sound: once is enough for it.
    for (int pass = 0; pass < (exclusive ? 1 : 2); ++pass) {
      const bool showDeleted = pass == 1;
      std::optional<dbf::ShowDeletedRows> shown;
      if (showDeleted) shown.emplace();
      attempt([&] {
        table.setOrder(order);
        walk(table);
        if (order > 0) seek(table);
      });
    }
  }
  if (!exclusive) write(table);
}

// The table as the runs leave it: its header as the sound table's but for
// the date and the count (bytes 1 to 7), and no longer than the sound table
// and the one row the shared opener appends.
void checkTableWrittenInItsRows() {
  const QByteArray& sound = soundTable();
  QFile file(QDir(workFolder()).filePath(kTableName));
  const qint64 headerLength = qFromLittleEndian<quint16>(sound.constData() + 8);
  const qint64 rowLength = qFromLittleEndian<quint16>(sound.constData() + 10);
  if (file.size() > sound.size() + rowLength) qFatal("the table grew to %lld bytes", file.size());
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the table");
  const QByteArray header = file.read(headerLength);
  if (header.first(1) != sound.first(1) || header.sliced(8) != sound.sliced(8, headerLength - 8))
    qFatal("the table's header was written over");
}

void run(const QByteArray& index) {
  writeFile(kTableName, soundTable());
  writeFile(kName + QStringLiteral(".NSX"), index);
  for (bool exclusive : {false, true}) {
    try {
      exercise(exclusive);
    } catch (const Failure&) {
      // The expected end for a damaged index.
    }
    checkTableWrittenInItsRows();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray index(reinterpret_cast<const char*>(data), qsizetype(size));
  run(index);
  const QByteArray sealed = fuzz::withRecordsSealed(index);
  if (sealed != index) run(sealed);
  return 0;
}
