// Hostile ".xlsx" files, small on disk and huge inflated, are refused as too
// large (or damaged) while the reader's memory stays bounded: each is read
// row by row in a child process, which reports the failure and how far its
// resident memory grew.
#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString hostileSheet(const QTemporaryDir& folder, const char* kind) {
  const QString path = folder.filePath(QString::fromLatin1(kind) + QStringLiteral(".xlsx"));
  QProcess maker;
  maker.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(HOSTILE_SHEET), QString::fromLatin1(kind), path});
  EXPECT_TRUE(maker.waitForFinished(120'000)) << kind;
  EXPECT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
  return path;
}

// A figure of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
qint64 statusBytes(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name)) return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

struct Outcome {
  int kind = -1;  // Failure::Kind, -1 when the sheet was read
  QString text;
  qint64 grownBytes = -1;
};

// Reads path in a child process; what it threw and how much its peak
// resident memory grew beyond what it had at the start.
Outcome readInChild(const QString& path) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    ::malloc_trim(0);  // memory the parent freed is not counted as already there
    const qint64 before = statusBytes("VmRSS:");
    Outcome outcome;
    try {
      sheet::forEachRow(path, [](int, const QStringList&) { return true; });
    } catch (const Failure& failure) {
      outcome.kind = int(failure.kind());
      outcome.text = failure.text();
    }
    const QByteArray report = QByteArray::number(outcome.kind) + '\n' +
                              QByteArray::number(statusBytes("VmHWM:") - before) + '\n' + outcome.text.toUtf8();
    const bool sent = ::write(ends[1], report.constData(), size_t(report.size())) == report.size();
    ::_exit(sent ? 0 : 1);
  }
  ::close(ends[1]);
  QByteArray report;
  char buffer[4096];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const QList<QByteArray> lines = report.split('\n');
  if (lines.size() < 3) return {};
  return {lines[0].toInt(), QString::fromUtf8(report.mid(lines[0].size() + lines[1].size() + 2)), lines[1].toLongLong()};
}

TEST(HostileSheets, AreRefusedInBoundedMemory) {
  constexpr qint64 kBound = qint64(200) << 20;
  struct Case {
    const char* kind;
    Failure::Kind refusal;
    const char* named;  // the ceiling the message names
  };
  const Case cases[] = {
      {"shared-count", Failure::Kind::InvalidArgument, "2,097,152"},
      {"shared-chars", Failure::Kind::InvalidArgument, "33,554,432"},
      {"giant-string", Failure::Kind::InvalidArgument, "32,767"},
      {"giant-row", Failure::Kind::InvalidArgument, "16,384"},
      {"laughs", Failure::Kind::Corruption, "손상"},
      {"rows", Failure::Kind::InvalidArgument, "1,048,576"},
      {"merged-sheet", Failure::Kind::InvalidArgument, "16,777,216"},
      {"repeated-text", Failure::Kind::InvalidArgument, "134,217,728"},
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const Outcome outcome = readInChild(hostileSheet(folder, c.kind));
    EXPECT_EQ(outcome.kind, int(c.refusal));
    EXPECT_TRUE(outcome.text.contains(QString::fromUtf8(c.named))) << outcome.text.toStdString();
    EXPECT_GE(outcome.grownBytes, 0);
    EXPECT_LT(outcome.grownBytes, kBound);
  }
}

// A list that takes only so many rows stops reading there instead.
TEST(HostileSheets, ReadingCanStopAtTheRowLimit) {
  QTemporaryDir folder;
  const QList<QStringList> rows = sheet::readFirstSheet(hostileSheet(folder, "rows"), 1000, sheet::RowsBeyond::Stop);
  ASSERT_EQ(rows.size(), 1000);
  EXPECT_EQ(rows.last(), QStringList{QStringLiteral("1")});
}

}  // namespace
