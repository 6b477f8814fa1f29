/*
 * Splits work into numbered parts, runs part 0 on the calling thread and the others on their own,
 * and joins them before passing on an exception.
 */
#include "dbf/parallel_parts.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace dbf {
namespace {

constexpr qint64 kItemsPerPart = 25'000;
constexpr int kMostParts = 8;

}  // namespace

int partsFor(qint64 count) {
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  // 60,000 items give 2 parts, 10,000 give 0, raised to 1, and 500,000 on 4 cores give 20, cut to
  // 4.
  return int(std::clamp<qint64>(count / kItemsPerPart, 1, std::min(cores, kMostParts)));
}

void runParts(int parts, const std::function<void(int)>& work) {
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  const auto guarded = [&](int part) {
    try {
      work(part);
    } catch (...) {
      // Each part writes its own slot, so no lock is needed; an exception leaving a thread's
      // function would end the process.
      failures[size_t(part)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (int part = 1; part < parts; ++part) threads.emplace_back(guarded, part);
  guarded(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace dbf
