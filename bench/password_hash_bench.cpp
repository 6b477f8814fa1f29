// The cost of one password check at login, in the current form (Argon2id
// over 64 MiB) and in the form of an earlier release that a first login
// still checks once; and of making a new hash, as saving the user registry
// does for each password typed.
#include "office/users/password_hash.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CheckCurrentForm(benchmark::State& state) {
  const QString stored = hashPassword(QStringLiteral("ship12"));
  for (auto _ : state) benchmark::DoNotOptimize(passwordMatches(QStringLiteral("ship12"), stored));
}
BENCHMARK(BM_CheckCurrentForm)->Unit(benchmark::kMillisecond);

void BM_CheckEarlierForm(benchmark::State& state) {
  const QString stored = QStringLiteral("$FYWJj2ugDmirM");  // "SECRET7", 32768 iterations
  for (auto _ : state) benchmark::DoNotOptimize(passwordMatches(QStringLiteral("secret7"), stored));
}
BENCHMARK(BM_CheckEarlierForm)->Unit(benchmark::kMillisecond);

void BM_HashNewPassword(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(hashPassword(QStringLiteral("ship12")));
}
BENCHMARK(BM_HashNewPassword)->Unit(benchmark::kMillisecond);

}  // namespace
