// The mark of a carrier account's session in the data folder, and the
// judgement of a holder that stopped answering read from it.
#include "callmark/carriers/holder_judgement.h"
#include "callmark/carriers/session_mark.h"
#include "platform/failure.h"
#include "tests/support/program_folder_fixture.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

class SessionMarkTest : public ProgramFolderTest {
 protected:
  QString markPath() const { return sessionMarkPath(root(), QStringLiteral("office1")); }
  static SessionRecord holding(const QString& holder, quint64 beat) {
    return {SessionRecord::State::Holding, holder, beat};
  }
};

// A record reads back as written; bytes that are not one (cut, longer,
// another state, no hexadecimal holder) read as none.
TEST(SessionRecord, ReadsBackAsWrittenAndNothingElseReadsAsOne) {
  const SessionRecord record{SessionRecord::State::Taken, newSessionHolder(), 42};
  EXPECT_EQ(parseSessionRecord(sessionRecordBytes(record)), record);
  const QByteArray bytes = sessionRecordBytes(record);
  for (const QByteArray& planted :
       {bytes.chopped(1), bytes + "x", QByteArray(bytes).replace(0, 1, "X"), QByteArray(bytes).replace(2, 1, "g"),
        QByteArray(bytes).replace(bytes.size() - 2, 1, "-"), QByteArray()})
    EXPECT_EQ(parseSessionRecord(planted), std::nullopt) << planted.toStdString();
}

// Two PCs that name one account alike find one mark, whatever the case or
// blanks of the id; another account has its own; the name never carries
// the id.
TEST_F(SessionMarkTest, OneAccountIsOneMarkInTheDataFoldersLogFolder) {
  EXPECT_EQ(sessionMarkPath(root(), QStringLiteral(" Office1 ")), markPath());
  EXPECT_NE(sessionMarkPath(root(), QStringLiteral("office2")), markPath());
  EXPECT_TRUE(markPath().startsWith(root() + QStringLiteral("/LOG/")));
  EXPECT_FALSE(markPath().contains(QStringLiteral("office"), Qt::CaseInsensitive));
  EXPECT_EQ(sessionMarkPath(root(), QStringLiteral("../../x")).section(u'/', 0, -2), root() + QStringLiteral("/LOG"));
}

// The holder's lock tells a reader that the holder's program runs, while
// its file stays open; a mark deleted or replaced under the holder stands
// again at its next beat; released, the mark keeps the holder's last
// record in its new state, unless a newer holder wrote its own meanwhile.
TEST_F(SessionMarkTest, AHolderIsSeenOnlyWhileItHoldsItsMarkStandsAgainWhenDeletedAndNeverOverANewerHolders) {
  EXPECT_EQ(readSessionMark(markPath()).record, std::nullopt);
  const QString first = newSessionHolder();
  auto holder = std::make_unique<SessionMarkFile>(markPath());
  holder->hold(holding(first, 1));
  holder->write(holding(first, 2));
  SessionMarkReading reading = readSessionMark(markPath());
  EXPECT_EQ(reading.record, holding(first, 2));
  EXPECT_TRUE(reading.holderRuns);
  // Deleted, or replaced by an older one, under the holder: its next beat
  // stands there again.
  for (const auto& remove : std::initializer_list<std::function<void()>>{
           [&] { QFile::remove(markPath()); },
           [&] {
             writeFile(markPath() + QStringLiteral(".old"), QStringLiteral("an older mark"));
             QFile::remove(markPath());
             QFile::rename(markPath() + QStringLiteral(".old"), markPath());
           }}) {
    remove();
    holder->write(holding(first, 2));
    reading = readSessionMark(markPath());
    EXPECT_EQ(reading.record, holding(first, 2));
    EXPECT_TRUE(reading.holderRuns);
  }
  holder->release({SessionRecord::State::Taken, first, 2});
  EXPECT_FALSE(holder->isOpen());
  reading = readSessionMark(markPath());
  EXPECT_EQ(reading.record, (SessionRecord{SessionRecord::State::Taken, first, 2}));
  EXPECT_FALSE(reading.holderRuns);

  // A newer holder took the account; the earlier one's late release
  // leaves its record.
  const QString second = newSessionHolder();
  SessionMarkFile newer(markPath());
  newer.hold(holding(second, 1));
  holder = std::make_unique<SessionMarkFile>(markPath());
  holder->hold(holding(first, 3));
  newer.write(holding(second, 2));
  holder->release({SessionRecord::State::Ended, first, 3});
  reading = readSessionMark(markPath());
  EXPECT_EQ(reading.record, holding(second, 2));
  EXPECT_TRUE(reading.holderRuns);
}

