// The office's identity saved by every screen that saves it while another
// PC of the share saves it too: the other PC's save comes the moment this
// PC's save has read the file and not yet written it (as on a slow share),
// and neither loses the other's field. What the e-tax service refused is
// never kept.
#include "foundation/edit/masked_edit.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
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

// The member page's sign-up and member update keep what another PC saved
// while the service was answering (a phone and an e-mail, fields the
// person left as shown): only what the person changed is written. A field
// both changed is named; on a no the other PC's value stands and the rest
// of what the service took (the mode among it) is written.
TEST_F(IdentitySavesTest, AMemberSaveKeepsWhatAnotherPcSavedWhileTheServiceAnswered) {
  startService(R"({"UpdateUserInfo": {"wait": 1, "then": "1"}, "RegistCorp": {"wait": 1, "then": "1"}})");
  m_etax = bytesOf(etaxSettingsFile(dataFolder()));
  const struct {
    const char* button;
    bool member;
    const char* operation;  // the call the other PC saves during
    bool bothChangeAddress;  // the other PC saves the second address line too; the person says no
  } cases[] = {{"BitBtnUpdate", true, "UpdateUserInfo", false},
               {"BitBtnJoin", false, "RegistCorp", false},
               {"BitBtnJoin", false, "RegistCorp", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.bothChangeAddress ? ", both change the address" : ""));
    resetOffice(c.member);
    const auto screen = showLinkScreen();
    screen->memberField(QStringLiteral("ADDR2"))->setText(QStringLiteral("3층"));
    screen->memberField(QStringLiteral("TEL2"))->setText(QStringLiteral("02-777-7777"));
    const qsizetype before = requests().size();
    QList<FieldEdit> otherPc = {
        {QStringLiteral("MOBILE"), QStringLiteral("010-1234-5678"), QStringLiteral("010-9999-0000")},
        {QStringLiteral("EMAIL"), QStringLiteral("a@b.kr"), QStringLiteral("other@pc.kr")}};
    if (c.bothChangeAddress) otherPc.append({QStringLiteral("ADDR2"), QStringLiteral("2층"), QStringLiteral("5층")});
    std::thread saving([&] {
      const QDeadlineTimer patience(10000);
      const auto asked = [&] {
        const QList<QJsonObject> made = requests();
        for (qsizetype i = before; i < made.size(); ++i)
          if (made[i][u"op"].toString() == QLatin1String(c.operation)) return true;
        return false;
      };
      while (!asked() && !patience.hasExpired()) QThread::msleep(20);
      saveIdentityFields(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), otherPc, personsChangeWins);
    });
    if (c.bothChangeAddress) boxes.queueAnswers({false});
    const qsizetype shown = boxes.shown().size();
    screen->button(QString::fromLatin1(c.button))->click();
    saving.join();
    EXPECT_EQ(etax("ADDR2"), c.bothChangeAddress ? u"5층" : u"3층");
    EXPECT_EQ(etax("TEL2"), u"02-777-7777");
    EXPECT_EQ(etax("MOBILE"), u"010-9999-0000");
    EXPECT_EQ(etax("EMAIL"), u"other@pc.kr");
    EXPECT_EQ(etax("MODE"), u"OK");
    QString messages;
    for (qsizetype i = shown; i < boxes.shown().size(); ++i) messages += boxes.shown()[i].message;
    EXPECT_EQ(messages.contains(u"주소2: 2층 -> 5층  (이 화면: 3층)"), c.bothChangeAddress) << messages.toStdString();
    screen->close();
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
