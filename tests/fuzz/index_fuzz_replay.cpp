// The index fuzz target without libFuzzer, for the ordinary build:
//   index_fuzz_replay                     runs the built-in damaged indexes
//   index_fuzz_replay FILE...             runs these inputs (a crash the fuzzer saved)
//   index_fuzz_replay --write-seeds DIR   writes the built-in inputs to DIR, one file each
// A fault shows as a crash, a sanitizer report, an uncaught exception or a
// fatal message.
#include "damaged_indexes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int fail(const char* what, const QString& path) {
  std::fprintf(stderr, "cannot %s %s\n", what, qPrintable(path));
  return 1;
}

void runInput(const QByteArray& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

QList<QByteArray> builtInInputs() {
  QTemporaryDir folder;
  if (!folder.isValid()) qFatal("cannot make a temporary folder");
  return fuzz::damagedIndexes(folder.path());
}

int writeSeeds(const QString& folder) {
  if (!QDir().mkpath(folder)) return fail("make", folder);
  const QList<QByteArray> inputs = builtInInputs();
  for (qsizetype i = 0; i < inputs.size(); ++i) {
    QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(i, 4, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::WriteOnly) || file.write(inputs[i]) != inputs[i].size()) {
      return fail("write", file.fileName());
    }
  }
  std::printf("%lld seeds in %s\n", qlonglong(inputs.size()), qPrintable(folder));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && QByteArrayView(argv[1]) == "--write-seeds") return writeSeeds(QString::fromLocal8Bit(argv[2]));
  if (argc == 1) {
    const QList<QByteArray> inputs = builtInInputs();
    for (const QByteArray& input : inputs) runInput(input);
    std::printf("%lld damaged indexes read without a fault\n", qlonglong(inputs.size()));
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    QFile file(QString::fromLocal8Bit(argv[i]));
    if (!file.open(QIODevice::ReadOnly)) return fail("read", file.fileName());
    std::printf("%s\n", argv[i]);
    std::fflush(stdout);
    runInput(file.readAll());
  }
  return 0;
}
