/*
 * Counts the changes made to files of the armed names and picks out one by its position. arm() and
 * armDeath() load one process-wide state; refuses() matches a path's file name against it, adds to
 * the count and either answers or ends the process. A flag kept outside the mutex lets refuses()
 * return without locking while nothing is armed.
 */
#include "platform/dbf/write_fault.h"

#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace dbf {
namespace {

std::atomic<bool> g_armed{false};

// What an armed fault counts, under the mutex: index builds write pages
// from several threads.
struct Armed {
  std::mutex mutex;
  QStringList names;
  int nth = 0;
  int counted = 0;
  bool dies = false;  // the nth change ends the process
};

Armed& armed() {
  static Armed state;
  return state;
}

}  // namespace

void WriteFault::arm(const QStringList& fileNames, int nth) {
  Armed& state = armed();
  const std::lock_guard<std::mutex> hold(state.mutex);
  state.names = fileNames;
  state.nth = nth;
  state.counted = 0;
  state.dies = false;
  g_armed.store(true, std::memory_order_release);
}

void WriteFault::armDeath(const QStringList& fileNames, int nth) {
  arm(fileNames, nth);
  Armed& state = armed();
  const std::lock_guard<std::mutex> hold(state.mutex);
  state.dies = true;
}

void WriteFault::disarm() {
  Armed& state = armed();
  const std::lock_guard<std::mutex> hold(state.mutex);
  g_armed.store(false, std::memory_order_release);
  // nth and counted stay, so counted() and fired() still answer for the run just ended.
  state.names.clear();
}

int WriteFault::counted() {
  Armed& state = armed();
  const std::lock_guard<std::mutex> hold(state.mutex);
  return state.counted;
}

bool WriteFault::fired() {
  Armed& state = armed();
  const std::lock_guard<std::mutex> hold(state.mutex);
  return state.nth > 0 && state.counted >= state.nth;
}

bool WriteFault::refuses(const QString& path) {
  if (!g_armed.load(std::memory_order_acquire)) return false;
  Armed& state = armed();
  const std::lock_guard<std::mutex> hold(state.mutex);
  if (!state.names.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive)) return false;
  // With nth 3 the third match gives true and the fourth, counted as 4, false again. The count is
  // at least 1 here, so nth 0 matches nothing.
  const bool nth = ++state.counted == state.nth;
  if (nth && state.dies) {
    // _exit() does not flush stdio, so buffered output would be lost.
    std::fflush(stdout);
    _exit(9);
  }
  return nth;
}

}  // namespace dbf
