#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/manual_bookings.h"
#include "foundation/audit/audit_log.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/journal_check.h"
#include "foundation/journal/journal_vouch.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/request_screen.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/message_forms.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"
#include "tests/cms/billing/cards/card_fixture.h"
#include "tests/support/failure_kind.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

const QString kScreenMonth = u"202405"_s;
const QString kScreenBill = u"202405|P1|000001"_s;

// A card charge whose answer was lost and which the service could not be
// asked about: its row stays open, its bill marked, until a person settles
// it on the request screen.
class RequestScreenTest : public CardServiceTest {
 protected:
  void SetUp() override {
    CardServiceTest::SetUp();
    registerManualBookings();
    addMember(u"1"_s, {{"SLCMS51", u"3"_s}, {"SLCMS72", u"홍길동"_s}, {"SLCMS73", u"1111-2222-3333-4444"_s},
                       {"SLCMS74", u"2027.09"_s}, {"SLCMS16", u"1000"_s}});
    addBill(kScreenMonth, {{"BCMS01", xPadLeft(u"1"_s, 10)}, {"BCMS02", u"P1"_s}, {"BCMS23", u"000001"_s},
                      {"BCMS06", u"05"_s}, {"BCMS21", u"10"_s}, {"BCMS20", u"1"_s}, {"BCMS51", u"3"_s},
                      {"BCMS96", u"10000"_s}, {"BCMS91", u"U1"_s}});
    startCardService({silent(), silent()});
    runCharge();
    ASSERT_EQ(bills(), QStringList{u"P1|10||"_s});
  }

  void runCharge() {
    const CardRunInput in{dataFolder(), u"2024.05.07"_s, {}, kScreenMonth, false, {}, {}};
    CardRunLock lock(dataFolder());
    DayBuckets buckets = countCardDays(in);
    for (int i = 0; i < kTickableDays; ++i) buckets[i].ticked = buckets[i].day == u"05";
    CardChargeRun(in, notifier()).run(buckets, lock);
  }

