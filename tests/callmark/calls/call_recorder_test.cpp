#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/calls/synced_files.h"
#include "callmark/calls/call_log_tail.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/calls/blank_call_rows.h"
#include "callmark/calls/caller_lookup.h"
#include "callmark/calls/caller_tables.h"
#include "callmark/calls/call_log_open.h"
#include "platform/dbf/index_file.h"
#include "foundation/routines/format_routines.h"
#include "tests/support/failing_handles.h"
#include "tests/support/process_figures.h"
#include "tests/support/run_program.h"
#include "callmark/settings/caller_settings.h"
#include "foundation/tables/table_openers.h"
#include "office/backup/file_swap.h"
#include "office/backup/folder_users.h"
#include "office/backup/restore_recovery.h"
#include "office/backup/swap_journal.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/write_fault.h"
#include "office/agency/record_keys.h"
#include "platform/failure.h"

#include <QJsonArray>
#include <QtEndian>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QSysInfo>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kDateTime = QStringLiteral("2024.03.05 09:07");

class CallRecorderTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDN32=카운터\r\nSPMON=N\r\n"));
    xOpenSLCIDT(dataFolder(), m_log, true, false);
    m_recorder.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 8, 123)); });
    m_recorder.rowAppended = [this](const LoggedRow& row) { m_appended.append(row.recNo); };
    m_recorder.rowChanged = [this](const LoggedRow& row) { m_changed.append(row.recNo); };
    m_recorder.showCallPopup = [this](const CallPopup& call) {
      EXPECT_TRUE(m_recorder.isBusy());  // the grid ignores its row events meanwhile
      m_popups.append(call);
    };
  }

  // A known seeker behind one number; every lookup is counted. While the
  // customers are unreadable, every lookup fails.
  TCallerData lookup(const QString& number) {
    if (m_onLookup) m_onLookup();
    if (m_customersUnreadable) throw Failure(Failure::Kind::IoError, QStringLiteral("ILM.DBF를 읽을 수 없습니다"));
    ++m_lookups;
    if (number != u"0317770000") return {};
    return {QStringLiteral("         7"), QStringLiteral("김구직"), QStringLiteral("서울 "),
            QStringLiteral(" 101호"), QStringLiteral(" 관리번호 : 7"), QStringLiteral("M")};
  }

  // The rows of the log as python3-dbf reads them.
  QJsonArray peerRows() const {
    const QString json = programOutput(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(CALLMARK_PEERS_DIR "/call_log_peer.py"),
                                        dataPath(QStringLiteral("SLCIDT.DBF"))});
    return QJsonDocument::fromJson(json.toUtf8()).array();
  }

  // The rows the grid has still to take, as the window's poll asks for them.
  CallLogTail& tail() { return m_tail; }
  QList<qint64> newRecords() { return m_tail.newRecords(m_log); }
  void rememberLogCount(const std::function<QList<qint64>()>& loadGrid = {}) { m_tail.rememberCount(m_log, loadGrid); }

  QString memoOf(qint64 recNo) {
    m_log.go(recNo);
    return m_log.text(u"CIDMEMO");
  }

  dbf::Table m_log;
  CallLogTail m_tail;
  int m_lookups = 0;
  bool m_customersUnreadable = false;
  std::function<void()> m_onLookup;  // run as each lookup begins
  CallRecorder m_recorder{m_log, [this](const QString& number) { return lookup(number); }};
  QList<qint64> m_appended, m_changed;
  QList<CallPopup> m_popups;
};

TEST_F(CallRecorderTest, EachCallIsLoggedOrLeftOutByTheRules) {
  using Outcome = CallRecorder::Outcome;
  struct Case {
    const char* what;
    RecordingRules rules;
    IncomingCall call;
    Outcome outcome;
    QJsonObject row;  // the fields that tell the case, as python3-dbf reads them
    QString memo;
    int lookups;
  };
  const CallerSettings settings = loadCallerSettings();
  const RecordingRules standard{false, false, false, settings.lineNames};
  RecordingRules noWithheld = standard, noShort = standard, spam = standard;
  noWithheld.ignoreWithheld = true;
  noShort.ignoreShort = true;
  spam.markSpam = true;
  const auto call = [](int port, int line, const char* number, const char* key = "", const char* mark = "") {
    return IncomingCall{port, line, QStringLiteral("070-123-4567"), kDateTime, QString::fromLatin1(number),
                        QString::fromLatin1(mark), QString::fromLatin1(key)};
  };
  const QList<Case> cases{
      {"withheld, logged", standard, call(1, 1, ""), Outcome::Logged,
       {{"CIDTELE", "발신자표시제한"}, {"CIDMODE", "P"}, {"CIDLINE", "회선1x1"}, {"CIDDATA", ""}, {"CIDSTAT", "T"}},
       {}, 0},
      {"withheld, NOBAL", noWithheld, call(1, 1, " "), Outcome::Ignored, {}, {}, 0},
      {"withheld as ?, NOBAL", noWithheld, call(1, 1, "?"), Outcome::Ignored, {}, {}, 0},
      {"7 digits, SpmOn", spam, call(1, 2, "5551234"), Outcome::Logged,
       {{"CIDTELE", "5551234"}, {"CIDMODE", "P"}, {"CIDDATA", "5551234"}}, QStringLiteral("스팸"), 0},
      {"7 digits", standard, call(1, 2, "5551234"), Outcome::Logged, {{"CIDMODE", "P"}}, {}, 0},
      {"2 digits, NOLEN", noShort, call(1, 3, "12"), Outcome::Ignored, {}, {}, 0},
      {"2 digits", standard, call(1, 3, "12"), Outcome::Logged, {{"CIDDATA", "12"}}, {}, 0},
      {"KT key, first", standard, call(0, 0, "0317770000", "q100"), Outcome::Logged,
       {{"CIDTELE", "031 -777-0000"}, {"CIDLINE", "070-123-4567"}, {"CIDNAME", "김구직"}, {"CIDSERI", "7"},
        {"CIDADDR", "서울 101호"}, {"CIDMODE", "M"}, {"CIDSNUM", "q100"}, {"CIDBUFF", "B"}},
       QStringLiteral(" 관리번호 : 7"), 1},
      {"KT key, again", standard, call(0, 0, "0317770000", "q100", "B"), Outcome::Updated, {}, {}, 0},
      {"KT key that begins the other", standard, call(0, 0, "0317770000", "q10"), Outcome::Logged,
       {{"CIDSNUM", "q10"}, {"CIDBUFF", ""}}, QStringLiteral(" 관리번호 : 7"), 1},
      {"line 7, no name set", standard, call(1, 7, "12345"), Outcome::Logged, {{"CIDLINE", "회선07"}}, {}, 0},
      {"port 2 line 23", standard, call(2, 23, "12345"), Outcome::Logged, {{"CIDLINE", "회선2x23"}}, {}, 0},
      {"port 3 line 2, named", standard, call(3, 2, "12345"), Outcome::Logged, {{"CIDLINE", "카운터"}}, {}, 0},
  };
  QList<const Case*> logged;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_recorder.setRules(c.rules);
    const int lookupsBefore = m_lookups;
    const qsizetype popupsBefore = m_popups.size();
    EXPECT_EQ(m_recorder.RecordIncomingCall(c.call), c.outcome);
    EXPECT_EQ(m_lookups - lookupsBefore, c.lookups);
    EXPECT_FALSE(m_recorder.isBusy());
    EXPECT_EQ(m_popups.size() - popupsBefore, c.outcome == Outcome::Logged ? 1 : 0);
    if (c.outcome != Outcome::Logged) continue;
    logged.append(&c);
    EXPECT_EQ(memoOf(m_appended.last()), c.memo);
    // The customer tables answered: a caller they lack is told as unknown.
    EXPECT_FALSE(m_popups.last().callerNotLookedUp);
  }

  // The later event of "q100" changed that row alone, and was told to the grid.
  ASSERT_EQ(m_appended.size(), logged.size());
  EXPECT_EQ(m_changed, QList<qint64>{m_appended[logged.indexOf(&cases[7])]});

  const QJsonArray rows = peerRows();
  ASSERT_EQ(rows.size(), logged.size());
  const QRegularExpression madeKey(QStringLiteral("^c240305-090708123-\\d{5}$"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(logged[i]->what);
    const QJsonObject row = rows[i].toObject();
    EXPECT_EQ(row[u"CIDDATE"], "2024.03.05");
    EXPECT_EQ(row[u"CIDTIME"], "09:07");
    for (auto field = logged[i]->row.begin(); field != logged[i]->row.end(); ++field)
      EXPECT_EQ(row[field.key()], field.value()) << field.key().toStdString();
    if (!logged[i]->call.callKey.isEmpty()) continue;
    EXPECT_TRUE(madeKey.match(row[u"CIDSNUM"].toString()).hasMatch()) << row[u"CIDSNUM"].toString().toStdString();
  }

  // The pop-up of the known caller.
  const CallPopup& known = m_popups[logged.indexOf(&cases[7])];
  EXPECT_EQ(known.purpose, u"C");
  EXPECT_EQ(known.number, u"0317770000");
  EXPECT_EQ(known.displayedNumber, u"031 -777-0000");
  EXPECT_EQ(known.customerNo, u"         7");
  EXPECT_EQ(known.kind, u"M");
  EXPECT_EQ(known.address, u"서울 101호");
  EXPECT_EQ(known.callKey, u"q100");
}

