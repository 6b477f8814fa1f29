// A start of a PC whose data folder is a share (share_mount.h) that holds a
// long call log: the window comes up and a call that comes at once pops up
// within seconds, while the rows the start reads (the grid's, and the search
// for the newest call of a carrier line that has none among them) come in
// after, off the thread that shows the calls. A share that holds the log's
// rows for good shows that no step of the start waits for them.
#include "tests/callmark/calls/pcs_on_one_folder.h"
#include "tests/callmark/carriers/fake_carrier_bridge.h"
#include "callmark/settings/raised_text.h"
#include "foundation/tables/table_openers.h"
#include "tests/support/share_mount.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QtEndian>

namespace {

// The offset of field name within a DBF record, and its width.
std::pair<int, int> fieldPlace(const QByteArray& header, const char* name) {
  int offset = 1;  // after the deleted flag
  for (int at = 32; at + 32 <= header.size() && header[at] != '\r'; at += 32) {
    const int width = quint8(header[at + 16]);
    if (qstrcmp(header.constData() + at, name) == 0) return {offset, width};
    offset += width;
  }
  return {-1, 0};
}

// The lengths of a DBF file's header and of each of its records.
struct RowLayout {
  qint64 headerLength = 0;
  qint64 recordLength = 0;
  // Where record recNo (from 1) begins in the file.
  qint64 offsetOf(qint64 recNo) const { return headerLength + (recNo - 1) * recordLength; }
};
RowLayout rowLayoutOf(QFile& file) {
  file.seek(0);
  const QByteArray head = file.read(12);
  return {qFromLittleEndian<quint16>(head.constData() + 8), qFromLittleEndian<quint16>(head.constData() + 10)};
}

// A call log of count box calls, written as bytes (the engine would take
// minutes): the row the engine wrote for one call, repeated, each with a key
// and a number of its own; then its index, built as the opener builds it.
void writeLogOfBoxCalls(const QString& folder, int count) {
  const QString path = folder + QStringLiteral("/SLCIDT.DBF");
  {
    dbf::Table log;
    log.setTableName(path);
    log.open();
    log.append();
    log.setText(u"CIDDATE", QStringLiteral("2024.03.04"));
    log.setText(u"CIDTIME", QStringLiteral("09:00"));
    log.setText(u"CIDTELE", QStringLiteral("031 -555-0000"));
    log.setText(u"CIDLINE", QStringLiteral("1"));
    log.setText(u"CIDDATA", QStringLiteral("0315550000"));
    log.setText(u"CIDSNUM", QStringLiteral("s0"));
    log.commit();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const RowLayout layout = rowLayoutOf(file);
  file.seek(0);
  const QByteArray header = file.read(layout.headerLength);
  const QByteArray first = file.read(layout.recordLength);
  const auto [keyAt, keyWidth] = fieldPlace(header, "CIDSNUM");
  const auto [numberAt, numberWidth] = fieldPlace(header, "CIDDATA");
  ASSERT_GT(keyAt, 0);
  ASSERT_GT(numberAt, 0);
  QByteArray rows;
  rows.reserve(qsizetype(count) * layout.recordLength + 1);
  for (int n = 0; n < count; ++n) {
    QByteArray row = first;
    row.replace(keyAt, keyWidth, QByteArray("s" + QByteArray::number(n)).leftJustified(keyWidth, ' '));
    row.replace(numberAt, numberWidth, QByteArray("0315" + QByteArray::number(n).rightJustified(6, '0')).leftJustified(numberWidth, ' '));
    rows += row;
  }
  rows += '\x1A';
  file.seek(layout.headerLength);
  file.write(rows);
  QByteArray counted(4, '\0');
  qToLittleEndian<quint32>(quint32(count), counted.data());
  file.seek(4);
  file.write(counted);
  file.close();
  QFile::remove(folder + QStringLiteral("/SLCIDT.NSX"));
  dbf::Table indexed;
  xOpenSLCIDT(folder, indexed, false, false);
}

class StartThroughAShareTest : public PcsOnOneFolderTest {};

// A log of 300,000 box calls through the slow share, an LG U+ line logged
// in at the start with no call among the log's newest rows: the window is
// up and a box call that comes as it shows pops up within 5 seconds of the
// start (10 on a machine loaded beyond its cores); the grid fills after,
// with the log's newest rows and the call.
TEST_F(StartThroughAShareTest, TheWindowAndTheFirstPopUpComeBeforeTheLogIsRead) {
  constexpr int kCalls = 300'000;
  // Each read and write through the share waits this long more, as a loaded
  // file server makes them.
  constexpr double kShareDelaySeconds = 0.01;
  writeLogOfBoxCalls(dataFolder(), kCalls);
  const QString folder = QDir(home()).absolutePath();
  ShareMount share(folder, root() + QStringLiteral("/share"), kShareDelaySeconds);
  if (!share.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  pcsDataFolder = root() + QStringLiteral("/share");

  FakeCarrierBridge lg;
  lg.script(QStringLiteral("LOGIN"), {{QStringLiteral("1")}});
  SerialLinePair box(root(), QStringLiteral("box-share-start"));
  ASSERT_TRUE(box.ready());
  setUpPc(0, box,
          QStringLiteral("[LGCEN]\r\nUserOK=Y\r\nLINE=0\r\nUS01=Y\r\nID01=%1\r\nBridge=%2\r\n")
              .arg(raisedText(QStringLiteral("070-1234-0001")), lg.address()));
  SecretStore(pcHome(0) + QStringLiteral("LOG")).setValue(QStringLiteral("CallerLgPassword01"), QStringLiteral("lg 1"));

  const bool loaded = loadAverage() > QThread::idealThreadCount();
  const int boundMs = loaded ? 10'000 : 5'000;
  QElapsedTimer sinceStart;
  sinceStart.start();
  CallmarkPc pc(pcHome(0), true, {QStringLiteral("--ready-at-window")});
  ASSERT_TRUE(pc.answer().isEmpty());
  const qint64 windowMs = sinceStart.elapsed();
  const QString number = QStringLiteral("0317779999");
  box.write(callFrame(number));
  qint64 popUpMs = -1;
  waitUntil([&] {
    if (!pc.run("popups").join(u' ').startsWith(number)) return false;
    popUpMs = sinceStart.elapsed();
    return true;
  }, 120'000);
  std::printf("300,000 calls through the share: the window %lld ms after the start, the first pop-up %lld ms "
              "(load %.1f)\n", windowMs, popUpMs, loadAverage());
  EXPECT_LT(windowMs, boundMs);
  EXPECT_GE(popUpMs, 0);
  EXPECT_LT(popUpMs, boundMs) << (loaded ? "a loaded machine: 10 s" : "a quiet machine: 5 s");
  ASSERT_EQ(lg.received(QStringLiteral("LOGIN")).size(), 1);

  // The grid's rows come after: the newest of the log, then the call.
  EXPECT_TRUE(waitUntil([&] { return pc.run("grid").size() == CallGridModel::kLoadedRows + 1; }, 120'000))
      << pc.run("grid").size() << " rows";
  const QStringList rows = pc.run("rows");
  EXPECT_EQ(rows.value(0), QStringLiteral("s%1 %2").arg(kCalls - CallGridModel::kLoadedRows).arg(kCalls - CallGridModel::kLoadedRows + 1));
  EXPECT_EQ(pc.run("grid").value(rows.size() - 1), number);
  EXPECT_TRUE(waitUntil([&] { return pc.ask("waiting") == u"0"; }, 60'000));
  EXPECT_TRUE(eachLoggedOnce("the call at the start", {number}));
}

// A log whose rows the share never gives, as a file server that stops
// answering: every read of the log's rows but the first thousand and the
// newest thousand (those the opening of the log, the write of a call and
// its search for blank rows reach) waits until the test lets it go.
// The window comes up, the start's read of the log reaches the rows held,
// and a box call that comes meanwhile pops up, however long the read waits,
// and is written into the log; let go, the grid fills with the log's newest
// rows and the call.
TEST_F(StartThroughAShareTest, TheWindowAndAPopUpComeWhileTheLogsRowsAreHeld) {
  constexpr int kCalls = 30'000;
  constexpr int kRowsFreeAtEachEnd = 1000;
  // Far beyond what the window and a pop-up take on a loaded machine; a
  // start that waits for the rows held waits for good.
  constexpr int kBoundMs = 20'000;
  writeLogOfBoxCalls(dataFolder(), kCalls);
  QFile logFile(dataPath(QStringLiteral("SLCIDT.DBF")));
  ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
  const RowLayout layout = rowLayoutOf(logFile);
  const QString folder = QDir(home()).absolutePath();
  ShareMount share(folder, root() + QStringLiteral("/share"));
  if (!share.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  pcsDataFolder = root() + QStringLiteral("/share");
  share.holdReads(QStringLiteral("SLCIDT.DBF"), layout.offsetOf(kRowsFreeAtEachEnd + 1),
                  layout.offsetOf(kCalls - kRowsFreeAtEachEnd + 1));

  SerialLinePair box(root(), QStringLiteral("box-held-rows"));
  ASSERT_TRUE(box.ready());
  setUpPc(0, box);
  CallmarkPc pc(pcHome(0), true, {QStringLiteral("--ready-at-window")});
  // Let go before the program is told to quit, whatever failed.
  const auto letGo = qScopeGuard([&share] { share.releaseReads(); });
  EXPECT_TRUE(pc.answer(kBoundMs).isEmpty());
  ASSERT_FALSE(HasFailure()) << "the window waited for the log's rows";
  ASSERT_TRUE(waitUntil([&] { return share.heldARead(); }, kBoundMs)) << "the start never read the log's rows";
  const QString number = QStringLiteral("0317779999");
  box.write(callFrame(number));
  EXPECT_TRUE(waitUntil([&] { return pc.run("popups").join(u' ').startsWith(number); }, kBoundMs));
  EXPECT_TRUE(waitUntil([&] { return pc.ask("waiting") == u"0"; }, kBoundMs)) << "the call was not written";
  EXPECT_EQ(pc.run("grid"), QStringList{number}) << "the grid filled while the log's rows were held";

  share.releaseReads();
  EXPECT_TRUE(waitUntil([&] { return pc.run("grid").size() == CallGridModel::kLoadedRows + 1; }, 60'000))
      << pc.run("grid").size() << " rows";
  const QStringList rows = pc.run("rows");
  EXPECT_EQ(rows.value(0), QStringLiteral("s%1 %2").arg(kCalls - CallGridModel::kLoadedRows).arg(kCalls - CallGridModel::kLoadedRows + 1));
  EXPECT_EQ(rows.value(rows.size() - 1).section(u' ', 1), QString::number(kCalls + 1));
  EXPECT_EQ(pc.run("grid").value(rows.size() - 1), number);
}

}  // namespace
