// The table engine beside a peer engine on the job-seeker workload: N rows
// of the 45 character fields of the job-seeker table, its 14 tags, N seeks
// by code, a substring filter over the search key, and 10,000 shared
// appends that keep every tag current. Both run in child processes of
// their own, one after the other, run after run; the figures are the
// medians, and each is read as a ratio (ours / the peer's: under 1 is
// faster), with the peak memory of each process (all of it, and its private
// memory alone, without the pages of the libraries it runs) and the index
// files.
//
// Each run of ours is followed, on the table it left, by the figure of
// several PCs at once: the rows one shared writer appends in 3 s alone, and
// beside three processes that seek and walk the tags all along.
//
// Usage: index_bench PEER [ROWS [RUNS]]    (100,000 rows, 5 runs)
//        index_bench --contention ROWS     (that figure alone: one run of ours)
//        index_bench --engine FOLDER ROWS  (one run of ours, in an empty folder)
//        index_bench --append FOLDER MS    (a shared writer on that table)
//        index_bench --walk FOLDER MS      (a shared reader on that table)
//        index_bench --seeks FOLDER ROWS   (figure 3 alone, on that table)
//        index_bench --build FOLDER ROWS   (figures 1 and 2 alone, in an empty folder)
//
// The peer runs in an empty folder of its own as `PEER ROWS` and prints one
// line per figure, "F1 ... 733 ms": the number before "ms" is the figure.
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kAppended = 10'000;
constexpr int kFigures = 5;
const QString kTableName = QStringLiteral("ILM.DBF");

struct Field {
  const char* name;
  int width;
};

constexpr Field kFields[] = {
    {"ILM01", 10}, {"ILM02", 10}, {"ILM03", 10}, {"ILM04", 10}, {"ILM05", 2},  {"ILM06", 14}, {"ILM07", 2},
    {"ILM08", 2},  {"ILM09", 7},  {"ILM10", 40}, {"ILM11", 40}, {"ILM12", 14}, {"ILM13", 14}, {"ILM14", 14},
    {"ILM15", 12}, {"ILM16", 10}, {"ILM17", 18}, {"ILM20", 18}, {"ILM21", 18}, {"ILM22", 10}, {"ILM23", 10},
    {"ILM24", 18}, {"ILM25", 18}, {"ILM26", 3},  {"ILM30", 40}, {"ILM31", 40}, {"ILM40", 10}, {"ILM41", 18},
    {"ILM42", 18}, {"ILM43", 18}, {"ILM44", 18}, {"ILM45", 10}, {"ILM46", 10}, {"ILM47", 10}, {"ILM48", 10},
    {"ILM49", 10}, {"ILM50", 10}, {"ILM51", 34}, {"SLM18", 40}, {"SLM39", 1},  {"SLM49", 1},  {"SLM55", 90},
    {"SLM57", 90}, {"SLM66", 70}, {"SLM99", 4},
};

// In the order the openers create them, each keyed on its field.
constexpr const char* kTags[] = {"ILM01", "ILM02", "ILM03", "ILM26", "ILM07", "ILM10", "ILM43",
                                 "ILM44", "ILM22", "ILM25", "ILM20", "SLM55", "SLM57", "SLM66"};

constexpr const char* kFigureNames[kFigures] = {
    "(1) create and append, exclusive", "(2) build 14 tags", "(3) seeks by code, shared", "(4) filter scan",
    "(5) 10,000 shared appends, 14 tags"};

QList<dbf::FieldDef> fields() {
  QList<dbf::FieldDef> list;
  for (const Field& field : kFields) list.append({QString::fromLatin1(field.name), 'C', field.width, 0});
  return list;
}

