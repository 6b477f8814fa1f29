// The call window's commands on the selected call, driven by its keys.
#include "callmark_fixture.h"
#include "calls/call_recorder.h"
#include "window/call_grid_model.h"
#include "window/caller_window.h"
#include "window/strip_window.h"

#include <QTableView>
#include <QTest>

namespace {

class CallerCommandsTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                       {"SLM55", QStringLiteral("김구직0317770000")}});
  }

  // SLCALLER.INI: no device, the flags given ("KEY=V" lines). The call
  // window reads it when the strip makes it.
  void writeSettings(const QString& flags) {
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"),
              QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n") + flags);
  }

  // Starts the strip, logs a known and an unknown caller and records every
  // hook the commands call.
  TFormSLCallerMain* start(TFormMainCallmark& strip) {
    strip.CallerStartUp();
    TFormSLCallerMain* calls = strip.callWindow();
    CallerHooks hooks = calls->hooks();
    hooks.newOffer = [this](const QString& number, const QString& line, const QString& key) {
      m_called.append(QStringList{"offer", number, line, key}.join(u'|'));
    };
    hooks.newSeeker = [this](const QString& number, const QString& line, const QString& key) {
      m_called.append(QStringList{"seeker", number, line, key}.join(u'|'));
    };
    hooks.consult = [this](const QString& no, const QString& name, const QString& number) {
      m_called.append(QStringList{"consult", no, name, number}.join(u'|'));
    };
    hooks.openRecord = [this](const QString& date, const QString& number, const QString& no, const QString& kind,
                              const QString& line, const QString& key) {
      m_called.append(QStringList{"open", date, number, no, kind, line, key}.join(u'|'));
    };
    calls->setHooks(hooks);
    for (const auto& [number, key] : {std::pair{"0317770000", "K1"}, std::pair{"0299998888", "K2"}}) {
      IncomingCall call;
      call.lineLabel = QStringLiteral("대표");
      call.dateTimeText = QStringLiteral("2024.03.04 09:15");
      call.number = QLatin1String(number);
      call.callKey = QLatin1String(key);
      calls->RecordIncomingCall(call);
    }
    return calls;
  }

  QStringList m_called;
};

TEST_F(CallerCommandsTest, EnterOpensAKnownCallerAndStartsANewRecordForAnUnknownOne) {
  struct Case {
    const char* flags;
    int row;
    QString expected;
  };
  const QString unknown = QStringLiteral("|02  -9999-8888|대표|K2");
  const QList<Case> cases{
      {"", 1, QStringLiteral("offer") + unknown},
      {"COPON=Y\r\n", 1, QStringLiteral("seeker") + unknown},
      {"", 0, QStringLiteral("open||031 -777-0000|         7|M|대표|K1")},
      {"DAYON=Y\r\n", 0, QStringLiteral("open|2024.03.04|031 -777-0000|         7|M|대표|K1")},
      {"ENTON=N\r\n", 0, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    writeSettings(QLatin1String(c.flags));
    TFormMainCallmark strip;
    TFormSLCallerMain* calls = start(strip);
    // Each start logs the two calls again: the last two rows are this start's.
    calls->grid()->selectRow(calls->callGrid()->rowCount() - 2 + c.row);
    m_called.clear();
    QTest::keyClick(calls->grid(), Qt::Key_Return);
    EXPECT_EQ(m_called, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
  }
}

TEST_F(CallerCommandsTest, TheFunctionKeysPassTheSelectedCallOn) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  calls->grid()->selectRow(0);
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) QTest::keyClick(calls, key);
  calls->grid()->selectRow(1);
  for (Qt::Key key : {Qt::Key_F4, Qt::Key_F5}) QTest::keyClick(calls, key);  // F5: no record to open
  EXPECT_EQ(m_called, (QStringList{"offer|||", "seeker|||", QStringLiteral("consult|         7|김구직|031 -777-0000"),
                                   QStringLiteral("consult|          ||02  -9999-8888")}));
}

}  // namespace