TEST_F(CallRecorderTest, ATextMessageIsLoggedWithItsCallerAndCrLfLineEnds) {
  EXPECT_EQ(m_recorder.RecordIncomingSms({QStringLiteral("070-123-4567"), kDateTime, QStringLiteral("q7"),
                                          QStringLiteral("\n첫줄\n둘째\r\n셋째"), QStringLiteral("0317770000")}),
            CallRecorder::Outcome::Logged);
  EXPECT_EQ(memoOf(m_appended.last()), u" 고 객 명: 김구직\r\n\r\n\r\n첫줄\r\n둘째\r\n셋째");
  const QJsonObject row = peerRows()[0].toObject();
  EXPECT_EQ(row[u"CIDSTAT"], "S");
  EXPECT_EQ(row[u"CIDLINE"], "070-123-4567");
  EXPECT_EQ(row[u"CIDTELE"], "031 -777-0000");
  EXPECT_EQ(row[u"CIDMODE"], "M");
  EXPECT_EQ(row[u"CIDSNUM"], "q7");
  ASSERT_EQ(m_popups.size(), 1);
  EXPECT_EQ(m_popups[0].status, u"S");
}

// The poll's rows: another PC's and this PC's alike, in record order, each
// given again until the grid has placed them all (a read that failed half
// way loses none), then never again.
TEST_F(CallRecorderTest, ThePollGivesEachRowUntilTheGridHasPlacedIt) {
  const auto otherPc = [] { return addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.05")}}); };
  const auto ownCall = [this] {
    m_recorder.RecordIncomingCall({1, 1, {}, kDateTime, QStringLiteral("0212345678"), {}, {}});
    return m_appended.last();
  };
  rememberLogCount();
  const qint64 first = otherPc();
  const qint64 second = ownCall();
  EXPECT_EQ(newRecords(), (QList<qint64>{first, second}));
  // The grid failed to place them: they come again, with what came since.
  const qint64 third = otherPc();
  EXPECT_EQ(newRecords(), (QList<qint64>{first, second, third}));
  tail().shown();
  EXPECT_EQ(tail().lastSeenCount(), 3);
  EXPECT_TRUE(newRecords().isEmpty());
}

// Another PC writes a call while this PC loads its grid: the poll brings
// it, whether the load passed over it or met its row still blank (its
// writer at work, the row in no tag yet), and once brought never again. A
// row past the count the load read comes even where the load showed it
// (the grid, showing it, adds nothing); one before it that the load showed
// does not.
TEST_F(CallRecorderTest, ThePollBringsOnceACallAnotherPcWritesWhileTheGridLoads) {
  // The other PC's writer: a row appended is blank until its call is in.
  class OtherPc {
   public:
    explicit OtherPc(const QString& path) {
      m_log.setTableName(path);
      m_log.open();
    }
    qint64 append() {
      m_log.append();
      return m_log.recNo();
    }
    void write(const QString& callKey) {
      m_log.setText(u"CIDDATE", QStringLiteral("2024.03.05"));
      m_log.setText(u"CIDSNUM", callKey);
      m_log.commit();
      m_log.unlockRecord();
    }

   private:
    dbf::Table m_log;
  };
  const auto take = [this] {
    const QList<qint64> rows = newRecords();
    tail().shown();
    return rows;
  };
  const struct {
    const char* what;
    bool blankBefore;        // its row appended, still blank, as the load begins
    bool writtenInTheLoad;   // its call written (its row appended first) while the grid loads
    bool shownByTheLoad;
  } cases[] = {
      {"appended and written while the grid loads, passed over by the load", false, true, false},
      {"appended and written while the grid loads, shown by the load", false, true, true},
      {"still blank as the grid loads, written after", true, false, false},
      {"blank as the load begins, written and shown by it", true, true, true},
  };
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    OtherPc other(dataPath(QStringLiteral("SLCIDT.DBF")));
    const QString callKey = QStringLiteral("q9%1").arg(kind);
    qint64 row = c.blankBefore ? other.append() : 0;
    rememberLogCount([&] {
      if (!c.writtenInTheLoad) return QList<qint64>();
      if (row == 0) row = other.append();
      other.write(callKey);
      return c.shownByTheLoad ? QList<qint64>{row} : QList<qint64>();
    });
    if (!c.writtenInTheLoad) {
      EXPECT_TRUE(take().isEmpty());  // never shown blank
      other.write(callKey);
    }
    EXPECT_EQ(take(), c.shownByTheLoad && c.blankBefore ? QList<qint64>() : QList<qint64>{row});
    EXPECT_TRUE(take().isEmpty());
  }
}