// A short ASCII text built in place, so that making the values of a row
// allocates nothing and the figures measure the engine.
class Text {
 public:
  void clear() { m_size = 0; }
  Text& operator<<(const char* ascii) {
    while (*ascii != 0) m_chars[m_size++] = char16_t(*ascii++);
    return *this;
  }
  // value right-aligned in count characters, filled with fill on the left.
  Text& number(qint64 value, int count, char fill = '0') {
    for (int at = count - 1; at >= 0; --at) {
      const bool digit = at == count - 1 || value != 0;
      m_chars[m_size + at] = digit ? char16_t(u'0' + value % 10) : char16_t(fill);
      value /= 10;
    }
    m_size += count;
    return *this;
  }
  Text& operator<<(const Text& other) {
    for (qsizetype i = 0; i < other.m_size; ++i) m_chars[m_size++] = other.m_chars[i];
    return *this;
  }
  // Without blanks and "-", upper-cased, as the search keys are made.
  void squeeze() {
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_size; ++i) {
      const char16_t c = m_chars[i];
      if (c != u' ' && c != u'-') m_chars[kept++] = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
    }
    m_size = kept;
  }
  void upper() {
    for (qsizetype i = 0; i < m_size; ++i) {
      if (m_chars[i] >= u'a' && m_chars[i] <= u'z') m_chars[i] = char16_t(m_chars[i] - u'a' + u'A');
    }
  }
  QStringView view() const { return {m_chars, m_size}; }

 private:
  char16_t m_chars[128];
  qsizetype m_size = 0;
};

// The fields the workload fills; the others stay blank.
constexpr const char* kFilled[] = {"ILM01", "ILM02", "ILM03", "ILM07", "ILM10", "ILM12", "ILM14", "ILM20",
                                   "ILM22", "ILM25", "ILM26", "ILM43", "ILM44", "SLM55", "SLM66"};
enum Filled { kIlm01, kIlm02, kIlm03, kIlm07, kIlm10, kIlm12, kIlm14, kIlm20, kIlm22, kIlm25, kIlm26, kIlm43,
              kIlm44, kSlm55, kSlm66, kFilledCount };
using Row = std::array<Text, kFilledCount>;

// The values of the filled fields of row i.
void makeRow(qint64 n, Row& row) {
  for (Text& text : row) text.clear();
  row[kIlm01].number(n, 10, ' ');
  row[kIlm02] << "20";
  row[kIlm02].number(10 + n % 16, 2) << ".";
  row[kIlm02].number(1 + n % 12, 2) << ".";
  row[kIlm02].number(1 + n % 28, 2);
  row[kIlm03] << "NAME";
  row[kIlm03].number(n * 7919 % 100000, 6);
  row[kIlm07].number(20 + n % 50, 2);
  row[kIlm10] << "SEOUL GU";
  row[kIlm10].number(n % 500, 4) << " DONG";
  row[kIlm12] << "02-";
  row[kIlm12].number(n * 31 % 10000, 4) << "-";
  row[kIlm12].number(n % 10000, 4);
  row[kIlm14] << "010-";
  row[kIlm14].number(n * 17 % 10000, 4) << "-";
  row[kIlm14].number(n * 13 % 10000, 4);
  (row[kIlm20] << "WAIT").number(n % 5, 1);
  row[kIlm22] << "    .  .  ";
  (row[kIlm25] << "FEE").number(n % 3, 1);
  row[kIlm26].number(n % 100, 3, ' ');
  (row[kIlm43] << "CAT").number(n % 9, 1);
  (row[kIlm44] << "STATE").number(n % 7, 1);
  row[kSlm55] << row[kIlm03] << row[kIlm12] << ",," << row[kIlm14] << ",";
  row[kSlm55].squeeze();
  row[kSlm66] << row[kIlm10];
  row[kSlm66].upper();
}

// The positions of the filled fields in the table, found once.
const QList<int>& filledIndexes() {
  static const QList<int> indexes = [] {
    QList<int> list;
    for (const char* filled : kFilled) {
      for (int i = 0; i < int(std::size(kFields)); ++i) {
        if (qstrcmp(kFields[i].name, filled) == 0) list << i;
      }
    }
    return list;
  }();
  return indexes;
}

void open(dbf::Table& table, const QString& folder, bool exclusive) {
  table.setFolder(folder);
  table.setTableName(kTableName);
  table.setExclusive(exclusive);
  table.open();
}

double millisecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// --- One run of ours (the child process) ------------------------------------

// Opens the table shared and seeks the code of every row in a scattered
// order; the rows found.
qint64 seekAll(dbf::Table& table, const QString& folder, qint64 rows) {
  Row row;
  qint64 hits = 0;
  open(table, folder, false);
  table.setOrder(table.orderOf(u"ILM01"));
  for (qint64 i = 1; i <= rows; ++i) {
    makeRow(i * 7919 % rows + 1, row);
    hits += table.seek(row[kIlm01].view());
  }
  return hits;
}

