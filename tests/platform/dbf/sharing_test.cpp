// Several processes on one table: each test drives worker processes
// (dbf_worker) and, where it helps, a cursor of its own, and checks what the
// others see. Waits are on the workers' answers, never fixed sleeps.
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/platform/dbf/sharing_rows.h"
#include "tests/platform/dbf/sharing_tags.h"
#include "tests/platform/dbf/worker_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace {

// Generous, for a loaded two-core machine; a healthy run answers in
// milliseconds.

using SharingWorker = WorkerProcess;

// A row as the tests write it: which worker, which of its rows, and
// whether the note made from both is intact.
struct SharingRow {
  int worker = 0;
  int seq = 0;
  bool whole = false;
  bool blank = false;

  bool operator==(const SharingRow&) const = default;
};

void PrintTo(const SharingRow& row, std::ostream* out) {
  *out << "row " << row.worker << "/" << row.seq << (row.whole ? "" : " (note does not match)");
}

SharingRow currentRow(const dbf::Table& table) {
  SharingRow row;
  row.worker = int(table.number(u"WORKER"));
  row.seq = int(table.number(u"SEQ"));
  const QString note = table.text(u"NOTE").trimmed();
  row.whole = note == sharing::noteFor(row.worker, row.seq);
  row.blank = row.worker == 0 && row.seq == 0 && note.isEmpty();
  return row;
}

SharingRow rowOf(int worker, int seq) { return {worker, seq, true, false}; }

// A "row WORKER SEQ RECNO" answer: the row and the record number.
std::pair<SharingRow, qint64> parseRowAnswer(const QString& line) {
  const QStringList parts = line.split(QLatin1Char(' '));
  if (parts.size() != 4 || parts[0] != u"row") return {};
  return {rowOf(parts[1].toInt(), parts[2].toInt()), parts[3].toLongLong()};
}

// A "fail KIND MS" answer.
struct FailAnswer {
  QString kind;
  int elapsedMs = -1;
};

FailAnswer parseFailAnswer(const QString& line) {
  const QStringList parts = line.split(QLatin1Char(' '));
  if (parts.size() != 3 || parts[0] != u"fail") return {};
  return {parts[1], parts[2].toInt()};
}

class SharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    dbf::Table::create(tablePath(), sharing::fields());
  }

  // A test that fails keeps its folder, its tables as the failure left
  // them and what it logged, to be looked at and run again from its seed.
  void TearDown() override {
    if (!HasFailure()) return;
    m_folder.setAutoRemove(false);
    QFile log(m_folder.filePath(QStringLiteral("test.log")));
    if (log.open(QIODevice::WriteOnly)) log.write((m_log.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    std::cerr << "the failed test's tables and log are kept in " << m_folder.path().toStdString() << std::endl;
  }

  void note(const QString& line) { m_log << line; }

  QString tablePath() const { return m_folder.filePath(QStringLiteral("SHARED.DBF")); }

  void openHere(dbf::Table& table, bool exclusive = false) const {
    table.setFolder(m_folder.path());
    table.setTableName(QStringLiteral("SHARED.DBF"));
    table.setExclusive(exclusive);
    table.open();
  }

  // Every row of the table by record number, deleted or not.
  std::vector<SharingRow> rowsOnDisk() const {
    dbf::Table table;
    openHere(table);
    std::vector<SharingRow> rows;
    const qint64 count = table.recordCount();
    for (qint64 recNo = 1; recNo <= count; ++recNo) {
      table.go(recNo);
      rows.push_back(currentRow(table));
    }
    return rows;
  }

  QTemporaryDir m_folder;
  QStringList m_log;
};

// A number from the environment, else fallback: the kill test runs more
// rounds by hand, or again from the seed a failure named.
quint32 numberFromEnvironment(const char* name, quint32 fallback) {
  bool ok = false;
  const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
  return ok ? value : fallback;
}

TEST_F(SharingTest, RowsAppendedBySeveralProcessesAreEachThereOnce) {
  constexpr int kWorkers = 4;
  constexpr int kRowsEach = 150;
  std::vector<std::unique_ptr<SharingWorker>> workers;
  for (int id = 1; id <= kWorkers; ++id) {
    workers.push_back(std::make_unique<SharingWorker>(tablePath()));
    ASSERT_EQ(workers.back()->ask(QStringLiteral("open shared")), u"ok");
    ASSERT_EQ(workers.back()->ask(QStringLiteral("timeout 30000")), u"ok");
  }
  // Every worker is open before any starts, so the appends overlap.
  for (int id = 1; id <= kWorkers; ++id) workers[id - 1]->send(QStringLiteral("append %1 %2").arg(id).arg(kRowsEach));

  std::map<qint64, SharingRow> acknowledged;
  for (auto& worker : workers) {
    for (QString line = worker->nextLine(); line != u"done"; line = worker->nextLine()) {
      const auto [row, recNo] = parseRowAnswer(line);
      ASSERT_TRUE(row.whole) << "unexpected answer: " << line.toStdString();
      EXPECT_TRUE(acknowledged.emplace(recNo, row).second) << "record " << recNo << " given to two rows";
    }
  }

  const std::vector<SharingRow> rows = rowsOnDisk();
  ASSERT_EQ(rows.size(), size_t(kWorkers * kRowsEach));
  std::set<std::pair<int, int>> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    const SharingRow& row = rows[i];
    EXPECT_TRUE(row.whole) << "record " << i + 1 << " is not a whole row";
    EXPECT_TRUE(seen.emplace(row.worker, row.seq).second)
        << "row " << row.worker << "/" << row.seq << " is there twice";
    EXPECT_EQ(row, acknowledged[qint64(i + 1)]) << "record " << i + 1 << " is not the row its writer reported";
  }
}

