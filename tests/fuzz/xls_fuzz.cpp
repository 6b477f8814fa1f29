// Fuzz target for the reading of a ".xls": the input is the file. The
// reader library runs in a child process; whatever it makes of the input,
// this process must get rows within the ceilings or a Failure naming the
// file as damaged, encrypted or too long, and never crash or hang.
#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("fuzz.xls"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) broken("cannot write the input");
  // Every input is read as a binary workbook: it carries that signature.
  file.write("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  file.close();
  constexpr int kRowLimit = 1000;
  try {
    const QList<QStringList> rows = sheet::readFirstSheet(path, kRowLimit);
    if (rows.size() > kRowLimit) broken("rows beyond the limit");
    for (const QStringList& row : rows)
      if (row.size() > sheet::kMaxColumns) broken("cells beyond the columns kept");
  } catch (const Failure& failure) {
    if (failure.kind() == Failure::Kind::NotFound || !failure.text().contains(QStringLiteral("fuzz.xls")))
      broken("failed otherwise");
  }
  return 0;
}