  static QStringList bills() {
    return liveRowsAsPeerReads(billFile(kScreenMonth), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS22"_s, u"BCMS98"_s});
  }
  static QString lastRow() {
    RequestJournal journal(dataFolder(), RequestJournal::Check::None);
    const std::optional<JournalEntry> entry = journal.last(u"CARD"_s, kScreenBill);
    return entry ? QString::number(int(entry->state)) + u'|' + entry->note : QString();
  }
  // The user logs in with a password and has not the administrator right
  // (sup: Y gives it back).
  void administrator(const char* sup) {
    ini::writeValue(home() + u"LOG/SLUSER.INI"_s, u"PASS"_s, u"PassNoUse"_s, u"N"_s);
    writeFile(home() + u"LOG/SLSTRING.INI"_s, u"[PASS]\r\nSUP="_s + QLatin1String(sup) + u"\r\n"_s);
  }
};

TEST_F(RequestScreenTest, AChargeSettledAsDoneIsBookedAsChargedAfterTwoYesAndIsNotSentAgain) {
  ScriptedMessageBoxes boxes;
  TFormSLRequests screen;
  screen.show();
  ASSERT_EQ(screen.requests().size(), 1);
  const OpenRequest& listed = screen.requests()[0];
  EXPECT_EQ(listed.service + u'|' + listed.kind + u'|' + listed.state + u'|' + QString::number(listed.amount),
            u"CARD|charge|보내는 중|10000"_s);
  EXPECT_EQ(listed.mark, readDocumentMark(dataFolder(), kScreenBill).mark);
  // The row as people read it: the kind in Korean, the time to the minute,
  // the columns whole where the screen has the room.
  QStringList cells;
  for (int column = 0; column < screen.grid()->columnCount(); ++column) cells.append(screen.grid()->item(0, column)->text());
  EXPECT_EQ(cells.mid(1, 3), (QStringList{u"카드"_s, u"결제"_s, u"청구 2024.05 P1-000001"_s}));
  EXPECT_TRUE(QRegularExpression(u"^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d$"_s).match(cells[4]).hasMatch()) << cells[4].toStdString();
  const int room = screen.screen()->availableGeometry().width() - 12;
  EXPECT_TRUE(screen.grid()->horizontalHeader()->length() <= screen.grid()->viewport()->width() || screen.width() >= room)
      << screen.width() << " of " << room;

  // A second "no" settles nothing.
  boxes.queueAnswers({true, false});
  QTest::keyClick(&screen, Qt::Key_F5);
  EXPECT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(bills(), QStringList{u"P1|10||"_s});

  boxes.queueAnswers({true, true});
  QTest::keyClick(&screen, Qt::Key_F5);
  EXPECT_EQ(bills(), QStringList{u"P1|11|2024.05.07|10000"_s});
  EXPECT_EQ(liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP04"_s, u"SLCMSP05"_s}),
            QStringList{u"P1|11|10000"_s});
  EXPECT_TRUE(readDocumentMark(dataFolder(), kScreenBill).mark.isEmpty());
  EXPECT_TRUE(lastRow().startsWith(u"4|수동정리 처리됨 - "_s)) << lastRow().toStdString();
  EXPECT_TRUE(screen.requests().isEmpty());
  screen.close();

  // The next run has nothing to ask and nothing to charge.
  startCardService({});
  runCharge();
  EXPECT_EQ(bills(), QStringList{u"P1|11|2024.05.07|10000"_s});
}

TEST_F(RequestScreenTest, NotDoneFreesTheBillOnlyForAnAdministratorAndAMarkWithoutARequestIsSettledTheSameWay) {
  ScriptedMessageBoxes boxes;
  {
    administrator("N");
    TFormSLRequests screen;
    screen.show();
    ASSERT_EQ(screen.requests().size(), 1);
    EXPECT_FALSE(screen.findChild<QPushButton*>(u"BtnNotDone"_s)->isEnabled());
    QTest::keyClick(&screen, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown().isEmpty());
    screen.close();
  }
  administrator("Y");
  TFormSLRequests screen;
  screen.show();
  boxes.queueAnswers({true, true});
  QTest::keyClick(&screen, Qt::Key_F6);
  EXPECT_EQ(bills(), QStringList{u"P1|15|2024.05.07|"_s});
  EXPECT_TRUE(lastRow().startsWith(u"4|수동정리 처리안됨 - "_s)) << lastRow().toStdString();

  // A mark no request stands for (a lost journal took its row with it): it
  // is the bill's charge, settled the same way, and booked.
  const auto markOnly = [&] {
    ASSERT_EQ(swapDocumentMark(dataFolder(), kScreenBill, {}, u"#AB12"_s), MarkSwap::Done);
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(screen.requests().size(), 1);
    const OpenRequest& listed = screen.requests()[0];
    EXPECT_EQ(listed.state + u'|' + listed.service + u'|' + listed.kind + u'|' + listed.reference,
              u"표시만 있음|CARD|charge|출금일 순번"_s);
  };
  // No request names what the service could be asked about: the second
  // question says the service may hold it.
  markOnly();
  const qsizetype asked = boxes.shown().size();
  boxes.queueAnswers({true, true});
  QTest::keyClick(&screen, Qt::Key_F6);
  EXPECT_TRUE(boxes.shown().value(asked + 1).message.contains(u"서비스에 이미 처리되어 있을 수 있으니"_s))
      << boxes.shown().value(asked + 1).message.toStdString();
  EXPECT_TRUE(readDocumentMark(dataFolder(), kScreenBill).mark.isEmpty());
  EXPECT_EQ(bills(), QStringList{u"P1|15|2024.05.07|"_s});
  EXPECT_TRUE(lastRow().startsWith(u"4|수동정리 처리안됨 - "_s)) << lastRow().toStdString();

  // Done needs the date and sequence the service holds the charge under;
  // the service, asked, cannot tell, and the decision is booked.
  markOnly();
  QTest::keyClick(&screen, Qt::Key_F5);
  EXPECT_EQ(boxes.shown().last().message, u"출금일 순번를 입력하세요. 서비스에서 확인한 값입니다."_s);
  EXPECT_EQ(readDocumentMark(dataFolder(), kScreenBill).mark, u"#AB12"_s);
  startCardService({silent()});
  screen.reference()->setText(u"2024.05.07 000009"_s);
  boxes.queueAnswers({true, true});
  QTest::keyClick(&screen, Qt::Key_F5);
  EXPECT_EQ(bills(), QStringList{u"P1|11|2024.05.07|10000"_s});
  EXPECT_TRUE(readDocumentMark(dataFolder(), kScreenBill).mark.isEmpty());
  EXPECT_TRUE(lastRow().startsWith(u"4|수동정리 처리됨 - "_s)) << lastRow().toStdString();
  EXPECT_TRUE(screen.requests().isEmpty());
  screen.close();
}


// 처리안됨 on a mark whose request the lost journal took (an administrator
// vouched that its rows are lost) asks the card service of every day's
// sequences since the first of the bill's month before the last question:
// a charge it holds (here under the first key asked) is refused by name
// with one question asked; holding none, the last question says the
// service may hold it all the same, naming the days the journal no longer
// covers, and the yes frees the mark.
TEST_F(RequestScreenTest, NotDoneOnAMarkWithoutARequestAsksTheCardServiceFirst) {
  for (const QString& name : QDir(dataFolder()).entryList({u"SLREQ.*"_s}, QDir::Files))
    if (!name.endsWith(u".CHK"_s, Qt::CaseInsensitive)) QFile::remove(dataFolder() + u'/' + name);
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  vouchForJournal(dataFolder(), readJournalSeal(dataFolder()), u"관리자"_s);
  const QString mark = readDocumentMark(dataFolder(), kScreenBill).mark;
  ScriptedMessageBoxes boxes;
  TFormSLRequests screen;
  screen.show();
  ASSERT_EQ(screen.requests().size(), 1);
  ASSERT_EQ(screen.requests()[0].state, u"표시만 있음"_s);

  Reply held;
  held.member = u"U1"_s;
  held.amount = u"10000"_s;
  startCardService({approving(held)});
  boxes.queueAnswers({true});
  QTest::keyClick(&screen, Qt::Key_F6);
  ASSERT_EQ(boxes.shown().size(), 2);
  for (const QString& named : {u"청구 2024.05 P1-000001"_s, u"2024.05.01 000001"_s, u"AP12345678"_s})
    EXPECT_TRUE(boxes.shown()[1].message.contains(named)) << boxes.shown()[1].message.toStdString();
  EXPECT_EQ(readDocumentMark(dataFolder(), kScreenBill).mark, mark);

  startCardService(QList<QJsonArray>(40, refusing(u"E404"_s, u"승인내역없음"_s)));
  boxes.queueAnswers({true, true});
  QTest::keyClick(&screen, Qt::Key_F6);
  ASSERT_GE(boxes.shown().size(), 4);
  const QString last = boxes.shown()[3].message;
  for (const QString& named : {u"2024.05.01부터 2024.05.06까지"_s, u"서비스에 있을 수 있음"_s})
    EXPECT_TRUE(last.contains(named)) << last.toStdString();
  EXPECT_TRUE(readDocumentMark(dataFolder(), kScreenBill).mark.isEmpty());
  EXPECT_EQ(bills(), QStringList{u"P1|10||"_s});
  screen.close();
}

// A journal that disagrees with many documents stops the run with a box that
// names the first ten, counts the rest and says whole what to do, within a
// screen of 800 by 600 pixels.
TEST_F(RequestScreenTest, AJournalAtOddsWithSixtyDocumentsStopsWithABoxThatNamesTheScreenToUseWhole) {
  for (int i = 2; i <= 61; ++i) {
    const QString payer = u"P"_s + QString::number(i);
    addBill(kScreenMonth, {{"BCMS01", xPadLeft(QString::number(i), 10)}, {"BCMS02", payer}, {"BCMS23", u"000001"_s}});
    ASSERT_EQ(swapDocumentMark(dataFolder(), kScreenMonth + u'|' + payer + u"|000001"_s, {}, u"#AB12"_s), MarkSwap::Done);
  }
  QString told;
  try {
    RequestJournal journal(dataFolder(), RequestJournal::Check::Documents);
  } catch (const Failure& failure) {
    told = failure.text();
  }
  const QStringList lines = messageLines(told);
  ASSERT_GT(lines.size(), 10) << told.toStdString();
  EXPECT_EQ(lines.filter(u"청구 2024.05 P"_s).size(), 10);
  EXPECT_TRUE(lines.contains(u"외 50건"_s)) << told.toStdString();
  const QStringList advice = lines.mid(lines.indexOf(u"외 50건"_s) + 2);
  EXPECT_TRUE(advice.join(u' ').contains(u"관리자가 '송신 요청 정리' 화면(환경정보 메뉴)에서 하나씩 확인하여 정리하면"_s))
      << told.toStdString();

  TFormSLMessage box;
  box.setMessage(told, {0, 0, 800, 600});
  EXPECT_LE(box.width() + 12, 800);
  EXPECT_LE(box.height() + 40, 600);
  EXPECT_FALSE(box.shownLines().contains(u"..."_s));
  for (const QString& line : advice) EXPECT_TRUE(box.shownLines().contains(line)) << line.toStdString();
}

// The seal lost while the charge is open: the run stops with a box that
// shows the way out whole; the screen says why; a user without the
// administrator right cannot vouch; an administrator is asked twice, the
// second time what vouching for a journal without its seal means, and the
// vouch, recorded with who and when, lets the runs go.
TEST_F(RequestScreenTest, AnAdministratorVouchesForAJournalWhoseSealWasLostAfterTwoYes) {
  const QString seal = dataFolder() + u"/SLREQ.CHK"_s;
  ASSERT_TRUE(QFile::remove(seal));
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  const JournalCheck stopped = checkJournalAgainstDocuments(dataFolder());
  ASSERT_EQ(stopped.sealDoubt, SealDoubt::Missing);
  TFormSLMessage box;
  box.setMessage(journalMismatchText(stopped), {0, 0, 800, 600});
  for (const QString& line : messageLines(sealWayOut(SealDoubt::Missing)))
    EXPECT_TRUE(box.shownLines().contains(line)) << line.toStdString();

  ScriptedMessageBoxes boxes;
  {
    administrator("N");
    TFormSLRequests screen;
    screen.show();
    EXPECT_TRUE(screen.sealDoubt()->isVisible());
    EXPECT_TRUE(screen.sealDoubt()->text().contains(u"봉인(SLREQ.CHK)이 없어 요청 기록 1건이"_s))
        << screen.sealDoubt()->text().toStdString();
    EXPECT_FALSE(screen.findChild<QPushButton*>(u"BtnVouch"_s)->isEnabled());
    QTest::keyClick(&screen, Qt::Key_F7);
    EXPECT_TRUE(boxes.shown().isEmpty());
    screen.close();
  }
  administrator("Y");
  TFormSLRequests screen;
  screen.show();
  boxes.queueAnswers({true, false});
  QTest::keyClick(&screen, Qt::Key_F7);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[1].message.contains(u"다른 사무소나 지점에서 옮겨 온 것이 아닌지"_s))
      << boxes.shown()[1].message.toStdString();
  EXPECT_FALSE(QFileInfo::exists(seal));