TEST_F(SharingTest, WaitingForARowLockedByAnotherProcessTimesOut) {
  {
    dbf::Table table;
    openHere(table);
    sharing::appendRow(table, 1, 1);
  }
  SharingWorker holder(tablePath());
  SharingWorker waiter(tablePath());
  for (const char* command : {"open shared", "go 1", "lock"}) ASSERT_EQ(holder.ask(QString::fromLatin1(command)), u"ok");
  for (const char* command : {"open shared", "timeout 300", "go 1"}) ASSERT_EQ(waiter.ask(QString::fromLatin1(command)), u"ok");

  const FailAnswer refused = parseFailAnswer(waiter.ask(QStringLiteral("lock")));
  EXPECT_EQ(refused.kind, u"Busy");
  EXPECT_GE(refused.elapsedMs, 290) << "gave up before the lock time-out";
  EXPECT_LT(refused.elapsedMs, 10'000) << "waited far past the lock time-out";

  // A write to the locked row waits the same way and writes nothing; the
  // change stays pending and goes in once the holder lets go.
  ASSERT_EQ(waiter.ask(QStringLiteral("set SEQ 2")), u"ok");
  ASSERT_EQ(waiter.ask(QStringLiteral("set NOTE ") + sharing::noteFor(1, 2)), u"ok");
  EXPECT_EQ(parseFailAnswer(waiter.ask(QStringLiteral("commit"))).kind, u"Busy");
  EXPECT_EQ(rowsOnDisk(), std::vector<SharingRow>{rowOf(1, 1)});

  ASSERT_EQ(holder.ask(QStringLiteral("unlock")), u"ok");
  EXPECT_EQ(waiter.ask(QStringLiteral("commit")), u"ok");
  EXPECT_EQ(waiter.ask(QStringLiteral("lock")), u"ok");
  EXPECT_EQ(rowsOnDisk(), std::vector<SharingRow>{rowOf(1, 2)});
}

TEST_F(SharingTest, OpenModesOfTwoProcessesExcludeEachOtherAtOnce) {
  struct Case {
    const char* holder;
    const char* requester;
    bool refused;
  };
  const Case cases[] = {
      {"shared", "shared", false},
      {"shared", "exclusive", true},
      {"exclusive", "shared", true},
      {"exclusive", "exclusive", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.holder) + " holder, " + c.requester + " requester");
    const QString openHolder = QStringLiteral("open ") + QLatin1String(c.holder);
    const QString openRequester = QStringLiteral("open ") + QLatin1String(c.requester);
    // Both keep the default lock time-out of a minute: a refusal must not
    // wait for it.
    SharingWorker holder(tablePath());
    SharingWorker requester(tablePath());
    ASSERT_EQ(holder.ask(openHolder), u"ok");
    if (!c.refused) {
      EXPECT_EQ(requester.ask(openRequester), u"ok");
      continue;
    }
    const FailAnswer refused = parseFailAnswer(requester.ask(openRequester));
    EXPECT_EQ(refused.kind, u"Busy");
    EXPECT_LT(refused.elapsedMs, 5'000) << "refused only after waiting";
    ASSERT_EQ(holder.ask(QStringLiteral("close")), u"ok");
    EXPECT_EQ(requester.ask(openRequester), u"ok") << "still refused after the holder closed";
  }
}

TEST_F(SharingTest, WritesOfOneProcessAreSeenAtTheOthersNextRead) {
  dbf::Table here;
  openHere(here);
  ASSERT_EQ(here.recordCount(), 0);
  SharingWorker other(tablePath());
  ASSERT_EQ(other.ask(QStringLiteral("open shared")), u"ok");

  other.send(QStringLiteral("append 7 3"));
  QString answer;
  do {
    answer = other.nextLine();
  } while (answer.startsWith(u"row "));
  ASSERT_EQ(answer, u"done");
  EXPECT_EQ(here.recordCount(), 3);
  here.go(2);
  EXPECT_EQ(currentRow(here), rowOf(7, 2));

  // A row this cursor has read already, changed by the other.
  for (const char* command : {"go 2", "set SEQ 99", "set NOTE 작업7 행99", "commit"})
    ASSERT_EQ(other.ask(QString::fromUtf8(command)), u"ok");
  here.go(2);
  EXPECT_EQ(currentRow(here), rowOf(7, 99));
  here.goTop();
  here.skip();
  EXPECT_EQ(currentRow(here), rowOf(7, 99));

  // And the other way round.
  sharing::appendRow(here, 8, 1);
  EXPECT_EQ(other.ask(QStringLiteral("count")), u"count 4");
  ASSERT_EQ(other.ask(QStringLiteral("go 4")), u"ok");
  EXPECT_EQ(other.ask(QStringLiteral("read NOTE")).trimmed(), QStringLiteral("value ") + sharing::noteFor(8, 1));
}

TEST_F(SharingTest, AWriterWaitingForAReaderInsideKeepsNewReadersOutUntilItIsIn) {
  {
    dbf::Table table;
    openHere(table, true);
    for (int seq = 1; seq <= 20; ++seq) sharing::appendRow(table, 1, seq);
    table.createTags(sharing::tags());
  }
  dbf::Table reader;
  openHere(reader);
  reader.setOrder(1);
  reader.goTop();
  // A reader inside: the shared index lock, held by hand, and the byte of
  // the header that says a writer waits.
  const QString indexPath = m_folder.filePath(QStringLiteral("SHARED.NSX"));
  constexpr off_t kIndexLock = off_t(1) << 40;
  constexpr int kWriterWaiting = 1183;
  const auto writerWaiting = [&] {
    QFile index(indexPath);
    return index.open(QIODevice::ReadOnly) && index.seek(kWriterWaiting) && index.read(1) == QByteArray(1, '\1');
  };
  const int fd = ::open(qPrintable(indexPath), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock inside = {};
  inside.l_type = F_RDLCK;
  inside.l_whence = SEEK_SET;
  inside.l_start = kIndexLock;
  inside.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &inside), 0);

  SharingWorker writer(tablePath());
  ASSERT_EQ(writer.ask(QStringLiteral("open shared")), u"ok");
  writer.send(QStringLiteral("append 2 1"));
  QElapsedTimer waited;
  waited.start();
  // (A look for an answer also hands the worker the command.)
  while (!writerWaiting() && writer.lineIfAny().isEmpty() && waited.elapsed() < 10'000) QThread::msleep(5);
  ASSERT_TRUE(writerWaiting());
  // A new reader now waits behind the writer, however the header is read.
  const auto timeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(200));
  try {
    reader.goTop();
    ADD_FAILURE() << "a reader passed a waiting writer";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::Busy);
  }
  dbf::Environment::setLockTimeout(timeout);

  ::close(fd);  // the reader inside leaves: the writer goes in, and says so
  EXPECT_TRUE(writer.nextLine().startsWith(u"row 2 1"));
  EXPECT_EQ(writer.nextLine(), u"done");
  EXPECT_FALSE(writerWaiting());
  reader.goTop();
  EXPECT_EQ(reader.recordCount(), 21);
  EXPECT_EQ(sharing::checkTags(reader), "");

  // The mark of a writer killed while it waited goes with the next write.
  {
    QFile index(indexPath);
    ASSERT_TRUE(index.open(QIODevice::ReadWrite) && index.seek(kWriterWaiting));
    ASSERT_EQ(index.write(QByteArray(1, '\1')), 1);
  }
  reader.goTop();  // readers pass the way in meanwhile
  EXPECT_TRUE(writer.ask(QStringLiteral("append 3 1")).startsWith(u"row 3 1"));
  EXPECT_EQ(writer.nextLine(), u"done");
  EXPECT_FALSE(writerWaiting());
}

