// The public-IP notifier's timer work against a loopback what-is-my-IP
// page, with a recording SMS hand-over.
#include "platform/ini/ini_file.h"
#include "tests/support/loopback_http.h"
#include "tests/support/program_folder_fixture.h"
#include "office/public_ip/public_ip_notifier.h"

namespace {

class RecordingSms : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    requests.append(request);
    return succeeds;
  }
  bool SmsShowProvider() override { return true; }
  QList<TxSMS> requests;
  bool succeeds = true;
};

class PublicIpTest : public ProgramFolderTest {
 protected:
  QString slip(const char* key) {
    return ini::readValue(home() + QStringLiteral("LOG/SLIP.INI"), QStringLiteral("SET"), QLatin1String(key),
                          QStringLiteral("-"));
  }
};

TEST(PublicIpAnswer, TheAddressBetweenColonAndBracketMustBeAnAddress) {
  const struct {
    const char* page;
    const char* address;
  } cases[] = {
      {"<html><body>Current IP Address: 203.0.113.5</body></html>", "203.0.113.5"},
      {" 10.0.0.1\r\n", "10.0.0.1"},                        // no ':' nor '<': the whole answer
      {"IP: 1.2.3.4 <br>", "1.2.3.4"},
      {"Address: 256.1.1.1</body>", "ERROR"},
      {"Address: 1.2.3</body>", "ERROR"},
      {"Address: 1.2.3.4.5</body>", "ERROR"},
      {"Address: +1.2.3.4</body>", "ERROR"},
      {"<html>Service unavailable</html>", "ERROR"},        // nothing before the first '<'
      {"Address: unknown</body>", "ERROR"},
      {"", "ERROR"},
  };
  for (const auto& c : cases) EXPECT_EQ(addressInAnswer(c.page), QLatin1String(c.address)) << c.page;
}

TEST_F(PublicIpTest, SettingsDefaultAndOnlyCapitalYSwitchesOn) {
  PublicIpSettings settings = loadPublicIpSettings();
  EXPECT_TRUE(QDir(home() + QStringLiteral("LOG")).exists());
  EXPECT_EQ(settings.IP, u"xxx.xxx.xxx");
  EXPECT_EQ(settings.MSG, u"좋은 하루되세요");
  EXPECT_FALSE(settings.isOn());
  settings.OKIP = QStringLiteral("y");
  settings.PHONE = QStringLiteral("010-1234-5678");
  savePublicIpSettings(settings);
  EXPECT_FALSE(loadPublicIpSettings().isOn());
  EXPECT_EQ(loadPublicIpSettings().PHONE, u"010-1234-5678");
  settings.OKIP = QStringLiteral("Y");
  savePublicIpSettings(settings);
  EXPECT_TRUE(loadPublicIpSettings().isOn());
}

// One tick after another, as the timer runs them: each row says what the
// page answers, which day it is, and what the tick must do.
TEST_F(PublicIpTest, TickTable) {
  LoopbackHttp server;
  PublicIpSettings settings = loadPublicIpSettings();
  settings.PHONE = QStringLiteral("010-1111-2222");
  RecordingSms sms;
  const QDate day1(2026, 12, 12);
  const QDate day2 = day1.addDays(1);
  const struct {
    const char* what;
    const char* page;  // null: no page (404)
    QDate today;
    bool smsSucceeds;
    IpTick outcome;
    const char* notified;  // IP in SLIP.INI after the tick
  } ticks[] = {
      {"error page", nullptr, day1, true, IpTick::NoAddress, "-"},
      {"first address", "Current IP Address: 203.0.113.5</body>", day1, true, IpTick::Notified, "203.0.113.5"},
      {"same address same day", "Current IP Address: 203.0.113.5</body>", day1, true, IpTick::AlreadyNotified,
       "203.0.113.5"},
      {"new day", "Current IP Address: 203.0.113.5</body>", day2, true, IpTick::Notified, "203.0.113.5"},
      {"new address", "Current IP Address: 198.51.100.7</body>", day2, true, IpTick::Notified, "198.51.100.7"},
      {"not an address", "Current IP Address: <b>hacked</b>", day2, true, IpTick::NoAddress, "198.51.100.7"},
      {"hand-over fails", "Current IP Address: 192.0.2.1</body>", day2, false, IpTick::NotHandedOver,
       "198.51.100.7"},
      {"next tick retries", "Current IP Address: 192.0.2.1</body>", day2, true, IpTick::Notified, "192.0.2.1"},
  };
  qsizetype sent = 0;
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.what);
    if (t.page) server.serve(QStringLiteral("ip.html"), t.page);
    sms.succeeds = t.smsSucceeds;
    const QString address = FetchPublicIP(server.url(t.page ? QStringLiteral("ip.html") : QStringLiteral("none")));
    EXPECT_EQ(publicIpTick(settings, address, t.today, &sms), t.outcome);
    EXPECT_EQ(slip("IP"), QLatin1String(t.notified));
    const bool handedOver = t.outcome == IpTick::Notified || t.outcome == IpTick::NotHandedOver;
    ASSERT_EQ(sms.requests.size(), sent + (handedOver ? 1 : 0));
    sent = sms.requests.size();
    if (t.outcome == IpTick::Notified) {
      EXPECT_EQ(slip("DATE"), t.today.toString(QStringLiteral("yyyy.MM.dd")));
    }
  }
  const TxSMS& last = sms.requests.last();
  EXPECT_EQ(last.Mode, u"P");
  EXPECT_EQ(last.Name1, u"원격");
  EXPECT_EQ(last.Phone1, u"010-1111-2222");
  EXPECT_EQ(last.Sender, u"010-1111-2222");
  EXPECT_EQ(last.Message, u"192.0.2.1\r\n좋은 하루되세요");
  EXPECT_TRUE(last.SendNow);

  server.stop();
  EXPECT_EQ(FetchPublicIP(server.url(QStringLiteral("ip.html"))), u"ERROR");
}

TEST_F(PublicIpTest, WithoutAnSmsHandOverNothingCountsAsNotified) {
  PublicIpSettings settings = loadPublicIpSettings();
  EXPECT_EQ(publicIpTick(settings, QStringLiteral("203.0.113.5"), QDate(2026, 1, 2), nullptr), IpTick::NotHandedOver);
  EXPECT_EQ(settings.IP, u"xxx.xxx.xxx");
  EXPECT_EQ(slip("DATE"), u"-");
}

}  // namespace
