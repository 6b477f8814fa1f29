// The grid model: rows of the order and filter, cells by column, refresh
// after other cursors wrote, record numbers and grid rows, failures while
// painting, and a table of 100,000 rows read and scrolled without loading it.

#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "tests/support/failure_kind.h"
#include "tests/support/process_figures.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

using dbf::GridColumn;
using dbf::Table;
using dbf::TableModel;

// Checks a grid model against real DBF files in temporary folders. One fixture writes six small
// records with two tags before each test; the other writes a large table once and shares it among
// tests that only read it. Tests drive the model directly or through a view, while a second,
// shared cursor writes to the same file, so changes reach the model by way of the disk and a
// refresh. Expected rows are record numbers, which tie each grid row back to the order in which
// setup appended the records.
const QString kPeople = QStringLiteral("PEOPLE.DBF");

// Record numbers 1 to 6; record 4 is deleted.
struct Person {
  const char* code;
  const char* name;
  double qty;
};
// A row's place here is its record number, and the quantities are picked for the filter QTY > 1:
// it keeps records 1, 2 and 6 (3, 12.5 and 2) and drops record 3 (0) and record 5 (exactly 1).
// Record 4 would pass with 7, so only its deletion keeps it out.
const Person kRows[] = {{"C3", "이순신", 3}, {"A1", "Kim", 12.5}, {"B2", "가나", 0},
                        {"E5", "박", 7},     {"D4", "Lee", 1},    {"F6", "최", 2}};

// Orders: 1 by code, 2 by name descending (CP949 byte order: ASCII, then
// 가 < 박 < 이 < 최).
constexpr int kByCode = 1;
// Both numbers follow the sequence of createTag calls in SetUp; swapping those calls would swap
// the orders.
constexpr int kByNameDown = 2;

// Collects what QAbstractItemModelTester reports while it lives.
class TesterReports {
 public:
  // Has to be built before the model tester, or early reports are lost. The list and the old
  // handler are static because Qt takes a plain function as handler, so only one object may live
  // at a time: a second would save collect as its own predecessor, and forwarding would recurse.
  TesterReports() {
    s_reports.clear();
    s_previous = qInstallMessageHandler(&collect);
  }
  ~TesterReports() { qInstallMessageHandler(s_previous); }
  const QStringList& reports() const { return s_reports; }

 private:
  // Messages of other categories are passed on, so ordinary warnings of a test still come out and
  // don't count as tester reports.
  static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "qt.modeltest") == 0)
      s_reports.append(message);
    else if (s_previous)
      s_previous(type, context, message);
  }
  static inline QStringList s_reports;
  static inline QtMessageHandler s_previous = nullptr;
};

// GoogleTest builds a new fixture for each test, so every test has its own folder and may change
// the records freely.
class TableModelTest : public ::testing::Test {
 protected:
  // Writes through an exclusive cursor that is local to this method, so it is gone before a test
  // opens the table shared.
  void SetUp() override {
    Table::create(m_dir.filePath(kPeople), {{QStringLiteral("CODE"), 'C', 6, 0},
                                            {QStringLiteral("NAME"), 'C', 10, 0},
                                            {QStringLiteral("QTY"), 'N', 6, 1},
                                            {QStringLiteral("DAY"), 'D', 8, 0}});
    Table table;
    open(table, true);
    int day = 0;
    for (const Person& person : kRows) {
      table.append();
      table.setText(u"CODE", QString::fromUtf8(person.code));
      table.setText(u"NAME", QString::fromUtf8(person.name));
      table.setNumber(u"QTY", person.qty);
      // The day counts up with the record number, so record 1 gets 2024-01-01, the date the
      // formatter test expects.
      table.setDate(u"DAY", QDate(2024, 1, ++day));
    }
    table.go(4);
    table.deleteRecord();
    // The tags are made after the rows and the deletion, so they are built over existing records.
    // The fourth value is the direction: false here, true for the descending name tag.
    table.createTag({QStringLiteral("CODE"), QStringLiteral("CODE"), QString(), false, false});
    table.createTag({QStringLiteral("NAMEDOWN"), QStringLiteral("NAME"), QString(), true, false});
  }

  // Shared is the default because the tests write through this cursor while a model has the same
  // table open.
  void open(Table& table, bool exclusive = false) {
    table.setFolder(m_dir.path());
    table.setTableName(kPeople);
    table.setExclusive(exclusive);
    table.open();
  }

