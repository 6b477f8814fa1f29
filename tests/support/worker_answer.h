#pragma once

#include <QString>

#include <cstdio>

// A child process's answer to its test: one line on stdout, in UTF-8,
// flushed at once so that a test reading line by line sees it.
inline void answerLine(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}
