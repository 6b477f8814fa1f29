// Hostile ".xlsx" files, small on disk and huge inflated, are refused as too
// large (or damaged) while the reader's memory stays bounded, and sheets
// whose XML is huge for what it holds are read, in bounded memory too: each
// is read row by row in a child process, which reports what it read or the
// failure, and how far its resident memory grew.
#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"
#include "tests/support/hostile_sheet.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A figure of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
qint64 statusBytes(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name)) return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

// Under the address sanitizer freed memory is held back a while, and the
// peak counts it too.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kBound = qint64(400) << 20;
#else
constexpr qint64 kBound = qint64(200) << 20;
#endif

struct Outcome {
  int kind = -1;  // Failure::Kind, -1 when the sheet was read
  QString text;
  qint64 grownBytes = -1;
  QList<QStringList> rows;  // the first kKeptRows rows read
  qint64 rowCount = 0;
};

constexpr qsizetype kKeptRows = 10;

// Reads path in a child process; what it read or threw and how much its
// peak resident memory grew beyond what it had at the start.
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
      sheet::forEachRow(path, [&outcome](int, const QStringList& cells) {
        if (outcome.rows.size() < kKeptRows) outcome.rows.append(cells);
        ++outcome.rowCount;
        return true;
      });
    } catch (const Failure& failure) {
      outcome.kind = int(failure.kind());
      outcome.text = failure.text();
    }
    QByteArray report;
    QDataStream(&report, QIODevice::WriteOnly)
        << outcome.kind << (statusBytes("VmHWM:") - before) << outcome.text << outcome.rows << outcome.rowCount;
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
  Outcome outcome;
  QDataStream(report) >> outcome.kind >> outcome.grownBytes >> outcome.text >> outcome.rows >> outcome.rowCount;
  return outcome;
}

TEST(HostileSheets, AreRefusedInBoundedMemory) {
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
      {"styles", Failure::Kind::InvalidArgument, "64 MiB"},
      {"sheets", Failure::Kind::InvalidArgument, "8 MiB"},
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

// Sheets huge only in their XML are read whole, as they show, in bounded
// memory. The rows of a sheet are no part read whole: one whose XML
// inflates far past every ceiling on such parts is read (a range merged
// after its rows fills them; a cell's text that names the tags of merged
// ranges merges nothing). A sheet of a cell in the last column read on
// every row of the format is read row by row, each row as wide as its
// cell; a cell beyond the last column read is left out.
TEST(HostileSheets, SheetsHugeOnlyInTheirXmlAreReadInBoundedMemory) {
  QStringList lastColumn(sheet::kMaxColumns);
  lastColumn.last() = QStringLiteral("x");
  const struct {
    const char* kind;
    qint64 rows;
    QList<QStringList> first;  // the first kKeptRows rows
  } cases[] = {
      {"long-part",
       3,
       {{QStringLiteral("mergeCells <mergeCell ref=\"A1:C3\"/> mergeCell ref=\"A1:C3\">"), QStringLiteral("b")},
        {QString(), QStringLiteral("b")},
        {QStringLiteral("a3"), QStringLiteral("b")}}},
      {"sparse", sheet::kDefaultRowLimit - 1, QList<QStringList>(kKeptRows, lastColumn)},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const Outcome outcome = readInChild(hostileSheet(folder, c.kind));
    ASSERT_EQ(outcome.kind, -1) << outcome.text.toStdString();
    EXPECT_EQ(outcome.rowCount, c.rows);
    EXPECT_EQ(outcome.rows, c.first);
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