  boxes.queueAnswers({true, true});
  QTest::keyClick(&screen, Qt::Key_F7);
  ASSERT_EQ(boxes.shown().size(), 5);
  EXPECT_TRUE(boxes.shown()[4].message.contains(u"이제 돈이 오가는 작업을 할 수 있습니다"_s))
      << boxes.shown()[4].message.toStdString();
  EXPECT_FALSE(screen.sealDoubt()->isVisible());
  EXPECT_EQ(liveRowsAsPeerReads(u"SLEVENT.DBF"_s, {u"SLEVENT03"_s, u"SLEVENT04"_s, u"SLEVENT05"_s, u"SLEVENT06"_s}),
            QStringList{u"REQ|봉인|봉인없음|1건"_s});
  QFile log(dataFolder() + u"/SLSEAL.LOG"_s);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = cp949::decode(log.readAll());
  EXPECT_TRUE(logged.contains(u" 다시 봉인 - "_s + xUserName() + u" - 요청 기록 1건"_s)) << logged.toStdString();
  EXPECT_TRUE(checkJournalAgainstDocuments(dataFolder()).ok());
  screen.close();
}

// The card host set to another address while the charge is open: the
// screen names the host the charge went to, the one set and where it is
// set; an administrator, asked twice, records that it is the same service,
// which the audit log keeps, and the line goes.
TEST_F(RequestScreenTest, AnAdministratorRecordsAHostSetAnewAsTheSameServiceAfterTwoYes) {
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  setNh({{"CardHost", u"127.0.0.2"_s}});
  ScriptedMessageBoxes boxes;
  {
    administrator("N");
    TFormSLRequests screen;
    screen.show();
    ASSERT_TRUE(screen.hostChanges()->isVisible());
    for (const QString& named : {u"127.0.0.1 \u2192 127.0.0.2"_s, u"CardHost"_s})
      EXPECT_TRUE(screen.hostChanges()->text().contains(named)) << screen.hostChanges()->text().toStdString();
    EXPECT_FALSE(screen.findChild<QPushButton*>(u"BtnSameService"_s)->isEnabled());
    QTest::keyClick(&screen, Qt::Key_F8);
    EXPECT_TRUE(boxes.shown().isEmpty());
    screen.close();
  }
  administrator("Y");
  TFormSLRequests screen;
  screen.show();
  boxes.queueAnswers({true, false});
  QTest::keyClick(&screen, Qt::Key_F8);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(screen.hostChanges()->isVisible()) << "recorded on the first yes";
  boxes.queueAnswers({true, true});
  QTest::keyClick(&screen, Qt::Key_F8);
  EXPECT_FALSE(screen.hostChanges()->isVisible());
  EXPECT_EQ(liveRowsAsPeerReads(u"SLEVENT.DBF"_s, {u"SLEVENT03"_s, u"SLEVENT04"_s, u"SLEVENT05"_s}),
            QStringList{u"REQ|주소|127.0.0.1"_s});
  screen.close();
}

