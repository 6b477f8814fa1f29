/*
 * Holds one process-wide host list behind a mutex: a LoopbackRoutes fills it, and readers get a
 * copy taken under the lock.
 */
#include "platform/net/loopback_routes.h"

#include <QMutex>

namespace net {
namespace {

QMutex& routesLock() {
  static QMutex lock;
  return lock;
}

QStringList& routedHosts() {
  static QStringList hosts;
  return hosts;
}

}  // namespace

LoopbackRoutes::LoopbackRoutes(const QStringList& hosts) {
  const QMutexLocker locked(&routesLock());
  routedHosts() = hosts;
}

LoopbackRoutes::~LoopbackRoutes() {
  const QMutexLocker locked(&routesLock());
  // Empties the list; hosts set by an earlier object are not restored.
  routedHosts().clear();
}

QStringList loopbackRoutedHosts() {
  const QMutexLocker locked(&routesLock());
  return routedHosts();
}

}  // namespace net