TEST_F(SharingTest, AProcessKilledWhileAppendingLeavesEveryAcknowledgedRowWhole) {
  constexpr int kRowsBeforeKill = 40;
  QStringList answers;
  {
    SharingWorker appender(tablePath());
    ASSERT_EQ(appender.ask(QStringLiteral("open shared")), u"ok");
    appender.send(QStringLiteral("append 1 1000000"));
    while (answers.size() < kRowsBeforeKill) {
      answers << appender.nextLine();
      ASSERT_TRUE(answers.last().startsWith(u"row ")) << answers.last().toStdString();
    }
    answers << appender.kill();
  }
  const qsizetype acknowledged = answers.size();
  for (qsizetype i = 0; i < acknowledged; ++i) {
    ASSERT_EQ(parseRowAnswer(answers[i]), std::make_pair(rowOf(1, int(i + 1)), qint64(i + 1))) << answers[i].toStdString();
  }

  // The killed process holds nothing any more.
  {
    dbf::Table table;
    openHere(table, true);
    EXPECT_EQ(table.recoveryNote(), QString());
  }
  const std::vector<SharingRow> rows = rowsOnDisk();
  ASSERT_GE(rows.size(), size_t(acknowledged));
  // At most the row it was busy with when it died: blank, or whole but not
  // yet reported.
  ASSERT_LE(rows.size(), size_t(acknowledged + 1));
  for (qsizetype i = 0; i < acknowledged; ++i) EXPECT_EQ(rows[i], rowOf(1, int(i + 1))) << "record " << i + 1;
  if (rows.size() > size_t(acknowledged)) {
    const SharingRow& last = rows.back();
    EXPECT_TRUE(last.blank || last == rowOf(1, int(acknowledged + 1)))
        << "half a row: " << ::testing::PrintToString(last);
  }
}