// A link, a FIFO or a folder in the mark's place is neither followed, nor
// waited on, nor written: reading and holding refuse it by name.
TEST_F(SessionMarkTest, WhatIsNoPlainFileInTheMarksPlaceIsRefusedByName) {
  const QString target = root() + QStringLiteral("/elsewhere");
  writeFile(target, QStringLiteral("not to be written"));
  const struct {
    const char* what;
    std::function<bool(const QString&)> plant;
  } cases[] = {
      {"a link", [&](const QString& path) { return QFile::link(target, path); }},
      {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
      {"a folder", [](const QString& path) { return QDir().mkpath(path); }},
  };
  QDir().mkpath(root() + QStringLiteral("/LOG"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.plant(markPath()));
    for (const auto& use : std::initializer_list<std::function<void()>>{
             [&] { readSessionMark(markPath()); },
             [&] { SessionMarkFile(markPath()).hold(holding(newSessionHolder(), 1)); }}) {
      try {
        use();
        ADD_FAILURE() << "not refused";
      } catch (const Failure& failure) {
        EXPECT_TRUE(failure.text().contains(QDir::toNativeSeparators(markPath()))) << failure.text().toStdString();
      }
    }
    QFile::remove(markPath());
    QDir(markPath()).removeRecursively();
  }
  QFile planted(target);
  ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
  EXPECT_EQ(planted.readAll(), QByteArray("not to be written"));
}

// Readings one after another, at the watcher's times (seconds from the
// taking of its session): a holder answers while its record moves; one
// seen holding that stands still is Stopped after the patience that fits
// (its lock held: stopped; free: gone), one never seen is NoneMarked; a
// reading counts from its start, a record from the end of the reading that
// first saw it.
TEST(HolderJudgement, AHolderStandingStillIsStoppedOrNeverMarkedAfterItsPatience) {
  const QString self = QStringLiteral("0000000000000000000000000000000a");
  const QString other = QStringLiteral("0000000000000000000000000000000b");
  const auto theirs = [&](quint64 beat, bool runs) {
    return SessionMarkReading{SessionRecord{SessionRecord::State::Holding, other, beat}, runs};
  };
  const SessionMarkReading ourTaken{SessionRecord{SessionRecord::State::Taken, self, 7}, false};
  const SessionMarkReading theirEnd{SessionRecord{SessionRecord::State::Ended, other, 3}, false};
  struct Reading {
    SessionMarkReading reading;
    double began, ended;
  };
  using Verdict = HolderJudgement::Verdict;
  const struct {
    const char* what;
    QList<Reading> readings;
    Verdict last;
  } cases[] = {
      {"beating", {{theirs(1, true), 0, 0}, {theirs(2, true), 6, 6}, {theirs(3, true), 12, 12}}, Verdict::Answers},
      {"stopped, lock held", {{theirs(1, true), 0, 0}, {theirs(1, true), 4.9, 5}}, Verdict::Answers},
      {"stopped, lock held, past its patience", {{theirs(1, true), 0, 0}, {theirs(1, true), 5, 5}}, Verdict::Stopped},
      {"killed", {{theirs(1, true), 0, 0}, {theirs(1, false), 3, 3}}, Verdict::Stopped},
      {"ended", {{theirs(2, true), 0, 0}, {theirEnd, 1, 1}, {theirEnd, 4, 4}}, Verdict::Stopped},
      {"never marked", {{ourTaken, 0, 0}, {ourTaken, 2.9, 3}}, Verdict::Answers},
      {"never marked, past its patience", {{ourTaken, 0, 0}, {ourTaken, 3, 3}}, Verdict::NoneMarked},
      {"marked late", {{ourTaken, 0, 0}, {theirs(1, true), 2, 2}, {theirs(2, true), 4, 4}}, Verdict::Answers},
      {"a reading hung in the share", {{theirs(1, true), 0, 0}, {theirs(1, true), 1, 30}, {theirs(1, true), 31, 31}},
       Verdict::Stopped},
      {"the first reading hung", {{theirs(1, true), 0, 30}, {theirs(1, true), 31, 31}}, Verdict::Answers},
  };
  const auto at = [](double seconds) {
    return HolderJudgement::Clock::time_point(std::chrono::milliseconds(qint64(seconds * 1000)));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HolderJudgement judgement(self, {5s, 3s});
    Verdict verdict = Verdict::Answers;
    for (const Reading& r : c.readings) verdict = judgement.judge(r.reading, at(r.began), at(r.ended));
    EXPECT_EQ(verdict, c.last);
  }
}

}  // namespace