// Figure 3 alone, on the table a run of ours left in folder.
int runSeeks(const QString& folder, qint64 rows) {
  dbf::Table table;
  qint64 hits = 0;
  const double ms = millisecondsOf([&] { hits = seekAll(table, folder, rows); });
  std::printf("F3 %.1f found %lld\n", ms, qlonglong(hits));
  return 0;
}

// Prints "F<n> <ms>" per figure, then what the checks found; the work is
// the peer's, step for step. Without all, it stops once the tags are built.
int runEngine(const QString& folder, qint64 rows, bool all = true) {
  Row row;
  dbf::Table table;
  // Each figure with the peak of memory so far, to see which work sets it.
  const auto figure = [](int n, double ms, const QString& check = {}) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("F%d %.1f peak %.1f%s\n", n, ms, double(usage.ru_maxrss) / 1024,
                check.isEmpty() ? "" : qPrintable(u' ' + check));
    std::fflush(stdout);
  };

  figure(1, millisecondsOf([&] {
    dbf::Table::create(QDir(folder).filePath(kTableName), fields());
    open(table, folder, true);
    for (qint64 i = 1; i <= rows; ++i) {
      makeRow(i, row);
      table.append();
      for (int n = 0; n < kFilledCount; ++n) table.setText(filledIndexes()[n], row[n].view());
    }
    table.commit();
  }));

  // The 14 tags as the openers create them: together, from one pass over
  // the rows.
  const double buildMs = millisecondsOf([&] {
    QList<dbf::TagDef> tags;
    for (const char* tag : kTags) tags.append({QLatin1String(tag), QLatin1String(tag), {}, false, false});
    table.createTags(tags);
  });
  // The index as built, before the shared appends add to it.
  figure(2, buildMs, QStringLiteral("index %1 MB").arg(double(QFileInfo(QDir(folder).filePath(QStringLiteral("ILM.NSX"))).size()) / 1e6, 0, 'f', 1));
  table.close();
  if (!all) return 0;

  qint64 hits = 0;
  double ms = millisecondsOf([&] { hits = seekAll(table, folder, rows); });
  figure(3, ms, QStringLiteral("found %1").arg(hits));

  hits = 0;
  ms = millisecondsOf([&] {
    table.setOrder(0);
    table.setFilter(QStringLiteral("\"0101\" $ SLM55"));
    for (table.goTop(); !table.eof(); table.skip()) ++hits;
  });
  figure(4, ms, QStringLiteral("rows %1").arg(hits));
  table.setFilter({});

  figure(5, millisecondsOf([&] {
    table.setOrder(table.orderOf(u"ILM01"));
    for (qint64 i = rows + 1; i <= rows + kAppended; ++i) {
      makeRow(i, row);
      table.append();
      table.setText(u"ILM01", row[kIlm01].view());
      table.setText(u"ILM03", row[kIlm03].view());
      table.setText(u"SLM55", row[kSlm55].view());
      table.unlockRecord();
    }
    table.commit();
    table.close();
  }));

  open(table, folder, false);
  table.setOrder(table.orderOf(u"ILM01"));
  makeRow(rows + kAppended, row);
  std::printf("keys %lld last %s\n", qlonglong(table.visibleCount()), table.seek(row[kIlm01].view()) ? "found" : "missing");
  return 0;
}

// --- Several processes on the table (children of ours) ---------------------

// The place in kFilled of the field a tag is keyed on, or -1 (a blank field).
int filledOfTag(int tag) {
  for (int n = 0; n < kFilledCount; ++n)
    if (qstrcmp(kFilled[n], kTags[tag]) == 0) return n;
  return -1;
}

// A shared writer: rows appended as in figure 5 for ms milliseconds; prints
// "rows N".
int runAppender(const QString& folder, int ms) {
  Row row;
  dbf::Table table;
  open(table, folder, false);
  table.setOrder(table.orderOf(u"ILM01"));
  const qint64 first = table.recordCount() + 1;
  qint64 n = first;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (; std::chrono::steady_clock::now() < end; ++n) {
    makeRow(n, row);
    table.append();
    table.setText(u"ILM01", row[kIlm01].view());
    table.setText(u"ILM03", row[kIlm03].view());
    table.setText(u"SLM55", row[kSlm55].view());
    table.unlockRecord();
  }
  table.close();
  std::printf("rows %lld\n", qlonglong(n - first));
  return 0;
}