// A process killed at a random moment while it builds the tags (on as many
// threads as there are cores) leaves an index that the next open finds
// whole, or without the tags it had not finished, which are then built;
// either way every tag holds every row.
TEST_F(SharingTest, AProcessKilledWhileBuildingTagsLeavesAnIndexTheNextOpenTrusts) {
  constexpr int kRounds = 5;
  constexpr int kRows = 6000;
  const quint32 seed = numberFromEnvironment("DBF_KILL_SEED", QRandomGenerator::system()->generate());
  SCOPED_TRACE("seed " + std::to_string(seed) + " (DBF_KILL_SEED)");
  note(QStringLiteral("seed %1").arg(seed));
  QRandomGenerator random(seed);
  {
    dbf::Table table;
    openHere(table, true);
    for (int seq = 1; seq <= kRows; ++seq) sharing::appendRow(table, 1 + seq % 7, seq);
  }
  const QString indexPath = m_folder.filePath(QStringLiteral("SHARED.NSX"));
  // How long a whole build takes here: the kills fall within it.
  int buildMs = 0;
  for (int round = 0; round <= kRounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    QFile::remove(indexPath);
    SharingWorker builder(tablePath());
    ASSERT_EQ(builder.ask(QStringLiteral("open exclusive")), u"ok");
    QElapsedTimer timer;
    timer.start();
    if (round == 0) {
      ASSERT_EQ(builder.ask(QStringLiteral("build")), u"ok");
      buildMs = int(timer.elapsed());
      continue;
    }
    builder.send(QStringLiteral("build"));
    const int killAt = random.bounded(buildMs + 1);
    QThread::msleep(killAt);
    const QStringList answers = builder.kill();
    note(QStringLiteral("round %1: killed at %2 of %3 ms, answered: %4").arg(round).arg(killAt).arg(buildMs).arg(answers.join(u' ')));

    dbf::Table table;
    openHere(table, true);
    QList<dbf::TagDef> missing = sharing::tags();
    const QList<dbf::TagDef> found = table.tags();
    ASSERT_EQ(found, missing.first(found.size())) << "tags the build had not made are there";
    missing.remove(0, found.size());
    if (!missing.isEmpty()) table.createTags(missing);
    table.close();
    openHere(table);
    ASSERT_EQ(sharing::checkTags(table), "");
  }
}