// Characters the log cannot hold and an impossible time never stop a call:
// they are left out or replaced, and told.
TEST_F(CallRecorderTest, OutsideTextsTheLogCannotHoldNeverStopACall) {
  struct Case {
    const char* what;
    IncomingCall call;
    QJsonObject row;
  };
  const QString thai = QString(QChar(0x0E01));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QList<Case> cases{
      {"an emoji in the number", {0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("02") + emoji + QStringLiteral("12345678"), {}, {}},
       {{"CIDDATA", "0212345678"}, {"CIDLINE", "대표"}}},
      {"only control characters", {0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("\x01\x02"), {}, {}},
       {{"CIDTELE", "발신자표시제한"}, {"CIDDATA", ""}}},
      {"bytes a bridge could not decode", {0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("010\uFFFD\uFFFD7770001"), {}, {}},
       {{"CIDDATA", "0107770001"}}},
      {"a line label of another script", {0, 0, QStringLiteral("대표") + thai, kDateTime, QStringLiteral("0212345678"), {}, {}},
       {{"CIDLINE", "대표"}}},
      {"month 13", {0, 0, QStringLiteral("대표"), QStringLiteral("2026.13.32 99:99"), QStringLiteral("0212345678"), {}, {}},
       {{"CIDDATE", "2024.03.05"}, {"CIDTIME", "09:07"}}},
      {"a high byte in the time", {0, 0, QStringLiteral("대표"), QStringLiteral("2024.03.05 0\u00B5:07"), QStringLiteral("0212345678"), {}, {}},
       {{"CIDDATE", "2024.03.05"}, {"CIDTIME", "09:07"}}},
  };
  QStringList told;
  m_recorder.unusableText = [&told](const QString& text) { told.append(text); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    EXPECT_EQ(m_recorder.RecordIncomingCall(c.call), CallRecorder::Outcome::Logged);
    EXPECT_EQ(told.size(), 1);
  }
  const QJsonArray rows = peerRows();
  ASSERT_EQ(rows.size(), cases.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    for (auto field = cases[i].row.begin(); field != cases[i].row.end(); ++field)
      EXPECT_EQ(rows[i].toObject()[field.key()], field.value()) << field.key().toStdString();
  }
  // What went is told in a form the status line shows: by its code, not as
  // the replacement character's blank boxes.
  for (const auto& [c, shown] : {std::pair{cases[2], u": U+FFFD U+FFFD"}, std::pair{cases[0], u": U+1F600"}}) {
    told.clear();
    m_recorder.RecordIncomingCall(c.call);
    EXPECT_TRUE(told.value(0).endsWith(shown)) << told.value(0).toStdString();
  }
  // A message keeps its line ends and loses only what the log cannot hold.
  told.clear();
  m_recorder.RecordIncomingSms({QStringLiteral("070-123-4567"), kDateTime, QStringLiteral("q9"),
                                QStringLiteral("안녕") + emoji + QStringLiteral("\n하세요"), QStringLiteral("0212345678")});
  EXPECT_EQ(memoOf(m_appended.last()), u" 고 객 명: \r\n\r\n안녕\r\n하세요");
  EXPECT_EQ(told.size(), 1);
}

// The spool: calls kept on this PC while the log cannot take them.
class KeptCallsTest : public CallRecorderTest {
 protected:
  void SetUp() override {
    CallRecorderTest::SetUp();
    newRun();
    m_recorder.rowWaiting = [this](const CallRow& row, bool held) {
      m_waiting.append(row.callKey);
      m_held.append(held);
    };
    m_recorder.callWritten = [this](const QString& key, const LoggedRow& row) { m_written.append({key, row.recNo}); };
  }

  QString spoolFolder() const { return home() + QStringLiteral("LOG/CIDSPOOL"); }

  // The spool of a new run of the program, which takes in what the runs
  // before it left.
  void newRun() {
    m_spool.reset();
    m_spool = std::make_unique<CallSpool>(spoolFolder());
    m_recorder.setSpool(m_spool.get());
  }

  // Keeps row as a run that ended did: the entry under a process number
  // that runs no more.
  void keptByAnEndedRun(const CallRow& row) {
    CallSpool ended(spoolFolder());
    const QString name = ended.add(row);
    const QString renamed = name.section(u'-', 0, 1) + QStringLiteral("-4194305.call");  // above any pid
    ASSERT_TRUE(QFile::rename(spoolFolder() + u'/' + name, spoolFolder() + u'/' + renamed));
  }

  int rowsWithKey(const QString& key) {
    int rows = 0;
    for (m_log.goTop(); !m_log.eof(); m_log.skip()) rows += m_log.text(u"CIDSNUM").trimmed() == key;
    return rows;
  }

  // Each call of keys stands in the log exactly once as another PC reads
  // it, opened afresh: among the rows the header counts, and by its key in
  // the index.
  void expectEachOnceAsAnotherPcReads(const QStringList& keys) {
    dbf::Table peer;
    xOpenSLCIDT(dataFolder(), peer, true, false);
    QHash<QString, int> counted;
    for (qint64 recNo = 1; recNo <= peer.recordCount(); ++recNo) {
      peer.go(recNo);
      if (!peer.isDeleted()) ++counted[peer.text(u"CIDSNUM").trimmed()];
    }
    selectTag(peer, QStringLiteral("CIDSNUM"));
    for (const QString& key : keys) {
      EXPECT_EQ(counted.value(key), 1) << qPrintable(key);
      EXPECT_TRUE(peer.seek(key) && peer.recNo() <= peer.recordCount()) << qPrintable(key);
    }
  }

  static CallRow keptRow(const QString& key) {
    CallRow row;
    row.dateTimeText = kDateTime;
    row.displayedNumber = QStringLiteral("031-777-1234");
    row.received = QStringLiteral("0317771234");
    row.status = QStringLiteral("T");
    row.callKey = key;
    return row;
  }

