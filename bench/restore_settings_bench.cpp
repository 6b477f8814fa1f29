// A restore cleaning an archive's e-tax settings of another office's
// guarded keys, each copy of them: 16,000 copies in sections of the same
// name, and a file of exactly 1 MiB, the most a settings file holds, made
// of copies of one key. Each iteration cleans a fresh copy of the archive's
// file against the office's own.
#include "office/backup/restore_kept_settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

void cleanEachIteration(benchmark::State& state, const QByteArray& archived) {
  QTemporaryDir folder;
  const QString live = folder.filePath(QStringLiteral("SLETAX.INI"));
  const QString staged = folder.filePath(QStringLiteral("staged.INI"));
  put(live, "[ETAX]\r\nSERVICE=https://etax.office.example/\r\nNO=1111111111\r\n");
  for (auto _ : state) {
    state.PauseTiming();
    put(staged, archived);
    state.ResumeTiming();
    benchmark::DoNotOptimize(keepGuardedSettings(QStringLiteral("SLETAX.INI"), staged, live));
  }
}

void BM_SixteenThousandCopies(benchmark::State& state) {
  cleanEachIteration(state, QByteArray("[ETAX]\r\nID=other\r\nSERVICE=https://etax.other.example/\r\n").repeated(8000));
}
BENCHMARK(BM_SixteenThousandCopies)->Unit(benchmark::kMillisecond);

void BM_OneMebibyteOfCopies(benchmark::State& state) {
  QByteArray archived = "[ETAX]\r\n";
  const QByteArray copy = "SERVICE=https://etax.other.example/\r\n";
  while (archived.size() + copy.size() <= (1 << 20)) archived += copy;
  archived += QByteArray((1 << 20) - archived.size(), '\n');
  cleanEachIteration(state, archived);
}
BENCHMARK(BM_OneMebibyteOfCopies)->Unit(benchmark::kMillisecond);

}  // namespace
