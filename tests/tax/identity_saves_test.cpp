// The office's identity saved by every screen that saves it while another
// PC of the share saves it too: the other PC's save comes the moment this
// PC's save has read the file and not yet written it (as on a slow share),
// and neither loses the other's field. What the e-tax service refused is
// never kept.
#include "foundation/edit/masked_edit.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/settings_lock.h"
#include "platform/secret/secret_store.h"
#include "tax/cash_receipts/cash_receipt_approval_screen.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/etax/etax_link_screen.h"
#include "tax/identity/identity_save.h"
#include "tax/invoices/tax_settings.h"
#include "tax/invoices/tax_settings_dialog.h"
#include "tests/support/next_dialog.h"
#include "tests/tax/etax/etax_fixture.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The other PC: once this PC's save of its file has read it, it saves one
// field of the file on a thread of its own and this PC's save waits a while
// for it to end (it cannot while this PC holds the file's lock).
struct OtherPc {
  QString fileName;  // "SLETAX.INI"
  QString section;
  FieldEdit edit;
  std::thread thread;
  std::atomic_bool done{false};
  bool came = false;
};
OtherPc* g_other = nullptr;

void otherPcSavesMeanwhile(const QString& path, const char* point) {
  OtherPc* other = g_other;
  if (!other || other->came || qstrcmp(point, "read") != 0 || QThread::currentThread() != qApp->thread() ||
      QFileInfo(path).fileName().compare(other->fileName, Qt::CaseInsensitive) != 0)
    return;
  other->came = true;
  const QString file = path;
  other->thread = std::thread([other, file] {
    saveIdentityFields(file, other->section, {other->edit}, personsChangeWins);
    other->done = true;
  });
  const QDeadlineTimer patience(500);
  while (!other->done && !patience.hasExpired()) QThread::msleep(10);
}

class IdentitySavesTest : public EtaxFolderTest {
 public:
  std::unique_ptr<TFormSLTaxBaro> showLinkScreen() {
    auto screen = std::make_unique<TFormSLTaxBaro>();
    screen->showFor(TSGSet(), {});
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    return screen;
  }

  ScriptedMessageBoxes boxes;

 protected:
  void TearDown() override {
    ini::setWritePointHook(nullptr);
    EtaxFolderTest::TearDown();
  }

  static QString etax(const char* key) { return value(QStringLiteral("SLETAX.INI"), "ETAX", key); }
  static QString value(const QString& fileName, const char* section, const char* key) {
    return ini::readValue(dataFolder() + QStringLiteral("/LOG/") + fileName, QString::fromLatin1(section),
                          QString::fromLatin1(key), QStringLiteral("<none>"));
  }