  // CODE and NAME give no alignment and so show the default, left and vertically centred; QTY sets
  // its own.
  static QList<GridColumn> columns() {
    return {{QStringLiteral("CODE"), QStringLiteral("코드")},
            {QStringLiteral("NAME"), QStringLiteral("이름")},
            {QStringLiteral("QTY"), QStringLiteral("수량"), Qt::AlignRight | Qt::AlignVCenter}};
  }

  // Columns go in before the table is opened, so open checks them against the fields. Order 0 is
  // record order, without a tag.
  void openModel(TableModel& model, int order = 0, const QString& filter = QString()) {
    model.setColumns(columns());
    model.open(m_dir.path(), kPeople, order, filter);
  }

  // Record numbers of the model's rows, read from the first row down or from
  // the last row up.
  static QList<qint64> recNos(const TableModel& model, bool upwards = false) {
    // Each number is stored at its row, not in reading sequence, so both directions give the same
    // list. With five rows, upwards reads rows 4, 3, 2, 1, 0 and still returns them from the top
    // down.
    QList<qint64> seen(model.rowCount());
    for (int i = 0; i < model.rowCount(); ++i) {
      const int row = upwards ? model.rowCount() - 1 - i : i;
      seen[row] = model.recNo(row);
    }
    return seen;
  }

  static QString cell(const TableModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
  }

  QTemporaryDir m_dir;
};

TEST_F(TableModelTest, PassesTheModelTesterThroughEveryChange) {
  TesterReports tester;
  TableModel model;
  // Warning mode logs a broken model rule instead of ending the process, which lets the test
  // gather all reports and show them at the end.
  QAbstractItemModelTester check(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  openModel(model);
  model.setOrderColumn(0);
  model.setOrder(kByCode);
  model.setFilter(QStringLiteral("QTY > 1"));
  Table other;
  open(other);
  other.append();
  other.setText(u"CODE", u"G7");
  // The quantity must pass the filter set above; with 1 or less the row count would stay the same
  // and refresh would not meet a grown table.
  other.setNumber(u"QTY", 5);
  other.commit();
  model.refresh();  // a row more
  other.go(1);
  other.setText(u"NAME", u"바뀜");
  other.commit();
  model.refresh();  // as many rows
  model.setColumns(columns().mid(0, 2));
  model.close();
  EXPECT_TRUE(tester.reports().isEmpty()) << tester.reports().join(u'\n').toStdString();
}

TEST_F(TableModelTest, CellsShowTheirFieldsAsTheColumnsSay) {
  // A date arrives as eight digits: 20240101 is cut into 2024, 01 and 01 and shown as 2024.01.01.
  auto dotted = [](const QString& day) { return day.left(4) + u'.' + day.mid(4, 2) + u'.' + day.mid(6); };
  auto bracketed = [](const QString& text) { return u'[' + text + u']'; };
  QList<GridColumn> shown = columns();
  shown.append({QStringLiteral("DAY"), QStringLiteral("일자"), Qt::AlignCenter, dotted, 0xDAEDFA});
  // The lower-case name shows that fields are found whatever their case, and that one field may
  // feed two columns. The brackets make the padding of the six-byte field visible, which the plain
  // CODE column drops.
  shown.append({QStringLiteral("code"), QStringLiteral("원문"), Qt::AlignLeft, bracketed});
  TableModel model;
  model.setColumns(shown);
  model.open(m_dir.path(), kPeople);
  // Only marks a column with the yellow background; the rows stay in record order, so row 0 is
  // still record 1.
  model.setOrderColumn(1);

  struct Expected {
    QString text;
    Qt::Alignment alignment;
    QColor background;
  };
  const QList<Expected> expected = {
      {QStringLiteral("C3"), Qt::AlignLeft | Qt::AlignVCenter, Qt::white},
      {QStringLiteral("이순신"), Qt::AlignLeft | Qt::AlignVCenter, Qt::yellow},  // 6 bytes + 4 blanks
      {QStringLiteral("3.0"), Qt::AlignRight | Qt::AlignVCenter, Qt::white},
      {QStringLiteral("2024.01.01"), Qt::AlignCenter, QColor(0xDA, 0xED, 0xFA)},
      {QStringLiteral("[C3    ]"), Qt::AlignLeft, Qt::white},  // the formatter gets the blanks
  };
  ASSERT_EQ(model.columnCount(), expected.size());
  for (int column = 0; column < expected.size(); ++column) {
    SCOPED_TRACE(column);
    const QModelIndex index = model.index(0, column);
    EXPECT_EQ(index.data().toString(), expected[column].text);
    EXPECT_EQ(index.data(Qt::TextAlignmentRole).toInt(), int(expected[column].alignment));
    EXPECT_EQ(index.data(Qt::BackgroundRole).value<QColor>(), expected[column].background);
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), shown[column].title);
  }
  EXPECT_EQ(cell(model, 1, 2), QStringLiteral("12.5"));
  EXPECT_EQ(model.data(model.index(1, 0), TableModel::kRecNoRole).toLongLong(), 2);

  // -1 stands for no marked column, and the yellow cell turns white again.
  model.setOrderColumn(-1);
  EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