  std::unique_ptr<CallSpool> m_spool;
  QStringList m_waiting;
  QList<bool> m_held;
  QList<std::pair<QString, qint64>> m_written;
};

// The lock files that said earlier runs ran (ended by a kill, their calls
// all written or not) go when the next run makes its spool; this run's own
// stays while it runs.
TEST_F(KeptCallsTest, TheLocksOfRunsThatEndedGoAtTheNextRun) {
  const QString host = QSysInfo::machineHostName();
  for (const char* pid : {"4194301", "4194302"})
    writeFile(spoolFolder() + QStringLiteral("/running-%1.lock").arg(QLatin1String(pid)),
              QLatin1String(pid) + QStringLiteral("\ncallmark\n") + host + u'\n');
  keptByAnEndedRun(keptRow(QStringLiteral("lock1")));
  newRun();
  const QString own = QStringLiteral("running-%1.lock").arg(QCoreApplication::applicationPid());
  EXPECT_EQ(QDir(spoolFolder()).entryList({QStringLiteral("running-*.lock")}, QDir::Files), QStringList{own});
  EXPECT_EQ(m_recorder.waitingCalls(), 1);
}

// Interrupted and doubled work: whatever stood in the log and the spool
// when writing starts, each kept call ends in the log exactly once and
// leaves the spool; an entry that is no call of ours stays and is passed
// over.
TEST_F(KeptCallsTest, EachKeptCallIsWrittenOnceWhateverStoppedItBefore) {
  struct Case {
    const char* what;
    bool loggedAlready;  // the row was written, then the program stopped before the spool let it go
    bool keptTwice;      // a process of its own kept it too (a carrier's key reaches every PC)
  };
  const QList<Case> cases{
      {"kept by a run that ended", false, false},
      {"written, then the program stopped", true, false},
      {"kept by two processes", false, true},
      {"written and kept by two processes", true, true},
  };
  writeFile(spoolFolder() + QStringLiteral("/0000000000000-000001-4194305.call"), QStringLiteral("not a call"));
  for (qsizetype at = 0; at < cases.size(); ++at) {
    const Case& c = cases[at];
    SCOPED_TRACE(c.what);
    const QString key = QStringLiteral("q%1").arg(at);
    if (c.loggedAlready) addRow("SLCIDT.DBF", {{"CIDSNUM", key}, {"CIDDATE", QStringLiteral("2024.03.05")}});
    keptByAnEndedRun(keptRow(key));
    newRun();
    EXPECT_EQ(m_recorder.waitingCalls(), 1);
    if (c.keptTwice) m_spool->add(keptRow(key));
    m_written.clear();
    EXPECT_EQ(m_recorder.writeSpooled(), QString());
    EXPECT_EQ(rowsWithKey(key), 1);
    EXPECT_EQ(m_recorder.waitingCalls(), 0);
    // The grid is given the row that holds the call, also one written
    // before: it may lack it.
    ASSERT_FALSE(m_written.isEmpty());
    for (const auto& [writtenKey, recNo] : m_written) {
      EXPECT_EQ(writtenKey, key);
      EXPECT_GT(recNo, 0);
      m_log.go(recNo);
      EXPECT_EQ(m_log.text(u"CIDSNUM").trimmed(), key);
    }
  }
  EXPECT_EQ(QDir(spoolFolder()).entryList({QStringLiteral("*.call")}),
            QStringList{QStringLiteral("0000000000000-000001-4194305.call")});
}

// A call kept by its receiver is written by a slice before its recording
// comes to it (the slice ran in the event loop a notice's wait keeps
// turning): its recording still pops it up once, as a new call, whether a
// box made its key or the carrier gave it; a later event of its key that
// comes after is only a change of its buffer mark, also for a key longer
// than the log stores.
TEST_F(KeptCallsTest, ACallWrittenBeforeItsRecordingCameStillPopsUpOnce) {
  const struct {
    const char* what;
    const char* key;
  } cases[] = {{"a box's call", ""},
               {"a carrier's call", "kt-early-1"},
               // Known in the log, the spool and the grid by what the log holds.
               {"a carrier's call whose key is longer than the log holds", "kt-early-2-0123456789abcdef0123456789"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IncomingCall call{0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770042"), {}, QLatin1String(c.key), {}};
    call.kept = std::make_shared<const KeptCall>(m_recorder.intake().keep(call));
    ASSERT_EQ(m_recorder.writeSpooled(), QString());
    ASSERT_EQ(rowsWithKey(call.kept->row.callKey), 1);
    const qsizetype popups = m_popups.size();
    EXPECT_EQ(m_recorder.RecordIncomingCall(call), CallRecorder::Outcome::Logged);
    ASSERT_EQ(m_popups.size(), popups + 1);
    EXPECT_EQ(m_popups.last().callKey, call.kept->row.callKey);
    if (*c.key) {
      IncomingCall later = call;
      later.kept.reset();
      later.bufferMark = QStringLiteral("B");
      EXPECT_EQ(m_recorder.RecordIncomingCall(later), CallRecorder::Outcome::Updated);
      EXPECT_EQ(m_popups.size(), popups + 1);
    }
    EXPECT_EQ(rowsWithKey(call.kept->row.callKey), 1);
  }
}

// A restore begun while a slice is written (its marker taken once the
// slice's rows are whole): the slice's calls stay in the spool, since the
// log they went into may be replaced, and go in once each after it.
TEST_F(KeptCallsTest, ARestoreBegunWhileASliceIsWrittenKeepsItsCallsInTheSpool) {
  std::optional<RestoreUnderway> restore;
  m_recorder.setPointReached([&](const QString& point) {
    if (point == u"log.written" && !restore) restore.emplace(dataFolder());
  });
  m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {},
                                 QStringLiteral("gate1"), {}});
  EXPECT_EQ(m_recorder.waitingCalls(), 1);
  m_recorder.setPointReached(nullptr);
  restore.reset();
  EXPECT_EQ(m_recorder.writeSpooled(), QString());
  EXPECT_EQ(m_recorder.waitingCalls(), 0);
  EXPECT_EQ(rowsWithKey(QStringLiteral("gate1")), 1);
}

