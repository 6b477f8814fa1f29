#include "platform/dbf/file_lock.h"

#include "platform/failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>

namespace dbf::lock {
namespace {

// Open-file-description locks where the system has them; elsewhere the
// process-wide POSIX locks, which do not exclude two opens of one process.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
#else
constexpr int kSetLock = F_SETLK;
#endif

struct flock lockRequest(qint64 offset, qint64 length, short type) {
  struct flock request;
  std::memset(&request, 0, sizeof request);
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = offset;
  request.l_len = length;
  return request;
}

bool setLock(int fd, qint64 offset, qint64 length, short type) {
  struct flock request = lockRequest(offset, length, type);
  while (::fcntl(fd, kSetLock, &request) == -1) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("파일 잠금을 할 수 없습니다: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
  return true;
}

}  // namespace

bool tryLock(int fd, qint64 offset, qint64 length, Mode mode) {
  return setLock(fd, offset, length, mode == Mode::Read ? F_RDLCK : F_WRLCK);
}

bool lock(int fd, qint64 offset, qint64 length, Mode mode, std::chrono::milliseconds timeout) {
  return waitFor([&] { return tryLock(fd, offset, length, mode); }, timeout);
}

bool waitFor(const std::function<bool()>& attempt, std::chrono::milliseconds timeout, bool eager) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  // A lock held for a moment (a reader's step, a writer's row: tens of
  // microseconds) is asked for again at once for a while: a sleep, on a
  // busy machine, lasts far longer than the wait. Then short waits (an
  // eager waiter keeps them short for a while more: a holder the system
  // put aside for a few milliseconds lets go soon after it runs again),
  // then a steady poll that keeps a waiting PC from flooding a network
  // share.
  const auto start = Clock::now();
  const auto spinUntil = eager ? std::min(deadline, start + std::chrono::microseconds(500)) : start;
  const auto shortUntil = eager ? start + std::chrono::milliseconds(100) : start;
  auto pause = std::chrono::microseconds(50);
  while (!attempt()) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    if (now < spinUntil) {
      std::this_thread::yield();
      continue;
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    const auto longest = now < shortUntil ? std::chrono::microseconds(500) : std::chrono::microseconds(16'000);
    pause = std::min(pause * 2, longest);
  }
  return true;
}

void unlock(int fd, qint64 offset, qint64 length) {
  // Releasing cannot conflict with anyone; a failure here means the file is
  // gone, and the close that follows drops every lock anyway, so it is not
  // reported (unlock runs on close and in destructors).
  struct flock request = lockRequest(offset, length, F_UNLCK);
  while (::fcntl(fd, kSetLock, &request) == -1 && errno == EINTR) {
  }
}

}  // namespace dbf::lock
