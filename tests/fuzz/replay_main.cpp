// A fuzz target without libFuzzer, for the ordinary build. Each replay
// binary links one target with its own seeds (replaySeeds()):
//   <target>_replay                     runs the built-in seeds
//   <target>_replay FILE...             runs these inputs (a crash the fuzzer saved)
//   <target>_replay --write-seeds DIR   writes the built-in seeds to DIR, one file each,
//                                       for the fuzzer: a sample of them within
//                                       kFuzzSeedBytes (the first always), so
//                                       that it starts fuzzing within seconds
// A fault shows as a crash, a sanitizer report, an uncaught exception or a
// fatal message.
#include "tests/fuzz/replay_seeds.h"

#include <QDir>
#include <QFile>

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

// The seeds a fuzzer starts from, together: more would have it read its
// seeds for minutes before it fuzzes (the index target's damaged files run
// to hundreds of megabytes). The replay runs them all.
constexpr qint64 kFuzzSeedBytes = qint64(8) << 20;

int writeSeeds(const QString& folder) {
  if (!QDir().mkpath(folder)) return fail("make", folder);
  const QList<QByteArray> seeds = replaySeeds();
  qint64 total = 0;
  for (const QByteArray& seed : seeds) total += seed.size();
  // Every step-th seed from the first, spread over every kind of damage.
  const qint64 step = total / kFuzzSeedBytes + 1;
  qlonglong written = 0;
  for (qsizetype i = 0; i < seeds.size(); i += step) {
    ++written;
    QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(i, 4, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::WriteOnly) || file.write(seeds[i]) != seeds[i].size()) {
      return fail("write", file.fileName());
    }
  }
  std::printf("%lld of %lld seeds in %s\n", written, qlonglong(seeds.size()), qPrintable(folder));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && QByteArrayView(argv[1]) == "--write-seeds") return writeSeeds(QString::fromLocal8Bit(argv[2]));
  if (argc == 1) {
    const QList<QByteArray> seeds = replaySeeds();
    for (const QByteArray& input : seeds) runInput(input);
    std::printf("%lld seeds run without a fault\n", qlonglong(seeds.size()));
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