// A slice is on disk, committed, before any of its calls leaves the spool,
// its last row a new call or one the log held already: a PC that loses its
// power once the spool let them go loses none of them.
TEST_F(KeptCallsTest, ASliceIsOnDiskBeforeAnyOfItsCallsLeavesTheSpool) {
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  addRow("SLCIDT.DBF", {{"CIDSNUM", QStringLiteral("disk-logged")}, {"CIDDATE", QStringLiteral("2024.03.05")}});
  for (const char* key : {"disk-new1", "disk-new2", "disk-logged"}) m_spool->add(keptRow(QLatin1String(key)));
  int syncsBeforeLastAppend = -1;
  int syncsOnceWritten = -1;
  qsizetype keptOnceWritten = -1;
  m_recorder.setPointReached([&](const QString& point) {
    if (point == u"log.appended") syncsBeforeLastAppend = syncsOf(log);
    if (point != u"log.written") return;
    syncsOnceWritten = syncsOf(log);
    keptOnceWritten = m_recorder.waitingCalls();
  });
  EXPECT_EQ(m_recorder.writeSpooled(), QString());
  EXPECT_EQ(keptOnceWritten, 3);
  EXPECT_GT(syncsOnceWritten, syncsBeforeLastAppend);
  EXPECT_EQ(m_recorder.waitingCalls(), 0);
  EXPECT_EQ(rowsWithKey(QStringLiteral("disk-logged")), 1);
}

// An entry an ended run left cut (a disk that lost its last writes) is
// set aside, named, and the call it still tells (time and number) goes into
// the log; the calls around it go in as ever. An entry of a run whose clock
// was ahead keeps its place before this run's calls.
TEST_F(KeptCallsTest, ACutEntryIsSetAsideNamedAndWhatItTellsIsLogged) {
  const struct {
    const char* what;
    qsizetype keptBytes;  // -1: up to its key, half the file
    bool logged;
  } cases[] = {{"0 bytes", 0, false}, {"40 bytes", 40, false}, {"half, its time, number and key whole", -1, true}};
  const auto rowsOfNumber = [this](const QString& number) {
    int rows = 0;
    for (m_log.goTop(); !m_log.eof(); m_log.skip()) rows += m_log.text(u"CIDDATA").trimmed() == number;
    return rows;
  };
  for (qsizetype at = 0; at < qsizetype(std::size(cases)); ++at) {
    const auto& c = cases[at];
    SCOPED_TRACE(c.what);
    const QString number = QStringLiteral("03177700%1").arg(at, 2, 10, QChar(u'0'));
    CallRow row = keptRow(QStringLiteral("cut%1").arg(at));
    row.displayedNumber = xFormatPhone(number);
    row.received = number;
    row.arrivedAt = QDateTime::currentDateTime();  // as every call is kept
    keptByAnEndedRun(keptRow(QStringLiteral("whole%1").arg(at)));
    keptByAnEndedRun(row);
    const QString name = QDir(spoolFolder()).entryList({QStringLiteral("*.call")}).constLast();
    QFile entry(spoolFolder() + u'/' + name);
    ASSERT_TRUE(entry.open(QIODevice::ReadWrite));
    const qsizetype afterKey = entry.readAll().indexOf("\"kind\"");
    ASSERT_GT(afterKey, 0);
    ASSERT_TRUE(entry.resize(c.keptBytes < 0 ? afterKey : c.keptBytes));
    entry.close();
    newRun();
    const QStringList named = m_spool->takeSetAside();
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named[0].contains(name)) << named[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(spoolFolder() + QStringLiteral("/aside/") + name));
    EXPECT_EQ(m_recorder.writeSpooled(), QString());
    EXPECT_EQ(rowsOfNumber(number), c.logged ? 1 : 0);
    EXPECT_EQ(rowsWithKey(QStringLiteral("whole%1").arg(at)), 1);
    EXPECT_EQ(m_recorder.waitingCalls(), 0);
    EXPECT_TRUE(QDir(spoolFolder()).entryList({QStringLiteral("*.call")}).isEmpty());
  }

  // The ended run's clock an hour ahead of this one's.
  keptByAnEndedRun(keptRow(QStringLiteral("ahead")));
  const QString ended = QDir(spoolFolder()).entryList({QStringLiteral("*.call")}).constLast();
  const QString later = QString::number(ended.left(13).toLongLong() + 3'600'000).rightJustified(13, u'0') + ended.mid(13);
  ASSERT_TRUE(QFile::rename(spoolFolder() + u'/' + ended, spoolFolder() + u'/' + later));
  newRun();
  m_spool->add(keptRow(QStringLiteral("behind")));
  const QList<SpooledCall> pending = m_spool->pending();
  ASSERT_EQ(pending.size(), 2);
  EXPECT_EQ(pending[0].row.callKey, QStringLiteral("ahead"));
  EXPECT_EQ(pending[1].row.callKey, QStringLiteral("behind"));
  EXPECT_EQ(m_recorder.writeSpooled(), QString());
}

// The log's file gone and the customers unreadable when calls come: they
// pop up and wait in the grid, in order; once the log is back they are
// written in the order they came, with the customer looked up then, and
// the poll does not show them a second time.
TEST_F(KeptCallsTest, CallsThatCannotBeWrittenWaitAndGoInOnceTheLogIsBack) {
  m_customersUnreadable = true;
  const qint64 before = m_log.recordCount();
  rememberLogCount();
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
  for (const char* number : {"0317770000", "0299998888"})
    m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QString::fromLatin1(number), {}, {}});
  EXPECT_EQ(m_waiting.size(), 2);
  ASSERT_EQ(m_popups.size(), 2);
  EXPECT_TRUE(m_popups[0].callerNotLookedUp && m_popups[1].callerNotLookedUp) << "shown as callers the office lacks";
  EXPECT_TRUE(m_appended.isEmpty());
  EXPECT_EQ(m_recorder.waitingCalls(), 2);
  EXPECT_FALSE(m_recorder.writeSpooled().isEmpty());

  ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));
  m_customersUnreadable = false;
  EXPECT_EQ(m_recorder.writeSpooled(), QString());
  EXPECT_EQ(m_recorder.waitingCalls(), 0);
  ASSERT_EQ(m_written.size(), 2);
  EXPECT_EQ(m_written[0], std::make_pair(m_waiting[0], before + 1));
  EXPECT_EQ(m_written[1], std::make_pair(m_waiting[1], before + 2));
  m_log.go(before + 1);
  EXPECT_EQ(m_log.text(u"CIDNAME").trimmed(), QStringLiteral("김구직"));
  EXPECT_EQ(m_log.text(u"CIDMODE"), QStringLiteral("M"));
  // The poll gives them too, where the grid shows them already.
  EXPECT_EQ(newRecords(), (QList<qint64>{before + 1, before + 2}));
}

