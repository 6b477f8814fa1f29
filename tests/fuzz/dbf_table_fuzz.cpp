// Fuzz target for the table and memo readers: the input becomes a table
// (.DBF) and its memo file (.SMT) in a temporary folder (table_files.h),
// which is opened, walked row by row in both settings of the deleted rows,
// and read field by field. Failure is the expected outcome for a damaged
// file; anything else (a crash, a sanitizer report, another exception, a
// hang) is a fault.
#include "tests/fuzz/table_files.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

const QString kTableName = QStringLiteral("FUZZ.DBF");
const QString kMemoName = QStringLiteral("FUZZ.SMT");

const QString& workFolder() {
  static QTemporaryDir folder;
  static const QString path = folder.path();
  return path;
}

void writeFile(const QString& name, const QByteArray& bytes) {
  QFile file(QDir(workFolder()).filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(file.fileName()));
  }
}

// Runs read and passes over a Failure: a damaged field fails alone, and
// the walk goes on to the next.
template <typename Read>
void attempt(Read read) {
  try {
    read();
  } catch (const Failure&) {
  }
}

void readRow(const dbf::Table& table) {
  (void)table.recordBytes();
  (void)table.isDeleted();
  for (const dbf::FieldDef& field : table.fields()) {
    attempt([&] { (void)table.text(field.name); });
    if (field.type == 'N' || field.type == 'C') attempt([&] { (void)table.number(field.name); });
    if (field.type == 'D') attempt([&] { (void)table.date(field.name); });
    if (field.type == 'L') attempt([&] { (void)table.logical(field.name); });
  }
}

void walk() {
  dbf::Table table;
  table.setFolder(workFolder());
  table.setTableName(kTableName);
  table.open();
  (void)table.recoveryNote();
  for (table.goTop(); !table.eof(); table.skip()) readRow(table);
  table.goBottom();
  while (!table.eof() && !table.bof()) {
    readRow(table);
    table.skip(-1);
  }
  const qint64 count = table.recordCount();
  for (qint64 recNo : {qint64(1), count / 2 + 1, count, count + 1}) {
    if (recNo < 1) continue;
    table.go(recNo);
    if (!table.eof()) readRow(table);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TableFiles files = fuzz::unpack(QByteArrayView(data, qsizetype(size)));
  writeFile(kTableName, files.table);
  if (files.memo.isEmpty()) {
    QFile::remove(QDir(workFolder()).filePath(kMemoName));
  } else {
    writeFile(kMemoName, files.memo);
  }
  for (bool showDeleted : {false, true}) {
    try {
      std::optional<dbf::ShowDeletedRows> shown;
      if (showDeleted) shown.emplace();
      walk();
    } catch (const Failure&) {
      // The expected end for a damaged table.
    }
  }
  return 0;
}