TEST_F(TableModelTest, ColumnsOfMissingFieldsAreRefused) {
  TableModel model;
  openModel(model);
  // An open model checks new columns at once, and a refused set leaves the three earlier ones in
  // force.
  EXPECT_EQ(failureOf([&] { model.setColumns({{QStringLiteral("NOPE"), QStringLiteral("없음")}}); }),
            Failure::Kind::NotFound);
  EXPECT_EQ(model.columnCount(), 3);

  // A closed model has no fields to check against, so it accepts the column and the failure comes
  // from open, which must leave the model closed and without rows.
  TableModel closed;
  closed.setColumns({{QStringLiteral("NOPE"), QStringLiteral("없음")}});
  EXPECT_EQ(failureOf([&] { closed.open(m_dir.path(), kPeople); }), Failure::Kind::NotFound);
  EXPECT_FALSE(closed.isOpen());
  EXPECT_EQ(closed.rowCount(), 0);
}

TEST_F(TableModelTest, RowsAreThoseOfTheOrderAndTheFilter) {
  struct Case {
    int order;
    QString filter;
    QList<qint64> recNos;
  };
  // For example, names descending run 최, 이순신, 가나, Lee, Kim, which is 6, 1, 3, 5, 2 with record 4
  // left out. Adding QTY > 1 leaves 6, 1, 2, and excluding 최 leaves 1, 2.
  const QList<Case> cases = {
      {0, {}, {1, 2, 3, 5, 6}},
      {kByCode, {}, {2, 3, 1, 5, 6}},
      {kByNameDown, {}, {6, 1, 3, 5, 2}},
      {0, QStringLiteral("QTY > 1"), {1, 2, 6}},
      {kByCode, QStringLiteral("QTY > 1"), {2, 1, 6}},
      {kByNameDown, QStringLiteral("QTY > 1 .AND. NAME <> \"최\""), {1, 2}},
      {kByCode, QStringLiteral("QTY > 100"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("order %1, filter %2").arg(c.order).arg(c.filter).toStdString());
    TableModel downwards;
    openModel(downwards, c.order, c.filter);
    EXPECT_EQ(recNos(downwards), c.recNos);
    // From the last row up, as a grid scrolled to the end reads.
    TableModel upwards;
    // This model opens plain and gets its order and filter afterwards, while the first got them in
    // open; both ways must end in the same rows.
    openModel(upwards);
    upwards.setOrder(c.order);
    upwards.setFilter(c.filter);
    EXPECT_EQ(recNos(upwards, true), c.recNos);
    EXPECT_EQ(upwards.order(), c.order);
    EXPECT_EQ(upwards.filter(), c.filter);
  }
}

TEST_F(TableModelTest, RefreshShowsWhatOtherCursorsWrote) {
  TableModel model;
  openModel(model, kByCode);
  // The spies start after the model is open, so the reset caused by opening is not in the counts.
  QSignalSpy resets(&model, &TableModel::modelReset);
  QSignalSpy changes(&model, &TableModel::dataChanged);
  // Reading every row first matters: the model then holds rows that refresh has to give up.
  ASSERT_EQ(recNos(model), (QList<qint64>{2, 3, 1, 5, 6}));
  Table other;
  open(other);

  other.append();
  other.setText(u"CODE", u"G7");
  other.commit();
  EXPECT_EQ(model.rowCount(), 5);  // until refreshed
  model.refresh();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(recNos(model), (QList<qint64>{2, 3, 1, 5, 6, 7}));

  other.go(2);
  other.setText(u"CODE", u"Z9");  // moves to the end of the order
  other.commit();
  model.refresh();
  EXPECT_EQ(resets.count(), 1);
  // The count stays at six, so refresh reports changed data over the whole grid, from row 0,
  // column 0 to row 5, column 2, instead of a reset. A view can keep its place this way.
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].value<QModelIndex>(), model.index(0, 0));
  EXPECT_EQ(changes[0][1].value<QModelIndex>(), model.index(5, 2));
  EXPECT_EQ(recNos(model), (QList<qint64>{3, 1, 5, 6, 7, 2}));
  EXPECT_EQ(cell(model, 5, 0), QStringLiteral("Z9"));

  // The deletion lowers the count from six to five, so this refresh is a reset again.
  other.go(1);
  other.deleteRecord();
  model.refresh();
  EXPECT_EQ(resets.count(), 2);
  EXPECT_EQ(recNos(model), (QList<qint64>{3, 5, 6, 7, 2}));
}