// A call or message is on this PC's disk before the data folder is asked
// anything about it: a program stopped while the customers are read (a
// share that does not answer) loses nothing. Its caller, once looked up,
// goes into the kept entry and into the log, looked up once.
TEST_F(KeptCallsTest, EachCallIsKeptOnThisPcBeforeItsCallerIsLookedUp) {
  const std::function<void()> recordings[] = {
      [this] {
        m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {}, {}});
      },
      [this] {
        m_recorder.RecordIncomingSms({QStringLiteral("070-123-4567"), kDateTime, QStringLiteral("m1"),
                                      QStringLiteral("안녕하세요"), QStringLiteral("0317770000")});
      },
  };
  for (const std::function<void()>& record : recordings) {
    QList<qsizetype> keptAtLookup;
    m_onLookup = [&] { keptAtLookup.append(m_spool->count()); };
    const int lookupsBefore = m_lookups;
    record();
    EXPECT_EQ(keptAtLookup, QList<qsizetype>{1});
    EXPECT_EQ(m_lookups - lookupsBefore, 1);
    ASSERT_FALSE(m_written.isEmpty());
    m_log.go(m_written.last().second);
    EXPECT_EQ(m_log.text(u"CIDNAME").trimmed(), QStringLiteral("김구직"));
    EXPECT_EQ(m_recorder.waitingCalls(), 0);
  }
}

// A call that neither the log nor this PC's disk takes (a disk full or
// read-only while the data folder is away) is held in memory: shown
// waiting with its number, tried on the disk again, and written into the
// log in the order the calls came once the log is back, whichever comes
// back first.
TEST_F(KeptCallsTest, ACallNeitherTheLogNorTheDiskTakesIsHeldAndWrittenInOrderLater) {
  const struct {
    const char* what;
    bool diskBackFirst;
  } cases[] = {{"this PC's disk back first", true}, {"the log back first, the disk never", false}};
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString blocked = root() + QStringLiteral("/full-disk");
    writeFile(blocked, QStringLiteral("a file where the spool's folder would be"));
    m_spool.reset();
    m_spool = std::make_unique<CallSpool>(blocked + QStringLiteral("/CIDSPOOL"));
    m_recorder.setSpool(m_spool.get());
    m_waiting.clear();
    m_held.clear();
    rememberLogCount();
    const qint64 before = m_log.recordCount();
    ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
    for (const char* number : {"0299990001", "0299990002"})
      m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QString::fromLatin1(number), {}, {}});
    EXPECT_EQ(m_held, (QList<bool>{true, true}));
    EXPECT_EQ(m_recorder.heldCalls(), 2);
    EXPECT_FALSE(m_spool->holdFailure().isEmpty());
    if (c.diskBackFirst) {
      ASSERT_TRUE(QFile::remove(blocked));
      EXPECT_FALSE(m_recorder.writeSpooled().isEmpty());  // the log is still away
      EXPECT_EQ(m_recorder.heldCalls(), 0);
      EXPECT_EQ(QDir(blocked + QStringLiteral("/CIDSPOOL")).entryList({QStringLiteral("*.call")}).size(), 2);
    }
    ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));
    EXPECT_EQ(m_recorder.writeSpooled(), QString());
    EXPECT_EQ(m_recorder.waitingCalls(), 0);
    m_log.go(before + 1);
    EXPECT_EQ(m_log.text(u"CIDDATA").trimmed(), QStringLiteral("0299990001"));
    m_log.go(before + 2);
    EXPECT_EQ(m_log.text(u"CIDDATA").trimmed(), QStringLiteral("0299990002"));
    QFile::remove(blocked);
    QDir(blocked).removeRecursively();
  }
}

// The data folder fails in the middle of a slice's write (a share gone):
// the cleanup writes nothing more, so the program keeps running, the
// slice's calls stay in the spool with the failure named, and once the
// folder answers again each call is in the log once and no row is left
// blank. Failing once the slice is committed, it loses nothing either.
TEST_F(KeptCallsTest, AFolderThatFailsMidWriteEndsNothingAndLosesNoCall) {
  const struct {
    const char* what;
    const char* point;
    int reached;  // the folder fails when the point is reached this often
    int waiting;  // the calls still kept after the slice
  } cases[] = {
      {"the first row appended, still blank", "log.appended", 1, 2},
      {"the second row appended, the first written", "log.appended", 2, 2},
      {"the slice committed, its calls still kept", "log.written", 1, 0},
  };
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  const QString logFiles = QFileInfo(log).canonicalFilePath().chopped(3);  // "…/SLCIDT."
  for (qsizetype at = 0; at < qsizetype(std::size(cases)); ++at) {
    const auto& c = cases[at];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
    const QStringList keys{QStringLiteral("f%1a").arg(at), QStringLiteral("f%1b").arg(at)};
    for (const QString& key : keys)
      m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {}, key, {}});
    ASSERT_EQ(m_recorder.waitingCalls(), 2);
    ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));

    int reached = 0;
    m_recorder.setPointReached([&](const QString& point) {
      if (point == QLatin1String(c.point) && ++reached == c.reached) {
        EXPECT_GT(failOpenHandles(logFiles), 0);
      }
    });
    EXPECT_EQ(m_recorder.writeSpooled().isEmpty(), c.waiting == 0);
    EXPECT_EQ(m_recorder.waitingCalls(), c.waiting);

    m_recorder.setPointReached(nullptr);
    m_log.close();  // the folder answers again
    m_log.open();
    EXPECT_EQ(m_recorder.writeSpooled(), QString());
    EXPECT_EQ(m_recorder.waitingCalls(), 0);
    for (const QString& key : keys) {
      EXPECT_EQ(rowsWithKey(key), 1) << qPrintable(key);
    }
    int blank = 0;
    for (m_log.goTop(); !m_log.eof(); m_log.skip()) blank += !m_log.isDeleted() && isBlankCallRow(m_log);
    EXPECT_EQ(blank, 0);
  }
}

// A disk that refuses one change to the log's files in the middle of a
// slice, whichever (a row, the header's count, an index page, the index's
// journal, a flush): the calls the slice did not finish stay kept, and once
// the disk takes writes again each call stands in the log exactly once, as
// another PC reads it (the rows the header counts, and the key in the
// index), however far the slice got.
TEST_F(KeptCallsTest, ASliceCutByARefusedWriteLeavesEachCallInTheLogOnce) {
  const QStringList logFiles{QStringLiteral("SLCIDT.DBF"), QStringLiteral("SLCIDT.NSX"), QStringLiteral("SLCIDT.SMT")};
  bool fired = true;
  for (int nth = 1; fired; ++nth) {
    SCOPED_TRACE(nth);
    QStringList keys;
    for (const char* suffix : {"a", "b", "c"}) keys.append(QStringLiteral("cut%1%2").arg(nth).arg(QLatin1String(suffix)));
    for (const QString& key : keys) m_spool->add(keptRow(key));
    {
      const dbf::ScopedWriteFault full(logFiles, nth);
      m_recorder.writeSpooled();
      fired = dbf::WriteFault::fired();
    }
    for (int tries = 0; tries < 3 && m_recorder.waitingCalls() > 0; ++tries) m_recorder.writeSpooled();
    ASSERT_EQ(m_recorder.waitingCalls(), 0) << qPrintable(m_recorder.spoolFailure());
    expectEachOnceAsAnotherPcReads(keys);
  }
}

