#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_key_repair.h"
#include "tests/support/run_program.h"
#include "foundation/tables/table_openers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class CallKeyRepairTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    xOpenSLCIDT(dataFolder(), m_log, true, false);
  }

  void addCall(const char* dateTime, const char* key) {
    m_log.append();
    m_log.setText(u"CIDDATE", QString::fromLatin1(dateTime).left(10));
    m_log.setText(u"CIDTIME", QString::fromLatin1(dateTime).mid(11));
    m_log.setText(u"CIDSNUM", QString::fromLatin1(key));
    m_log.commit();
    m_log.unlockRecord();
  }

  // CIDSNUM of each row in natural order, as python3-dbf reads the file.
  QStringList peerKeys() const {
    const QString json = programOutput(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(CALLMARK_PEERS_DIR "/call_log_peer.py"),
                                        dataPath(QStringLiteral("SLCIDT.DBF"))});
    QStringList keys;
    for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array())
      keys.append(row.toObject().value(u"CIDSNUM").toString());
    return keys;
  }

  dbf::Table m_log;
};

// The rows are appended out of date order: the repair goes by date, and a
// third equal key and a later pair draw on the same counter.
TEST_F(CallKeyRepairTest, EqualKeysInDateOrderGetSuffixesFromOneCounter) {
  addCall("2024.03.05 09:03", "n");
  addCall("2024.03.05 09:00", "k");
  addCall("2024.03.05 09:02", "m");
  addCall("2024.03.05 09:01", "k");
  addCall("2024.03.05 09:04", "n");
  addCall("2024.03.04 18:00", "k");

  EXPECT_EQ(RepairDuplicateCallKeys(m_log), 3);
  m_log.close();
  // Natural order: n, k(09:00), m, k(09:01), n(09:04), k(03.04 18:00, first by date).
  EXPECT_EQ(peerKeys(), (QStringList{"n", "k1", "m", "k2", "n3", "k"}));
}

TEST_F(CallKeyRepairTest, ALogWithoutEqualKeysIsLeftAlone) {
  EXPECT_EQ(RepairDuplicateCallKeys(m_log), 0);  // empty
  addCall("2024.03.05 09:00", "k");
  addCall("2024.03.05 09:01", "m");
  addCall("2024.03.05 09:02", "k");  // equal, but not next to its twin in date order
  EXPECT_EQ(RepairDuplicateCallKeys(m_log), 0);
  m_log.close();
  EXPECT_EQ(peerKeys(), (QStringList{"k", "m", "k"}));
}

}  // namespace