TEST_F(TableModelTest, RowOfFindsTheGridRowOfARecord) {
  TableModel model;
  openModel(model, kByCode, QStringLiteral("QTY > 1"));  // records 2, 1, 6
  // Record 4 has a quantity of 7 and would pass the filter, so its -1 comes from the deletion
  // alone.
  const QList<std::pair<qint64, int>> cases = {
      {2, 0}, {1, 1}, {6, 2},
      {3, -1},   // outside the filter
      {4, -1},   // deleted
      {99, -1},  // past the end
      {0, -1},
  };
  // Before any row was read, then with the rows kept.
  for (bool read : {false, true}) {
    // The result is dropped on purpose; the call is there to make the model read all its rows.
    if (read) recNos(model);
    for (const auto& [recNo, row] : cases) {
      SCOPED_TRACE(QStringLiteral("record %1, rows read %2").arg(recNo).arg(read).toStdString());
      EXPECT_EQ(model.rowOf(recNo), row);
      if (row >= 0) {
        EXPECT_EQ(model.recNo(row), recNo);
      }
    }
  }
}

TEST_F(TableModelTest, FailureWhilePaintingLeavesTheCellEmptyAndIsToldOnce) {
  const QString notes = m_dir.filePath(QStringLiteral("NOTES.DBF"));
  Table::create(notes, {{QStringLiteral("CODE"), 'C', 4, 0}, {QStringLiteral("NOTE"), 'M', 10, 0}});
  {
    // The inner block ends the cursor's life before the memo file is removed below.
    Table table;
    table.setFolder(m_dir.path());
    table.setTableName(QStringLiteral("NOTES.DBF"));
    table.open();
    for (const char* code : {"AA01", "AA02"}) {
      table.append();
      table.setText(u"CODE", QString::fromLatin1(code));
      table.setText(u"NOTE", u"메모");
    }
    table.close();
  }
  // Without the memo file, CODE can still be read and NOTE can't, so the model opens and counts
  // its rows and fails only at single cells.
  ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("NOTES.SMT"))));

  TableModel model;
  QSignalSpy told(&model, &TableModel::failureRemembered);
  model.setColumns({{QStringLiteral("CODE"), QStringLiteral("코드")}, {QStringLiteral("NOTE"), QStringLiteral("메모")}});
  model.open(m_dir.path(), QStringLiteral("NOTES.DBF"));
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(cell(model, 0, 0), QStringLiteral("AA01"));
  EXPECT_EQ(cell(model, 0, 1), QString());
  EXPECT_EQ(cell(model, 1, 1), QString());  // the same failure again
  EXPECT_EQ(told.count(), 0);               // not while the view paints
  // The signal is queued and arrives with the event loop; two failed cells give one signal.
  QCoreApplication::processEvents();
  EXPECT_EQ(told.count(), 1);
  const QString failure = model.takeFailure();
  EXPECT_TRUE(failure.contains(QStringLiteral("NOTES.SMT"))) << failure.toStdString();
  // Taking the failure clears it, so a second take is empty. After the refresh the same failure is
  // remembered anew, with the same text.
  EXPECT_EQ(model.takeFailure(), QString());

  model.refresh();
  EXPECT_EQ(cell(model, 1, 1), QString());
  EXPECT_EQ(model.takeFailure(), failure);
}

// --- 100,000 rows ----------------------------------------------------------

