// Reading a ".xlsx" of 20 text columns, half Korean, beside openpyxl's
// read_only mode reading the same file into a list of rows. Each reader
// runs in a process of its own; the counters give its time, how far its
// peak resident memory grew while reading, and the ratios ours / openpyxl's
// (the aim: time at most 0.4, memory at most 1). Run with the two sizes to
// see how the memory grows with the rows.
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kColumns = 20;

const char kOpenpyxlReader[] = R"(
import sys, time, openpyxl
def status(name):
    for line in open('/proc/self/status'):
        if line.startswith(name):
            return int(line.split()[1]) * 1024
before = status('VmRSS:')
started = time.perf_counter()
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
rows = [row for row in book.active.iter_rows(values_only=True)]
print(time.perf_counter() - started, status('VmHWM:') - before, len(rows))
)";

qint64 statusBytes(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name)) return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

void writeSheet(const QString& path, int rowCount) {
  QList<QStringList> rows;
  rows.reserve(rowCount);
  QStringList captions;
  for (int c = 0; c < kColumns; ++c) captions << QStringLiteral("항목%1").arg(c + 1);
  rows << captions;
  for (int r = 1; r < rowCount; ++r) {
    QStringList cells;
    for (int c = 0; c < kColumns; ++c)
      cells << (c % 2 ? QStringLiteral("구직자 %1 서울 %2").arg(r).arg(c) : QString::number(r * 100 + c).rightJustified(8, u'0'));
    rows << cells;
  }
  sheet::writeXlsx(path, rows);
}

struct Figures {
  double seconds = 0;
  double grownBytes = 0;
};

// Our reader in a forked child: its time and the growth of its peak.
Figures ours(const QString& path) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::malloc_trim(0);  // memory the parent freed is not counted as already there
    const qint64 before = statusBytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const QList<QStringList> rows = sheet::readFirstSheet(path, 70000);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const QByteArray report = QByteArray::number(seconds) + ' ' + QByteArray::number(statusBytes("VmHWM:") - before);
    ::_exit(::write(ends[1], report.constData(), size_t(report.size())) == report.size() && !rows.isEmpty() ? 0 : 1);
  }
  ::close(ends[1]);
  char buffer[128] = {};
  const ssize_t got = ::read(ends[0], buffer, sizeof buffer - 1);
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  const QList<QByteArray> fields = QByteArray(buffer, qMax<ssize_t>(got, 0)).split(' ');
  return {fields.value(0).toDouble(), fields.value(1).toDouble()};
}

Figures openpyxl(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kOpenpyxlReader), path});
  python.waitForFinished(-1);
  const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
  return {fields.value(0).toDouble(), fields.value(1).toDouble()};
}

void BM_ReadXlsxBesideOpenpyxl(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("read.xlsx"));
  writeSheet(path, int(state.range(0)));
  Figures mine;
  Figures theirs;
  for (auto _ : state) {
    mine = ours(path);
    theirs = openpyxl(path);
  }
  constexpr double kMiB = 1 << 20;
  state.counters["ours_s"] = mine.seconds;
  state.counters["openpyxl_s"] = theirs.seconds;
  state.counters["time_ratio"] = theirs.seconds > 0 ? mine.seconds / theirs.seconds : 0;
  state.counters["ours_MiB"] = mine.grownBytes / kMiB;
  state.counters["openpyxl_MiB"] = theirs.grownBytes / kMiB;
  state.counters["memory_ratio"] = theirs.grownBytes > 0 ? mine.grownBytes / theirs.grownBytes : 0;
}
BENCHMARK(BM_ReadXlsxBesideOpenpyxl)->Arg(16384)->Arg(65531)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