// A reader as a grid is one: in a tag chosen at random, a seek of a row's
// key (or the top, for a tag of a blank field) and a page of 20 rows, again
// and again for ms milliseconds. Prints "ready" once open, then "walks N".
int runWalker(const QString& folder, int ms) {
  Row row;
  dbf::Table table;
  open(table, folder, false);
  const qint64 rows = table.recordCount();
  std::printf("ready\n");
  std::fflush(stdout);
  quint64 state = quint64(::getpid()) * 0x9E3779B97F4A7C15ull;
  const auto next = [&](quint64 bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % bound;
  };
  qint64 walks = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (; std::chrono::steady_clock::now() < end; ++walks) {
    const int tag = int(next(std::size(kTags)));
    table.setOrder(tag + 1);
    const int filled = filledOfTag(tag);
    if (filled < 0) {
      table.goTop();
    } else {
      makeRow(qint64(next(quint64(rows))) + 1, row);
      table.seek(row[size_t(filled)].view());
    }
    for (int i = 0; i < 20 && !table.eof(); ++i) table.skip();
  }
  std::printf("walks %lld\n", qlonglong(walks));
  return 0;
}

// --- The comparison (the parent) ---------------------------------------------

struct RunResult {
  std::array<double, kFigures> ms{};
  double peakMiB = 0;
  double privateMiB = 0;
  double indexMB = 0;
  // Ours: the rows a shared writer appends in kContentionMs alone, and
  // beside kWalkers walkers.
  double aloneRows = 0;
  double walkedRows = 0;
  QString notes;
  QByteArray output;
  bool ok = false;
};

struct ChildResult {
  QByteArray output;
  double peakMiB = 0;
  double privateMiB = 0;
  bool ok = false;
};

// A child started, its output read from out.
struct Started {
  pid_t pid = 0;
  int out = -1;
};

// Starts program with arguments in folder, its output into a pipe.
Started startChild(const QByteArray& program, const QList<QByteArray>& arguments, const QString& folder) {
  Started started;
  int pipe[2];
  if (::pipe(pipe) != 0) return started;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(folder).constData());
  std::vector<char*> argv{const_cast<char*>(program.constData())};
  for (const QByteArray& argument : arguments) argv.push_back(const_cast<char*>(argument.constData()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    ::close(pipe[0]);
    return started;
  }
  return {pid, pipe[0]};
}