  // The office of a member signed up (or not) with every field the member
  // page checks, and a cash-receipt merchant.
  void resetOffice(bool member) {
    QFile file(etaxSettingsFile(dataFolder()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(m_etax);
    file.close();
    for (const auto& [key, text] : QList<std::pair<const char*, const char16_t*>>{
             {"COMP", u"한빛상사"}, {"NAME", u"김대표"}, {"POST", u"06236"}, {"ADDR1", u"서울시 중구"},
             {"ADDR2", u"2층"}, {"UP", u"서비스"}, {"JONG", u"직업소개"}, {"TEL1", u"02-123-4567"},
             {"CONTACT", u"박담당"}, {"MOBILE", u"010-1234-5678"},
             {"EMAIL", u"a@b.kr"}})
      setEtax(QString::fromLatin1(key), QString::fromUtf16(text));
    setEtax(QStringLiteral("MODE"), member ? QStringLiteral("OK") : QStringLiteral("NO"));
    SecretStore(perPcSettingsFolder()).setValue(QStringLiteral("EtaxJumin"), QStringLiteral("800101-1234567"));
    writeFile(dataFolder() + QStringLiteral("/LOG/SLECASH.INI"),
              QStringLiteral("[ECASH]\r\nNO=211-86-12342\r\nSERVER=127.0.0.1\r\n"));
    QFile::remove(taxSettingsFile());
  }

  QByteArray m_etax;
};

// Each screen that saves the identity, saving one field while the other PC
// saves another of the same file between this save's read and its write:
// both stand afterwards.
TEST_F(IdentitySavesTest, TwoPcsSavingAtOnceKeepEachOthersFields) {
  startService();
  m_etax = bytesOf(etaxSettingsFile(dataFolder()));
  const struct Screen {
    const char* name;
    bool member;           // the office signed up with the service
    const char* file;      // the file the screen saves
    const char* section;
    const char* key;       // the field it changes ...
    const char16_t* typed;  // ... to this
    std::function<void(IdentitySavesTest&)> save;
  } screens[] = {
      {"the tax book's supplier page", true, "SLETAX.INI", "ETAX", "COMP", u"새상호",
       [](IdentitySavesTest&) {
         TFormSLTaxSet dialog;
         onNextDialog([](QDialog& shown) {
           shown.findChild<TxEdit*>(QStringLiteral("xEditFrComp"))->setText(QStringLiteral("새상호"));
           QTest::keyClick(&shown, Qt::Key_F12);
         });
         EXPECT_EQ(dialog.exec(), 1);
       }},
      {"the member page's 회원정보수정", true, "SLETAX.INI", "ETAX", "ADDR2", u"3층",
       [](IdentitySavesTest& test) {
         const auto screen = test.showLinkScreen();
         screen->memberField(QStringLiteral("ADDR2"))->setText(QStringLiteral("3층"));
         screen->button(QStringLiteral("BitBtnUpdate"))->click();
         EXPECT_EQ(test.boxes.shown().last().message, QStringLiteral("정상적으로 회원정보가 변경되었습니다"));
         screen->close();
       }},
      {"the member page's 신규회원가입", false, "SLETAX.INI", "ETAX", "ADDR2", u"3층",
       [](IdentitySavesTest& test) {
         const auto screen = test.showLinkScreen();
         screen->memberField(QStringLiteral("ADDR2"))->setText(QStringLiteral("3층"));
         screen->button(QStringLiteral("BitBtnJoin"))->click();
         EXPECT_EQ(test.boxes.shown().last().message, QStringLiteral("정상적으로 회원가입이 되었습니다"));
         screen->close();
       }},
      {"the e-tax screen's option boxes, as it closes", false, "SLETAX.INI", "ETAX", "FILE", u"Y",
       [](IdentitySavesTest& test) {
         const auto screen = test.showLinkScreen();
         screen->option(QStringLiteral("FILE"))->setChecked(true);
         screen->close();
       }},
      {"the cash-receipt merchant number", true, "SLECASH.INI", "ECASH", "NO", u"123-45-67891",
       [](IdentitySavesTest&) {
         registerCashReceiptTables();
         if (!QFileInfo::exists(dataPath("SLECASH.DBF")))
           dbf::Table::create(dataPath("SLECASH.DBF"), findTableLayout(u"SLECASH.DBF")->fields);
         TFormSLECashKT screen;
         screen.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
         screen.findChild<QLineEdit*>(QStringLiteral("EditMerchantNo"))->setText(QStringLiteral("123-45-67891"));
         screen.findChild<QPushButton*>(QStringLiteral("SpeedButtonLoginRep"))->click();
         screen.reject();
       }},
      {"the supplier an earlier version kept on this PC, carried over", true, "SLETAX.INI", "ETAX", "COMP",
       u"이PC상호",
       [](IdentitySavesTest&) {
         for (const char* key : {"NO", "COMP", "NAME"})
           ini::removeValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), QString::fromLatin1(key));
         writeFile(taxSettingsFile(),
                   QStringLiteral("[SGS]\r\nSGS_FRNO=123-45-67891\r\nSGS_FRCOMP=이PC상호\r\nSGS_FRNAME=이소장\r\n"));
         LoadTaxSettings();  // the tax book opening
       }},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    resetOffice(screen.member);
    const QString file = QString::fromLatin1(screen.file);
    // The other PC saves a field of the same file the screen leaves alone.
    const bool cash = file == u"SLECASH.INI";
    const char* otherKey = cash ? "SERVER" : "EMAIL";
    const QString otherValue = cash ? QStringLiteral("10.1.2.3") : QStringLiteral("other@pc.kr");
    OtherPc other{file, QString::fromLatin1(screen.section),
                  {QString::fromLatin1(otherKey), value(file, screen.section, otherKey), otherValue}};
    g_other = &other;
    ini::setWritePointHook(otherPcSavesMeanwhile);
    screen.save(*this);
    if (other.thread.joinable()) other.thread.join();
    ini::setWritePointHook(nullptr);
    g_other = nullptr;
    EXPECT_TRUE(other.came) << "the screen saved nothing";
    EXPECT_EQ(value(file, screen.section, screen.key), QString::fromUtf16(screen.typed));
    EXPECT_EQ(value(file, screen.section, otherKey), otherValue);
  }
}