qint64 peakKilobytes() {
  // Linux gives ru_maxrss in kilobytes, so it is returned as it is. The zeroed struct makes a
  // failed call yield 0.
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Memory the process holds now; -1 when the system does not say.
qint64 residentKilobytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  // The second number is the resident size in pages: 500 pages of 4096 bytes give 2000 KB.
  const QList<QByteArray> pages = statm.readAll().split(' ');
  return pages.size() > 1 ? pages[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

class BigTableModelTest : public ::testing::Test {
 protected:
  // Inside this class the name hides the array of people above.
  static constexpr int kRows = 100'000;
  // Reading a row costs a read of the row and one of the record count;
  // whatever reads a tenth of the table fails this bound.
  static constexpr qint64 kReadsPerRow = 10;

  // The table, written once for the suite: CODE is the row's number,
  // right-aligned; records are 101 bytes.
  static void SetUpTestSuite() {
    // A static pointer, since suite setup runs without a fixture object; deleting it in
    // TearDownTestSuite removes the folder.
    s_dir = new QTemporaryDir;
    Table::create(s_dir->filePath(QStringLiteral("BIG.DBF")), {{QStringLiteral("CODE"), 'C', 10, 0},
                                                                {QStringLiteral("NAME"), 'C', 30, 0},
                                                                {QStringLiteral("NOTE"), 'C', 60, 0}});
    QElapsedTimer timer;
    timer.start();
    Table table;
    table.setFolder(s_dir->path());
    table.setTableName(QStringLiteral("BIG.DBF"));
    table.setExclusive(true);
    table.open();
    table.setFastMode(true);
    for (int i = 1; i <= kRows; ++i) {
      table.append();
      // The leading blanks make text order equal number order: 9 sorts before 10 only when both
      // are padded to the same width. The descending tag and the checks in read depend on it.
      table.setText(u"CODE", QString::number(i).rightJustified(10));
      // 7919 shares no factor with 100000, so all names differ while following no record order:
      // record 1 gets NAME007919, record 2 NAME015838. The largest product, 791,900,000, still
      // fits an int.
      table.setText(u"NAME", QStringLiteral("NAME%1").arg((i * 7919) % 100000, 6, 10, QLatin1Char('0')));
    }
    table.setFastMode(false);
    // Built once over the finished rows, so the appends have no tag to keep up.
    table.createTag({QStringLiteral("CODEDOWN"), QStringLiteral("CODE"), QString(), true, false});
    std::printf("[ figures  ] %d rows written and indexed in %lld ms\n", kRows, qint64(timer.elapsed()));
  }
  static void TearDownTestSuite() { delete s_dir; }

  static void open(TableModel& model) {
    model.setColumns({{QStringLiteral("CODE"), QStringLiteral("번호")}, {QStringLiteral("NAME"), QStringLiteral("이름")}});
    model.open(s_dir->path(), QStringLiteral("BIG.DBF"));
  }

  // Checks the rows' codes: counting up from the top in natural order, down
  // from kRows in the descending order.
  static void read(const TableModel& model, const QList<int>& rows, bool descending) {
    for (int row : rows) {
      // Row 0 is number 1 in natural order and 100000 in descending order; row 99999 is the
      // reverse.
      const int number = descending ? kRows - row : row + 1;
      // A failed assertion leaves only this helper; the calling test goes on with its next step.
      ASSERT_EQ(model.data(model.index(row, 0)).toString().trimmed(), QString::number(number)) << row;
    }
  }

  // The first and the last rows.
  static QList<int> ends() {
    QList<int> rows;
    // 51 rows from the top and 50 from the end, the 101 that the read bounds multiply.
    for (int row = 0; row <= 50; ++row) rows.append(row);
    for (int row = kRows - 50; row < kRows; ++row) rows.append(row);
    return rows;
  }

  // Rows near one another and far apart, in no order.
  static QList<int> scattered() {
    // The fixed seed gives the same rows on each call, so both orders are measured on the same
    // pattern.
    QRandomGenerator random(7);
    QList<int> rows;
    for (int i = 0; i < 300; ++i) {
      const int last = rows.isEmpty() ? 0 : rows.last();
      // Every third row is a jump anywhere; the two after it move at most 300 rows from the one
      // before, and the clamp keeps them inside the table.
      rows.append(i % 3 == 0 ? random.bounded(kRows) : std::clamp(last + random.bounded(-300, 300), 0, kRows - 1));
    }
    return rows;
  }

  static inline QTemporaryDir* s_dir = nullptr;
};

TEST_F(BigTableModelTest, OpensAtOnceAndReadsOnlyTheRowsAskedFor) {
  const qint64 residentBefore = residentKilobytes();
  QElapsedTimer timer;
  timer.start();
  TableModel model;
  open(model);
  ASSERT_EQ(model.rowCount(), kRows);
  const double openMs = timer.nsecsElapsed() / 1e6;

  struct Figure {
    const char* what;
    double ms;
    qint64 reads;
  };
  QList<Figure> figures;
  auto measure = [&](const char* what, const std::function<void()>& work) {
    const qint64 before = readCalls();
    timer.restart();
    work();
    // Braced values are evaluated from left to right, so the time is taken before the read counter
    // is asked again.
    figures.append({what, timer.nsecsElapsed() / 1e6, readCalls() - before});
  };
  measure("natural order, rows 0-50 and 99950-99999", [&] { read(model, ends(), false); });
  measure("natural order, 300 rows near and far", [&] { read(model, scattered(), false); });
  measure("descending tag, count", [&] {
    model.setOrder(1);
    // Counting belongs to the measured work, as the cost of a new order may fall on the first
    // count.
    EXPECT_EQ(model.rowCount(), kRows);
  });
  measure("descending tag, rows 0-50 and 99950-99999", [&] { read(model, ends(), true); });
  measure("descending tag, 300 rows near and far", [&] { read(model, scattered(), true); });

  const qint64 tableKilobytes = QFile(s_dir->filePath(QStringLiteral("BIG.DBF"))).size() / 1024;
  const qint64 growth = residentKilobytes() - residentBefore;
  std::printf("[ figures  ] open with count: %.1f ms\n", openMs);
  for (const Figure& figure : figures)
    std::printf("[ figures  ] %s: %.1f ms, %lld reads\n", figure.what, figure.ms, figure.reads);
  std::printf("[ figures  ] memory grew by %lld KB while opening and reading, peak %lld KB (table %lld KB)\n",
              growth, peakKilobytes(), tableKilobytes);

  // The row checks have already run by now; only the bounds below need the figures, and a negative
  // value means there are none.
  if (readCalls() < 0 || residentBefore < 0) GTEST_SKIP() << "no read counts or memory figures on this system";
  // Indexes follow the sequence of measure calls: 0 and 3 are the two runs over both ends. Each
  // may take 1010 reads, far fewer than the table has rows; the other runs are only printed.
  EXPECT_LE(figures[0].reads, 101 * kReadsPerRow);
  EXPECT_LE(figures[3].reads, 101 * kReadsPerRow);
  EXPECT_LT(growth, tableKilobytes);  // holding the rows would take at least the file's size
}

TEST_F(BigTableModelTest, GridScrollsToTheEndReadingOnlyTheRowsShown) {
  TableModel model;
  open(model);
  model.setOrderColumn(0);
  QTableView view;
  view.setModel(&model);
  view.resize(500, 400);
  view.setColumnWidth(0, 200);
  view.show();
  // Lets the view lay itself out and paint its first rows before counting starts, so those reads
  // are not charged to the scroll.
  QCoreApplication::processEvents();

  const qint64 before = readCalls();
  QElapsedTimer timer;
  timer.start();
  view.scrollToBottom();
  // grab paints the viewport within the call, so the reads of the newly shown rows fall inside the
  // measured span.
  const QImage shown = view.viewport()->grab().toImage();
  const qint64 reads = readCalls() - before;
  std::printf("[ figures  ] grid scrolled to the end and painted: %.1f ms, %lld reads\n", timer.nsecsElapsed() / 1e6,
              reads);

  const int last = view.rowAt(view.viewport()->height() - 2);
  ASSERT_EQ(last, kRows - 1);
  EXPECT_EQ(model.recNo(last), kRows);
  // The middle of the last row but one, clear of the lines between rows.
  const int y = view.rowViewportPosition(last - 1) + view.rowHeight(last - 1) / 2;
  // 196 is four pixels inside the right edge of the 200-pixel column, away from left-aligned text,
  // so the pixel shows the background of the marked column.
  EXPECT_EQ(shown.pixelColor(view.columnViewportPosition(0) + 196, y), QColor(Qt::yellow));
  EXPECT_EQ(shown.pixelColor(view.columnViewportPosition(1) + view.columnWidth(1) - 4, y), QColor(Qt::white));
  // A negative count means the system gives no figures; the bound is then left out while the
  // checks on rows and colours still hold.
  if (before >= 0) {
    EXPECT_LE(reads, 100 * kReadsPerRow);  // a screenful, not the table
  }
}

}  // namespace