// A share that shows this PC an older record count of the log than the one
// it wrote itself a moment before (a client's cache behind the server):
// the next call of the slice takes a row after the last one, never its
// place, so each call stands in the log once.
TEST_F(KeptCallsTest, ALogCountTheShareShowsBehindLosesNoCallOfTheSlice) {
  const QStringList keys{QStringLiteral("behind1"), QStringLiteral("behind2"), QStringLiteral("behind3")};
  for (const QString& key : keys) m_spool->add(keptRow(key));
  bool shownBehind = false;
  m_recorder.setPointReached([&](const QString& point) {
    if (point != u"log.appended" || shownBehind) return;
    shownBehind = true;
    // The count as it stood before the row just appended.
    QFile log(dataPath(QStringLiteral("SLCIDT.DBF")));
    ASSERT_TRUE(log.open(QIODevice::ReadWrite));
    ASSERT_TRUE(log.seek(4));
    char count[4];
    ASSERT_EQ(log.read(count, 4), 4);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(count) - 1, count);
    ASSERT_TRUE(log.seek(4));
    ASSERT_EQ(log.write(count, 4), 4);
  });
  EXPECT_EQ(m_recorder.writeSpooled(), QString());
  EXPECT_TRUE(shownBehind);
  m_recorder.setPointReached(nullptr);
  for (int tries = 0; tries < 3 && m_recorder.waitingCalls() > 0; ++tries) m_recorder.writeSpooled();
  ASSERT_EQ(m_recorder.waitingCalls(), 0) << qPrintable(m_recorder.spoolFailure());
  expectEachOnceAsAnotherPcReads(keys);
}

// A restore of the data folder beside the recorder: while it holds its
// marker, or once it was killed in the middle of putting its files in
// place, no call opens or writes the log (a carrier's call asks for its key
// first, the spool's slice writes); the calls wait in the spool and, once
// the restore is over or its swap settled (here rolled back, as the next
// start would), each is in the log at the folder's path once.
TEST_F(KeptCallsTest, NoCallGoesIntoALogARestoreIsReplacing) {
  const struct {
    const char* what;
    bool killedMidSwap;
    // The restore's marker held all along: a restore still at work (on
    // another PC, whose lock on the folder a share need not carry here).
    bool markerHeld;
  } cases[] = {{"a restore holding its marker", false, true},
               {"a restore killed mid-swap", true, false},
               {"a restore mid-swap, its maker still at work elsewhere", true, true}};
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  const QString work = dataFolder() + QStringLiteral("/RESTORE.WRK");
  const auto rowsAtPath = [&](const QString& key) {
    dbf::Table atPath;
    atPath.setTableName(log);
    atPath.open();
    int rows = 0;
    for (atPath.goTop(); !atPath.eof(); atPath.skip()) rows += atPath.text(u"CIDSNUM").trimmed() == key;
    return rows;
  };
  for (qsizetype at = 0; at < qsizetype(std::size(cases)); ++at) {
    const auto& c = cases[at];
    SCOPED_TRACE(c.what);
    const qint64 before = m_log.recordCount();
    std::optional<RestoreUnderway> restore;
    if (c.killedMidSwap) {
      // The restored log is in place, the journal not yet marked done.
      QDir().mkpath(work + QStringLiteral("/aside"));
      ASSERT_TRUE(QFile::copy(log, work + QStringLiteral("/SLCIDT.DBF")));
      FileSwap swap(work + QStringLiteral("/aside"));
      swap.keepJournal(dataFolder(), work);
      FileSwap::setStepHook([](int step) {
        if (step == 2) throw std::runtime_error("killed");
      });
      EXPECT_THROW(swap.run({{QStringLiteral("SLCIDT.DBF"), work + QStringLiteral("/SLCIDT.DBF"), log}}),
                   std::runtime_error);
      FileSwap::setStepHook(nullptr);
    }
    if (c.markerHeld) restore.emplace(dataFolder());
    const QStringList keys{QStringLiteral("g%1a").arg(at), QStringLiteral("g%1b").arg(at)};
    m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {}, keys[0], {}});
    m_recorder.RecordIncomingCall({1, 1, QString(), kDateTime, QStringLiteral("0317770000"), {}, keys[1], {}});
    if (c.markerHeld) {
      EXPECT_EQ(m_recorder.waitingCalls(), 2);
      EXPECT_EQ(rowsAtPath(keys[0]) + rowsAtPath(keys[1]), 0);
      // Only the restore itself settles its swap while it runs; a start
      // here leaves it alone.
      EXPECT_EQ(settleCutShortRestore(dataFolder()), QString());
      EXPECT_EQ(QFileInfo::exists(dataFolder() + u'/' + swapJournalName()), c.killedMidSwap);
      restore.reset();
      EXPECT_EQ(m_recorder.writeSpooled(), QString());
    }
    EXPECT_EQ(settleCutShortRestore(dataFolder()), QString());  // as the next start does: nothing left to settle
    EXPECT_EQ(m_recorder.waitingCalls(), 0);
    for (const QString& key : keys) {
      EXPECT_EQ(rowsAtPath(key), 1) << qPrintable(key);
    }
    EXPECT_EQ(m_log.recordCount(), before + 2);
    EXPECT_EQ(m_recorder.sharedLog().gate().takeSettledText().isEmpty(), !c.killedMidSwap);
  }
}