// A vouch goes only for the journal the person was asked about: a row
// written meanwhile (another PC's settle) refuses it, sealing nothing; the
// second of two administrators asked at once finds it vouched.
TEST_F(RequestScreenTest, AVouchGoesOnlyForTheJournalThePersonWasAskedAbout) {
  const QString seal = dataFolder() + u"/SLREQ.CHK"_s;
  ASSERT_TRUE(QFile::remove(seal));
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  const auto refusedAs = [&](const SealReading& answered) {
    return failureOf([&] { vouchForJournal(dataFolder(), answered, u"관리자"_s); });
  };
  const SealReading asked = readJournalSeal(dataFolder());
  {
    RequestJournal journal(dataFolder(), RequestJournal::Check::None);
    JournalEntry row = journal.open({u"CARD"_s, u"202405|P9|000001"_s, u"charge"_s, u"2024.05.09 000001"_s, 0});
    journal.closeUnsent(row, u"보내지 않음"_s);
  }
  EXPECT_EQ(refusedAs(asked), Failure::Kind::InvalidArgument);
  EXPECT_FALSE(QFileInfo::exists(seal));

  const SealReading askedAgain = readJournalSeal(dataFolder());
  EXPECT_TRUE(vouchForJournal(dataFolder(), askedAgain, u"관리자"_s).contains(u"2건을"_s));
  EXPECT_EQ(refusedAs(askedAgain), Failure::Kind::NotFound);
}

}  // namespace
