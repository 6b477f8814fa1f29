#ifndef PLACEON_TESTS_SUPPORT_STOP_AT_NAMED_POINT_H
#define PLACEON_TESTS_SUPPORT_STOP_AT_NAMED_POINT_H

// The stop hook of the test workers: a worker process dies at once, as if
// killed, on reaching the point PLACEON_STOP_AT names ("import.3.written"),
// or on reaching it the n-th time with "point#n".

#include <QString>

#include <cstdio>
#include <unistd.h>

inline void stopAtNamedPoint(const QString& point) {
  static int reached = 0;
  const QString stopAt = qEnvironmentVariable("PLACEON_STOP_AT");
  if (point == stopAt.section(u'#', 0, 0) && ++reached >= stopAt.section(u'#', 1).toInt()) {
    std::fflush(stdout);
    _exit(9);
  }
}

#endif  // PLACEON_TESTS_SUPPORT_STOP_AT_NAMED_POINT_H