// The private (anonymous) resident memory of a process, in KiB; -1 once it
// has ended.
qint64 privateKiB(pid_t pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Reads the output of a started child to its end and waits for it; the
// peak of its resident memory from the system's account of it, and the
// peak of its private memory, looked at every few milliseconds. The first
// counts the pages of the shared libraries a process runs (Qt's and ICU's
// for ours, some 9 MiB, none for a peer linked statically); the second is
// the memory the engine's work takes.
ChildResult finishChild(const Started& started) {
  ChildResult result;
  if (started.pid == 0) return result;
  std::atomic<bool> ended{false};
  std::atomic<qint64> privatePeak{0};
  std::thread sampler([&] {
    for (; !ended.load(); std::this_thread::sleep_for(std::chrono::milliseconds(2)))
      privatePeak.store(std::max(privatePeak.load(), privateKiB(started.pid)));
  });
  char buffer[4096];
  for (ssize_t n; (n = ::read(started.out, buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
  ::close(started.out);
  ended.store(true);
  sampler.join();
  result.privateMiB = double(privatePeak.load()) / 1024;
  int status = 0;
  rusage usage{};
  ::wait4(started.pid, &status, 0, &usage);
  result.peakMiB = double(usage.ru_maxrss) / 1024;  // KiB on Linux
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

ChildResult runChild(const QByteArray& program, const QList<QByteArray>& arguments, const QString& folder) {
  return finishChild(startChild(program, arguments, folder));
}

// The number after word in a child's output, or -1.
double numberAfter(const QByteArray& output, const QByteArray& word) {
  for (const QByteArray& line : output.split('\n')) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() == 2 && words[0] == word) return words[1].toDouble();
  }
  return -1;
}

constexpr int kContentionMs = 3000;
constexpr int kWalkers = 3;

// The rows a shared writer appends to the table in folder in kContentionMs,
// alone and then beside kWalkers walkers; false when a child failed.
bool measureContention(const QByteArray& self, const QString& folder, RunResult& run) {
  const QByteArray path = QFile::encodeName(folder);
  const QByteArray ms = QByteArray::number(kContentionMs);
  const ChildResult alone = runChild(self, {"--append", path, ms}, folder);
  std::vector<Started> walkers;
  for (int i = 0; i < kWalkers; ++i) {
    // The walkers walk a while longer than the writer writes.
    walkers.push_back(startChild(self, {"--walk", path, QByteArray::number(kContentionMs + 1500)}, folder));
    // Each is open and at work before the next starts.
    char c = 0;
    while (::read(walkers.back().out, &c, 1) == 1 && c != '\n') {
    }
  }
  const ChildResult beside = runChild(self, {"--append", path, ms}, folder);
  bool ok = alone.ok && beside.ok;
  for (const Started& walker : walkers) ok = finishChild(walker).ok && ok;
  run.aloneRows = numberAfter(alone.output, "rows");
  run.walkedRows = numberAfter(beside.output, "rows");
  return ok && run.aloneRows > 0 && run.walkedRows >= 0;
}

// The figures of a run's output: per line "F<n> ...", the number before
// "ms" (the peer) or the second word (ours).
RunResult readFigures(const ChildResult& child) {
  RunResult run;
  run.ok = child.ok;
  run.peakMiB = child.peakMiB;
  run.privateMiB = child.privateMiB;
  std::array<bool, kFigures> seen{};
  for (const QByteArray& line : child.output.split('\n')) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 2 || words[0].size() != 2 || words[0][0] != 'F') continue;
    const int n = words[0][1] - '1';
    if (n < 0 || n >= kFigures) continue;
    const qsizetype ms = words.indexOf("ms");
    run.ms[size_t(n)] = words[ms > 0 ? ms - 1 : 1].toDouble();
    seen[size_t(n)] = true;
  }
  run.ok = run.ok && std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
  run.notes = QString::fromUtf8(child.output).simplified();
  run.output = child.output;
  return run;
}

// The size of the index file in folder, whatever the case of its name.
double indexMB(const QString& folder) {
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
    if (file.suffix().compare(u"NSX", Qt::CaseInsensitive) == 0) return double(file.size()) / 1e6;
  return 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int compare(const QByteArray& self, const QByteArray& peer, qint64 rows, int runs) {
  std::vector<RunResult> ours, theirs;
  for (int run = 1; run <= runs; ++run) {
    for (bool isPeer : {false, true}) {
      QTemporaryDir folder;
      const QByteArray rowsText = QByteArray::number(rows);
      const ChildResult child = isPeer ? runChild(peer, {rowsText}, folder.path())
                                       : runChild(self, {"--engine", QFile::encodeName(folder.path()), rowsText}, folder.path());
      RunResult result = readFigures(child);
      result.indexMB = indexMB(folder.path());
      if (result.ok && !isPeer) result.ok = measureContention(self, folder.path(), result);
      if (!result.ok) {
        std::fprintf(stderr, "run %d of %s failed: %s\n", run, isPeer ? "the peer" : "ours", qPrintable(result.notes));
        return 1;
      }
      std::printf("run %d %-5s", run, isPeer ? "peer" : "ours");
      for (double ms : result.ms) std::printf(" %8.1f", ms);
      std::printf("  ms, peak %.1f MiB (private %.1f), index %.1f MB", result.peakMiB, result.privateMiB, result.indexMB);
      if (!isPeer) std::printf(", shared writer %.0f rows alone, %.0f beside %d walkers", result.aloneRows, result.walkedRows, kWalkers);
      std::printf("\n");
      std::fflush(stdout);
      (isPeer ? theirs : ours).push_back(result);
    }
  }
  // What each found, to see that both did the same work.
  for (const RunResult* last : {&ours.back(), &theirs.back()}) {
    std::printf("  %s:", last == &ours.back() ? "ours" : "peer");
    for (const QByteArray& line : last->output.split('\n'))
      if (line.startsWith("F2") || line.startsWith("F3") || line.startsWith("F4") || line.startsWith("keys"))
        std::printf("  [%s]", line.simplified().constData());
    std::printf("\n");
  }
  std::printf("\n");

  const auto medianOf = [](const std::vector<RunResult>& results, const std::function<double(const RunResult&)>& of) {
    std::vector<double> values;
    for (const RunResult& result : results) values.push_back(of(result));
    return median(values);
  };
  std::printf("%lld rows, medians of %d runs each, alternating   ours      peer     ratio\n", qlonglong(rows), runs);
  for (int n = 0; n < kFigures; ++n) {
    const double a = medianOf(ours, [n](const RunResult& r) { return r.ms[size_t(n)]; });
    const double b = medianOf(theirs, [n](const RunResult& r) { return r.ms[size_t(n)]; });
    std::printf("%-40s %7.0f ms %7.0f ms  %5.2f\n", kFigureNames[n], a, b, a / b);
  }
  const double peakOurs = medianOf(ours, [](const RunResult& r) { return r.peakMiB; });
  const double peakPeer = medianOf(theirs, [](const RunResult& r) { return r.peakMiB; });
  std::printf("%-40s %6.1f MiB %6.1f MiB  %5.2f\n", "peak memory", peakOurs, peakPeer, peakOurs / peakPeer);
  const double privateOurs = medianOf(ours, [](const RunResult& r) { return r.privateMiB; });
  const double privatePeer = medianOf(theirs, [](const RunResult& r) { return r.privateMiB; });
  std::printf("%-40s %6.1f MiB %6.1f MiB  %5.2f\n", "peak private memory (without libraries)", privateOurs, privatePeer,
              privateOurs / privatePeer);
  const double sizeOurs = medianOf(ours, [](const RunResult& r) { return r.indexMB; });
  const double sizePeer = medianOf(theirs, [](const RunResult& r) { return r.indexMB; });
  std::printf("%-40s %7.1f MB %7.1f MB  %5.2f\n", "index file", sizeOurs, sizePeer, sizeOurs / sizePeer);
  const double alone = medianOf(ours, [](const RunResult& r) { return r.aloneRows; });
  const double beside = medianOf(ours, [](const RunResult& r) { return r.walkedRows; });
  std::printf("\nours: a shared writer's rows in %d s, alone %.0f, beside %d walkers %.0f: %.2f of its alone rate\n",
              kContentionMs / 1000, alone, kWalkers, beside, beside / alone);
  return 0;
}

// One run of ours on a table of rows, then the figure of several PCs at
// once on the table it left.
int contention(const QByteArray& self, qint64 rows) {
  QTemporaryDir folder;
  const QByteArray path = QFile::encodeName(folder.path());
  RunResult run = readFigures(runChild(self, {"--engine", path, QByteArray::number(rows)}, folder.path()));
  if (!run.ok || !measureContention(self, folder.path(), run)) {
    std::fprintf(stderr, "the run failed: %s\n", qPrintable(run.notes));
    return 1;
  }
  std::printf("ours, %lld rows: a shared writer's rows in %d s, alone %.0f, beside %d walkers %.0f: %.2f of its alone rate\n",
              qlonglong(rows), kContentionMs / 1000, run.aloneRows, kWalkers, run.walkedRows, run.walkedRows / run.aloneRows);
  return 0;
}

int usage() {
  std::fputs("usage: index_bench PEER [ROWS [RUNS]]\n       index_bench --contention ROWS\n"
             "       index_bench --engine|--build|--seeks|--append|--walk FOLDER N\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const bool child = argc == 4 && argv[1][0] == '-';
    if (child && qstrcmp(argv[1], "--engine") == 0)
      return runEngine(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    if (child && qstrcmp(argv[1], "--append") == 0) return runAppender(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    if (child && qstrcmp(argv[1], "--build") == 0)
      return runEngine(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(), false);
    if (child && qstrcmp(argv[1], "--seeks") == 0)
      return runSeeks(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    if (child && qstrcmp(argv[1], "--walk") == 0) return runWalker(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    const QByteArray self = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    if (argc == 3 && qstrcmp(argv[1], "--contention") == 0) {
      const qint64 rows = QByteArray(argv[2]).toLongLong();
      return rows < 1 ? usage() : contention(self, rows);
    }
    if (argc < 2 || argc > 4 || argv[1][0] == '-') return usage();
    const qint64 rows = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100'000;
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 5;
    if (rows < 1 || runs < 1) return usage();
    const QByteArray peer = QFile::encodeName(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    return compare(self, peer, rows, runs);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", qPrintable(failure.text()));
    return 1;
  }
}
