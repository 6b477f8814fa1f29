// The table engine's index on the job-seeker table: 100,000 rows of its 45
// character fields, its 14 tags, seeks by code, a substring filter over the
// search key, and shared appends that keep every tag current. Prints one
// line per figure against the time the engine must beat, and the peak
// memory.
//
// Usage: index_bench [FOLDER]   (an empty folder; a temporary one by default)
#include "dbf/table.h"
#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>

namespace {

constexpr int kRows = 100'000;
constexpr int kAppended = 10'000;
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
void makeRow(int i, Row& row) {
  for (Text& text : row) text.clear();
  const qint64 n = i;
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

void appendRow(dbf::Table& table, int i, Row& row) {
  makeRow(i, row);
  table.append();
  for (int n = 0; n < kFilledCount; ++n) table.setText(filledIndexes()[n], row[n].view());
  table.commit();
  table.unlockRecord();
}

void open(dbf::Table& table, const QString& folder, bool exclusive) {
  table.setFolder(folder);
  table.setTableName(kTableName);
  table.setExclusive(exclusive);
  table.open();
}

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peak resident memory of the process so far.
double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;  // KiB on Linux
}

int missed = 0;

void report(int figure, const char* what, double seconds, double target, const QString& check = {}) {
  const bool beaten = seconds < target;
  if (!beaten) ++missed;
  std::printf("(%d) %-60s %6.3f s  target %.3f s  %-6s  peak %5.1f MiB%s\n", figure, what, seconds, target,
              beaten ? "beaten" : "MISSED", peakMiB(), check.isEmpty() ? "" : qPrintable(QStringLiteral("  (") + check + u')'));
  std::fflush(stdout);
}

void run(const QString& folder) {
  Row row;
  // What making the values costs, to read the first figure against.
  qsizetype characters = 0;
  const double making = secondsOf([&] {
    for (int i = 1; i <= kRows; ++i) {
      makeRow(i, row);
      for (const Text& text : row) characters += text.view().size();
    }
  });
  std::printf("(making the values of the 100,000 rows, part of figure 1: %.3f s, %lld characters)\n", making,
              qlonglong(characters));

  dbf::Table table;
  double seconds = secondsOf([&] {
    dbf::Table::create(QDir(folder).filePath(kTableName), fields());
    open(table, folder, true);
    for (int i = 1; i <= kRows; ++i) appendRow(table, i, row);
  });
  report(1, "create and append 100,000 rows, exclusive, no index", seconds, 0.5);

  seconds = secondsOf([&] {
    for (const char* tag : kTags) table.createTag({QLatin1String(tag), QLatin1String(tag), {}, false, false});
  });
  report(2, "build the 14 tags", seconds, 0.4);
  table.close();

  qint64 hits = 0;
  seconds = secondsOf([&] {
    open(table, folder, false);
    table.setOrder(table.orderOf(u"ILM01"));
    for (int i = 1; i <= kRows; ++i) {
      makeRow(int(qint64(i) * 7919 % kRows + 1), row);
      hits += table.seek(row[kIlm01].view());
    }
  });
  report(3, "reopen shared, order ILM01, seek 100,000 codes", seconds, 0.6,
         QStringLiteral("%1 found of %2").arg(hits).arg(kRows));

  qint64 expected = 0;
  for (int i = 1; i <= kRows; ++i) {
    makeRow(i, row);
    expected += row[kSlm55].view().contains(u"0101");
  }
  hits = 0;
  seconds = secondsOf([&] {
    table.setOrder(0);
    table.setFilter(QStringLiteral("\"0101\" $ SLM55"));
    for (table.goTop(); !table.eof(); table.skip()) ++hits;
  });
  report(4, "natural order, filter \"0101\" $ SLM55, walk counting rows", seconds, 0.060,
         QStringLiteral("%1 rows, %2 expected").arg(hits).arg(expected));
  table.setFilter({});

  seconds = secondsOf([&] {
    table.setOrder(table.orderOf(u"ILM01"));
    for (int i = kRows + 1; i <= kRows + kAppended; ++i) {
      makeRow(i, row);
      table.append();
      table.setText(u"ILM01", row[kIlm01].view());
      table.setText(u"ILM03", row[kIlm03].view());
      table.setText(u"SLM55", row[kSlm55].view());
      table.commit();
      table.unlockRecord();
    }
  });
  const qint64 inOrder = table.visibleCount();
  makeRow(kRows + kAppended, row);
  const bool lastFound = table.seek(row[kIlm01].view());
  report(5, "shared, order ILM01, append 10,000 rows with 14 tags current", seconds, 0.8,
         QStringLiteral("%1 rows in order ILM01, the last code %2").arg(inOrder).arg(lastFound ? "found" : "NOT FOUND"));
  table.close();

  const QDir dir(folder);
  std::printf("peak memory %.1f MiB; table %.1f MiB, index %.1f MiB\n", peakMiB(),
              double(QFileInfo(dir.filePath(kTableName)).size()) / (1 << 20),
              double(QFileInfo(dir.filePath(QStringLiteral("ILM.NSX"))).size()) / (1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir scratch;
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
  if (argc > 2 || folder.isEmpty()) {
    std::fputs("usage: index_bench [FOLDER]\n", stderr);
    return 2;
  }
  try {
    run(folder);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", qPrintable(failure.text()));
    return 1;
  }
  return missed == 0 ? 0 : 1;
}