// The member page's sign-up and member update hold the shared file from
// before the send to after the write: another PC saving while the service
// answers waits, and then saves its own fields (a mobile and an e-mail,
// which the person left as shown) beside what the service took, which the
// file keeps whole, the mode among it. Nothing is asked.
TEST_F(IdentitySavesTest, AMemberSaveKeepsWhatTheServiceTookWholeWhileAnotherPcSaves) {
  startService(R"({"UpdateUserInfo": {"wait": 1, "then": "1"}, "RegistCorp": {"wait": 1, "then": "1"}})");
  m_etax = bytesOf(etaxSettingsFile(dataFolder()));
  const struct {
    const char* button;
    bool member;
    const char* operation;  // the call the other PC saves during
  } cases[] = {{"BitBtnUpdate", true, "UpdateUserInfo"}, {"BitBtnJoin", false, "RegistCorp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    resetOffice(c.member);
    const auto screen = showLinkScreen();
    screen->memberField(QStringLiteral("ADDR2"))->setText(QStringLiteral("3층"));
    screen->memberField(QStringLiteral("TEL2"))->setText(QStringLiteral("02-777-7777"));
    const qsizetype before = requests().size();
    // The other PC's save: what it found of the address when it wrote.
    QString addressFound;
    const auto otherPcSaves = [&] {
      const QString section = QStringLiteral("ETAX");
      ini::updateValues(etaxSettingsFile(dataFolder()), {{section, QStringLiteral("ADDR2"), QString()}},
                        [&](const QStringList& now) {
                          addressFound = now[0];
                          return QList<ini::Assignment>{{section, QStringLiteral("MOBILE"), QStringLiteral("010-9999-0000")},
                                                        {section, QStringLiteral("EMAIL"), QStringLiteral("other@pc.kr")}};
                        });
    };
    std::thread saving([&] {
      const QDeadlineTimer patience(10000);
      const auto asked = [&] {
        const QList<QJsonObject> made = requests();
        for (qsizetype i = before; i < made.size(); ++i)
          if (made[i][u"op"].toString() == QLatin1String(c.operation)) return true;
        return false;
      };
      while (!asked() && !patience.hasExpired()) QThread::msleep(20);
      otherPcSaves();
    });
    const qsizetype shown = boxes.shown().size();
    screen->button(QString::fromLatin1(c.button))->click();
    saving.join();
    EXPECT_EQ(addressFound, u"3층") << "the other PC saved while the service answered";
    EXPECT_EQ(etax("ADDR2"), u"3층");
    EXPECT_EQ(etax("TEL2"), u"02-777-7777");
    EXPECT_EQ(etax("MOBILE"), u"010-9999-0000");
    EXPECT_EQ(etax("EMAIL"), u"other@pc.kr");
    EXPECT_EQ(etax("MODE"), u"OK");
    ASSERT_EQ(boxes.shown().size(), shown + 1);  // the service's yes alone
    screen->close();
  }
}

// Another PC stopped while it held the shared file's lock (or is slow to
// let it go). Closing the e-tax screen with nothing changed has nothing to
// save: it neither waits nor fails. A member update waits for the lock
// before anything goes to the service: had within ten seconds, the page is
// sent and kept; never had, nothing is sent and the message names the file.
TEST_F(IdentitySavesTest, AnotherPcsHeldLockStopsNoCloseAndNoMemberUpdateHalfway) {
  startService(R"({"UpdateCorpInfo": "1", "UpdateUserInfo": "1"})");
  m_etax = bytesOf(etaxSettingsFile(dataFolder()));
  const struct {
    const char* name;
    int heldMs;        // how long the other PC holds the lock; -1: to the end
    bool update;       // 회원정보수정 with a changed address, else a close with nothing changed
    bool sent;         // the page went to the service and the file keeps it
    const char* said;  // what the last message holds; empty: no message at all
  } cases[] = {
      {"a close with nothing changed", -1, false, false, ""},
      {"회원정보수정, the lock let go after a second", 1000, true, true, "정상적으로 회원정보가 변경되었습니다"},
      {"회원정보수정, the lock never let go", -1, true, false, "서비스에는 보내지 않았습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetOffice(true);
    auto screen = showLinkScreen();
    const QByteArray file = bytesOf(etaxSettingsFile(dataFolder()));
    const qsizetype before = requests().size();
    const qsizetype shown = boxes.shown().size();
    std::atomic_bool held{false}, checked{false};
    std::thread otherPc([&] {
      const ini::SettingsLock lock(etaxSettingsFile(dataFolder()));
      held = true;
      const QDeadlineTimer letGo(c.heldMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(c.heldMs));
      while (!checked && !letGo.hasExpired()) QThread::msleep(10);
    });
    while (!held) QThread::msleep(5);
    QElapsedTimer took;
    took.start();
    if (c.update) {
      screen->memberField(QStringLiteral("ADDR2"))->setText(QStringLiteral("3층"));
      screen->button(QStringLiteral("BitBtnUpdate"))->click();
    } else {
      screen->close();
      EXPECT_LT(took.elapsed(), 3000) << "the close waited for the lock";
    }
    QStringList ops;
    for (qsizetype i = before; i < requests().size(); ++i) ops.append(requests()[i][u"op"].toString());
    EXPECT_EQ(ops.contains(u"UpdateCorpInfo"), c.sent) << ops.join(u' ').toStdString();
    EXPECT_EQ(etax("ADDR2"), c.sent ? u"3층" : u"2층");
    if (!c.sent) {
      EXPECT_EQ(bytesOf(etaxSettingsFile(dataFolder())), file);
    }
    if (*c.said == 0) {
      EXPECT_EQ(boxes.shown().size(), shown);
    } else {
      ASSERT_GT(boxes.shown().size(), shown);
      EXPECT_TRUE(boxes.shown().last().message.contains(QString::fromUtf8(c.said))) << boxes.shown().last().message.toStdString();
      if (!c.sent) {
        EXPECT_TRUE(boxes.shown().last().message.contains(u"SLETAX.INI"));
      }
    }
    checked = true;
    otherPc.join();
    screen.reset();
  }
}

// A sign-up the service refused keeps nothing of the page: the office's
// business number and trade name stay what they were for every PC.
TEST_F(IdentitySavesTest, ASignUpTheServiceRefusedKeepsNothing) {
  startService(R"({"RegistCorp": "-10002"})");
  m_etax = bytesOf(etaxSettingsFile(dataFolder()));
  resetOffice(false);
  const QByteArray before = bytesOf(etaxSettingsFile(dataFolder()));
  const auto screen = showLinkScreen();
  screen->memberField(QStringLiteral("NO"))->setText(QStringLiteral("211-81-00007"));
  screen->memberField(QStringLiteral("COMP"))->setText(QStringLiteral("남의상호"));
  screen->button(QStringLiteral("BitBtnJoin"))->click();
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("-10002 : ERR-10002"));
  EXPECT_EQ(bytesOf(etaxSettingsFile(dataFolder())), before);
  EXPECT_EQ(screen->memberField(QStringLiteral("COMP"))->text(), QStringLiteral("남의상호"));  // kept to try again
  screen->close();
}

// 가입여부확인 asks about the business number as it stands now: the one
// another PC saved since the page was filled, unless the person typed one.
TEST_F(IdentitySavesTest, TheMembershipCheckAsksForTheNumberAsItStandsNow) {
  startService();
  const auto screen = showLinkScreen();
  setEtax(QStringLiteral("NO"), QStringLiteral("211-81-00007"));  // another PC
  screen->button(QStringLiteral("BitBtnCheck"))->click();
  EXPECT_EQ(requests().last()[u"args"][u"CheckCorpNum"].toString(), QStringLiteral("2118100007"));
  EXPECT_EQ(screen->memberField(QStringLiteral("NO"))->text(), QStringLiteral("211-81-00007"));
  screen->memberField(QStringLiteral("NO"))->setText(QStringLiteral("123-45-67891"));
  screen->button(QStringLiteral("BitBtnCheck"))->click();
  EXPECT_EQ(requests().last()[u"args"][u"CheckCorpNum"].toString(), QStringLiteral("1234567891"));
  screen->close();
}

}  // namespace