// Keeping a call while the log is away costs the same reads of this PC's
// disk with 10,000 calls waiting (left by a run that ended) as with none:
// the spool knows its calls in memory and never reads them again per call.
TEST_F(KeptCallsTest, KeepingACallReadsTheSpoolNoMoreWithTenThousandWaiting) {
  keptByAnEndedRun(keptRow(QStringLiteral("w0")));
  const QString first = QDir(spoolFolder()).entryList({QStringLiteral("*.call")}).value(0);
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
  const auto readsOfACall = [&](const char* number) {
    newRun();
    const qint64 before = readCalls();
    m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QString::fromLatin1(number), {}, {}, {}});
    return readCalls() - before;
  };
  const qint64 withOne = readsOfACall("0317770001");
  QFile entry(spoolFolder() + u'/' + first);
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QByteArray bytes = entry.readAll();
  for (int n = 1; n < 10'000; ++n) {
    QFile copy(spoolFolder() + QStringLiteral("/0000000000001-%1-4194305.call").arg(n, 6, 10, QChar(u'0')));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
  }
  const qint64 withTenThousand = readsOfACall("0317770002");
  EXPECT_GE(m_recorder.waitingCalls(), 10'000);
  EXPECT_LE(withTenThousand, withOne + 10) << withOne << " reads with one waiting";
  ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));
}

// Another PC holds the log's table lock (a PC stopped while it wrote its
// slice) while calls come, the engine's wait set to a minute: each call is
// shown from the spool before the log is asked, and waits a tenth of a
// second at most for the lock; the calls wait their turn, told as no
// failure, naming the lock, and once it is let go they go in, once each.
TEST_F(KeptCallsTest, ALogLockedElsewhereHoldsACallATenthOfASecondAtMost) {
  const dbf::ScopedLockTimeout minute(std::chrono::seconds(60));
  dbf::Table otherPc;
  otherPc.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
  otherPc.open();
  otherPc.lockTable();
  QElapsedTimer took;
  took.start();
  QList<qint64> shownAfter;
  m_recorder.showCallPopup = [&](const CallPopup&) { shownAfter.append(took.elapsed()); };
  m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {}, QStringLiteral("L1"), {}});
  m_recorder.RecordIncomingCall({1, 1, QString(), kDateTime, QStringLiteral("0317770000"), {}, QStringLiteral("L2"), {}});
  // Two calls at a tenth of a second each; far from the minute even on a
  // loaded machine.
  EXPECT_LT(took.elapsed(), 5'000);
  ASSERT_EQ(shownAfter.size(), 2);
  EXPECT_EQ(m_waiting, (QStringList{QStringLiteral("L1"), QStringLiteral("L2")}));
  EXPECT_EQ(m_recorder.waitingCalls(), 2);
  EXPECT_EQ(m_recorder.writeSpooled(), QString());
  EXPECT_TRUE(m_recorder.waitsItsTurn());
  EXPECT_TRUE(m_recorder.spoolFailure().contains(QStringLiteral("표 전체를 잠글 수 없습니다")))
      << m_recorder.spoolFailure().toStdString();
  otherPc.unlockTable();
  EXPECT_EQ(m_recorder.writeSpooled(), QString());
  EXPECT_FALSE(m_recorder.waitsItsTurn());
  EXPECT_EQ(rowsWithKey(QStringLiteral("L1")), 1);
  EXPECT_EQ(rowsWithKey(QStringLiteral("L2")), 1);
}

// Another PC holds the job seekers' index (stopped in the middle of a
// write): the caller's lookup waits for it no longer than the brief wait,
// twice (as the call comes, and as its slice writes it), and the call pops
// up and goes into the log without its caller rather than wait a minute.
TEST_F(KeptCallsTest, ACustomerTableHeldElsewhereHoldsACallATenthOfASecondAtMost) {
  const dbf::ScopedLockTimeout minute(std::chrono::seconds(60));
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                     {"SLM55", QStringLiteral("김구직0317770000")}});
  CallerTables tables;
  openCallerTables(dataFolder(), tables);
  CallerLookup customers(tables.seekers, tables.offers, tables.companies);
  // The lookup reads the customer tables as the program's does.
  m_onLookup = [&customers] { customers.LookupCaller(QStringLiteral("0317770000")); };
  dbf::nsx::IndexFile index =
      dbf::nsx::IndexFile::open(dataPath(QStringLiteral("ILM.NSX")), dbf::DataFile::Access::ReadWrite);
  const dbf::nsx::IndexFile::Update held(index);
  QElapsedTimer took;
  took.start();
  m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {}, QStringLiteral("H1"), {}});
  EXPECT_LT(took.elapsed(), 5'000);  // tenths of a second; far from the minute even on a loaded machine
  ASSERT_EQ(m_popups.size(), 1);
  EXPECT_TRUE(m_popups[0].name.isEmpty());
  EXPECT_EQ(m_recorder.waitingCalls(), 0);
  EXPECT_EQ(rowsWithKey(QStringLiteral("H1")), 1);
}

// The call log's cursor left closed by a failure (a poll that could not
// open it again): the next call reopens it, so a carrier's later event of a
// call is still known as one and pops up nothing.
TEST_F(KeptCallsTest, ACursorAFailureLeftClosedIsOpenedAgainByTheNextCall) {
  m_log.close();
  EXPECT_EQ(m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {},
                                           QStringLiteral("q77")}),
            CallRecorder::Outcome::Logged);
  EXPECT_EQ(m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"),
                                           QStringLiteral("B"), QStringLiteral("q77")}),
            CallRecorder::Outcome::Updated);
  EXPECT_EQ(m_popups.size(), 1);
  EXPECT_EQ(rowsWithKey(QStringLiteral("q77")), 1);
}

// A row another writer appended and never wrote (it was stopped) is not a
// new call for the poll, and goes at this PC's next write; a row seen blank
// while its writer is at it shows once it holds its call.
TEST_F(KeptCallsTest, ARowLeftBlankIsNeverShownAndGoesAtTheNextWrite) {
  rememberLogCount();
  {
    dbf::Table stopped;  // a writer stopped between its append and its values
    stopped.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    stopped.open();
    stopped.append();
  }
  const qint64 blank = m_log.recordCount();
  const qint64 filledLater = addRow("SLCIDT.DBF", {});
  const auto take = [this] {
    const QList<qint64> rows = newRecords();
    tail().shown();
    return rows;
  };
  EXPECT_TRUE(take().isEmpty());
  {
    dbf::Table writer;  // the other writer, done
    writer.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    writer.open();
    writer.go(filledLater);
    writer.lockRecord();
    writer.setText(u"CIDSNUM", QStringLiteral("q88"));
    writer.setText(u"CIDDATE", QStringLiteral("2024.03.05"));
    writer.commit();
    writer.unlockRecord();
  }
  EXPECT_EQ(take(), QList<qint64>{filledLater});

  m_recorder.RecordIncomingCall({0, 0, QStringLiteral("대표"), kDateTime, QStringLiteral("0317770000"), {}, {}});
  m_log.go(blank);
  EXPECT_TRUE(m_log.isDeleted());
  EXPECT_EQ(take(), QList<qint64>{m_written.last().second});  // this PC's own call, and no blank row
}

}  // namespace