// A process walks the tags and seeks rows it met while another appends all
// along (and is killed at the end): its seeks, most of them made without
// the index's lock, each land on the row it met, whatever moment the writer
// began at.
TEST_F(SharingTest, SeeksMadeWhileAnotherProcessAppendsLandWhereTheRowsAre) {
  {
    dbf::Table table;
    openHere(table, true);
    for (int seq = 1; seq <= 500; ++seq) sharing::appendRow(table, 1, seq);
    table.createTags(sharing::tags());
  }
  SharingWorker reader(tablePath());
  SharingWorker appender(tablePath());
  for (SharingWorker* worker : {&reader, &appender}) {
    ASSERT_EQ(worker->ask(QStringLiteral("open shared")), u"ok");
    ASSERT_EQ(worker->ask(QStringLiteral("timeout 30000")), u"ok");
  }
  appender.send(QStringLiteral("append 2 1000000"));
  reader.send(QStringLiteral("watch 1500"));
  // The appender's answers are read as they come, so that it never waits
  // for room to write them.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1500) ASSERT_TRUE(appender.nextLine().startsWith(u"row "));
  appender.kill();
  const QString watched = reader.nextLine();
  EXPECT_TRUE(watched.startsWith(u"watched ")) << watched.toStdString();
  dbf::Table table;
  openHere(table);
  EXPECT_EQ(sharing::checkTags(table), "");
}

// Appenders killed at random moments while another process walks the tags
// all along: after every kill that process, and a new shared open, find
// every tag holding exactly the table's rows and every key in it, with no
// exclusive open in between, and every row an appender reported is there.
TEST_F(SharingTest, AppendersKilledAtRandomMomentsLeaveTagsEveryReaderTrusts) {
  const int rounds = int(numberFromEnvironment("DBF_KILL_ROUNDS", 30));
  constexpr int kRowsBefore = 2000;
  const quint32 seed = numberFromEnvironment("DBF_KILL_SEED", QRandomGenerator::system()->generate());
  SCOPED_TRACE("seed " + std::to_string(seed) + " (DBF_KILL_SEED)");
  note(QStringLiteral("seed %1, %2 rounds").arg(seed).arg(rounds));
  QRandomGenerator random(seed);
  {
    dbf::Table table;
    openHere(table, true);
    for (int seq = 1; seq <= kRowsBefore; ++seq) sharing::appendRow(table, 1, seq);
    table.createTags(sharing::tags());
  }
  std::set<std::pair<int, int>> acknowledged;
  for (int seq = 1; seq <= kRowsBefore; ++seq) acknowledged.emplace(1, seq);

  SharingWorker reader(tablePath());
  ASSERT_EQ(reader.ask(QStringLiteral("open shared")), u"ok");
  ASSERT_EQ(reader.ask(QStringLiteral("timeout 30000")), u"ok");
  for (int round = 1; round <= rounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    note(QStringLiteral("round %1").arg(round));
    const int id = round + 1;
    reader.send(QStringLiteral("watch 300"));
    QStringList answers;
    {
      SharingWorker appender(tablePath());
      ASSERT_EQ(appender.ask(QStringLiteral("open shared")), u"ok");
      ASSERT_EQ(appender.ask(QStringLiteral("timeout 30000")), u"ok");
      appender.send(QStringLiteral("append %1 1000000").arg(id));
      for (int rows = random.bounded(40); answers.size() < rows;) answers << appender.nextLine();
      QThread::usleep(random.bounded(3000));
      answers << appender.kill();
    }
    note(QStringLiteral("appender %1 answered: %2").arg(id).arg(answers.join(QStringLiteral(" | "))));
    for (const QString& line : answers) {
      const auto [row, recNo] = parseRowAnswer(line);
      ASSERT_TRUE(row.whole) << line.toStdString();
      acknowledged.emplace(row.worker, row.seq);
    }
    const QString watched = reader.nextLine();
    note(QStringLiteral("reader: ") + watched);
    ASSERT_TRUE(watched.startsWith(u"watched ")) << watched.toStdString();
    ASSERT_EQ(reader.ask(QStringLiteral("check")).toStdString(), "ok") << "the process that read all along";

    dbf::Table table;
    openHere(table);
    ASSERT_EQ(sharing::checkTags(table), "") << "a new shared open";
    // Every reported row once and whole; besides them, at most the row each
    // appender was at when it died: blank, or whole but not yet reported.
    std::set<std::pair<int, int>> seen;
    int unreported = 0;
    for (const std::vector<SharingRow>& rows = rowsOnDisk(); const SharingRow& row : rows) {
      if (row.blank || !acknowledged.count({row.worker, row.seq})) {
        ++unreported;
        EXPECT_TRUE(row.blank || row.whole) << "half a row: " << ::testing::PrintToString(row);
        continue;
      }
      EXPECT_TRUE(seen.emplace(row.worker, row.seq).second) << ::testing::PrintToString(row) << " is there twice";
    }
    EXPECT_EQ(seen, acknowledged);
    EXPECT_LE(unreported, round);
  }
}

}  // namespace
