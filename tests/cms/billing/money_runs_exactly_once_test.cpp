// The runs that ask a service to move money or issue a document,
// interrupted and doubled, against stand-in services that keep a ledger of
// what they did: each case runs once with a fault (the process stopped at a
// named point of a request's life, the answer dropped or late, two
// processes at the same moment, the journal or the documents changed, a
// request settled by hand), then runs again plainly, and checks that the
// service's ledger and the book agree, that every document was charged,
// issued or cancelled exactly once, and that nothing is left unsettled.
#include "tests/cms/billing/money_run_check.h"
#include "tests/cms/billing/money_run_fixture.h"
#include "tests/support/share_mount.h"

#include "foundation/journal/journal_vouch.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"

#include "cms/members/approval/approval_tables.h"
#include "platform/dbf/environment.h"
#include "cms/members/imports/member_importers.h"
#include "cms/members/member/member_history.h"
#include "cms/members/member/member_record.h"
#include "cms/members/register/member_table_jobs.h"
#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/cards/card_comm.h"
#include "cms/billing/restored_money_documents.h"
#include "tax/etax/etax_cancel.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_sender.h"
#include "tax/prints/invoice_page.h"
#include "tax/prints/official_invoice_texts.h"
#include "office/backup/backup_contents.h"
#include "office/backup/backup_restore.h"
#include "office/backup/restore_messages.h"
#include "office/settings/identity_rules.h"
#include "platform/archive/zip_archive.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/invoices/tax_numbering.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "tax/etax/etax_settings.h"
#include "platform/text/cp949.h"

#include <QRegularExpression>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace money_runs {
namespace {

// --- What is done between the first run and the next ----------------------

// The next run of the case stops, sends nothing and names the document
// labelled label; returns what it said.
QString expectStopsNaming(MoneyRunFaultTest& test, const QString& label) {
  const qsizetype asked = test.ledger().size();
  const QString stopped = test.runWorkers(MoneyRunFaultTest::workerRun(test.GetParam().run), "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << "a request went out while the journal and the documents disagree\n"
                                         << stopped.toStdString();
  EXPECT_TRUE(stopped.contains(label)) << stopped.toStdString();
  return stopped;
}

const QString kFirstBill = u"청구 2024.05 P1-000001"_s;

// What an administrator's vouch does, as the request screen makes it.
QString vouchAsAdministrator() {
  const QString folder = MoneyRunFaultTest::dataFolder();
  return vouchForJournal(folder, readJournalSeal(folder), u"시험"_s);
}

// The journal's files deleted, its seal kept.
void deleteJournal(MoneyRunFaultTest& test) {
  for (const QString& name : test.journalFiles()) QFile::remove(MoneyRunFaultTest::dataFolder() + u'/' + name);
}
// The same, and an administrator begins it anew where the seal said it
// held rows (nothing opens it until then).
void loseJournal(MoneyRunFaultTest& test) {
  deleteJournal(test);
  if (readJournalSeal(MoneyRunFaultTest::dataFolder()).doubt == SealDoubt::None) return;
  const QString said = vouchAsAdministrator();
  EXPECT_TRUE(said.contains(u"요청 기록을 새로 시작하고 봉인하였습니다"_s)) << said.toStdString();
}

// The journal deleted while the first bill's request is in flight; the
// office puts it back.
void journalDeleted(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  deleteJournal(test);
  expectStopsNaming(test, kFirstBill);
  test.putJournalBack(office, true);
}

// The journal deleted with nothing in flight, its seal kept: the run stops
// as for a journal shorter than its seal, never begins it anew by itself.
void journalDeletedWithNothingInFlight(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  deleteJournal(test);
  const QString stopped = expectStopsNaming(test, u"요청 기록(SLREQ.DBF)이 없음 (봉인(SLREQ.CHK)은 요청 기록"_s);
  EXPECT_TRUE(stopped.contains(u"다시 봉인[F7]"_s)) << stopped.toStdString();
  EXPECT_FALSE(QFileInfo::exists(MoneyRunFaultTest::dataFolder() + u"/SLREQ.DBF"_s)) << "the journal was begun anew";
  test.putJournalBack(office, true);
}

// The journal loses its last row's bytes.
void journalCutShort(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  QFile file(MoneyRunFaultTest::dataFolder() + u"/SLREQ.DBF"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QByteArray header = file.read(12);
  const int recordLength = quint8(header[10]) | (quint8(header[11]) << 8);
  ASSERT_TRUE(file.resize(file.size() - recordLength));
  file.close();
  expectStopsNaming(test, kFirstBill);
  test.putJournalBack(office, true);
}

// The office's own journal from before the run, as an old archive holds it.
void journalOlderCopy(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  test.putJournalBack(test.root() + u"/older"_s);
  expectStopsNaming(test, kFirstBill);
  test.putJournalBack(office, true);
}

// A journal made elsewhere, saying the request was closed.
void journalForged(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  QTemporaryDir elsewhere;
  {
    RequestJournal forger(elsewhere.path(), RequestJournal::Check::None);
    JournalEntry closed = forger.open({u"CARD"_s, u"202405|P1|000001"_s, u"charge"_s, u"2024.05.07 999999"_s, 10000});
    forger.closeUnsent(closed, u"처리됨"_s);
  }
  test.putJournalBack(elsewhere.path());  // the office's seal stays
  expectStopsNaming(test, kFirstBill);
  test.putJournalBack(office, true);
}

// The bills put back to before the run, the journal kept: the request in
// flight is settled by hand as the service says it went.
void billsPutBackInFlight(MoneyRunFaultTest& test) {
  MoneyRunFaultTest::putDocumentsBack(test.root() + u"/documents-before"_s);
  expectStopsNaming(test, kFirstBill);
  registerManualBookings();
  RequestJournal journal(MoneyRunFaultTest::dataFolder(), RequestJournal::Check::None);
  for (const JournalEntry& entry : journal.unsettled())
    settleRequestByHand(MoneyRunFaultTest::dataFolder(), entry.row, true, u"시험"_s);
}

// --- Settled by hand ------------------------------------------------------------

// What the service holds for a document, as a person reads it there: the
// date and sequence of a member's charge, the approval of a receipt to an
// identification number, the key of an invoice of a total, a member's
// virtual account ("<bank code> <account> <holder>").
QString heldFor(MoneyRunFaultTest& test, const QString& document) {
  const QList<QJsonObject> ledger = test.ledger();
  const auto line = [&](const std::function<bool(const QJsonObject&)>& which) {
    for (const QJsonObject& entry : ledger)
      if (which(entry)) return entry;
    return QJsonObject();
  };
  const QString folder = MoneyRunFaultTest::dataFolder();
  if (document.startsWith(u"BILL|"_s)) {  // a card bill
    const QString member = u'U' + document.section(u'|', 2, 2);
    const QJsonObject charge = line([&](const QJsonObject& l) {
      return l[u"kind"] == u"N"_s && l[u"result"] == u"Y"_s && l[u"member"] == member;
    });
    const QString date = charge[u"date"].toString();
    return date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6) + u' ' + charge[u"seq"].toString();
  }
  if (document.startsWith(u"SLEC|"_s)) {
    const QString number = document.section(u'|', 1);
    QString id;
    for (const QString& row : MoneyRunFaultTest::liveRowsAsPeerReads(u"SLECASH.DBF"_s, {u"SLEC18"_s, u"SLEC04"_s}))
      if (row.section(u'|', 0, 0) == number) id = row.section(u'|', 1).remove(u'-');
    return line([&](const QJsonObject& l) {
             return l[u"fn"] == u"issue"_s && l[u"result"] == u"0000"_s && l[u"id"] == id;
           })[u"approval"].toString();
  }
  if (document.startsWith(u"SLTAX|"_s)) {
    const QString number = document.section(u'|', 1);
    QString total;
    for (const QString& row : MoneyRunFaultTest::liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX01"_s, u"SLTAX15"_s}))
      if (row.section(u'|', 0, 0) == number) total = row.section(u'|', 1);
    return line([&](const QJsonObject& l) { return l[u"op"] == u"regist"_s && l[u"total"] == total; })[u"key"]
        .toString();
  }
  if (document.startsWith(u"MEMBER|"_s)) {
    const QString customer = document.section(u'|', 1);
    const QJsonObject issue = line([&](const QJsonObject& l) {
      return l[u"op"] == u"issue"_s && l[u"result"] == u"Y"_s && l[u"id"] == u'U' + customer;
    });
    return u"11 "_s + issue[u"account"].toString() + u" 회원"_s + customer;
  }
  Q_UNUSED(folder);
  return {};
}

// Each request the first run left open settled by hand as the service says
// it went: asked of the service where it can be, typed from the service's
// own record where it cannot.
void settleOpenRequests(MoneyRunFaultTest& test, bool done) {
  registerManualBookings();
  RequestJournal journal(MoneyRunFaultTest::dataFolder(), RequestJournal::Check::None);
  const QList<JournalEntry> open = journal.unsettled();
  EXPECT_FALSE(open.isEmpty()) << "nothing was left open to settle";
  for (const JournalEntry& entry : open)
    settleRequestByHand(MoneyRunFaultTest::dataFolder(), entry.row, done, u"시험"_s,
                        done ? heldFor(test, entry.request.document) : QString());
}
void settledByHandAsDone(MoneyRunFaultTest& test) { settleOpenRequests(test, true); }
void settledByHandAsNotDone(MoneyRunFaultTest& test) { settleOpenRequests(test, false); }

// A settle by hand of the first bill's open charge, while another PC's run
// settles the same row between the settle's read and its lock: the settle
// finds the row closed under the lock and books nothing more.
MoneyRunFaultTest* g_racing = nullptr;
void runAtTheSettlesRead(const QString& point) {
  if (!point.endsWith(u".settle"_s) || !g_racing) return;
  MoneyRunFaultTest& test = *std::exchange(g_racing, nullptr);
  test.setFaults({});
  test.runWorkers(MoneyRunFaultTest::workerRun(test.GetParam().run), "");
}
void settledByHandRacingARun(MoneyRunFaultTest& test) {
  registerManualBookings();
  RequestJournal journal(MoneyRunFaultTest::dataFolder(), RequestJournal::Check::None);
  const QList<JournalEntry> open = journal.unsettled();
  ASSERT_FALSE(open.isEmpty()) << "nothing was left open to settle";
  const QString held = heldFor(test, open.first().request.document);
  g_racing = &test;
  setJournalPointHook(runAtTheSettlesRead);
  QString refused;
  try {
    settleRequestByHand(MoneyRunFaultTest::dataFolder(), open.first().row, true, u"시험"_s, held);
  } catch (const Failure& failure) {
    refused = failure.text();
  }
  setJournalPointHook(nullptr);
  EXPECT_EQ(g_racing, nullptr) << "the run never raced the settle";
  EXPECT_EQ(refused, u"이미 정리된 요청입니다."_s);
}

// What a person types on 처리됨 that is another document's: refused by
// name, the request left as it was; then settled as the service holds it.
void expectTypedRefused(const std::function<void()>& settle, const QStringList& named) {
  QString refused;
  try {
    settle();
  } catch (const Failure& failure) {
    refused = failure.text();
  }
  for (const QString& name : named) EXPECT_TRUE(refused.contains(name)) << refused.toStdString();
}

// The first receipt's issue left open, the second approved: the second's
// approval typed for the first.
void approvalOfAnotherReceiptTyped(MoneyRunFaultTest& test) {
  registerManualBookings();
  RequestJournal journal(MoneyRunFaultTest::dataFolder(), RequestJournal::Check::None);
  const std::optional<JournalEntry> open = journal.last(u"CASH"_s, u"SLEC|1000-00001"_s);
  ASSERT_TRUE(open && !open->isSettled());
  const QString other = MoneyRunFaultTest::liveRowsAsPeerReads(u"SLECASH.DBF"_s, {u"SLEC05"_s}).value(1);
  ASSERT_FALSE(other.isEmpty());
  expectTypedRefused([&] { settleRequestByHand(MoneyRunFaultTest::dataFolder(), open->row, true, u"시험"_s, other); },
                     {u"현금영수증 1000-00001"_s, u"현금영수증 1000-00002"_s, other});
  settleOpenRequests(test, true);
}

// The journal lost with the second bill's charge in flight: the key of the
// first bill's charge typed for it, which the service holds for member 1.
void keyOfAnotherMemberTyped(MoneyRunFaultTest& test) {
  loseJournal(test);
  registerManualBookings();
  const QList<MarkedDocument> marked = markedDocuments(MoneyRunFaultTest::dataFolder());
  ASSERT_EQ(marked.size(), 1);
  const MarkedDocument second = marked.first();
  const QString firstsKey = heldFor(test, u"BILL|202405|1|P1|000001"_s);
  expectTypedRefused(
      [&] {
        settleMarkByHand(MoneyRunFaultTest::dataFolder(), second.document, second.mark, true, u"시험"_s, firstsKey);
      },
      {u"청구 2024.05 P2-000001"_s, u"다른 회원(U1)"_s});
  EXPECT_EQ(readDocumentMark(MoneyRunFaultTest::dataFolder(), second.document).mark, second.mark);
  settleMarkByHand(MoneyRunFaultTest::dataFolder(), second.document, second.mark, true, u"시험"_s,
                   heldFor(test, second.document));
}

// The journal lost while documents are in flight: the next run stops
// naming them, and the office settles each mark by hand as the service
// holds it (asked where it can be, typed where it cannot).
void journalLostThenSettled(MoneyRunFaultTest& test) {
  deleteJournal(test);
  const QList<MarkedDocument> marked = markedDocuments(MoneyRunFaultTest::dataFolder());
  ASSERT_FALSE(marked.isEmpty());
  expectStopsNaming(test, documentLabel(marked.first().document));
  loseJournal(test);
  registerManualBookings();
  for (const MarkedDocument& document : marked)
    settleMarkByHand(MoneyRunFaultTest::dataFolder(), document.document, document.mark, true, u"시험"_s,
                     heldFor(test, document.document));
}

// 처리안됨 on the first bill's mark, the journal lost with its charge in
// flight: the service is asked of the day's sequences before anything is
// freed. What the settle asked the person before the last yes (nothing when
// it asked nothing), and what it said or refused.
struct LostMarkFreed {
  MarkedDocument mark;
  std::optional<OrphanAnswer> asked;
  QString said;
  bool stands() const { return readDocumentMark(MoneyRunFaultTest::dataFolder(), mark.document).mark == mark.mark; }
};
LostMarkFreed notDoneOnTheLostMark(MoneyRunFaultTest& test, bool yes, const std::function<void()>& afterTheLoss = {}) {
  loseJournal(test);
  if (afterTheLoss) afterTheLoss();
  registerManualBookings();
  const QList<MarkedDocument> marked = markedDocuments(MoneyRunFaultTest::dataFolder());
  EXPECT_EQ(marked.size(), 1);
  LostMarkFreed freed{marked.value(0), {}, {}};
  try {
    freed.said = settleMarkByHand(MoneyRunFaultTest::dataFolder(), freed.mark.document, freed.mark.mark, false,
                                  u"시험"_s, {}, [&](const OrphanAnswer& asked) {
                                    freed.asked = asked;
                                    return yes;
                                  });
  } catch (const Failure& failure) {
    freed.said = failure.text();
  }
  return freed;
}

// The service holds the charge: 처리안됨 is refused, naming the key and the
// approval to settle it as done under; a run sends nothing while the mark
// stands, and the office settles it as the refusal says.
void lostChargeTheServiceHolds(MoneyRunFaultTest& test) {
  const LostMarkFreed freed = notDoneOnTheLostMark(test, true);
  EXPECT_FALSE(freed.asked) << "the person was asked to free a charge the service holds";
  for (const QString& named : {kFirstBill, u"2024.05.07 000001"_s, u"AP00000001"_s})
    EXPECT_TRUE(freed.said.contains(named)) << freed.said.toStdString();
  ASSERT_TRUE(freed.stands());
  expectStopsNaming(test, kFirstBill);
  settleMarkByHand(MoneyRunFaultTest::dataFolder(), freed.mark.document, freed.mark.mark, true, u"시험"_s,
                   u"2024.05.07 000001"_s);
}

// The service holds none for the second bill, only the first's charge of
// the same day; the journal lost with it holds no card row of the days
// before the lock file's day, whose sequences cannot all be known: the last
// question says the service may hold the charge, naming those days, and
// the yes frees the mark.
void lostChargeTheServiceHoldsNoneAfter(MoneyRunFaultTest& test, const std::function<void()>& afterTheLoss) {
  const LostMarkFreed freed = notDoneOnTheLostMark(test, true, afterTheLoss);
  ASSERT_TRUE(freed.asked) << freed.said.toStdString();
  EXPECT_EQ(freed.asked->held, OrphanAnswer::Held::Unknown) << freed.asked->said.toStdString();
  for (const QString& named : {u"2024.05.01부터 2024.05.06까지"_s, u"서비스에 있을 수 있음"_s})
    EXPECT_TRUE(freed.asked->said.contains(named)) << freed.asked->said.toStdString();
  EXPECT_FALSE(freed.stands());
}
void lostChargeTheServiceHoldsNone(MoneyRunFaultTest& test) { lostChargeTheServiceHoldsNoneAfter(test, {}); }

// The same, a settle by hand having booked another lost charge under a key
// a person typed of 2024.05.01 in the journal begun anew: that row covers
// no day (the runs wrote none of that day in this journal), and the last
// question still says the service may hold the charge, naming the days.
void lostChargeTheServiceHoldsNoneAfterATypedSettle(MoneyRunFaultTest& test) {
  lostChargeTheServiceHoldsNoneAfter(test, [] {
    RequestJournal journal(MoneyRunFaultTest::dataFolder(), RequestJournal::Check::None);
    JournalEntry typed = journal.open({u"CARD"_s, u"202405|P9|000001"_s, u"charge"_s, u"2024.05.01 000001"_s, 10000});
    journal.settleByHand(typed, true, u"시험"_s);
  });
}

// The same charge held at the service, 처리안됨 pressed on a PC whose card
// user ID is another (a setting of each PC): the service is asked under
// every user ID the folder's charges went out under, and the charge is
// found.
void lostChargeSettledFromAPcWithAnotherUserId(MoneyRunFaultTest& test) {
  test.setNh({{"UserID", u"another"_s}});
  lostChargeTheServiceHolds(test);
  test.setNh({{"UserID", u"pelnor"_s}});
}

// The service cannot be asked (down), or which sequence the charge went
// under cannot be known (the numbers' lock file gone): the last question
// says why; a no frees nothing, a yes frees the mark.
void lostChargeUnasked(MoneyRunFaultTest& test) {
  const LostMarkFreed kept = notDoneOnTheLostMark(test, false);
  ASSERT_TRUE(kept.asked) << kept.said.toStdString();
  EXPECT_EQ(kept.asked->held, OrphanAnswer::Held::Unknown);
  EXPECT_FALSE(kept.asked->said.isEmpty());
  EXPECT_TRUE(kept.said.isEmpty()) << kept.said.toStdString();
  ASSERT_TRUE(kept.stands());
  EXPECT_FALSE(notDoneOnTheLostMark(test, true).stands());
}
void lostChargeTheServiceDown(MoneyRunFaultTest& test) {
  test.setFaults({u"down"_s, u"down"_s});
  lostChargeUnasked(test);
}
void lostChargeItsNumbersUnknown(MoneyRunFaultTest& test) {
  QFile::remove(MoneyRunFaultTest::dataFolder() + u"/SLCARD.LCK"_s);
  lostChargeUnasked(test);
}

// 처리안됨 on the lost mark, which the service holds charged under key:
// refused naming key and named, the person never asked; the office settles
// it as done under the key.
void expectLostChargeFoundUnder(MoneyRunFaultTest& test, const QStringList& named, const QString& key) {
  const LostMarkFreed freed = notDoneOnTheLostMark(test, true);
  EXPECT_FALSE(freed.asked) << "the person was asked to free a charge the service holds: "
                            << freed.asked.value_or(OrphanAnswer{}).said.toStdString();
  for (const QString& name : named + QStringList{key})
    EXPECT_TRUE(freed.said.contains(name)) << freed.said.toStdString();
  ASSERT_TRUE(freed.stands());
  settleMarkByHand(MoneyRunFaultTest::dataFolder(), freed.mark.document, freed.mark.mark, true, u"시험"_s, key);
}

// The charge run of 2024.05.08, its first question to the service lost.
void chargeTheNextDayAskingInVain(MoneyRunFaultTest& test) {
  test.setFaults({u"drop"_s});
  test.m_chargeDay = u"2024.05.08"_s;
  test.runWorkers("charge", "");
  test.m_chargeDay.clear();
}

// Bill P2's charge of 2024.05.07 made at the service, its answer and query
// lost; the next day's run (bill 5 added) asks again in vain and charges
// bill 5, so the lock file's day is 2024.05.08; then the journal is lost.
// 처리안됨 on P2's mark asks every day since the bill's first run: the
// service holds the charge of the day before the lock file's, and it is
// refused by name; the office settles it as done under the key named.
void lostChargeOfTheDayBeforeTheLockFilesDay(MoneyRunFaultTest& test) {
  MoneyRunFaultTest::addCardBill(u"5"_s, 30000);
  chargeTheNextDayAskingInVain(test);
  expectLostChargeFoundUnder(test, {u"청구 2024.05 P2-000001"_s, u"AP00000002"_s}, u"2024.05.07 000002"_s);
}

// On 2024.05.07 the service refused P1's charge (000001), P2's never
// reached it (000002, its query finding none), and bill 5's was made
// (000003), its answer and query lost. The next day's run charges P1 and
// P2 again (their bills name 2024.05.08 now) and asks after bill 5 in vain;
// then the journal is lost, and nothing the books keep shows 2024.05.07.
// 처리안됨 on bill 5's mark asks that day past the sequence the service took
// and refused and the one it never took, and finds the charge.
void addFifthCardBill(MoneyRunFaultTest&) { MoneyRunFaultTest::addCardBill(u"5"_s, 30000); }
void lostChargePastTheDaysRefusedOnes(MoneyRunFaultTest& test) {
  chargeTheNextDayAskingInVain(test);
  expectLostChargeFoundUnder(test, {u"청구 2024.05 P5-000001"_s}, u"2024.05.07 000003"_s);
}

// May's run charged on 2024.04.29: P1 made and booked, P2 made, its answer
// and query lost; then the journal is lost. 처리안됨 on P2's mark asks from
// the day the books show May's charges on, before the first of May.
void chargeOnTheDayBeforeMay(MoneyRunFaultTest& test) { test.m_chargeDay = u"2024.04.29"_s; }
void lostChargeOfADayBeforeItsMonth(MoneyRunFaultTest& test) {
  test.m_chargeDay.clear();
  expectLostChargeFoundUnder(test, {u"청구 2024.05 P2-000001"_s}, u"2024.04.29 000002"_s);
}

// A charge of member 1 that no book holds (another bill of the member, of
// 7,000, its booking lost) under 2024.05.07 000002, and the first bill's
// own charge lost
// before the service: its key typed for the first bill is refused (another
// amount), and 처리안됨 warns that the service may hold the charge; a no
// keeps the mark, a yes frees it.
void lostChargeBesideAnApprovalOfAnotherAmount(MoneyRunFaultTest& test) {
  const QString folder = MoneyRunFaultTest::dataFolder();
  {
    RequestJournal journal(folder, RequestJournal::Check::None);
    JournalEntry made = journal.open({u"CARD"_s, u"202405|P1|000009"_s, u"charge"_s, u"2024.05.07 000002"_s, 7000});
    ASSERT_TRUE(journal.sending(made));
    TCardComm comm({});
    comm.Init();
    comm.Date = u"2024.05.07"_s;
    comm.Sequence = u"000002"_s;
    comm.MemberNo = u"U1"_s;
    comm.Amount = u"7000"_s;
    QString error;
    ASSERT_TRUE(comm.RequestCharge(error)) << error.toStdString();
    CardRunLock numbers(folder);
    ASSERT_TRUE(numbers.isHeld());
    numbers.noteHandedOut(u"2024.05.07"_s, 2);
  }
  loseJournal(test);
  registerManualBookings();
  const QList<MarkedDocument> marked = markedDocuments(folder);
  ASSERT_EQ(marked.size(), 1);
  expectTypedRefused(
      [&] { settleMarkByHand(folder, marked[0].document, marked[0].mark, true, u"시험"_s, u"2024.05.07 000002"_s); },
      {kFirstBill, u"다른 금액"_s});
  ASSERT_EQ(readDocumentMark(folder, marked[0].document).mark, marked[0].mark);
  const LostMarkFreed kept = notDoneOnTheLostMark(test, false);
  ASSERT_TRUE(kept.asked) << kept.said.toStdString();
  EXPECT_EQ(kept.asked->held, OrphanAnswer::Held::Unknown) << kept.asked->said.toStdString();
  EXPECT_TRUE(kept.asked->said.contains(u"다른 금액"_s)) << kept.asked->said.toStdString();
  ASSERT_TRUE(kept.stands());
  EXPECT_FALSE(notDoneOnTheLostMark(test, true).stands());
}

// 처리안됨 on the second bill's lost mark, the process killed at point of it
// (its row written, or its row put in the mark's place); a mark it leaves without a row
// is settled 처리안됨 again. Nothing it left is asked of the service, and no
// row it wrote stays open once the bill is charged under a later one.
struct Killed {};
QString g_killAt;
void killAtPoint(const QString& point) {
  if (point == g_killAt) {
    g_killAt.clear();
    throw Killed{};
  }
}
void notDoneKilledAt(MoneyRunFaultTest& test, const QString& point) {
  const QString folder = MoneyRunFaultTest::dataFolder();
  loseJournal(test);
  registerManualBookings();
  const QList<MarkedDocument> marked = markedDocuments(folder);
  ASSERT_EQ(marked.size(), 1);
  const FreeingMark yes = [](const OrphanAnswer&) { return true; };
  g_killAt = point;
  setJournalPointHook(killAtPoint);
  try {
    settleMarkByHand(folder, marked[0].document, marked[0].mark, false, u"시험"_s, {}, yes);
    ADD_FAILURE() << point.toStdString() << " was never reached";
  } catch (const Killed&) {
  }
  setJournalPointHook(nullptr);
  if (readDocumentMark(folder, marked[0].document).mark == marked[0].mark)
    settleMarkByHand(folder, marked[0].document, marked[0].mark, false, u"시험"_s, {}, yes);
}
void notDoneKilledAtItsRow(MoneyRunFaultTest& test) { notDoneKilledAt(test, u"CARD.charge.row"_s); }
void notDoneKilledAtTheMark(MoneyRunFaultTest& test) { notDoneKilledAt(test, u"CARD.charge.taken"_s); }

// The journal lost with the first invoice's registration unanswered: the
// run stops naming the invoice in words, no raw key; the request screen
// offers the 연동문서번호 the invoice holds, which is the one the service
// holds, and the settle by it says what it did of the invoice.
void journalLostThenTheOfferedKeySettled(MoneyRunFaultTest& test) {
  deleteJournal(test);
  const qsizetype asked = test.ledger().size();
  const QString stopped = test.runWorkers("etax-send", "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << stopped.toStdString();
  EXPECT_TRUE(stopped.contains(u"세금계산서 0000000001: 진행 중인 요청 표시"_s)) << stopped.toStdString();
  registerManualBookings();
  const QList<OpenRequest> listed = listOpenRequests(MoneyRunFaultTest::dataFolder());
  ASSERT_EQ(listed.size(), 1);
  const QString held = heldFor(test, listed.first().document);
  ASSERT_FALSE(held.isEmpty());
  EXPECT_EQ(listed.first().offered, held);
  loseJournal(test);
  const QString said = settleMarkByHand(MoneyRunFaultTest::dataFolder(), listed.first().document, listed.first().mark,
                                        true, u"시험"_s, listed.first().offered);
  EXPECT_TRUE(said.startsWith(u"세금계산서 0000000001: "_s)) << said.toStdString();
  EXPECT_FALSE(said.contains(u"done"_s)) << said.toStdString();
}

// --- Files the journal leans on ----------------------------------------------

// The journal put back from a copy made while the first bill's charge was
// in flight, after a run had booked it, and without its seal: the open row
// is trusted neither by a seal nor by its bill's mark, so nothing is booked
// again. The office puts its own journal back, its seal lost too.
void journalOlderWithoutItsSeal(MoneyRunFaultTest& test) {
  const QString inFlight = test.root() + u"/in-flight"_s;
  test.keepJournal(inFlight);
  test.runWorkers("charge", "");
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  const QString paid = MoneyRunFaultTest::totalPaid(u"1"_s);
  test.putJournalBack(inFlight);
  MoneyRunFaultTest::removeSeal();
  expectStopsNaming(test, kFirstBill);
  EXPECT_EQ(MoneyRunFaultTest::totalPaid(u"1"_s), paid) << "the charge was booked again";
  test.putJournalBack(office, true);
}

// A row appended to the journal saying that bill P3 (whose due of 0 never
// goes out) was charged, its booking under way: no seal and no mark vouch
// for it, so it is not booked.
void finishingRowAppended(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  MoneyRunFaultTest::appendJournalRow({u"CARD"_s, u"202405|P3|000001"_s, u"charge"_s, u"2024.05.07 000099"_s, 10000},
                                      u'F', keepCardAnswer({true, 10000, {}, {}, {}}));
  expectStopsNaming(test, u"청구 2024.05 P3-000001"_s);
  EXPECT_EQ(MoneyRunFaultTest::totalPaid(u"3"_s), u"1000"_s);
  test.putJournalBack(office, true);
}

// A row appended for a receipt that does not exist, carrying the key (stamp
// and amounts) of receipt 1000-00001's issue: settling it would undo that
// real approval with a network cancel.
void rowAppendedForAnAbsentReceipt(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  RequestJournal journal(MoneyRunFaultTest::dataFolder(), RequestJournal::Check::None);
  const std::optional<JournalEntry> real = journal.last(u"CASH"_s, u"SLEC|1000-00001"_s);
  ASSERT_TRUE(real.has_value());
  MoneyRunFaultTest::appendJournalRow({u"CASH"_s, u"SLEC|9999-99999"_s, u"issue"_s, real->request.key,
                                       real->request.amount},
                                      u'S', QString());
  // The row is named in words, never by its raw key.
  const QString said = expectStopsNaming(test, u"현금영수증 9999-99999: 요청 기록의 진행 중인 요청(현금영수증 발행)"_s);
  EXPECT_FALSE(said.contains(real->request.key.section(u'|', 0, 0))) << said.toStdString();
  test.putJournalBack(office, true);
}

// Another office's journal, saying that bills P1 and P2 were charged: made
// in its own folder, sealed there.
QString anotherOfficesJournal(const QString& folder) {
  RequestJournal other(folder, RequestJournal::Check::None);
  for (const auto& [payer, amount] : QList<std::pair<QString, qint64>>{{u"P1"_s, 10000}, {u"P2"_s, 20000}}) {
    JournalEntry charged = other.open({u"CARD"_s, u"202405|"_s + payer + u"|000001"_s, u"charge"_s,
                                       u"2024.05.01 00000"_s + payer.right(1), amount,
                                       requestIdentity({{u"U"_s, u"other"_s}})});
    if (!other.sending(charged)) ADD_FAILURE() << "the other office's charge was not marked";
    other.answer(charged, keepCardAnswer({true, amount, {}, {}, {}}));
    other.book(charged, {}, u"출금 성공"_s);
  }
  return folder;
}

// Another office's journal put in place of this one's before the bills
// were charged, with this office's seal or with its own (a folder made
// apart): no seal of this folder vouches for its rows, and the run stops
// saying why, never sealing it anew. The office puts its own back.
void journalOfAnotherOffice(MoneyRunFaultTest& test, bool withItsSeal) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  QTemporaryDir elsewhere;
  test.putJournalBack(anotherOfficesJournal(elsewhere.path()));
  if (withItsSeal) MoneyRunFaultTest::copySeal(elsewhere.path());
  expectStopsNaming(test, withItsSeal ? u"봉인(SLREQ.CHK)이 다른 자료폴더의 것임"_s
                                      : u"봉인(SLREQ.CHK)의 마지막 요청이 요청 기록과 다름"_s);
  test.putJournalBack(office, true);
}
void journalOfAnotherOfficeWithOurSeal(MoneyRunFaultTest& test) { journalOfAnotherOffice(test, false); }
void journalOfAnotherOfficeWithItsSeal(MoneyRunFaultTest& test) { journalOfAnotherOffice(test, true); }

// The same, copied in with its seal while this office's first charge is
// open and its bill marked: the mark no row of that journal stands for
// stops the run.
void journalOfAnotherOfficeOverMarks(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  QTemporaryDir elsewhere;
  test.putJournalBack(anotherOfficesJournal(elsewhere.path()));
  MoneyRunFaultTest::copySeal(elsewhere.path());
  expectStopsNaming(test, kFirstBill);
  test.putJournalBack(office, true);
}

// The open row of the first bill's charge said closed in place, as a tool
// that edits tables would, the seal left matching: the bill's mark stands
// for no open row, and the run stops naming it.
void openRowClosedInPlace(MoneyRunFaultTest& test) {
  const auto setState = [](QChar state) {
    dbf::Table journal;
    journal.setTableName(MoneyRunFaultTest::dataFolder() + u"/SLREQ.DBF"_s);
    journal.open();
    journal.goBottom();
    journal.lockRecord();
    journal.setText(u"RQ06", QString(state));
    journal.unlockRecord();
    journal.commit();
  };
  setState(u'C');
  expectStopsNaming(test, kFirstBill);
  setState(u'S');
}

// --- The folder moved, copied, reached by another path ---------------------------

void documentsRestored(MoneyRunFaultTest& test);

// The folder moved to another disk (every file of it anew), then its
// documents put back from an older archive: the journal stays the folder's
// own, and the put-back documents are booked from it, never sent again.
void folderMovedThenDocumentsRestored(MoneyRunFaultTest& test) {
  test.moveFolderWhole();
  documentsRestored(test);
}

// The folder moved while a booking was cut short: the next run completes
// it as it would have where the folder was.
void folderMoved(MoneyRunFaultTest& test) { test.moveFolderWhole(); }

// A second PC reaching the folder through a share that numbers its files
// itself, the documents put back from an older archive meanwhile: its run
// books them from the journal. Skipped where FUSE cannot mount.
void documentsRestoredThenRunThroughAShare(MoneyRunFaultTest& test) {
  const QString share = test.root() + u"/share"_s;
  const ShareMount mount(MoneyRunFaultTest::dataFolder(), share);
  if (!mount.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  const auto fileNumber = [](const QString& folder) {
    struct stat status {};
    return ::stat(QFile::encodeName(folder + u"/SLREQ.DBF"_s).constData(), &status) == 0 ? status.st_ino : 0;
  };
  ASSERT_NE(fileNumber(share), fileNumber(MoneyRunFaultTest::dataFolder())) << "the share shows the disk's numbers";
  test.m_workerFolder = share;
  documentsRestored(test);
  test.m_workerFolder.clear();
}

// A branch begun from a whole copy of the folder (its name with it), whose
// requests go out under its own user ID; its journal and seal copied over
// this office's: the seal names this folder, but the rows went out under an
// identity this folder's requests never did, and the run stops naming it.
void journalOfABranch(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  const QString branch = test.root() + u"/branch"_s;
  MoneyRunFaultTest::copyFolderWhole(MoneyRunFaultTest::dataFolder(), branch);
  {
    RequestJournal journal(branch, RequestJournal::Check::None);
    JournalEntry charged = journal.open({u"CARD"_s, u"202405|P1|000001"_s, u"charge"_s, u"2024.05.09 000001"_s, 10000,
                                         requestIdentity({{u"U"_s, u"branch"_s}})});
    if (!journal.sending(charged)) ADD_FAILURE() << "the branch's charge was not marked";
    journal.answer(charged, keepCardAnswer({true, 10000, {}, {}, {}}));
    journal.book(charged, {}, u"출금 성공"_s);
  }
  test.putJournalBack(branch, true);
  expectStopsNaming(test, u"이 자료폴더가 보낸 적 없는 사업자 정보"_s);
  test.putJournalBack(office, true);
}

// Two live copies of one folder: the folder named and copied whole before
// May's run charges here. The copy runs the same day's charges under the
// same dates and sequences (the service down: P1's charge under 000001
// comes to nothing there); then its journal, seal and seal log are copied
// over this office's. They name this folder and agree with each other, but
// this office's P1 was charged under 000001: every run stops naming the
// journal and the way out, and sends nothing; a vouch would take it, but
// the office puts its own back.
const QString kLiveCopy = u"/live-copy"_s;
void folderCopiedWhileLive(MoneyRunFaultTest& test) {
  makeFolderIdentity(MoneyRunFaultTest::dataFolder());
  MoneyRunFaultTest::copyFolderWhole(MoneyRunFaultTest::dataFolder(), test.root() + kLiveCopy);
}
void journalAndSealOfALiveCopy(MoneyRunFaultTest& test) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  // A run of the office's own finds its journal agreeing through its last
  // row: that says nothing of another journal put in its place.
  test.runWorkers("charge", "");
  const QString copy = test.root() + kLiveCopy;
  test.setFaults({u"down"_s});
  test.m_workerFolder = copy;
  test.runWorkers("charge", "");
  test.m_workerFolder.clear();
  for (const QString& name : QDir(copy).entryList({u"SLREQ.*"_s, u"SLSEAL.LOG"_s}, QDir::Files)) {
    QFile::remove(MoneyRunFaultTest::dataFolder() + u'/' + name);
    ASSERT_TRUE(QFile::copy(copy + u'/' + name, MoneyRunFaultTest::dataFolder() + u'/' + name)) << name.toStdString();
  }
  const QString stopped = expectStopsNaming(test, u"요청 기록(SLREQ.DBF)이 이 자료폴더의 문서와 맞지 않음"_s);
  for (const QString& named : {kFirstBill + u": 문서는 2024.05.07 000001에 출금되었으나"_s, u"다시 봉인[F7]"_s})
    EXPECT_TRUE(stopped.contains(named)) << stopped.toStdString();
  // Without a copy of its own, the administrator vouches: the journal is
  // held against the bills only past the rows vouched for.
  const QString vouched = vouchAsAdministrator();
  EXPECT_TRUE(vouched.contains(u"이제 돈이 오가는 작업을 할 수 있습니다"_s)) << vouched.toStdString();
  test.putJournalBack(office, true);
}

// The seal as a version before this one wrote it: the journal file's number
// on disk (as this process sees it) in place of the folder's name; with
// untrustedTo, the rows up to it marked untrusted, as that version marked
// the rows of a journal it sealed anew.
void writeSealOfAnEarlierVersion(qint64 untrustedTo = 0) {
  const QString folder = MoneyRunFaultTest::dataFolder();
  QFile seal(folder + u"/SLREQ.CHK"_s);
  ASSERT_TRUE(seal.open(QIODevice::ReadOnly));
  QStringList parts = QString::fromLatin1(seal.readAll()).trimmed().split(u' ');
  seal.close();
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(folder + u"/SLREQ.DBF"_s).constData(), &status), 0);
  parts[0] = u'@' + QString::number(quint64(status.st_ino), 36).toUpper();
  if (untrustedTo > 0) parts = parts.mid(0, 3) << QString::number(untrustedTo + 1);
  MoneyRunFaultTest::writeFile(seal.fileName(), parts.join(u' ') + u"\r\n"_s);
}
// The data folder as a version before this one left it: that seal, and no
// name of the folder yet.
// With untrustedTo, the seal marks the journal's first rows untrusted.
void sealOfAnEarlierVersion(qint64 untrustedTo = 0) {
  writeSealOfAnEarlierVersion(untrustedTo);
  ASSERT_TRUE(QFile::remove(MoneyRunFaultTest::dataFolder() + u"/SLFOLDER.ID"_s));
}
void sealOfAnEarlierVersionHere(MoneyRunFaultTest&) { sealOfAnEarlierVersion(); }
void sealOfAnEarlierVersionWithRowsUntrusted(MoneyRunFaultTest&) { sealOfAnEarlierVersion(8); }

// The journal or a file beside it (its seal, the folder's name, the card
// runs' numbers) replaced by
// something that is no plain file: the run stops at once, sending nothing
// and naming the file. The file put back, the runs go on.
enum class NotAFile { Fifo, Link, Folder };
void journalSideFileReplaced(MoneyRunFaultTest& test, const QString& name, NotAFile kind) {
  const QString path = MoneyRunFaultTest::dataFolder() + u'/' + name;
  const QString kept = test.root() + u"/kept-"_s + name;
  ASSERT_TRUE(QFile::rename(path, kept));
  switch (kind) {
    case NotAFile::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
    case NotAFile::Link: ASSERT_TRUE(QFile::link(kept, path)); break;
    case NotAFile::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
  }
  expectStopsNaming(test, name);
  if (!QFile::remove(path)) QDir().rmdir(path);
  ASSERT_TRUE(QFile::rename(kept, path));
}

// The folder's name replaced by another office's (its own name and list):
// the seal names another folder, and a vouch is refused naming the folder's
// name as well as the journal; the file taken away, as the refusal says,
// the vouch takes, the folder's list begun from what its documents went out
// under, and the runs go on.
void folderNameOfAnotherOffice(MoneyRunFaultTest& test) {
  QTemporaryDir elsewhere;
  makeFolderIdentity(elsewhere.path());
  const QString name = MoneyRunFaultTest::dataFolder() + u"/SLFOLDER.ID"_s;
  ASSERT_TRUE(QFile::remove(name));
  ASSERT_TRUE(QFile::copy(elsewhere.path() + u"/SLFOLDER.ID"_s, name));
  expectStopsNaming(test, u"봉인(SLREQ.CHK)이 다른 자료폴더의 것임"_s);
  try {
    vouchAsAdministrator();
    ADD_FAILURE() << "vouched under another office's folder name";
  } catch (const Failure& refused) {
    EXPECT_TRUE(refused.text().contains(u"SLFOLDER.ID를 제자리에 두거나"_s)) << refused.text().toStdString();
  }
  ASSERT_TRUE(QFile::remove(name));
  const QString said = vouchAsAdministrator();
  EXPECT_TRUE(said.contains(u"이제 돈이 오가는 작업을 할 수 있습니다"_s)) << said.toStdString();
}

// A vouch for the seal lost, killed just before it writes the seal: nothing
// tells of a vouch that never took (no SLSEAL.LOG line, no audit row), the
// runs still stop for the seal, and a vouch made again takes.
void vouchKilledBeforeItsSeal(MoneyRunFaultTest& test) {
  MoneyRunFaultTest::removeSeal();
  const QString log = MoneyRunFaultTest::dataFolder() + u"/SLSEAL.LOG"_s;
  g_killAt = u"SEAL.vouch.sealing"_s;
  setJournalPointHook(killAtPoint);
  try {
    vouchAsAdministrator();
    ADD_FAILURE() << "the vouch was not stopped";
  } catch (const Killed&) {
  }
  setJournalPointHook(nullptr);
  EXPECT_FALSE(QFileInfo::exists(log)) << test.bytesOf(log).toStdString();
  expectStopsNaming(test, u"봉인(SLREQ.CHK)이 없어"_s);
  const QString said = vouchAsAdministrator();
  EXPECT_TRUE(said.contains(u"이제 돈이 오가는 작업을 할 수 있습니다"_s)) << said.toStdString();
  EXPECT_TRUE(QFileInfo::exists(log));
}

// --- What a request went out under ---------------------------------------------

// The business number the runs send under: the supplier's for the e-tax
// service, the merchant's for the cash-receipt service. Each passes the
// check digit, so the identity's own rules refuse neither.
const QString kOurSupplierNo = u"123-45-67891"_s;
const QString kOurMerchantNo = u"123-45-67891"_s;
const QString kOtherBusinessNo = u"220-81-62138"_s;
bool sendsToEtax(const MoneyRunFaultTest& test) {
  return test.GetParam().run == MoneyRun::EtaxRegister || test.GetParam().run == MoneyRun::EtaxCancel;
}
QString ourBusinessNo(const MoneyRunFaultTest& test) { return sendsToEtax(test) ? kOurSupplierNo : kOurMerchantNo; }
void setBusinessNo(MoneyRunFaultTest& test, const QString& number) {
  const bool etax = sendsToEtax(test);
  ini::writeValue(MoneyRunFaultTest::dataFolder() + (etax ? u"/LOG/SLETAX.INI"_s : u"/LOG/SLECASH.INI"_s),
                  etax ? u"ETAX"_s : u"ECASH"_s, u"NO"_s, number);
}

// The business number changed while the first document's request is open
// (the service keeps each number's requests apart): the next run sends
// nothing, not even a question, and names the request and the change. The
// office puts the number back, and the run after settles the request.
void businessNoChangedInFlight(MoneyRunFaultTest& test) {
  setBusinessNo(test, kOtherBusinessNo);
  const qsizetype asked = test.ledger().size();
  const QString said = test.runWorkers(MoneyRunFaultTest::workerRun(test.GetParam().run), "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << said.toStdString();
  EXPECT_TRUE(said.contains(test.GetParam().run == MoneyRun::CashIssue ? u"현금영수증 1000-00001"_s
                                                                        : u"세금계산서 0000000001"_s))
      << said.toStdString();
  const QString change = QString(ourBusinessNo(test)).remove(u'-') + u" \u2192 2208162138"_s;
  EXPECT_TRUE(said.contains(change)) << said.toStdString();
  setBusinessNo(test, ourBusinessNo(test));
}

// The supplier's address on the second line, 11층 before the first run,
// 12층 after it, while a request of the run is open: a request is asked and
// withdrawn under the service, the member and the numbers, never the
// supplier it named, so the next run settles it and goes on.
void supplierOnTheEleventhFloor(MoneyRunFaultTest&) {
  ini::writeValue(MoneyRunFaultTest::dataFolder() + u"/LOG/SLETAX.INI"_s, u"ETAX"_s, u"ADDR2"_s, u"11층"_s);
}
void supplierMovedToTheTwelfthFloor(MoneyRunFaultTest&) {
  ini::writeValue(MoneyRunFaultTest::dataFolder() + u"/LOG/SLETAX.INI"_s, u"ETAX"_s, u"ADDR2"_s, u"12층"_s);
}

// The user ID the card (or virtual-account) messages carry changed while
// the first document's request is open: the next run asks nothing and names
// the document and the change; the office puts the ID back, and the run
// after settles it.
void cardLoginChangedInFlight(MoneyRunFaultTest& test) {
  test.setNh({{"UserID", u"another"_s}});
  const qsizetype asked = test.ledger().size();
  const QString said = test.runWorkers(MoneyRunFaultTest::workerRun(test.GetParam().run), "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << said.toStdString();
  EXPECT_TRUE(said.contains(test.isCard() ? kFirstBill : u"회원 21"_s)) << said.toStdString();
  EXPECT_TRUE(said.contains(u"사용자 아이디 바뀜"_s)) << said.toStdString();
  test.setNh({{"UserID", u"pelnor"_s}});
}

// The card service's address set to another host after the charges: a
// cancel goes to the host its charge went to, or nowhere; the run sends
// nothing and says why. Set back, the next run cancels.
void cardServiceMovedToAnotherHost(MoneyRunFaultTest& test) {
  test.setNh({{"CardHost", u"127.0.0.2"_s}});
  const qsizetype asked = test.ledger().size();
  const QString said = test.runWorkers(MoneyRunFaultTest::workerRun(MoneyRun::CardCancel), "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << said.toStdString();
  for (const QString& named : {u"카드 서비스(127.0.0.1)"_s, u"CardHost: 127.0.0.2"_s, u"같은 서비스[F8]"_s})
    EXPECT_TRUE(said.contains(named)) << said.toStdString();
  test.setNh({{"CardHost", u"127.0.0.1"_s}});
}

// The supplier's business number changed after the invoices were
// registered (the office became a new corporation): each invoice is
// withdrawn under the number it went out under, which it keeps.
void businessNoChangedAfterRegistration(MoneyRunFaultTest& test) { setBusinessNo(test, kOtherBusinessNo); }

// The office becomes a new corporation (another business number, name,
// representative and address) while then runs; the office's settings are
// put back after. then gets what the invoices went out naming: the
// supplier's name, representative and address, as sent.
void asANewCorporation(MoneyRunFaultTest& test, const std::function<void(const QStringList& sent)>& then) {
  const QString etaxFile = MoneyRunFaultTest::dataFolder() + u"/LOG/SLETAX.INI"_s;
  const QStringList supplierKeys{u"COMP"_s, u"NAME"_s, u"ADDR1"_s};
  QStringList sent, kept;
  for (const QString& key : supplierKeys) {
    kept.append(ini::readValue(etaxFile, u"ETAX"_s, key, QString()));
    sent.append(withoutPlaceholder(key, kept.last().trimmed()).remove(u' '));
    ini::writeValue(etaxFile, u"ETAX"_s, key, u"새법인 "_s + key);
  }
  setBusinessNo(test, kOtherBusinessNo);
  then(sent);
  for (qsizetype k = 0; k < supplierKeys.size(); ++k) ini::writeValue(etaxFile, u"ETAX"_s, supplierKeys[k], kept[k]);
  setBusinessNo(test, ourBusinessNo(test));
}

// Every invoice of the book that went out, printed again on the official
// form, names the supplier it went out as (sent: its name, representative and address),
// never the new corporation's.
void expectReprintsNameTheSupplierAsSent(const QStringList& sent) {
  dbf::Table headers, lines;
  xOpenSLTAX(MoneyRunFaultTest::dataFolder(), headers, true, false);
  xOpenSLTAXB(MoneyRunFaultTest::dataFolder(), lines, true, false);
  TSGSet now;
  now.SGS_FRNO = kOtherBusinessNo;
  now.SGS_FRCOMP = u"새법인 COMP"_s;
  now.SGS_FRNAME = u"새법인 NAME"_s;
  now.SGS_FRADDR1 = u"새법인 ADDR1"_s;
  const QMap<QString, QString> expected{{u"FrNo"_s, QString(kOurSupplierNo).remove(u'-')},
                                        {u"FrComp"_s, sent[0]},
                                        {u"FrName"_s, sent[1]},
                                        {u"FrAddr1"_s, sent[2]}};
  for (headers.goTop(); !headers.eof(); headers.skip()) {
    if (headers.text(u"SLTAX28").trimmed().isEmpty()) continue;  // never went out: the supplier of now
    const TSGSet asSent = supplierAsSent(headers, now);
    QMap<QString, QString> printed;
    for (const FormText& text : officialInvoiceTexts(readInvoicePage(headers, lines, asSent), asSent))
      if (expected.contains(text.name)) printed.insert(text.name, QString(text.text).remove(u' '));
    EXPECT_EQ(printed, expected) << headers.text(u"SLTAX01").toStdString();
  }
}

// The issue states asked after the office became a new corporation, as on
// closing the link screen: each invoice is asked under the number it went
// out under, and takes the state the service holds for it; printed again,
// it names the whole supplier it went out as.
void statesCheckedAfterANumberChange(MoneyRunFaultTest& test) {
  asANewCorporation(test, [&](const QStringList& sent) {
    EtaxLink link;
    checkEtaxStates(MoneyRunFaultTest::dataFolder(), link, QDate(2024, 5, 11));
    QStringList asked;
    for (const QByteArray& line : test.bytesOf(test.m_cashFolder.filePath(u"requests.jsonl"_s)).split('\n')) {
      const QJsonObject request = QJsonDocument::fromJson(line).object();
      if (request[u"op"] == u"GetTaxInvoiceState"_s) asked.append(request[u"args"][u"CorpNum"].toString());
    }
    EXPECT_EQ(asked, QStringList(2, QString(kOurSupplierNo).remove(u'-')));
    for (const QString& result : MoneyRunFaultTest::liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX27"_s}))
      EXPECT_TRUE(textWithoutMark(result).startsWith(u"2024.05.11"_s)) << result.toStdString();
    expectReprintsNameTheSupplierAsSent(sent);
  });
}

// The card service's user ID changed after the bills were charged (the
// office took another contract), or that and a restore onto a new PC: the
// charge is cancelled under the user ID it went out under, which its bill
// keeps.
void cardUserIdChangedAfterTheCharge(MoneyRunFaultTest& test) { test.setNh({{"UserID", u"another"_s}}); }
void restoredOntoANewPcAfterAUserIdChange(MoneyRunFaultTest& test) {
  deleteJournal(test);
  MoneyRunFaultTest::removeSeal();
  cardUserIdChangedAfterTheCharge(test);
}

// The documents a cancel starts from put back from another office's backup:
// each keeps the code of an identity this folder never went out under. The
// cancel goes nowhere, naming the document; the office's own put back, the
// next run cancels.
void documentsOfAnotherOffice(MoneyRunFaultTest& test) {
  const bool card = test.GetParam().run == MoneyRun::CardCancel;
  const QString file = card ? MoneyRunFaultTest::billFile(kMoneyPeriod) : u"SLECASH.DBF"_s;
  const QString field = card ? u"BCMS79"_s : u"SLEC13"_s;
  const QString foreign = sentUnderCode(card ? u"CARD"_s : u"CASH"_s, u"M=2208162138;U=other;H=0000000"_s);
  dbf::Table book;
  book.setTableName(MoneyRunFaultTest::dataFolder() + u'/' + file);
  book.open();
  QHash<qint64, QString> own;
  const auto rewrite = [&](const std::function<QString(qint64)>& code) {
    for (book.goTop(); !book.eof(); book.skip()) {
      if (underIn(book.text(field)).isEmpty()) continue;
      book.lockRecord();
      if (!own.contains(book.recNo())) own.insert(book.recNo(), underIn(book.text(field)));
      setUnderKeepingText(book, field, code(book.recNo()));
      book.unlockRecord();
    }
    book.commit();
  };
  rewrite([&](qint64) { return foreign; });
  ASSERT_FALSE(own.isEmpty()) << "no document keeps a code";
  const qsizetype asked = test.ledger().size();
  const QString said = test.runWorkers(MoneyRunFaultTest::workerRun(test.GetParam().run), "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << said.toStdString();
  EXPECT_TRUE(said.contains(u"이 자료폴더가 보낸 적 없는 사업자 정보("_s + foreign)) << said.toStdString();
  rewrite([&](qint64 row) { return own.value(row); });
}

// The book the documents of the case's cancel run keep their codes in, and
// its field.
std::pair<QString, QString> codesOfTheRun(const MoneyRunFaultTest& test) {
  switch (test.GetParam().run) {
    case MoneyRun::CardCancel: return {MoneyRunFaultTest::billFile(kMoneyPeriod), u"BCMS79"_s};
    case MoneyRun::EtaxCancel: return {u"SLTAX.DBF"_s, u"SLTAX27"_s};
    default: return {u"SLECASH.DBF"_s, u"SLEC13"_s};
  }
}

// The documents the first run starts from went out to oldHost (so the
// folder's list and their codes say, the host kept whole), and the
// service's host is set to where the stand-in service is now. The cancel
// goes nowhere, its refusal naming both hosts, the setting and the way out,
// the rows left as they were; the administrator records that the host set
// is the same service, and the first run cancels under it.
void serviceHostSetAnew(MoneyRunFaultTest& test, const QString& oldHost, const QString& setting) {
  const QString folder = MoneyRunFaultTest::dataFolder();
  const QString service = test.isCard() ? u"CARD"_s : sendsToEtax(test) ? u"ETAX"_s : u"CASH"_s;
  const auto [file, field] = codesOfTheRun(test);
  keepRequestHost(folder, service, oldHost);
  dbf::Table book;
  book.setTableName(folder + u'/' + file);
  book.open();
  int moved = 0;
  for (book.goTop(); !book.eof(); book.skip()) {
    const std::optional<QString> kept = sentUnderOf(folder, service, underIn(book.text(field)));
    if (!kept) continue;
    const QString went = QString(*kept).replace(u"H="_s + identityPart(*kept, u"H"_s), u"H="_s + hostPart(oldHost));
    book.lockRecord();
    setUnderKeepingText(book, field, keepSentUnder(folder, service, went));
    book.unlockRecord();
    ++moved;
  }
  book.commit();
  ASSERT_GT(moved, 0) << "no document keeps a code";
  const QStringList rowsBefore = MoneyRunFaultTest::liveRowsAsPeerReads(file, {field});
  const qsizetype asked = test.ledger().size();
  const QString said = test.runWorkers(MoneyRunFaultTest::workerRun(test.GetParam().run), "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << said.toStdString();
  for (const QString& named : {oldHost, u"127.0.0.1"_s, setting, u"같은 서비스[F8]"_s})
    EXPECT_TRUE(said.contains(named)) << named.toStdString() << "\n" << said.toStdString();
  EXPECT_EQ(MoneyRunFaultTest::liveRowsAsPeerReads(file, {field}), rowsBefore) << "a refusal was written to a row";
  const QList<HostChange> changes = hostChanges(folder, service, setting, u"127.0.0.1"_s);
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0].wentTo, hostPart(oldHost));
  recordSameService(folder, changes[0], u"시험"_s);
  EXPECT_TRUE(hostChanges(folder, service, setting, u"127.0.0.1"_s).isEmpty());
}

// The charges' answers lost, then the card host set to another address:
// the run stops on the open charges naming the change and the way out, and
// 처리안됨 on each is refused, naming both hosts (nothing can be asked of
// the service there, and nothing is settled blind). The office sets the
// host back, and the next run asks the service.
void cardHostSetAnewWithChargesOpen(MoneyRunFaultTest& test) {
  test.setNh({{"CardHost", u"127.0.0.2"_s}});
  const qsizetype asked = test.ledger().size();
  const QString stopped = test.runWorkers("charge", "").join(u'\n');
  for (const QString& named : {u"서비스 주소 바뀜"_s, u"같은 서비스[F8]"_s})
    EXPECT_TRUE(stopped.contains(named)) << stopped.toStdString();
  registerManualBookings();
  RequestJournal journal(MoneyRunFaultTest::dataFolder(), RequestJournal::Check::None);
  const QList<JournalEntry> open = journal.unsettled();
  ASSERT_FALSE(open.isEmpty());
  for (const JournalEntry& entry : open) {
    try {
      settleRequestByHand(MoneyRunFaultTest::dataFolder(), entry.row, false, u"시험"_s);
      ADD_FAILURE() << "settled without asking the service: " << entry.request.document.toStdString();
    } catch (const Failure& refused) {
      for (const QString& named : {u"127.0.0.1"_s, u"127.0.0.2"_s, u"CardHost"_s})
        EXPECT_TRUE(refused.text().contains(named)) << refused.text().toStdString();
    }
  }
  EXPECT_EQ(journal.unsettled().size(), open.size());
  EXPECT_EQ(test.ledger().size(), asked) << "the service was asked or charged at another host";
  test.setNh({{"CardHost", u"127.0.0.1"_s}});
}

// A file of codes as an earlier version kept them beside the journal
// (LOG/SLSENT.INI) planted after the approvals: the first receipt's code
// said to stand for another merchant number, and the file padded to the
// settings' ceiling. The folder's own list names what the receipt went out
// under, and its cancel goes under that.
void codeFilePlanted(MoneyRunFaultTest&) {
  const QString code = underIn(MoneyRunFaultTest::liveRowsAsPeerReads(u"SLECASH.DBF"_s, {u"SLEC13"_s}).value(0));
  ASSERT_FALSE(code.isEmpty()) << "the receipt keeps no code";
  const QByteArray planted = "[SENT]\r\n" + code.mid(1).toLatin1() + "=CASH M=2208162138;H=0000000\r\n";
  MoneyRunFaultTest::writeFile(MoneyRunFaultTest::dataFolder() + u"/LOG/SLSENT.INI"_s,
                               QString::fromLatin1(planted + QByteArray(1000 * 1000 - planted.size(), ';')));
}

// The folder's list as an earlier version kept it (its name, and of each
// identity only a fingerprint, "U" and seven letters or digits), its file
// of codes (LOG/SLSENT.INI) deleted or copied back from before the
// receipts. The journal's rows keep each identity whole: the receipts are
// cancelled under theirs, and the list keeps them whole from then on.
// The 32-bit fingerprint an earlier version kept, in base 36.
QString earlierFingerprint(const QString& text) {
  quint32 hash = 2166136261u;
  for (const char byte : text.toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return QString::number(hash, 36).toUpper();
}

void folderOfAnEarlierVersionItsCodeFileGone(MoneyRunFaultTest&) {
  const QString file = MoneyRunFaultTest::dataFolder() + u"/SLFOLDER.ID"_s;
  const std::optional<FolderIdentity> now = readFolderIdentity(MoneyRunFaultTest::dataFolder());
  ASSERT_TRUE(now && !now->wentOutUnder.isEmpty());
  QString earlier = now->name + u"\r\n"_s;
  for (const auto& [service, under] : now->wentOutUnder)
    earlier += u"U "_s + earlierFingerprint(service + u'|' + under).rightJustified(7, u'0') + u"\r\n"_s;
  MoneyRunFaultTest::writeFile(file, earlier);
  MoneyRunFaultTest::writeFile(MoneyRunFaultTest::dataFolder() + u"/LOG/SLSENT.INI"_s, u"[SENT]\r\n"_s);
}
void expectTheListKeepsTheReceiptsIdentityWhole(MoneyRunFaultTest& test) {
  test.expectCashCancelledOnce();
  const std::optional<FolderIdentity> folder = readFolderIdentity(MoneyRunFaultTest::dataFolder());
  ASSERT_TRUE(folder);
  EXPECT_FALSE(folder->wentOutUnder.isEmpty()) << "the identity was not brought into the list";
}

// A supplier line planted in the folder's list ahead of the true one,
// naming "악성상사 / 김악당" with fields made to give the 32-bit fingerprint
// of the office's supplier (as one was found in seconds): the supplier's
// fingerprint is 128 bits of SHA-256 now, the line counts for nothing, and
// every reprint names the supplier the invoice went out as.
void forgedSupplierLinePlanted(MoneyRunFaultTest& test) {
  const QString sent = u"supplier|우리직업소개소|이소장|행정주소|상세주소|업태|종목"_s;
  const QString forged = u"supplier|악성상사|김악당|X1224170K|상세주소|업태|종목"_s;
  const QString part = earlierFingerprint(u"C|"_s + sent);
  ASSERT_EQ(part, earlierFingerprint(u"C|"_s + forged)) << "the forged fields no longer collide";
  const QString file = MoneyRunFaultTest::dataFolder() + u"/SLFOLDER.ID"_s;
  QStringList lines = cp949::decode(test.bytesOf(file)).split(u"\r\n"_s);
  const qsizetype first = 1;  // after the folder's name, ahead of every whole
  // Every part name the invoices' identities may keep: the one of now and an earlier version's.
  for (const QString& named : {identityPart(etaxRequestIdentity(readEtaxSettings(MoneyRunFaultTest::dataFolder(),
                                                                                   perPcSettingsFolder())),
                                            u"C"_s),
                               part})
    lines.insert(first, u"= ETAX C="_s + named + u' ' + forged);
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(cp949::encode(lines.join(u"\r\n"_s)));
  out.close();
  asANewCorporation(test, [](const QStringList& asSent) { expectReprintsNameTheSupplierAsSent(asSent); });
}

// The service's address written "localhost" where it was 127.0.0.1 after
// the registrations: it names the same host, and each invoice is withdrawn.
void serviceSpelledAnotherWay(MoneyRunFaultTest&) {
  const QString file = MoneyRunFaultTest::dataFolder() + u"/LOG/SLETAX.INI"_s;
  ini::writeValue(file, u"ETAX"_s, u"SERVICE"_s,
                  ini::readValue(file, u"ETAX"_s, u"SERVICE"_s, QString()).replace(u"127.0.0.1"_s, u"localhost"_s));
}

// The same after a restore onto a new PC: the journal is empty there, and
// the invoices still name the number they went out under.
void restoredOntoANewPcAfterANumberChange(MoneyRunFaultTest& test) {
  deleteJournal(test);
  MoneyRunFaultTest::removeSeal();
  setBusinessNo(test, kOtherBusinessNo);
}

// Invoices registered by an earlier version, which kept no number with
// them, restored onto a new PC (no journal) after the number changed:
// nothing tells the withdrawal the old number, the service holds nothing
// under the new one (-32000), and the invoices stay registered, never
// booked 연동취소. The office puts the number back, and the next run
// withdraws each.
void registrationsKeptWithoutTheirNumber(MoneyRunFaultTest& test) {
  dbf::Table headers;
  headers.setTableName(MoneyRunFaultTest::dataFolder() + u"/SLTAX.DBF"_s);
  headers.open();
  for (headers.goTop(); !headers.eof(); headers.skip()) {
    headers.lockRecord();
    headers.setText(u"SLTAX27", textWithoutMark(headers.text(u"SLTAX27")));
    headers.unlockRecord();
  }
  headers.commit();
  restoredOntoANewPcAfterANumberChange(test);
}
void businessNoPutBack(MoneyRunFaultTest& test) {
  for (const QJsonObject& line : test.ledger()) EXPECT_NE(line[u"op"].toString(), u"delete"_s);
  EXPECT_EQ(MoneyRunFaultTest::liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX29"_s}),
            (QStringList{u"연동완료"_s, u"연동완료"_s}));
  setBusinessNo(test, ourBusinessNo(test));
}

// Each invoice went to the service once, under one number, the one its
// request read and its journal row keeps: its message's supplier and the
// call's number agree, and the first
// invoice, whose request read the number before another PC saved another,
// went under the office's number of then.
void expectEachRegistrationUnderTheNumberItsRequestRead(MoneyRunFaultTest& test) {
  if (test.GetParam().run == MoneyRun::EtaxRegister) test.expectRegisteredOnce();
  QMap<QString, int> registrations;  // total -> times registered
  QStringList corps, kept;
  for (const QJsonObject& line : test.ledger()) {
    if (line[u"op"] != u"regist"_s) continue;
    ++registrations[line[u"total"].toString()];
    corps.append(line[u"corp"].toString());
    EXPECT_EQ(line[u"corp"].toString(), line[u"supplier"].toString());
    if (line[u"total"] == u"11000"_s) {
      EXPECT_EQ(line[u"corp"].toString(), QString(kOurSupplierNo).remove(u'-'));
    }
  }
  EXPECT_EQ(registrations, (QMap<QString, int>{{u"11000"_s, 1}, {u"22000"_s, 1}}));
  for (const JournalEntry& entry : RequestJournal(MoneyRunFaultTest::dataFolder()).all(u"ETAX"_s))
    if (entry.request.kind == u"register"_s) kept.append(identityPart(entry.request.under, u"N"_s));
  corps.sort();
  kept.sort();
  EXPECT_EQ(kept, corps);
}

// --- Numbers handed out ---------------------------------------------------------

// SLCARD.LCK removed while the second bill's charge is open (its answer
// lost, the service never having made it), and a bill added: the new bill
// takes a sequence after the open charge's, never the same.
void lockFileRemoved(MoneyRunFaultTest&) {
  QFile::remove(MoneyRunFaultTest::dataFolder() + u"/SLCARD.LCK"_s);
  MoneyRunFaultTest::addCardBill(u"5"_s, 30000);
}

// --- The second of the same act ---------------------------------------------

// The first bill, its charge cancelled, charged again the same day: the
// next run cancels that charge too.
void chargedAgain(MoneyRunFaultTest& test) { test.runWorkers("charge", ""); }

// The result sheet downloaded again with one more row.
void sheetDownloadedAgain(MoneyRunFaultTest&) {
  writeResultSheet(MoneyRunFaultTest::dataFolder() + u"/RESULTS.xlsx"_s,
                   u"[['고객번호', '출금액'], ['4', 44000], ['5', 30000]]"_s);
}

// The second cash bill's receipt goes to the first's identification number.
void oneIdentificationForBoth(MoneyRunFaultTest&) {
  MoneyRunFaultTest::setReceiptIdentity(u"12"_s, u"010-1111-2222"_s);
}

// A third bill of the batch, all three receipts going to the first's
// identification number: within one second each takes a stamp of its own,
// the third past the two the others took.
void threeBillsToOneIdentification(MoneyRunFaultTest&) {
  MoneyRunFaultTest::setReceiptIdentity(u"12"_s, u"010-1111-2222"_s);
  MoneyRunFaultTest::addCashBill(u"13"_s, u"010-1111-2222"_s, 33000);
}

// A receipt to the first receipt's identification number, of the same
// amounts, added after the first run.
void receiptToTheFirstsIdentification(MoneyRunFaultTest&) {
  MoneyRunFaultTest::addReceipt(u"1000-00004"_s, u"010-1111-2222"_s, 10000, 1000);
}
// Every receipt of the book with an amount issued once, the first's
// identification number holding two live approvals.
void expectEveryReceiptIssuedOnce(MoneyRunFaultTest& test) {
  const QMap<QString, QStringList> live = test.liveIssues();
  EXPECT_EQ(live.value(u"01011112222"_s).size(), 2);
  EXPECT_EQ(live.value(u"01033334444"_s).size(), 1);
  QStringList held, booked;
  for (const QStringList& approvals : live) held += approvals;
  for (const QString& row : test.bookRows({u"SLEC05"_s}))
    if (!row.isEmpty()) booked.append(row);
  held.sort();
  booked.sort();
  EXPECT_EQ(booked, held);
}

// --- What left this PC -------------------------------------------------------------

// The first receipt's approval number in the book changed to one the
// service never gave (as a person might type it): its cancel is answered
// 승인내역없음.
void approvalTheServiceDoesNotHold(MoneyRunFaultTest&) {
  dbf::Table book;
  book.setTableName(MoneyRunFaultTest::dataFolder() + u"/SLECASH.DBF"_s);
  book.open();
  book.goTop();
  book.lockRecord();
  book.setText(u"SLEC05", u"A99999999");
  book.unlockRecord();
  book.commit();
}

// The receipt stays live at the service and the book says so: a cancel
// answered 승인내역없음 cancelled nothing.
void expectReceiptStillLive(MoneyRunFaultTest& test) {
  EXPECT_TRUE(test.liveIssues().value(u"01011112222"_s).contains(u"A00000001"_s));
  for (const QJsonObject& line : test.ledger())
    EXPECT_FALSE(line[u"fn"] == u"cancel"_s && line[u"result"] == u"0000"_s) << "a cancel was made";
  EXPECT_EQ(test.bookRows({u"SLEC18"_s, u"SLEC10"_s, u"SLEC23"_s}).first(), u"1000-00001|취소예정|승인내역없음"_s);
}

// The registration lost before the service took it, then the state call
// unanswered: the key check's answer 2 (a new key as well as a held one)
// tells nothing, and the request stays open, nothing registered.
void registrationUnknownAfterTheKeyCheck(MoneyRunFaultTest& test) {
  const QString said = test.runWorkers("etax-send", "").join(u'\n');
  EXPECT_TRUE(MoneyRunFaultTest::openJournalRows().contains(u"SLTAX|0000000001|register|S"_s))
      << said.toStdString() << MoneyRunFaultTest::openJournalRows().join(u' ').toStdString();
  EXPECT_EQ(MoneyRunFaultTest::liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX01"_s, u"SLTAX29"_s}).first(),
            u"0000000001|연동예정"_s);
}

// A withdrawal of the first invoice's key, typed in the book's 연동취소,
// while its registration is in flight: the withdrawal waits for it as any
// request of the invoice would, and nothing is withdrawn.
void keyWithdrawnWhileItsRegistrationIsOpen(MoneyRunFaultTest& test) {
  const QString folder = MoneyRunFaultTest::dataFolder();
  RequestJournal journal(folder, RequestJournal::Check::None);
  const std::optional<JournalEntry> registration = journal.last(u"ETAX"_s, u"SLTAX|0000000001"_s);
  ASSERT_TRUE(registration && !registration->isSettled());
  const QString key = registration->request.key;
  EtaxLink link;
  const EtaxCancelOutcome outcome = cancelEtaxRegistration(
      folder, etaxWithdrawalDocument(folder, key), key, link,
      [&](const JournalEntry& entry, const EtaxAnswer& answer) { return etaxWithdrawalPlaces(folder, entry.request.key, answer); });
  EXPECT_FALSE(outcome.cancelled) << outcome.resultText.toStdString();
  EXPECT_TRUE(outcome.resultText.contains(u"진행 중"_s)) << outcome.resultText.toStdString();
  for (const QJsonObject& line : test.ledger()) EXPECT_NE(line[u"op"].toString(), u"delete"_s);
}

// --- Edits in flight ----------------------------------------------------------------

// Each edit does what its screen does: it asks the rule of edits in flight,
// and changes the document when the rule lets it. The document the first
// run left in flight must come out unchanged, and the next run books what
// the service holds.

// The entry screen saves invoice 0000000001 at 999,000.
void invoiceEdited(MoneyRunFaultTest&) {
  dbf::Table headers, lines;
  xOpenSLTAX(MoneyRunFaultTest::dataFolder(), headers, true, false);
  xOpenSLTAXB(MoneyRunFaultTest::dataFolder(), lines, true, false);
  headers.setOrder(headers.orderOf(u"SLTAX01"));
  ASSERT_TRUE(headers.seek(u"0000000001"_s));
  const QString refusal = taxEditRefusal(headers);
  EXPECT_TRUE(refusal.contains(u"세금계산서 0000000001"_s)) << refusal.toStdString();
  if (!refusal.isEmpty()) return;
  TaxDocument document = readTaxDocument(headers, lines);
  document.rows[0].price = document.rows[0].amount = 999000;
  document.rows[0].vat = 99900;
  saveTaxDocument(headers, lines, document, headers.recNo(), u"0000000001"_s, u"0000000001"_s);
}

// The book's Ctrl+D deletes invoice 0000000001.
void invoiceDeleted(MoneyRunFaultTest&) {
  dbf::Table headers, lines, audit;
  xOpenSLTAX(MoneyRunFaultTest::dataFolder(), headers, true, false);
  xOpenSLTAXB(MoneyRunFaultTest::dataFolder(), lines, true, false);
  xOpenSLEVENT(MoneyRunFaultTest::dataFolder(), audit, true, false);
  headers.setOrder(headers.orderOf(u"SLTAX01"));
  ASSERT_TRUE(headers.seek(u"0000000001"_s));
  const QString refusal = taxDeleteRefusal(headers);
  EXPECT_TRUE(refusal.contains(u"세금계산서 0000000001"_s)) << refusal.toStdString();
  if (refusal.isEmpty()) deleteTaxDocument(headers, lines, audit);
}

// The entry dialog saves receipt 1000-00001 at 99,000.
void receiptEdited(MoneyRunFaultTest&) {
  dbf::Table book;
  xOpenSLECASH(MoneyRunFaultTest::dataFolder(), book, true, false);
  book.setOrder(book.orderOf(u"SLEC18"));
  ASSERT_TRUE(book.seek(u"1000-00001"_s));
  const QString refusal = inFlightRefusal(MoneyRunFaultTest::dataFolder(), u"SLEC|1000-00001"_s);
  EXPECT_TRUE(refusal.contains(u"현금영수증 1000-00001"_s)) << refusal.toStdString();
  if (!refusal.isEmpty()) return;
  CashReceiptEntry entry = readCashReceiptEntry(book);
  entry.supply = 90000;
  entry.vat = 9000;
  entry.total = 99000;
  saveCashReceiptChange(book, entry);
}

// The adjustment dialog adds 5,000 to the first bill's due.
void billAdjusted(MoneyRunFaultTest&) {
  QString refusal;
  EXPECT_FALSE(saveBillAdjustment({MoneyRunFaultTest::dataFolder(), u"2024.05"_s, u"P1"_s, u"000001"_s}, 5000,
                                  u"조정"_s, refusal));
  EXPECT_TRUE(refusal.contains(u"P1-000001"_s)) << refusal.toStdString();
}

// --- A member's total paid moved under a booking ---------------------------------

// A second bill of the first member (P1-000002, due 5,000), charged and
// booked by a run on another PC while the first bill's booking waits under
// its document's lock: the member's total moves before that booking is done
// again.
void secondBillOfTheMemberBookedMeanwhile(MoneyRunFaultTest& test) {
  MoneyRunFaultTest::addBill(kMoneyPeriod, {{"BCMS01", xPadLeft(u"1"_s, 10)}, {"BCMS02", u"P1"_s},
                                            {"BCMS23", u"000002"_s}, {"BCMS06", u"05"_s}, {"BCMS21", u"10"_s},
                                            {"BCMS20", u"1"_s}, {"BCMS51", u"3"_s}, {"BCMS96", u"5000"_s},
                                            {"BCMS91", u"U1"_s}});
  const DocumentLock held(MoneyRunFaultTest::dataFolder(), u"CARD"_s, kMoneyPeriod + u"|P1|000001"_s);
  ASSERT_TRUE(held.isHeld());
  const QString said = test.runWorkers("charge", "").join(u'\n');
  EXPECT_TRUE(said.contains(heldElsewhereNote())) << said.toStdString();
  EXPECT_EQ(test.bookAgainstJournal(), QString()) << said.toStdString();
}

// The first member's total paid set to 2,000 by hand, its note as it was.
void firstMembersTotalSetByHand(MoneyRunFaultTest&) {
  dbf::Table members;
  xOpenSLCMS(MoneyRunFaultTest::dataFolder(), members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  ASSERT_TRUE(members.seek(xPadLeft(u"1"_s, 10)));
  members.lockRecord();
  members.setNumber(u"SLCMS16", 2000);
  members.unlockRecord();
  members.commit();
}

// The first and the second member's totals paid counted again from their
// history, as the member screen does when it shows a member's every event.
void firstTwoMembersRecountedOnTheirScreen(MoneyRunFaultTest&) {
  for (const QString& customer : {u"1"_s, u"2"_s}) storeTotalPaid(MoneyRunFaultTest::dataFolder(), customer);
}

// Every member's total paid counted again from the history by the register.
void everyMemberRecountedByTheRegister(MoneyRunFaultTest&) {
  EXPECT_FALSE(recomputePaidTotals(MoneyRunFaultTest::dataFolder(), {}).stopped);
}

// Every charge the service approved, once ("<member>|<amount>"), and the
// first member's total paid; the second's holds its one charge (over the
// 1,000 it started from, unless a recount counted it again from a history
// without a row).
void expectApprovedOnceAndPaid(MoneyRunFaultTest& test, QStringList approved, const QString& firstsTotal,
                               const QString& secondsTotal = u"21000"_s) {
  QStringList made;
  for (const QJsonObject& line : test.ledger())
    if (line[u"kind"] == u"N"_s && line[u"result"] == u"Y"_s)
      made.append(line[u"member"].toString() + u'|' + QString::number(line[u"amount"].toString().toLongLong()));
  made.sort();
  approved.sort();
  EXPECT_EQ(made, approved);
  EXPECT_EQ(MoneyRunFaultTest::totalPaid(u"1"_s), firstsTotal);
  EXPECT_EQ(MoneyRunFaultTest::totalPaid(u"2"_s), secondsTotal);
}
void expectBothBillsOfTheFirstMemberPaidOnce(MoneyRunFaultTest& test) {
  expectApprovedOnceAndPaid(test, {u"U1|10000"_s, u"U1|5000"_s, u"U2|20000"_s}, u"16000"_s);
}
void expectTheChargeAddedToTheTotalSetByHand(MoneyRunFaultTest& test) {
  expectApprovedOnceAndPaid(test, {u"U1|10000"_s, u"U2|20000"_s}, u"12000"_s);
}
void expectTheTotalSetByHandKept(MoneyRunFaultTest& test) {
  expectApprovedOnceAndPaid(test, {u"U1|10000"_s, u"U2|20000"_s}, u"2000"_s);
}
// The first member, its charge in flight, kept its 1,000 through the
// recount and has the charge added once; the second, with nothing in
// flight, was counted again (no history row: 0) before its own charge.
void expectTheChargeAddedOnceToTheTotalKeptThroughTheRecount(MoneyRunFaultTest& test) {
  expectApprovedOnceAndPaid(test, {u"U1|10000"_s, u"U2|20000"_s}, u"11000"_s, u"20000"_s);
}
// The first bill's charge cancelled once, and taken off the first member's
// total paid once, which keeps the second bill's charge.
void expectTheCancelTakenOffOnce(MoneyRunFaultTest& test) {
  qsizetype cancels = 0;
  for (const QJsonObject& line : test.ledger())
    if (line[u"kind"] == u"C"_s && line[u"result"] == u"Y"_s) ++cancels;
  EXPECT_EQ(cancels, 1);
  expectApprovedOnceAndPaid(test, {u"U1|10000"_s, u"U1|5000"_s, u"U2|20000"_s}, u"6000"_s);
}
// The first member, its cancel in flight, kept the total the cancel wrote
// through the recount; the second, with only a closed charge, was counted
// again from its history (its charge, without the 1,000 it started from).
void expectTheCancelTakenOffOnceThroughTheRecount(MoneyRunFaultTest& test) {
  test.expectCardCancelledOnce(false);
  EXPECT_EQ(MoneyRunFaultTest::totalPaid(u"2"_s), u"20000"_s);
}

// The first bill charged once beside a charge of its member no book holds.
void expectTheOutsideChargeBesideEachBillsOwn(MoneyRunFaultTest& test) {
  expectApprovedOnceAndPaid(test, {u"U1|7000"_s, u"U1|10000"_s, u"U2|20000"_s}, u"11000"_s);
}

// --- Documents put back from an archive -------------------------------------

// The next run books the documents put back from the journal, sending
// nothing.
void expectBookedFromTheJournal(MoneyRunFaultTest& test) {
  const qsizetype asked = test.ledger().size();
  const QString said = test.runWorkers(MoneyRunFaultTest::workerRun(test.GetParam().run), "").join(u'\n');
  EXPECT_EQ(test.ledger().size(), asked) << "a document put back went out again\n" << said.toStdString();
  EXPECT_TRUE(said.contains(u"다시 보내지 않고"_s)) << said.toStdString();
}

// The documents put back to before a run that ended: the journal holds what
// the service did, and the next run books it from there, sending nothing.
void documentsRestored(MoneyRunFaultTest& test) {
  MoneyRunFaultTest::putDocumentsBack(test.root() + u"/documents-before"_s);
  expectBookedFromTheJournal(test);
}

// --- The office's own archive restored ---------------------------------------

const QString kArchivePassword = u"사무소암호"_s;

// The office's archive of the data folder, as its backup writes it.
QString ownArchive(MoneyRunFaultTest& test, const QString& name) {
  const QString zip = test.root() + u'/' + name;
  EXPECT_TRUE(archive::writeZip(zip, backupSources(MoneyRunFaultTest::dataFolder(), false), kArchivePassword));
  return zip;
}

// zip restored into the data folder as the office restores it: the
// archive's identity taken back where the folder has none; returns what
// the restore's box says.
QString restoreOwnArchive(const QString& zip) {
  // As the program registers them at its start.
  registerManualBookings();
  registerRestoredMoneyDocuments();
  RestoreOptions options;
  options.takeBack = [](const QString&) { return true; };
  const RestoreResult result = restoreBackup(zip, MoneyRunFaultTest::dataFolder(), kArchivePassword, options);
  const QString said = restoreResultText(result, zip, MoneyRunFaultTest::dataFolder());
  EXPECT_EQ(result.outcome, RestoreOutcome::Restored) << said.toStdString();
  return said;
}

// The data folder's disk lost: the office's own archive restored into a
// folder begun anew, and what no archive brings set again. Every document the office sent names
// whom it went out as: none is taken for another office's.
void ownArchiveRestoredIntoAFreshFolder(MoneyRunFaultTest& test) {
  const QString zip = ownArchive(test, u"own.zip"_s);
  ASSERT_TRUE(QDir(MoneyRunFaultTest::dataFolder()).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(MoneyRunFaultTest::dataFolder()));
  const QString said = restoreOwnArchive(zip);
  EXPECT_FALSE(said.contains(u"보낸 적 없는"_s)) << said.toStdString();
  test.setUpThisPcAgain();
}

// The same, then the office becomes a new corporation: each invoice is
// printed again naming the supplier it went out as, and withdrawn under the
// number it went out under.
void ownArchiveRestoredIntoAFreshFolderThenANewCorporation(MoneyRunFaultTest& test) {
  ownArchiveRestoredIntoAFreshFolder(test);
  asANewCorporation(test, [](const QStringList& sent) { expectReprintsNameTheSupplierAsSent(sent); });
  setBusinessNo(test, kOtherBusinessNo);
}

// The archive of the folder as the first run starts from it.
void archiveBeforeTheFirstRun(MoneyRunFaultTest& test) { ownArchive(test, u"before.zip"_s); }

// A receipt entered as the entry dialog enters it: numbered by the book
// (number empty) or as typed; returns its number.
QString enterReceipt(const QString& number, const QString& id, qint64 supply) {
  dbf::Table book;
  xOpenSLECASH(MoneyRunFaultTest::dataFolder(), book, true, false);
  CashReceiptEntry entry;
  entry.number = number;
  entry.idNo = id;
  entry.kind = u"개인"_s;
  entry.supply = supply;
  entry.vat = supply / 10;
  entry.total = supply + supply / 10;
  const BookNumberResult result = appendCashReceiptEntry(book, entry, number.isEmpty());
  EXPECT_TRUE(result.ok()) << result.refusal.toStdString();
  return result.number.trimmed();
}

// After the first run a fourth receipt is issued; then the archive made
// before the first run is restored (the book lacks the fourth), and two
// receipts are entered: one numbered by the book, which passes over the
// fourth's number, and one typed under it for another customer. Each is a
// receipt of its own: the next run issues both, never taking either for
// the fourth.
void receiptNumberHandedOutAgainAfterARestore(MoneyRunFaultTest& test) {
  EXPECT_EQ(enterReceipt({}, u"010-7777-8888"_s, 30000), u"1000-00004"_s);
  test.runWorkers("cash-send", "");
  const QString said = restoreOwnArchive(test.root() + u"/before.zip"_s);
  for (const QString& named : {u"다음 1건은 복구한 자료에 없습니다"_s, u"현금영수증 1000-00004 (승인 "_s})
    EXPECT_TRUE(said.contains(named)) << said.toStdString();
  EXPECT_EQ(enterReceipt({}, u"010-9999-0000"_s, 40000), u"1000-00005"_s) << "a number the service holds given again";
  enterReceipt(u"1000-00004"_s, u"010-5555-0000"_s, 50000);
}
void expectEveryReceiptIssuedAsItsOwn(MoneyRunFaultTest& test) {
  QMap<QString, QString> approvals;  // id -> approval the service gave it
  for (const QJsonObject& line : test.ledger())
    if (line[u"fn"] == u"issue"_s && line[u"result"] == u"0000"_s) {
      EXPECT_FALSE(approvals.contains(line[u"id"].toString())) << "issued twice: " << line[u"id"].toString().toStdString();
      approvals.insert(line[u"id"].toString(), line[u"approval"].toString());
    }
  QStringList expected;
  for (const auto& [number, id] : QList<std::pair<QString, QString>>{{u"1000-00001"_s, u"01011112222"_s},
                                                                    {u"1000-00002"_s, u"01033334444"_s},
                                                                    {u"1000-00004"_s, u"01055550000"_s},
                                                                    {u"1000-00005"_s, u"01099990000"_s}}) {
    EXPECT_TRUE(approvals.contains(id)) << id.toStdString() << " never issued";
    expected.append(number + u"|승인완료|"_s + approvals.value(id));
  }
  QStringList booked = test.bookRows({u"SLEC18"_s, u"SLEC10"_s, u"SLEC05"_s});
  booked.removeIf([](const QString& row) { return row.startsWith(u"1000-00003"_s); });
  EXPECT_EQ(booked, expected);
  EXPECT_EQ(approvals.size(), 5) << "a receipt was taken for another, or the fourth went again";
}

// The same with invoices: a third registered after the first run, the
// archive of before the first run restored, then one numbered by the book
// (passing over the third's number) and one typed under it for another
// total. The next run registers both.
void invoiceNumberHandedOutAgainAfterARestore(MoneyRunFaultTest& test) {
  MoneyRunFaultTest::addInvoice(u"0000000003"_s, 30000);
  test.runWorkers("etax-send", "");
  const QString said = restoreOwnArchive(test.root() + u"/before.zip"_s);
  for (const QString& named : {u"다음 1건은 복구한 자료에 없습니다"_s, u"세금계산서 0000000003 (연동완료 "_s})
    EXPECT_TRUE(said.contains(named)) << said.toStdString();
  dbf::Table headers;
  xOpenSLTAX(MoneyRunFaultTest::dataFolder(), headers, true, false);
  const QString next = proposeTaxDocumentNumber(headers).number.trimmed();
  EXPECT_EQ(next, u"0000000004"_s) << "a number the service holds given again";
  MoneyRunFaultTest::addInvoice(next, 40000);
  MoneyRunFaultTest::addInvoice(u"0000000003"_s, 50000);
}
void expectEveryInvoiceRegisteredAsItsOwn(MoneyRunFaultTest& test) {
  QMap<QString, QStringList> keys;  // total -> keys registered
  for (const QJsonObject& line : test.ledger())
    if (line[u"op"] == u"regist"_s) keys[line[u"total"].toString()].append(line[u"key"].toString());
  const QStringList totals{u"11000"_s, u"22000"_s, u"33000"_s, u"44000"_s, u"55000"_s};
  EXPECT_EQ(keys.keys(), totals) << "an invoice was taken for another";
  QStringList expected;
  for (const auto& [number, total] : QList<std::pair<QString, QString>>{{u"0000000001"_s, u"11000"_s},
                                                                       {u"0000000002"_s, u"22000"_s},
                                                                       {u"0000000003"_s, u"55000"_s},
                                                                       {u"0000000004"_s, u"44000"_s}}) {
    EXPECT_EQ(keys.value(total).size(), 1) << total.toStdString() << " registered " << keys.value(total).size() << " times";
    expected.append(number + u'|' + keys.value(total).value(0) + u"|연동완료"_s);
  }
  QStringList booked = MoneyRunFaultTest::liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX01"_s, u"SLTAX28"_s, u"SLTAX29"_s});
  booked.sort();
  EXPECT_EQ(booked, expected);
}

// The archive made before the first run, its first receipt not yet
// planned to be cancelled (as the office archived it before planning).
void archiveBeforeTheCancelWasPlanned(MoneyRunFaultTest& test) {
  dbf::Table book;
  xOpenSLECASH(MoneyRunFaultTest::dataFolder(), book, true, false);
  book.goTop();
  book.lockRecord();
  book.setText(u"SLEC10", u"승인완료"_s);
  book.commit();
  book.unlockRecord();
  archiveBeforeTheFirstRun(test);
  MoneyRunFaultTest::planCancelOfFirstReceipt();
}

// The archive made before the first run restored once it ended: every
// document the run withdrew or cancelled reads so at once (no run needed),
// and the restore's box names them.
void olderArchiveRestoredAfterTheRun(MoneyRunFaultTest& test) {
  const QString said = restoreOwnArchive(test.root() + u"/before.zip"_s);
  EXPECT_TRUE(said.contains(u"서비스에서 처리된 대로 맞추었습니다"_s)) << said.toStdString();
  switch (test.GetParam().run) {
    case MoneyRun::EtaxRegister:
    case MoneyRun::EtaxCancel:
      EXPECT_EQ(MoneyRunFaultTest::liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX29"_s}),
                (QStringList{u"연동취소"_s, u"연동취소"_s}));
      break;
    case MoneyRun::CashCancel:
      EXPECT_EQ(test.bookRows({u"SLEC18"_s, u"SLEC10"_s}).first(), u"1000-00001|승인취소"_s);
      break;
    case MoneyRun::CardCancel:
      EXPECT_EQ(MoneyRunFaultTest::liveRowsAsPeerReads(MoneyRunFaultTest::billFile(kMoneyPeriod),
                                                       {u"BCMS02"_s, u"BCMS21"_s, u"BCMS78"_s})
                    .first(),
                u"P1|15|승인취소"_s);
      break;
    default:
      ADD_FAILURE() << "no cancel run";
  }
}

// The invoices the first run registered withdrawn, then the archive made
// before the first run restored: the invoices come back never registered,
// and are booked registered and withdrawn, never registered again.
void withdrawnThenAnArchiveOfBeforeTheirRegistrationRestored(MoneyRunFaultTest& test) {
  test.runWorkers("etax-cancel", "");
  olderArchiveRestoredAfterTheRun(test);
}
void expectRegisteredAndWithdrawnOnce(MoneyRunFaultTest& test) {
  QMap<QString, int> registered;  // total -> registrations
  for (const QJsonObject& line : test.ledger())
    if (line[u"op"] == u"regist"_s) ++registered[line[u"total"].toString()];
  EXPECT_EQ(registered, (QMap<QString, int>{{u"11000"_s, 1}, {u"22000"_s, 1}}));
  test.expectWithdrawnOnce();
}

// The archive made while the first invoice's registration was unanswered
// (the invoice carries the request's mark), the registration settled by the
// next run, then the archive restored: the invoice is booked from the
// journal (registered, under the supplier it went out as) and its mark
// goes; no run stops on it. put: how the archive comes back (a restore, or
// the office copying the tables back and settling the mark by hand).
void archiveWhileARegistrationWasUnanswered(MoneyRunFaultTest& test, bool restored) {
  const QString zip = ownArchive(test, u"in-flight.zip"_s);
  MoneyRunFaultTest::keepDocuments(test.root() + u"/in-flight"_s);
  test.runWorkers("etax-send", "");
  ASSERT_TRUE(MoneyRunFaultTest::openJournalRows().isEmpty()) << "the registration was not settled";
  if (restored) {
    const QString said = restoreOwnArchive(zip);
    EXPECT_TRUE(said.contains(u"세금계산서 0000000001"_s)) << said.toStdString();
  } else {
    MoneyRunFaultTest::putDocumentsBack(test.root() + u"/in-flight"_s);
    registerManualBookings();
    const QList<OpenRequest> listed = listOpenRequests(MoneyRunFaultTest::dataFolder());
    ASSERT_EQ(listed.size(), 1);
    const QString said = settleMarkByHand(MoneyRunFaultTest::dataFolder(), listed[0].document, listed[0].mark, true,
                                          u"시험"_s, u"아무키"_s);
    EXPECT_TRUE(said.contains(u"서비스의 응답대로"_s)) << said.toStdString();
  }
  EXPECT_TRUE(markedDocuments(MoneyRunFaultTest::dataFolder()).isEmpty());
  asANewCorporation(test, [](const QStringList& sent) { expectReprintsNameTheSupplierAsSent(sent); });
}
void archiveWhileARegistrationWasUnansweredRestored(MoneyRunFaultTest& test) {
  archiveWhileARegistrationWasUnanswered(test, true);
}
void archiveWhileARegistrationWasUnansweredCopiedBack(MoneyRunFaultTest& test) {
  archiveWhileARegistrationWasUnanswered(test, false);
}

// --- The journal vouched for by a person -------------------------------------

// A request that never went out, written to the journal of folder as a run
// or a settle by hand writes one, for a document no run reads.
void writeUnsentRow(const QString& folder, const QString& key) {
  RequestJournal journal(folder, RequestJournal::Check::None);
  JournalEntry row = journal.open({u"CARD"_s, u"202405|P9|000001"_s, u"charge"_s, key, 0});
  journal.closeUnsent(row, u"보내지 않음"_s);
}


// Each way a seal comes to be unable to vouch for the office's own journal.
void sealLost(MoneyRunFaultTest&) { MoneyRunFaultTest::removeSeal(); }
void sealOfAnEarlierVersionOnAnotherPC(MoneyRunFaultTest& test) {
  sealOfAnEarlierVersion();
  test.moveFolderWhole();
}
void folderNameLost(MoneyRunFaultTest&) {
  ASSERT_TRUE(QFile::remove(MoneyRunFaultTest::dataFolder() + u"/SLFOLDER.ID"_s));
}
// The journal put back from a copy made before its last row (a request that
// never went out), the seal kept.
void journalShorterThanItsSeal(MoneyRunFaultTest& test) {
  const QString copy = test.root() + u"/before-its-last-row"_s;
  test.keepJournal(copy);
  writeUnsentRow(MoneyRunFaultTest::dataFolder(), u"2024.05.09 000001"_s);
  test.putJournalBack(copy);
}
// The journal of a copy of the folder put in place of the office's, each
// having written a row of its own since (requests that never went out).
void journalsLastRowAnother(MoneyRunFaultTest& test) {
  const QString copy = test.root() + u"/copy-of-the-folder"_s;
  test.keepJournal(copy);
  writeUnsentRow(copy, u"2024.05.09 000002"_s);
  writeUnsentRow(MoneyRunFaultTest::dataFolder(), u"2024.05.09 000001"_s);
  test.putJournalBack(copy);
}

// The documents put back from an archive while the seal cannot vouch (act):
// the run stops naming why and the way out; a row written meanwhile (as a
// settle by hand writes) leaves the seal as it was; an administrator vouches
// for the journal, and the next run books the documents from it, sending
// nothing.
void vouchedAfter(MoneyRunFaultTest& test, Between act, const QString& why, const QString& wayOut) {
  act(test);
  if (::testing::Test::HasFatalFailure()) return;
  MoneyRunFaultTest::putDocumentsBack(test.root() + u"/documents-before"_s);
  const QString stopped = expectStopsNaming(test, why);
  for (const QString& named : {wayOut, u"다시 봉인[F7]"_s})
    EXPECT_TRUE(stopped.contains(named)) << stopped.toStdString();
  writeUnsentRow(MoneyRunFaultTest::dataFolder(), u"2024.05.09 000003"_s);
  EXPECT_NE(readJournalSeal(MoneyRunFaultTest::dataFolder()).doubt, SealDoubt::None) << "a row written resealed";
  const QString said = vouchAsAdministrator();
  EXPECT_TRUE(said.contains(u"이제 돈이 오가는 작업을 할 수 있습니다"_s)) << said.toStdString();
  expectBookedFromTheJournal(test);
}

// Another office's journal copied in without a seal, or moved in (on the
// same disk: its file keeps its number) with a seal of an earlier version
// naming that number, the service down before: an administrator's vouch is
// refused, naming what its rows went out under, nothing is sealed, and the
// run still stops. The office puts its own back.
void journalOfAnotherOfficeVouched(MoneyRunFaultTest& test, bool withAnEarlierSeal) {
  const QString office = test.root() + u"/office"_s;
  test.keepJournal(office);
  QTemporaryDir elsewhere;
  test.putJournalBack(anotherOfficesJournal(elsewhere.path()));
  MoneyRunFaultTest::removeSeal();
  if (withAnEarlierSeal) {
    MoneyRunFaultTest::copySeal(elsewhere.path());
    writeSealOfAnEarlierVersion();
  }
  const QString why = withAnEarlierSeal ? u"이전 방식"_s : u"봉인(SLREQ.CHK)이 없어"_s;
  expectStopsNaming(test, why);
  try {
    vouchAsAdministrator();
    ADD_FAILURE() << "another office's journal was vouched for";
  } catch (const Failure& refused) {
    EXPECT_TRUE(refused.text().contains(u"이 자료폴더가 보낸 적 없는 사업자 정보"_s)) << refused.text().toStdString();
  }
  expectStopsNaming(test, why);
  test.putJournalBack(office, true);
}
void journalOfAnotherOfficeWithoutASealVouched(MoneyRunFaultTest& test) { journalOfAnotherOfficeVouched(test, false); }
void journalOfAnotherOfficeWithAnEarlierSealVouched(MoneyRunFaultTest& test) {
  journalOfAnotherOfficeVouched(test, true);
}

}  // namespace

TEST_P(MoneyRunFaultTest, every_document_is_charged_issued_or_cancelled_exactly_once) {
  const FaultCase& c = GetParam();
  const char* run = workerRun(c.run);
  const char* next = c.settledBy ? c.settledBy : run;
  // The cancels start from documents charged or issued plainly.
  if (c.run == MoneyRun::CardCancel) runWorkers("charge", "");
  if (c.run == MoneyRun::CashCancel) {
    runWorkers("cash-send", "");
    planCancelOfFirstReceipt();
  }
  if (c.run == MoneyRun::EtaxCancel) runWorkers("etax-send", "");
  if (c.run == MoneyRun::VirtualCancel) runWorkers("virtual-issue", c.preparedStopAt);
  if (c.before) c.before(*this);
  if (HasFatalFailure()) return;
  // What the first run starts from, for the acts that put it back.
  keepJournal(root() + u"/older"_s);
  keepDocuments(root() + u"/documents-before"_s);
  if (!c.firstSetting.empty()) serviceSetting(c.firstSetting);
  setFaults(c.faults);
  QFile::remove(pointsFile());
  m_fullDiskAt = c.fullDiskAt;
  m_saveSupplierAt = QString::fromStdString(c.saveSupplierAt);
  const QString first = runWorkers(run, c.stopAt, c.twoAtOnce ? 2 : 1).join(u'\n');
  m_fullDiskAt = 0;
  m_saveSupplierAt.clear();
  // The listing the stop points are walked by is the booking's own: it
  // names every place the booking wrote, in order.
  if (!c.places.isEmpty()) {
    EXPECT_EQ(placesBooked(QString::fromStdString(c.stopAt).chopped(u"booked"_s.size())), c.places);
  }
  // The run reached its stop point, and the book agrees with the journal
  // there: no place booked before its answer, none missing after its close.
  if (!c.stopAt.empty()) {
    EXPECT_EQ(m_exitCodes.value(0), 9) << c.stopAt << " was never reached\n" << first.toStdString();
  }
  EXPECT_EQ(bookAgainstJournal(), QString()) << first.toStdString();
  const QStringList leftOpen = openJournalRows();
  // A run a full disk stopped says so where it leaves a request unsettled.
  if (c.fullDiskAt > 0 && !leftOpen.isEmpty()) {
    EXPECT_TRUE(first.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << first.toStdString();
  }
  // A run that ends on its own names every document it leaves unsettled.
  if (c.stopAt.empty() && c.fullDiskAt == 0) {
    for (const QString& row : leftOpen) {
      EXPECT_TRUE(first.contains(c.run == MoneyRun::CardCancel ? u"알 수 없습니다"_s : reportName(row)))
          << row.toStdString() << "\n" << first.toStdString();
    }
  }
  if (!c.firstSetting.empty()) setUpService();
  if (c.between) c.between(*this);
  if (HasFatalFailure() || IsSkipped()) return;
  if (c.settledBetween) {
    EXPECT_EQ(bookAgainstJournal(), QString()) << "a settle by hand closed a request its books do not show";
    EXPECT_TRUE(openJournalRows().isEmpty()) << openJournalRows().join(u' ').toStdString();
  }
  if (c.editDue) editFirstBillsDue();
  if (!c.settleStopAt.empty()) {
    // The run settling the first stops on its way; the book agrees with the
    // journal there, and the next run settles what it left.
    const QString settling = runWorkers(next, c.settleStopAt).join(u'\n');
    EXPECT_EQ(m_exitCodes.value(0), 9) << c.settleStopAt << " was never reached\n" << settling.toStdString();
    EXPECT_EQ(bookAgainstJournal(), QString()) << settling.toStdString();
  }
  if (!c.settleFaults.isEmpty()) {
    // The service fails the settling run: what it cannot tell stays open.
    setFaults(c.settleFaults);
    const QString settling = runWorkers(next, "").join(u'\n');
    EXPECT_EQ(bookAgainstJournal(), QString()) << settling.toStdString();
    for (const QString& row : leftOpen) {
      if (!row.endsWith(u"|O"_s)) {
        EXPECT_TRUE(openJournalRows().contains(row)) << row.toStdString() << "\n" << settling.toStdString();
      }
    }
  }
  setFaults({});
  const QString second = runWorkers(next, "").join(u'\n');
  // What the second run settled of the first is named in its report (a
  // request that never went out needs no word).
  for (const QString& row : leftOpen) {
    if (c.run != MoneyRun::CardCancel && c.run != MoneyRun::EtaxCancel && !row.endsWith(u"|O"_s) &&
        c.settleFaults.isEmpty() && c.namesSettled) {
      EXPECT_TRUE(second.contains(reportName(row) + u": 이전"_s)) << second.toStdString();
    }
  }
  // The plan an addition keeps in its journal row ("+member:53000>106000")
  // is the journal's own: no report shows it.
  EXPECT_FALSE(second.contains(QRegularExpression(u"\\+[^ :]+:-?\\d+>-?\\d+"_s))) << second.toStdString();
  EXPECT_TRUE(openJournalRows().isEmpty()) << openJournalRows().join(u' ').toStdString();
  EXPECT_EQ(bookAgainstJournal(), QString());
  EXPECT_EQ(unjournaled(), QStringList()) << "requests went out before their journal row";
  // No question goes to the card service without the date and sequence of
  // what it asks about.
  if (isCard()) {
    static const QRegularExpression kDate(u"^\\d{8}$"_s), kSequence(u"^\\d{6}$"_s);
    for (const QJsonObject& line : ledger())
      EXPECT_TRUE(kDate.match(line[u"date"].toString()).hasMatch() && kSequence.match(line[u"seq"].toString()).hasMatch())
          << QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString();
  }
  expectStampsOnce();
  expectNoBlankRows();
  // Nothing left this PC: no network cancel follows it.
  if (!c.firstSetting.empty()) {
    for (const QJsonObject& line : ledger()) EXPECT_NE(line[u"fn"].toString(), u"net"_s);
  }
  if (c.expect) {
    c.expect(*this);
    return;
  }

  switch (c.run) {
    case MoneyRun::CardCharge:
      expectChargedOnce();
      EXPECT_TRUE(second.contains(u"P3-000001: 출금액이 0원 이하라 보내지 않음"_s)) << second.toStdString();
      break;
    case MoneyRun::CardCancel:
      expectCardCancelledOnce(c.settledBy != nullptr, c.cancels);
      if (c.settledBy) {
        EXPECT_TRUE(second.contains(u"P1-000001: 이전 실행의 출금취소(000001) 확인: 출금취소"_s)) << second.toStdString();
      }
      break;
    case MoneyRun::CashIssue: {
      const QStringList rows = bookRows({u"SLEC18"_s, u"SLEC10"_s, u"SLEC05"_s});
      expectIssuedOnce({u"01011112222"_s, u"01033334444"_s},
                       {rows[0].section(u'|', 2), rows[1].section(u'|', 2)});
      EXPECT_EQ(rows[0].section(u'|', 0, 1) + u'|' + rows[1].section(u'|', 0, 1),
                u"1000-00001|승인완료|1000-00002|승인완료"_s);
      EXPECT_EQ(rows[2].section(u'|', 0, 1), u"1000-00003|승인실패"_s);
      break;
    }
    case MoneyRun::CashCancel:
      expectCashCancelledOnce();
      if (HasFailure()) ADD_FAILURE() << first.toStdString() << "\n---\n" << second.toStdString();
      break;
    case MoneyRun::EtaxRegister:
      expectRegisteredOnce();
      if (c.faults.contains(u"attach"_s)) {
        // The refused statement went again, and only it.
        const QStringList rows = liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX28"_s});
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(attachments(), (QMap<QString, int>{{rows[0], 2}, {rows[1], 1}}));
      }
      if (c.faults.contains(u"statements"_s)) {
        // Every invoice's statement was asked for, a run stopped before it
        // went or not.
        for (const QString& key : liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX28"_s}))
          EXPECT_GE(attachments().value(key), 1) << key.toStdString() << "'s statement is missing";
      }
      break;
    case MoneyRun::BatchInvoice: {
      QMap<QString, QStringList> keys;  // total -> keys registered
      for (const QJsonObject& line : ledger())
        if (line[u"op"] == u"regist"_s) keys[line[u"total"].toString()].append(line[u"key"].toString());
      ASSERT_EQ(keys.keys(), (QStringList{u"11000"_s, u"22000"_s}));
      EXPECT_EQ(keys[u"11000"_s].size(), 1) << "the first bill's invoice was registered " << keys[u"11000"_s].size() << " times";
      EXPECT_EQ(keys[u"22000"_s].size(), 1) << "the second bill's invoice was registered " << keys[u"22000"_s].size() << " times";
      QStringList booked = liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX15"_s, u"SLTAX28"_s});
      booked.sort();
      EXPECT_EQ(booked, (QStringList{u"11000|"_s + keys[u"11000"_s].value(0), u"22000|"_s + keys[u"22000"_s].value(0)}));
      // Each invoice went to the service under a number of its own, the one
      // its book row holds.
      QStringList sent, numbered;
      for (const QJsonObject& line : ledger())
        if (line[u"op"] == u"regist"_s) sent.append(line[u"key"].toString() + u'|' + line[u"serial"].toString());
      for (const QString& row : liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX28"_s, u"SLTAX01"_s})) numbered.append(row);
      sent.sort();
      numbered.sort();
      EXPECT_EQ(sent, numbered);
      EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS55"_s}),
                (QStringList{u"P11|1"_s, u"P12|1"_s}));
      break;
    }
    case MoneyRun::EtaxCancel:
      expectWithdrawnOnce();
      break;
    case MoneyRun::VirtualIssue:
      expectVirtualIssuedOnce(u"1"_s);
      break;
    case MoneyRun::VirtualCancel:
      expectVirtualCancelledOnce();
      break;
    case MoneyRun::ResultSheet:
      expectPaidOnce();
      break;
    case MoneyRun::BatchIssue:
      expectEachBillIssuedOnce();
      break;
    case MoneyRun::BankSend:
      ADD_FAILURE() << "a case of the bank's runs names what it expects";
      break;
  }
}

namespace {

// A case stopping each run at every point of its requests' life: the row
// written, the document marked, the message sent, the answer kept, every
// place its booking writes (as the run's own listing names them) and the
// booking done.
std::vector<FaultCase> stopPointCases() {
  struct Run {
    const char* prefix;
    MoneyRun run;
    QString service, kind;
    bool ofABill = false;
  };
  // The places each run's booking writes, as the stop-point check knows
  // them (never the run's own listing, which the "booked" case holds to
  // them).
  const QList<Run> runs = {
      {"card_charge", MoneyRun::CardCharge, u"CARD"_s, u"charge"_s},
      {"card_cancel", MoneyRun::CardCancel, u"CARD"_s, u"cancel"_s},
      {"cash_issue", MoneyRun::CashIssue, u"CASH"_s, u"issue"_s},
      {"cash_cancel", MoneyRun::CashCancel, u"CASH"_s, u"cancel"_s},
      {"receipt_batch", MoneyRun::BatchIssue, u"CASH"_s, u"issue"_s, true},
      {"receipt_batch_invoice", MoneyRun::BatchInvoice, u"ETAX"_s, u"register"_s, true},
      {"etax_register", MoneyRun::EtaxRegister, u"ETAX"_s, u"register"_s},
      {"etax_cancel", MoneyRun::EtaxCancel, u"ETAX"_s, u"delete"_s},
      {"virtual_issue", MoneyRun::VirtualIssue, u"VIRT"_s, u"issue"_s},
      {"virtual_cancel", MoneyRun::VirtualCancel, u"VIRT"_s, u"cancel"_s},
  };
  std::vector<FaultCase> cases;
  for (const Run& run : runs) {
    const QStringList places = moneyRunBookingPlaces(run.service, run.kind, run.ofABill);
    for (const QString& point :
         QStringList{u"row"_s, u"marked"_s, u"sent"_s, u"answer"_s} + places + QStringList{u"booked"_s}) {
      FaultCase c = faultCase(std::string(run.prefix) + "_stopped_at_" + point.toStdString(), run.run,
                              (run.service + u'.' + run.kind + u'.' + point).toStdString());
      if (point == u"booked"_s) c.places = places;
      cases.push_back(c);
    }
  }
  return cases;
}

// The answer lost, late or refused, the service down, two PCs at once.
std::vector<FaultCase> serviceFaultCases() {
  const auto settledByAnother = [](const char* name, MoneyRun run, const char* stopAt, const char* settledBy) {
    FaultCase c = faultCase(name, run, stopAt);
    c.settledBy = settledBy;
    return c;
  };
  const auto twoAtOnce = [](const char* name, MoneyRun run) {
    FaultCase c = faultCase(name, run);
    c.twoAtOnce = true;
    return c;
  };
  // The settling run meets settleFaults; a third, plain run follows.
  const auto settlingFaulted = [](const char* name, MoneyRun run, QStringList faults, QStringList settleFaults) {
    FaultCase c = faultCase(name, run, "", std::move(faults));
    c.settleFaults = std::move(settleFaults);
    return c;
  };
  const auto settlingPrepared = [](const char* name, MoneyRun run, const char* preparedStopAt) {
    FaultCase c = faultCase(name, run);
    c.preparedStopAt = preparedStopAt;
    return c;
  };
  // The network cancel of the lost issue answered and kept, its booking
  // left to the next run, which reads the kept answer back.
  FaultCase networkCancelKept = faultCase("cash_issue_answer_dropped_then_network_cancel_stopped_at_its_answer",
                                          MoneyRun::CashIssue, "", {u"drop"_s});
  networkCancelKept.settleStopAt = "CASH.issue.answer";
  FaultCase dueChanged = faultCase("card_charge_due_changed_while_open", MoneyRun::CardCharge, "CARD.charge.sent");
  dueChanged.editDue = true;
  return {
      faultCase("card_charge_answer_dropped_then_queried", MoneyRun::CardCharge, "", {u"drop"_s}),
      faultCase("card_charge_answer_and_query_dropped", MoneyRun::CardCharge, "", {u"drop"_s, u"drop"_s}),
      faultCase("card_charge_answer_late_and_query_dropped", MoneyRun::CardCharge, "", {u"late"_s, u"drop"_s}),
      settlingFaulted("card_charge_answer_and_query_dropped_then_query_refused_unnamed", MoneyRun::CardCharge,
                      {u"drop"_s, u"drop"_s}, {u"refuse"_s}),
      settlingFaulted("card_charge_answer_and_query_dropped_then_query_late", MoneyRun::CardCharge,
                      {u"drop"_s, u"drop"_s}, {u"late"_s}),
      dueChanged,
      faultCase("card_charge_service_down", MoneyRun::CardCharge, "", {u"down"_s}),
      twoAtOnce("card_charge_on_two_PCs_at_once", MoneyRun::CardCharge),
      faultCase("card_cancel_answer_dropped_then_queried", MoneyRun::CardCancel, "", {u"ok"_s, u"drop"_s}),
      faultCase("card_cancel_answer_and_query_dropped", MoneyRun::CardCancel, "", {u"ok"_s, u"drop"_s, u"drop"_s}),
      twoAtOnce("card_cancel_on_two_PCs_at_once", MoneyRun::CardCancel),
      // Killed after the refund: the next charge run books the cancel, and
      // names it.
      settledByAnother("card_cancel_stopped_after_the_refund_then_settled_by_the_charge_run", MoneyRun::CardCancel,
                       "CARD.cancel.sent", "charge"),
      faultCase("cash_issue_answer_dropped", MoneyRun::CashIssue, "", {u"drop"_s}),
      faultCase("cash_issue_answer_late", MoneyRun::CashIssue, "", {u"late"_s}),
      settlingFaulted("cash_issue_answer_dropped_then_network_cancel_refused_unnamed", MoneyRun::CashIssue,
                      {u"drop"_s}, {u"refuse"_s}),
      networkCancelKept,
      twoAtOnce("cash_issue_on_two_PCs_at_once", MoneyRun::CashIssue),
      faultCase("cash_cancel_answer_dropped", MoneyRun::CashCancel, "", {u"drop"_s}),
      twoAtOnce("cash_cancel_on_two_PCs_at_once", MoneyRun::CashCancel),
      faultCase("receipt_batch_answer_dropped", MoneyRun::BatchIssue, "", {u"drop"_s}),
      twoAtOnce("receipt_batch_on_two_PCs_at_once", MoneyRun::BatchIssue),
      faultCase("receipt_batch_invoice_answer_late", MoneyRun::BatchInvoice, "", {u"drop"_s}),
      twoAtOnce("receipt_batch_invoice_on_two_PCs_at_once", MoneyRun::BatchInvoice),
      faultCase("etax_register_answer_late", MoneyRun::EtaxRegister, "", {u"drop"_s}),
      twoAtOnce("etax_register_on_two_PCs_at_once", MoneyRun::EtaxRegister),
      faultCase("etax_register_statement_refused_then_attached_again", MoneyRun::EtaxRegister, "", {u"attach"_s}),
      faultCase("etax_cancel_answer_late", MoneyRun::EtaxCancel, "", {u"drop"_s}),
      twoAtOnce("etax_cancel_on_two_PCs_at_once", MoneyRun::EtaxCancel),
      faultCase("virtual_issue_answer_dropped_then_queried", MoneyRun::VirtualIssue, "", {u"drop"_s}),
      faultCase("virtual_issue_answer_and_query_dropped", MoneyRun::VirtualIssue, "", {u"drop"_s, u"drop"_s}),
      settlingFaulted("virtual_issue_answer_and_query_dropped_then_query_refused_unnamed", MoneyRun::VirtualIssue,
                      {u"drop"_s, u"drop"_s}, {u"refuse"_s}),
      faultCase("virtual_issue_answer_late_then_queried", MoneyRun::VirtualIssue, "", {u"late"_s}),
      faultCase("virtual_issue_service_down", MoneyRun::VirtualIssue, "", {u"down"_s}),
      twoAtOnce("virtual_issue_on_two_PCs_at_once", MoneyRun::VirtualIssue),
      faultCase("virtual_cancel_answer_dropped_then_queried", MoneyRun::VirtualCancel, "", {u"drop"_s}),
      faultCase("virtual_cancel_answer_and_query_dropped", MoneyRun::VirtualCancel, "", {u"drop"_s, u"drop"_s}),
      twoAtOnce("virtual_cancel_on_two_PCs_at_once", MoneyRun::VirtualCancel),
      // The issue of the second member is left open and settled by the cancel.
      settlingPrepared("virtual_cancel_settling_an_issue_left_open", MoneyRun::VirtualCancel, "VIRT.issue.sent#2"),
  };
}

// The journal or the documents changed under a request in flight.
std::vector<FaultCase> tamperCases() {
  const auto tampered = [](const char* name, MoneyRun run, const char* stopAt, Between between) {
    FaultCase c = faultCase(name, run, stopAt);
    c.between = between;
    return c;
  };
  FaultCase billsPutBack =
      tampered("card_charge_bills_put_back_older", MoneyRun::CardCharge, "CARD.charge.sent", billsPutBackInFlight);
  billsPutBack.namesSettled = false;
  return {
      tampered("card_charge_journal_deleted", MoneyRun::CardCharge, "CARD.charge.sent", journalDeleted),
      tampered("card_charge_journal_cut_short", MoneyRun::CardCharge, "CARD.charge.sent", journalCutShort),
      tampered("card_cancel_journal_replaced_by_an_older_copy", MoneyRun::CardCancel, "CARD.cancel.sent",
               journalOlderCopy),
      tampered("card_charge_journal_replaced_by_a_forged_one", MoneyRun::CardCharge, "CARD.charge.sent",
               journalForged),
      billsPutBack,
  };
}

// Requests settled by hand, then the run again: done ones are never sent
// again, not done ones are sent anew, as the service holds them.
std::vector<FaultCase> settledByHandCases() {
  const auto settled = [](const char* name, MoneyRun run, const char* stopAt, QStringList faults, Between between) {
    FaultCase c = faultCase(name, run, stopAt, std::move(faults));
    c.between = between;
    c.namesSettled = false;
    c.settledBetween = true;
    return c;
  };
  std::vector<FaultCase> cases = {
      // The service charged, its answer and query lost.
      settled("card_charge_settled_by_hand_as_done", MoneyRun::CardCharge, "", {u"drop"_s, u"drop"_s},
              settledByHandAsDone),
      // The charge never reached the service, its query lost.
      settled("card_charge_settled_by_hand_as_not_done", MoneyRun::CardCharge, "", {u"lose"_s, u"drop"_s},
              settledByHandAsNotDone),
      settled("cash_issue_settled_by_hand_as_done", MoneyRun::CashIssue, "", {u"drop"_s}, settledByHandAsDone),
      settled("cash_issue_settled_by_hand_as_not_done", MoneyRun::CashIssue, "", {u"lose"_s}, settledByHandAsNotDone),
      settled("etax_register_settled_by_hand_as_done", MoneyRun::EtaxRegister, "", {u"drop"_s, u"state unknown"_s},
              settledByHandAsDone),
      settled("virtual_issue_settled_by_hand_as_done", MoneyRun::VirtualIssue, "", {u"drop"_s, u"drop"_s},
              settledByHandAsDone),
      // The account query fails once more: the account is typed.
      settled("virtual_issue_settled_by_hand_as_done_typed", MoneyRun::VirtualIssue, "",
              {u"drop"_s, u"drop"_s, u"drop"_s}, settledByHandAsDone),
      // Said done, but the service, asked, holds nothing: its word wins.
      settled("receipt_batch_invoice_settled_by_hand_as_done_the_service_never_took_it", MoneyRun::BatchInvoice, "",
              {u"lose"_s, u"state unknown"_s}, settledByHandAsDone),
      // Another PC's run settles the row while the settle waits for its lock.
      settled("card_charge_settled_by_hand_racing_another_run", MoneyRun::CardCharge, "", {u"drop"_s, u"drop"_s},
              settledByHandRacingARun),
      // What is typed is another document's.
      settled("cash_issue_settled_by_hand_with_another_receipts_approval", MoneyRun::CashIssue, "", {u"drop"_s},
              approvalOfAnotherReceiptTyped),
      settled("card_charge_journal_lost_then_a_key_of_another_member_typed", MoneyRun::CardCharge,
              "CARD.charge.sent#2", {}, keyOfAnotherMemberTyped),
      // The journal lost with documents in flight, the marks settled.
      settled("card_charge_journal_lost_then_marks_settled", MoneyRun::CardCharge, "CARD.charge.sent", {},
              journalLostThenSettled),
      settled("cash_issue_journal_lost_then_marks_settled", MoneyRun::CashIssue, "CASH.issue.sent", {},
              journalLostThenSettled),
      settled("etax_register_journal_lost_then_marks_settled", MoneyRun::EtaxRegister, "ETAX.register.sent", {},
              journalLostThenSettled),
      settled("etax_register_unanswered_journal_lost_then_the_offered_key_settled", MoneyRun::EtaxRegister, "",
              {u"drop"_s, u"state unknown"_s}, journalLostThenTheOfferedKeySettled),
      // 처리안됨 on a lost card row: the service asked first. The charge
      // reached it, or was lost on the way.
      settled("card_charge_journal_lost_then_not_done_the_service_holds_it", MoneyRun::CardCharge,
              "CARD.charge.sent", {}, lostChargeTheServiceHolds),
      settled("card_charge_journal_lost_then_not_done_the_service_holds_none", MoneyRun::CardCharge,
              "CARD.charge.sent#2", {u"ok"_s, u"lose"_s}, lostChargeTheServiceHoldsNone),
      settled("card_charge_journal_lost_then_not_done_the_service_holds_none_after_a_typed_settle",
              MoneyRun::CardCharge, "CARD.charge.sent#2", {u"ok"_s, u"lose"_s}, lostChargeTheServiceHoldsNoneAfterATypedSettle),
      settled("card_charge_journal_lost_then_not_done_from_a_pc_with_another_user_id", MoneyRun::CardCharge,
              "CARD.charge.sent", {}, lostChargeSettledFromAPcWithAnotherUserId),
      settled("card_charge_journal_lost_then_not_done_the_service_down", MoneyRun::CardCharge, "CARD.charge.sent",
              {u"lose"_s}, lostChargeTheServiceDown),
      settled("card_charge_journal_lost_then_not_done_its_numbers_unknown", MoneyRun::CardCharge,
              "CARD.charge.sent", {u"lose"_s}, lostChargeItsNumbersUnknown),
      // The charge went out the day before the lock file's day.
      settled("card_charge_journal_lost_then_not_done_the_charge_a_day_before_the_lock_files_day",
              MoneyRun::CardCharge, "", {u"ok"_s, u"drop"_s, u"drop"_s}, lostChargeOfTheDayBeforeTheLockFilesDay),
  };
  // Killed inside 처리안됨: what it leaves is settled by the next run.
  for (const auto& [name, between] : QList<std::pair<const char*, Between>>{
           {"card_charge_journal_lost_then_not_done_killed_at_its_row", notDoneKilledAtItsRow},
           {"card_charge_journal_lost_then_not_done_killed_at_the_mark", notDoneKilledAtTheMark}}) {
    FaultCase c = faultCase(name, MoneyRun::CardCharge, "CARD.charge.sent#2", {u"ok"_s, u"lose"_s});
    c.between = between;
    c.namesSettled = false;
    cases.push_back(c);
  }
  // The charge sits past the day's refused ones, or on a day before its
  // month.
  FaultCase pastRefused = settled("card_charge_journal_lost_then_not_done_the_charge_past_the_days_refused_ones",
                                  MoneyRun::CardCharge, "",
                                  {u"decline"_s, u"lose"_s, u"ok"_s, u"drop"_s, u"drop"_s},
                                  lostChargePastTheDaysRefusedOnes);
  pastRefused.before = addFifthCardBill;
  cases.push_back(pastRefused);
  FaultCase beforeItsMonth = settled("card_charge_journal_lost_then_not_done_the_charge_a_day_before_its_month",
                                     MoneyRun::CardCharge, "", {u"ok"_s, u"drop"_s, u"drop"_s},
                                     lostChargeOfADayBeforeItsMonth);
  beforeItsMonth.before = chargeOnTheDayBeforeMay;
  cases.push_back(beforeItsMonth);
  // An approval of the member no book holds, of another amount.
  FaultCase otherAmount = settled("card_charge_journal_lost_then_not_done_beside_an_approval_of_another_amount",
                                  MoneyRun::CardCharge, "CARD.charge.sent", {u"lose"_s},
                                  lostChargeBesideAnApprovalOfAnotherAmount);
  otherAmount.expect = expectTheOutsideChargeBesideEachBillsOwn;
  cases.push_back(otherAmount);
  return cases;
}

// The files the journal leans on: the seal, the rows, a journal of another
// office.
std::vector<FaultCase> journalFileCases() {
  const auto acted = [](const char* name, MoneyRun run, const char* stopAt, Between between) {
    FaultCase c = faultCase(name, run, stopAt);
    c.between = between;
    c.namesSettled = false;
    return c;
  };
  std::vector<FaultCase> cases = {
      acted("card_charge_journal_put_back_older_without_its_seal", MoneyRun::CardCharge, "CARD.charge.sent",
            journalOlderWithoutItsSeal),
      acted("card_charge_journal_deleted_with_nothing_in_flight", MoneyRun::CardCharge, "", journalDeletedWithNothingInFlight),
      acted("card_charge_row_appended_as_a_booking_under_way", MoneyRun::CardCharge, "", finishingRowAppended),
      acted("cash_issue_row_appended_for_a_receipt_that_does_not_exist", MoneyRun::CashIssue, "",
            rowAppendedForAnAbsentReceipt),
      acted("card_charge_journal_of_another_office_over_marks_here", MoneyRun::CardCharge, "CARD.charge.sent",
            journalOfAnotherOfficeOverMarks),
      acted("card_charge_open_row_closed_in_place_under_its_seal", MoneyRun::CardCharge, "CARD.charge.sent",
            openRowClosedInPlace),
  };
  // The folder moved, copied whole, reached through another path: every
  // row keeps its trust.
  for (const auto& [name, run, stopAt, between] : QList<std::tuple<const char*, MoneyRun, const char*, Between>>{
           {"card_charge_folder_moved_then_documents_restored", MoneyRun::CardCharge, "",
            folderMovedThenDocumentsRestored},
           {"cash_issue_folder_moved_then_documents_restored", MoneyRun::CashIssue, "",
            folderMovedThenDocumentsRestored},
           {"etax_register_folder_moved_then_documents_restored", MoneyRun::EtaxRegister, "",
            folderMovedThenDocumentsRestored},
           {"card_charge_stopped_at_its_total_then_folder_moved", MoneyRun::CardCharge, "CARD.charge.member",
            folderMoved},
           {"card_charge_documents_restored_then_run_through_a_share", MoneyRun::CardCharge, "",
            documentsRestoredThenRunThroughAShare},
           {"card_charge_journal_of_a_branch_begun_from_a_copy", MoneyRun::CardCharge, "", journalOfABranch},
           {"card_charge_folder_name_of_another_office", MoneyRun::CardCharge, "", folderNameOfAnotherOffice},
           {"card_charge_vouch_killed_before_its_seal", MoneyRun::CardCharge, "", vouchKilledBeforeItsSeal}})
    cases.push_back(acted(name, run, stopAt, between));
  FaultCase liveCopy = acted("card_charge_journal_and_seal_of_a_live_copy_of_the_folder", MoneyRun::CardCharge, "",
                             journalAndSealOfALiveCopy);
  liveCopy.before = folderCopiedWhileLive;
  cases.push_back(liveCopy);
  for (const QString& name : {u"SLREQ.DBF"_s, u"SLREQ.CHK"_s, u"SLFOLDER.ID"_s, u"SLCARD.LCK"_s})
    for (const auto& [kind, word] : QList<std::pair<NotAFile, std::string>>{
             {NotAFile::Fifo, "fifo"}, {NotAFile::Link, "link"}, {NotAFile::Folder, "folder"}})
      cases.push_back(acted(("card_charge_" + QString(name).replace(u'.', u'_').toLower().toStdString() +
                             "_replaced_by_a_" + word)
                                .c_str(),
                            MoneyRun::CardCharge, "CARD.charge.sent",
                            [name, kind](MoneyRunFaultTest& test) { journalSideFileReplaced(test, name, kind); }));
  // Nothing is charged by the first run (the service is down).
  for (const auto& [name, between] : QList<std::pair<const char*, Between>>{
           {"card_charge_journal_of_another_office", journalOfAnotherOfficeWithOurSeal},
           {"card_charge_journal_of_another_office_with_its_seal", journalOfAnotherOfficeWithItsSeal},
           {"card_charge_journal_of_another_office_without_a_seal_vouched", journalOfAnotherOfficeWithoutASealVouched},
           {"card_charge_journal_of_another_office_with_an_earlier_seal_vouched",
            journalOfAnotherOfficeWithAnEarlierSealVouched}}) {
    FaultCase c = acted(name, MoneyRun::CardCharge, "", between);
    c.faults = {u"down"_s};
    cases.push_back(c);
  }
  return cases;
}

// The numbers a run hands out, and the blank rows an append cut short
// leaves in a book.
std::vector<FaultCase> numberCases() {
  // The first bill charged; the second's charge lost before the service
  // took it, and its query's answer lost; the settling run loses the query
  // again.
  FaultCase lockFile =
      faultCase("card_charge_lock_file_removed_while_a_charge_is_open", MoneyRun::CardCharge, "",
                {u"ok"_s, u"lose"_s, u"drop"_s});
  lockFile.settleFaults = {u"drop"_s};
  lockFile.between = lockFileRemoved;
  std::vector<FaultCase> cases = {lockFile};
  // A registration with its statement stopped before the statement went,
  // or after: the statement is asked for again, or said missing.
  for (const char* point : {"registered", "sent", "answer", "booked"}) {
    FaultCase c = faultCase(std::string("etax_register_with_statements_stopped_at_") + point, MoneyRun::EtaxRegister,
                            std::string("ETAX.register.") + point, {u"statements"_s});
    cases.push_back(c);
  }
  for (const auto& [name, run, point] : QList<std::tuple<const char*, MoneyRun, const char*>>{
           {"card_charge_stopped_at_a_blank_history_row", MoneyRun::CardCharge, "SLCMSP.append.blank"},
           {"receipt_batch_stopped_at_a_blank_receipt_row", MoneyRun::BatchIssue, "SLECASH.append.blank"},
           {"receipt_batch_invoice_stopped_at_a_blank_invoice_row", MoneyRun::BatchInvoice, "SLTAX.append.blank"},
           {"receipt_batch_invoice_stopped_at_a_blank_line_row", MoneyRun::BatchInvoice, "SLTAXB.append.blank"},
           {"virtual_issue_stopped_at_a_blank_event_row", MoneyRun::VirtualIssue, "SLCMSP.append.blank"}})
    cases.push_back(faultCase(name, run, point));
  return cases;
}

// What left this PC, and what the service says of requests it never had.
std::vector<FaultCase> nothingSentCases() {
  std::vector<FaultCase> cases;
  for (const auto& [name, setting] : QList<std::pair<const char*, std::string>>{
           {"cash_issue_with_no_server_set", "no server"}, {"cash_issue_with_the_connection_refused", "closed port"}}) {
    FaultCase c = faultCase(name, MoneyRun::CashIssue);
    c.firstSetting = setting;
    cases.push_back(c);
  }
  cases.push_back(faultCase("cash_issue_lost_before_the_service_then_network_cancel_answered_8004", MoneyRun::CashIssue,
                            "", {u"lose"_s}));
  FaultCase notHeld = faultCase("cash_cancel_of_an_approval_the_service_does_not_hold", MoneyRun::CashCancel);
  notHeld.before = approvalTheServiceDoesNotHold;
  notHeld.expect = expectReceiptStillLive;
  cases.push_back(notHeld);
  cases.push_back(faultCase("etax_cancel_answer_lost_then_the_service_lists_it_withdrawn", MoneyRun::EtaxCancel, "",
                            {u"drop"_s, u"withdrawn as 5031"_s}));
  FaultCase keyCheck = faultCase("etax_register_lost_then_the_key_check_answers_2", MoneyRun::EtaxRegister, "",
                                 {u"lose"_s, u"state unknown"_s});
  keyCheck.between = registrationUnknownAfterTheKeyCheck;
  keyCheck.namesSettled = false;
  cases.push_back(keyCheck);
  return cases;
}

// An edit or delete per money screen while a request carries the document.
std::vector<FaultCase> editInFlightCases() {
  std::vector<FaultCase> cases;
  for (const auto& [name, run, stopAt, between] : QList<std::tuple<const char*, MoneyRun, const char*, Between>>{
           {"etax_register_invoice_edited_while_in_flight", MoneyRun::EtaxRegister, "ETAX.register.sent", invoiceEdited},
           {"etax_register_invoice_deleted_while_in_flight", MoneyRun::EtaxRegister, "ETAX.register.sent",
            invoiceDeleted},
           {"cash_issue_receipt_edited_while_in_flight", MoneyRun::CashIssue, "CASH.issue.sent", receiptEdited},
           {"etax_register_key_withdrawn_while_in_flight", MoneyRun::EtaxRegister, "ETAX.register.sent",
            keyWithdrawnWhileItsRegistrationIsOpen},
           {"card_charge_bill_adjusted_while_in_flight", MoneyRun::CardCharge, "CARD.charge.sent", billAdjusted}}) {
    FaultCase c = faultCase(name, run, stopAt);
    c.between = between;
    cases.push_back(c);
  }
  return cases;
}

// The identity a request went out under changed while it is open, or
// after: every later call about it goes under what it went out under.
std::vector<FaultCase> identityCases() {
  std::vector<FaultCase> cases;
  for (const auto& [name, run, stopAt] : QList<std::tuple<const char*, MoneyRun, const char*>>{
           {"etax_register_business_number_changed_while_in_flight", MoneyRun::EtaxRegister, "ETAX.register.sent"},
           {"cash_issue_merchant_number_changed_while_in_flight", MoneyRun::CashIssue, "CASH.issue.sent"}}) {
    FaultCase c = faultCase(name, run, stopAt);
    c.between = businessNoChangedInFlight;
    cases.push_back(c);
  }
  for (const auto& [name, run, stopAt] : QList<std::tuple<const char*, MoneyRun, const char*>>{
           {"etax_register_supplier_address_changed_while_in_flight", MoneyRun::EtaxRegister, "ETAX.register.sent"},
           {"etax_cancel_supplier_address_changed_while_in_flight", MoneyRun::EtaxCancel, "ETAX.delete.sent"},
           {"receipt_batch_invoice_supplier_address_changed_while_in_flight", MoneyRun::BatchInvoice,
            "ETAX.register.sent"}}) {
    FaultCase c = faultCase(name, run, stopAt);
    c.before = supplierOnTheEleventhFloor;
    c.between = supplierMovedToTheTwelfthFloor;
    cases.push_back(c);
  }
  FaultCase hostWithChargesOpen = faultCase("card_charge_answers_lost_then_the_card_host_set_anew", MoneyRun::CardCharge,
                                            "", {u"drop"_s, u"drop"_s, u"drop"_s, u"drop"_s});
  hostWithChargesOpen.between = cardHostSetAnewWithChargesOpen;
  cases.push_back(hostWithChargesOpen);
    // The user ID the card and virtual-account messages carry, changed while
  // a request is open: the next run asks nothing under the new one.
  for (const auto& [name, run, stopAt] : QList<std::tuple<const char*, MoneyRun, const char*>>{
           {"card_charge_user_id_changed_while_in_flight", MoneyRun::CardCharge, "CARD.charge.sent"},
           {"virtual_issue_user_id_changed_while_in_flight", MoneyRun::VirtualIssue, "VIRT.issue.sent"}}) {
    FaultCase login = faultCase(name, run, stopAt);
    login.between = cardLoginChangedInFlight;
    cases.push_back(login);
  }
  FaultCase withdrawal = faultCase("etax_cancel_business_number_changed_after_registration", MoneyRun::EtaxCancel);
  withdrawal.before = businessNoChangedAfterRegistration;
  cases.push_back(withdrawal);
  // Another PC saves the supplier between the first invoice's read of what
  // it goes out under and its message.
  for (const auto& [name, run] : QList<std::pair<const char*, MoneyRun>>{
           {"etax_register_supplier_saved_by_another_pc_mid_run", MoneyRun::EtaxRegister},
           {"receipt_batch_invoice_supplier_saved_by_another_pc_mid_run", MoneyRun::BatchInvoice}}) {
    FaultCase savedMidRun = faultCase(name, run);
    savedMidRun.saveSupplierAt = "ETAX.register.read";
    savedMidRun.expect = expectEachRegistrationUnderTheNumberItsRequestRead;
    cases.push_back(savedMidRun);
  }
  // A receipt approved under the merchant number of then is cancelled
  // under it.
  for (const auto& [name, before] : QList<std::pair<const char*, Between>>{
           {"cash_cancel_merchant_number_changed_after_the_approval", businessNoChangedAfterRegistration},
           {"cash_cancel_restored_onto_a_new_pc_after_a_merchant_number_change",
            restoredOntoANewPcAfterANumberChange},
           {"cash_cancel_code_file_of_an_earlier_version_planted_and_padded", codeFilePlanted},
           {"cash_cancel_receipts_of_another_offices_backup", documentsOfAnotherOffice}}) {
    FaultCase c = faultCase(name, MoneyRun::CashCancel);
    c.before = before;
    cases.push_back(c);
  }
  FaultCase earlierFolder = faultCase("cash_cancel_folder_of_an_earlier_version_its_code_file_gone", MoneyRun::CashCancel);
  earlierFolder.before = folderOfAnEarlierVersionItsCodeFileGone;
  earlierFolder.expect = expectTheListKeepsTheReceiptsIdentityWhole;
  cases.push_back(earlierFolder);
  // A card charged under the user ID of then is cancelled under it.
  for (const auto& [name, before] : QList<std::pair<const char*, Between>>{
           {"card_cancel_user_id_changed_after_the_charge", cardUserIdChangedAfterTheCharge},
           {"card_cancel_restored_onto_a_new_pc_after_a_user_id_change", restoredOntoANewPcAfterAUserIdChange},
           {"card_cancel_service_moved_to_another_host_after_the_charge", cardServiceMovedToAnotherHost},
           {"card_cancel_bills_of_another_offices_backup", documentsOfAnotherOffice}}) {
    FaultCase c = faultCase(name, MoneyRun::CardCancel);
    c.before = before;
    cases.push_back(c);
  }
  // The service's host set anew by the office: a name for the address the
  // documents went to, or an address for its name.
  for (const auto& [name, run, oldHost, setting] : QList<std::tuple<const char*, MoneyRun, QString, QString>>{
           {"card_cancel_service_host_set_from_a_name_to_an_address", MoneyRun::CardCancel, u"card.old-name.example"_s,
            u"[NH] CardHost"_s},
           {"card_cancel_service_host_set_from_an_address_to_another", MoneyRun::CardCancel, u"10.20.30.40"_s,
            u"[NH] CardHost"_s},
           {"cash_cancel_service_host_set_from_a_name_to_an_address", MoneyRun::CashCancel, u"cash.old-name.example"_s,
            u"SLECASH.INI의 SERVER"_s},
           {"cash_cancel_service_host_set_from_an_address_to_another", MoneyRun::CashCancel, u"10.20.30.40"_s,
            u"SLECASH.INI의 SERVER"_s},
           {"etax_cancel_service_host_set_from_a_name_to_an_address", MoneyRun::EtaxCancel, u"etax.old-name.example"_s,
            u"SLETAX.INI의 SERVICE"_s},
           {"etax_cancel_service_host_set_from_an_address_to_another", MoneyRun::EtaxCancel, u"10.20.30.40"_s,
            u"SLETAX.INI의 SERVICE"_s}}) {
    FaultCase c = faultCase(name, run);
    c.before = [oldHost, setting](MoneyRunFaultTest& test) { serviceHostSetAnew(test, oldHost, setting); };
    cases.push_back(c);
  }
  FaultCase forged = faultCase("etax_register_supplier_line_forged_to_the_offices_fingerprint", MoneyRun::EtaxRegister);
  forged.between = forgedSupplierLinePlanted;
  forged.namesSettled = false;
  cases.push_back(forged);
  FaultCase states = faultCase("etax_register_states_checked_and_reprinted_after_a_number_change", MoneyRun::EtaxRegister);
  states.between = statesCheckedAfterANumberChange;
  states.namesSettled = false;
  cases.push_back(states);
  FaultCase spelled = faultCase("etax_cancel_service_address_spelled_another_way", MoneyRun::EtaxCancel);
  spelled.before = serviceSpelledAnotherWay;
  cases.push_back(spelled);
  FaultCase newPc = faultCase("etax_cancel_restored_onto_a_new_pc_after_a_number_change", MoneyRun::EtaxCancel);
  newPc.before = restoredOntoANewPcAfterANumberChange;
  cases.push_back(newPc);
  FaultCase unkept = faultCase("etax_cancel_number_changed_after_registrations_that_kept_none_restored_onto_a_new_pc",
                               MoneyRun::EtaxCancel);
  unkept.before = registrationsKeptWithoutTheirNumber;
  unkept.between = businessNoPutBack;
  unkept.expect = [](MoneyRunFaultTest& test) { test.expectWithdrawnOnce(true); };
  cases.push_back(unkept);
  return cases;
}

// The first bill's charge stopped with its plan kept, before the member's
// total is written, or after; the total moved meanwhile by another booking
// or by hand. The booking done again adds the charge to the total as it
// stands when its own write is not there, and never a second time. Or the
// booking stopped between the member's history row and its total (a charge
// writes the row first, a cancel the total), then the totals counted again
// from the history, on the member screen or by the register: the recount
// leaves the member with the booking in flight to the booking done again,
// and counts the others.
std::vector<FaultCase> movedTotalCases() {
  // A cancel takes its amount off the total as it stands, as a charge adds.
  std::vector<FaultCase> cases;
  for (const auto& [name, run, stopAt, between, expect] :
       QList<std::tuple<const char*, MoneyRun, const char*, Between, Between>>{
           {"card_charge_stopped_at_its_plan_then_another_bill_of_the_member_booked", MoneyRun::CardCharge,
            "CARD.charge.member.planned", secondBillOfTheMemberBookedMeanwhile,
            expectBothBillsOfTheFirstMemberPaidOnce},
           {"card_charge_stopped_after_the_total_then_another_bill_of_the_member_booked", MoneyRun::CardCharge,
            "CARD.charge.member", secondBillOfTheMemberBookedMeanwhile, expectBothBillsOfTheFirstMemberPaidOnce},
           {"card_charge_stopped_at_its_plan_then_the_total_set_by_hand", MoneyRun::CardCharge,
            "CARD.charge.member.planned", firstMembersTotalSetByHand, expectTheChargeAddedToTheTotalSetByHand},
           {"card_charge_stopped_after_the_total_then_the_total_set_by_hand", MoneyRun::CardCharge,
            "CARD.charge.member", firstMembersTotalSetByHand, expectTheTotalSetByHandKept},
           {"card_charge_stopped_after_its_history_row_then_recounted_on_the_member_screen", MoneyRun::CardCharge,
            "CARD.charge.history", firstTwoMembersRecountedOnTheirScreen,
            expectTheChargeAddedOnceToTheTotalKeptThroughTheRecount},
           {"card_charge_stopped_after_its_history_row_then_recounted_by_the_register", MoneyRun::CardCharge,
            "CARD.charge.history", everyMemberRecountedByTheRegister,
            expectTheChargeAddedOnceToTheTotalKeptThroughTheRecount},
           {"card_cancel_stopped_at_its_plan_then_another_bill_of_the_member_booked", MoneyRun::CardCancel,
            "CARD.cancel.member.planned", secondBillOfTheMemberBookedMeanwhile, expectTheCancelTakenOffOnce},
           {"card_cancel_stopped_after_the_total_then_recounted_on_the_member_screen", MoneyRun::CardCancel,
            "CARD.cancel.member", firstTwoMembersRecountedOnTheirScreen,
            expectTheCancelTakenOffOnceThroughTheRecount},
           {"card_cancel_stopped_after_the_total_then_recounted_by_the_register", MoneyRun::CardCancel,
            "CARD.cancel.member", everyMemberRecountedByTheRegister, expectTheCancelTakenOffOnceThroughTheRecount}}) {
    FaultCase c = faultCase(name, run, stopAt);
    c.between = between;
    c.expect = expect;
    cases.push_back(c);
  }
  return cases;
}

// The second of the same act: each has a key of its own.
std::vector<FaultCase> secondActCases() {
  FaultCase secondCancel = faultCase("card_cancel_a_second_time_the_same_day", MoneyRun::CardCancel);
  secondCancel.between = chargedAgain;
  secondCancel.cancels = 2;
  FaultCase oneId = faultCase("receipt_batch_one_identification_twice_in_a_second", MoneyRun::BatchIssue);
  oneId.before = oneIdentificationForBoth;
  oneId.stampClock = u"20240507100000"_s;
  FaultCase threeIds = faultCase("receipt_batch_one_identification_three_times_in_a_second", MoneyRun::BatchIssue);
  threeIds.before = threeBillsToOneIdentification;
  threeIds.stampClock = u"20240507100000"_s;
  // The clock stands still across the runs: a receipt added to the first's
  // identification number after the first run is stamped anew, never with
  // the first's stamp.
  FaultCase clockBack = faultCase("cash_issue_clock_put_back_for_one_identification", MoneyRun::CashIssue);
  clockBack.stampClock = u"20240507100000"_s;
  clockBack.between = receiptToTheFirstsIdentification;
  clockBack.expect = expectEveryReceiptIssuedOnce;
  FaultCase sheetAgain = faultCase("result_sheet_downloaded_again_with_one_more_row", MoneyRun::ResultSheet);
  sheetAgain.between = sheetDownloadedAgain;
  return {secondCancel, oneId, threeIds, clockBack, sheetAgain};
}

// Every document put back to before a run that ended, the journal kept.
std::vector<FaultCase> documentsRestoredCases() {
  std::vector<FaultCase> cases;
  for (const auto& [name, run] : QList<std::pair<const char*, MoneyRun>>{
           {"card_charge", MoneyRun::CardCharge},
           {"card_cancel", MoneyRun::CardCancel},
           {"cash_issue", MoneyRun::CashIssue},
           {"cash_cancel", MoneyRun::CashCancel},
           {"receipt_batch", MoneyRun::BatchIssue},
           {"receipt_batch_invoice", MoneyRun::BatchInvoice},
           {"etax_register", MoneyRun::EtaxRegister},
           {"etax_cancel", MoneyRun::EtaxCancel},
           {"virtual_issue", MoneyRun::VirtualIssue},
           {"virtual_cancel", MoneyRun::VirtualCancel}}) {
    FaultCase c = faultCase(std::string(name) + "_documents_restored_from_an_older_archive", run);
    c.between = documentsRestored;
    c.namesSettled = false;
    cases.push_back(c);
  }
  return cases;
}

// The office's own archive restored: into a folder begun anew, each
// document is cancelled, withdrawn and printed as the one it went out as.
std::vector<FaultCase> ownArchiveCases() {
  std::vector<FaultCase> cases;
  for (const auto& [name, run, before] : QList<std::tuple<const char*, MoneyRun, Between>>{
           {"card_cancel_own_archive_restored_into_a_fresh_folder", MoneyRun::CardCancel,
            ownArchiveRestoredIntoAFreshFolder},
           {"cash_cancel_own_archive_restored_into_a_fresh_folder", MoneyRun::CashCancel,
            ownArchiveRestoredIntoAFreshFolder},
           {"etax_cancel_own_archive_restored_into_a_fresh_folder_then_a_new_corporation", MoneyRun::EtaxCancel,
            ownArchiveRestoredIntoAFreshFolderThenANewCorporation}}) {
    FaultCase c = faultCase(name, run);
    c.before = before;
    cases.push_back(c);
  }
  // An archive older than the last document restored, and its number
  // handed out again.
  FaultCase cashNumber = faultCase("cash_issue_own_archive_older_than_a_receipt_then_its_number_handed_out_again",
                                   MoneyRun::CashIssue);
  cashNumber.before = archiveBeforeTheFirstRun;
  cashNumber.between = receiptNumberHandedOutAgainAfterARestore;
  cashNumber.namesSettled = false;
  cashNumber.expect = expectEveryReceiptIssuedAsItsOwn;
  cases.push_back(cashNumber);
  FaultCase etaxNumber = faultCase("etax_register_own_archive_older_than_an_invoice_then_its_number_handed_out_again",
                                   MoneyRun::EtaxRegister);
  etaxNumber.before = archiveBeforeTheFirstRun;
  etaxNumber.between = invoiceNumberHandedOutAgainAfterARestore;
  etaxNumber.namesSettled = false;
  etaxNumber.expect = expectEveryInvoiceRegisteredAsItsOwn;
  cases.push_back(etaxNumber);
  // An archive older than the withdrawals and cancels the first run made.
  for (const auto& [name, run, before] : QList<std::tuple<const char*, MoneyRun, Between>>{
           {"etax_cancel_own_archive_older_than_the_withdrawals_restored", MoneyRun::EtaxCancel, archiveBeforeTheFirstRun},
           {"cash_cancel_own_archive_older_than_the_cancel_restored", MoneyRun::CashCancel,
            archiveBeforeTheCancelWasPlanned},
           {"card_cancel_own_archive_older_than_the_cancel_restored", MoneyRun::CardCancel, archiveBeforeTheFirstRun}}) {
    FaultCase c = faultCase(name, run);
    c.before = before;
    c.between = olderArchiveRestoredAfterTheRun;
    c.namesSettled = false;
    cases.push_back(c);
  }
  FaultCase beforeRegistration = faultCase(
      "etax_register_own_archive_older_than_the_registrations_restored_after_their_withdrawal", MoneyRun::EtaxRegister);
  beforeRegistration.before = archiveBeforeTheFirstRun;
  beforeRegistration.between = withdrawnThenAnArchiveOfBeforeTheirRegistrationRestored;
  beforeRegistration.namesSettled = false;
  beforeRegistration.expect = expectRegisteredAndWithdrawnOnce;
  cases.push_back(beforeRegistration);
  // An archive made while a registration was unanswered.
  for (const auto& [name, between] : QList<std::pair<const char*, Between>>{
           {"etax_register_own_archive_made_while_a_registration_was_unanswered_restored",
            archiveWhileARegistrationWasUnansweredRestored},
           {"etax_register_tables_of_while_a_registration_was_unanswered_copied_back_and_its_mark_settled",
            archiveWhileARegistrationWasUnansweredCopiedBack}}) {
    FaultCase c = faultCase(name, MoneyRun::EtaxRegister, "ETAX.register.sent");
    c.between = between;
    c.namesSettled = false;
    cases.push_back(c);
  }
  return cases;
}

// The seal unable to vouch for the office's own journal, each way, the
// documents put back from an archive meanwhile: an administrator vouches
// for the journal as it stands.
std::vector<FaultCase> vouchedCases() {
  const QString lastRows = u"이 자료폴더의 마지막 요청 기록"_s;
  const QString earlierWayOut = u"이 자료폴더의 요청 기록(SLREQ.DBF)이 맞으면"_s;
  std::vector<FaultCase> cases;
  for (const auto& [name, act, why, wayOut] : QList<std::tuple<const char*, Between, QString, QString>>{
           {"seal_lost", sealLost, u"봉인(SLREQ.CHK)이 없어"_s, u"봉인(SLREQ.CHK)의 사본이 있으면"_s},
           {"seal_of_an_earlier_version", sealOfAnEarlierVersionHere, u"이전 방식"_s, earlierWayOut},
           {"seal_of_an_earlier_version_with_rows_untrusted", sealOfAnEarlierVersionWithRowsUntrusted,
            u"이전 방식"_s, earlierWayOut},
           {"seal_of_an_earlier_version_on_another_PC", sealOfAnEarlierVersionOnAnotherPC, u"이전 방식"_s,
            earlierWayOut},
           {"folder_name_lost", folderNameLost, u"자료폴더의 고유번호(SLFOLDER.ID)가 없어"_s,
            u"SLFOLDER.ID가 있으면 제자리에"_s},
           {"journal_shorter_than_its_seal", journalShorterThanItsSeal, u"봉인(SLREQ.CHK)보다 짧음"_s, lastRows},
           {"journals_last_row_another", journalsLastRowAnother, u"마지막 요청이 요청 기록과 다름"_s, lastRows}}) {
    FaultCase c = faultCase(std::string("card_charge_") + name + "_documents_restored_then_vouched",
                            MoneyRun::CardCharge);
    c.namesSettled = false;
    c.between = [act, why, wayOut](MoneyRunFaultTest& test) { vouchedAfter(test, act, why, wayOut); };
    cases.push_back(c);
  }
  return cases;
}

// The disk fills up under the journal: the n-th change of the first run to
// its files is refused (the first few requests' rows, marks, answers and
// closes between them); the run says so and the next goes on.
std::vector<FaultCase> fullDiskCases() {
  std::vector<FaultCase> cases;
  for (const int nth : {3, 12, 27, 38, 49}) {
    FaultCase c = faultCase("card_charge_journal_change_" + std::to_string(nth) + "_refused", MoneyRun::CardCharge);
    c.fullDiskAt = nth;
    cases.push_back(c);
  }
  return cases;
}

// --- The members' account requests to the bank ----------------------------------
//
// The stand-in bank keeps the file of each request date and, once its
// results are fetched, the account it holds under each payer number: a
// member registered twice, or an account under two payer numbers, is
// withdrawn twice (bankRegistrations fails on either).

const QString kSecondDate = u"2024.05.08"_s;
const QString kThirdDate = u"2024.05.09"_s;

QString bankPayer(const QString& customer) { return u"202405000"_s + customer; }

// The members' "<customer>|<payer>|<state>" as the member rows keep them.
QStringList bankMembers() {
  return MoneyRunFaultTest::liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS01"_s, u"SLCMS02"_s, u"SLCMS21"_s});
}

QStringList approvedAsTheBankHolds(const QStringList& customers) {
  QStringList members;
  for (const QString& customer : customers) members.append(customer + u'|' + bankPayer(customer));
  return members;
}

// The bank's run on date; returns what it said.
QString bankRun(MoneyRunFaultTest& test, const char* run, const QString& date) {
  test.m_requestDate = date;
  return test.runWorkers(run, "").join(u'\n');
}

// The rows of the office's original sheet (layout 1) of customers,
// payer numbers as given ("": blank), imported over the members in mode
// "over"; the answers, a line a row.
QStringList importSheetRows(const QList<std::pair<QString, QString>>& rows) {
  TSLCashGuestimport importer;
  importer.HostTable = u"iLM.DBF"_s;
  importer.HostKeyField = u"ILM01"_s;
  importer.HostSearchField = u"SLM55"_s;
  EXPECT_EQ(importer.Begin(MoneyRunFaultTest::dataFolder()), QString());
  QStringList answers;
  for (const auto& [customer, payer] : rows) {
    answers.append(importer.ImportRow(
        u"over"_s, {customer, u"회원"_s + customer, u"2024.05.01"_s, u"30000"_s, u"05"_s, u"0"_s, u"2024.06"_s,
                    u"2099.12"_s, u"기업은행"_s, u"110-"_s + customer, u"예금주"_s + customer, u"800101"_s, QString(),
                    payer, u"신규"_s}));
  }
  importer.End();
  return answers;
}

// The same, every row taken; the answers' letters.
QString importOriginalSheet(const QList<std::pair<QString, QString>>& rows) {
  QString letters;
  for (const QString& answer : importSheetRows(rows)) {
    EXPECT_TRUE(answer.startsWith(u'N')) << answer.toStdString();
    letters += answer.left(1);
  }
  return letters;
}

// Sets field of the member of customer, as an import or another PC would.
void setMemberField(const QString& customer, const char16_t* field, const QString& value) {
  dbf::Table members;
  xOpenSLCMS(MoneyRunFaultTest::dataFolder(), members, true, false);
  ASSERT_TRUE(approval::seekMember(members, u"SLCMS01"_s, customer));
  approval::writeRow(members, [&] { members.setText(QStringView(field), value); });
}

// Customer saved anew on the member screen, paying from the account of
// accountOf's sheet row, payer number as typed ("": blank).
MemberSave saveOnTheMemberScreen(const QString& customer, const QString& payer, const QString& accountOf) {
  const MemberCaller caller{u"U"_s + customer, customer, u"회원"_s + customer};
  MemberEntry entry = loadMemberEntry(MoneyRunFaultTest::dataFolder(), caller, {});
  entry.payerNumber = payer;
  entry.bank = u"03 기업은행"_s;
  entry.account = u"110-"_s + accountOf;
  entry.holder = u"예금주"_s + accountOf;
  entry.birth = u"800101"_s;
  entry.monthly = u"30000"_s;
  return saveMemberEntry(MoneyRunFaultTest::dataFolder(), caller, entry);
}

// The request dates whose files the bank took, in order.
QStringList filesTheBankTook(MoneyRunFaultTest& test) {
  QStringList files;
  for (const QJsonObject& line : test.ledger())
    if (line[u"op"] == u"file"_s) files.append(line[u"date"].toString());
  return files;
}

// After the first file, its results; then member 31's account changed and
// sent, and its results: the bank holds 31 under its new account. The
// archive made before the first run restored then brings every member back
// approved, 31 with the account the bank holds, at once; the next send has
// nothing to send.
void bankApprovalsAndAChangeThenTheOlderArchive(MoneyRunFaultTest& test) {
  EXPECT_TRUE(bankRun(test, "bank-results", u"2024.05.07"_s).contains(u"results 0"_s));
  setMemberField(u"31"_s, u"SLCMS43", u"220-31"_s);
  setMemberField(u"31"_s, u"SLCMS21", u"U1"_s);
  EXPECT_TRUE(bankRun(test, "bank-send", kSecondDate).contains(u"sent 0"_s));
  EXPECT_TRUE(bankRun(test, "bank-results", kSecondDate).contains(u"results 0"_s));
  const QString said = restoreOwnArchive(test.root() + u"/before.zip"_s);
  for (const QString& named : {u"은행에서 처리된 대로 맞추었습니다"_s, u"31 회원31 (승인완료 계좌 03 기업은행 220-31)"_s,
                               u"33 회원33 (승인완료)"_s})
    EXPECT_TRUE(said.contains(named)) << said.toStdString();
  test.expectMembersAsTheBankHoldsThem(approvedAsTheBankHolds({u"31"_s, u"32"_s, u"33"_s}));
  test.m_requestDate = kThirdDate;
}
// Then the first date's results fetched again change nothing.
void expectApprovedAsTheBankHoldsThroughItsResults(MoneyRunFaultTest& test) {
  EXPECT_TRUE(bankRun(test, "bank-results", u"2024.05.07"_s).contains(u"results 0"_s));
  test.expectMembersAsTheBankHoldsThem(approvedAsTheBankHolds({u"31"_s, u"32"_s, u"33"_s}));
  EXPECT_EQ(filesTheBankTook(test), (QStringList{u"20240507"_s, u"20240508"_s})) << "a member went to the bank again";
}

// The archive made while only member 31 was entered.
void bankArchiveBeforeTwoMembers(MoneyRunFaultTest& test) {
  dbf::Table members;
  xOpenSLCMS(MoneyRunFaultTest::dataFolder(), members, true, false);
  for (const QString& customer : {u"32"_s, u"33"_s}) {
    ASSERT_TRUE(approval::seekMember(members, u"SLCMS01"_s, customer));
    members.lockRecord();
    members.deleteRecord();
    members.commit();
    members.unlockRecord();
  }
  ownArchive(test, u"before.zip"_s);
  members.setOrder(0);
  {
    const dbf::ShowDeletedRows everyRow;
    for (members.goTop(); !members.eof(); members.skip()) {
      if (!members.isDeleted()) continue;
      members.lockRecord();
      members.recall();
      members.commit();
      members.unlockRecord();
    }
  }
}
// After its results the archive is restored: the box names 32 and 33, and
// the office enters its original sheet again (32 under a number of its own
// first, refused naming the bank's), payer numbers blank: 32 and
// 33 take the numbers the bank holds them under, and the next send books
// them, sending nothing.
void bankNamedMembersEnteredAgainFromTheOriginalSheet(MoneyRunFaultTest& test) {
  EXPECT_TRUE(bankRun(test, "bank-results", u"2024.05.07"_s).contains(u"results 0"_s));
  const QString said = restoreOwnArchive(test.root() + u"/before.zip"_s);
  for (const QString& named : {u"다음 2건은 복구한 자료에 없습니다"_s, bankPayer(u"32"_s) + u" 회원32"_s,
                               bankPayer(u"33"_s) + u" 회원33"_s})
    EXPECT_TRUE(said.contains(named)) << said.toStdString();
  const QString otherNumber = importSheetRows({{u"32"_s, u"20240577777"_s}}).value(0);
  EXPECT_TRUE(otherNumber.startsWith(u'X') && otherNumber.contains(bankPayer(u"32"_s))) << otherNumber.toStdString();
  EXPECT_EQ(importOriginalSheet({{u"31"_s, {}}, {u"32"_s, {}}, {u"33"_s, {}}}), u"NNN"_s);
  EXPECT_EQ(bankMembers(), (QStringList{u"31|"_s + bankPayer(u"31"_s) + u"|11"_s, u"32|"_s + bankPayer(u"32"_s) + u"|N1"_s,
                                        u"33|"_s + bankPayer(u"33"_s) + u"|N1"_s}));
  test.m_requestDate = kSecondDate;
}
// The same members entered again on the member screen: 32 under a number
// of its own is refused naming the bank's, and 33's account under a new
// customer number is refused naming 33; entered with blank numbers they take
// the bank's.
void bankNamedMembersEnteredAgainOnTheMemberScreen(MoneyRunFaultTest& test) {
  EXPECT_TRUE(bankRun(test, "bank-results", u"2024.05.07"_s).contains(u"results 0"_s));
  restoreOwnArchive(test.root() + u"/before.zip"_s);
  const MemberSave otherNumber = saveOnTheMemberScreen(u"32"_s, u"20240577777"_s, u"32"_s);
  EXPECT_TRUE(otherNumber.refusal.contains(bankPayer(u"32"_s))) << otherNumber.refusal.toStdString();
  const MemberSave otherCustomer = saveOnTheMemberScreen(u"35"_s, {}, u"33"_s);
  EXPECT_TRUE(otherCustomer.refusal.contains(u"고객번호 33"_s) && otherCustomer.refusal.contains(bankPayer(u"33"_s)))
      << otherCustomer.refusal.toStdString();
  for (const QString& customer : {u"32"_s, u"33"_s}) {
    const MemberSave saved = saveOnTheMemberScreen(customer, {}, customer);
    ASSERT_TRUE(saved.ok()) << saved.refusal.toStdString();
    EXPECT_EQ(saved.payerNumber, bankPayer(customer));
  }
  test.m_requestDate = kSecondDate;
}
void expectEveryMemberRegisteredOnce(MoneyRunFaultTest& test) {
  test.expectMembersAsTheBankHoldsThem(approvedAsTheBankHolds({u"31"_s, u"32"_s, u"33"_s}));
  EXPECT_EQ(filesTheBankTook(test), QStringList{u"20240507"_s}) << "a member went to the bank again";
}

// The archive made before member 31's payer number was corrected; the
// first run sends it under the corrected number.
const QString kCorrectedPayer = u"20240599931"_s;
void bankPayerNumberCorrectedAfterTheArchive(MoneyRunFaultTest& test) {
  ownArchive(test, u"before.zip"_s);
  setMemberField(u"31"_s, u"SLCMS02", kCorrectedPayer);
}
// After its results the archive is restored: 31 comes back under the
// number the bank never took; it is not booked, and the box names both
// numbers. The office corrects it as the box says (its sheet with the
// bank's number), and the next send books it, sending nothing.
void bankMemberPutBackUnderANumberTheBankNeverTook(MoneyRunFaultTest& test) {
  EXPECT_TRUE(bankRun(test, "bank-results", u"2024.05.07"_s).contains(u"results 0"_s));
  const QString said = restoreOwnArchive(test.root() + u"/before.zip"_s);
  EXPECT_TRUE(said.contains(u"31 회원31: "_s + bankPayer(u"31"_s) + u" \u2192 "_s + kCorrectedPayer)) << said.toStdString();
  EXPECT_EQ(bankMembers().value(0), u"31|"_s + bankPayer(u"31"_s) + u"|N1"_s) << "booked under a number the bank never took";
  EXPECT_EQ(importOriginalSheet({{u"31"_s, kCorrectedPayer}}), u"N"_s);
  test.m_requestDate = kSecondDate;
}
void expectRegisteredOnceUnderTheCorrectedNumber(MoneyRunFaultTest& test) {
  test.expectMembersAsTheBankHoldsThem({u"31|"_s + kCorrectedPayer, u"32|"_s + bankPayer(u"32"_s),
                                        u"33|"_s + bankPayer(u"33"_s)});
  EXPECT_EQ(filesTheBankTook(test), QStringList{u"20240507"_s}) << "a member went to the bank again";
}

// The archive's mark of payer numbers stands at the field's maximum (the
// office's own is its last number).
void bankArchiveMarkAtTheFieldsMaximum(MoneyRunFaultTest& test) {
  const QString marks = MoneyRunFaultTest::dataFolder() + u"/LOG/SLNUMBER.INI"_s;
  QDir().mkpath(MoneyRunFaultTest::dataFolder() + u"/LOG"_s);
  MoneyRunFaultTest::writeFile(marks, u"[SLCMS02]\r\n0=99999999999\r\n"_s);
  ownArchive(test, u"before.zip"_s);
  MoneyRunFaultTest::writeFile(marks, u"[SLCMS02]\r\n0="_s + bankPayer(u"33"_s) + u"\r\n"_s);
}
// After its results the archive is restored: its mark is refused and
// named, and a new member saved on the member screen takes the next number,
// which the next send registers.
void bankNewMemberNumberedAfterTheArchivesMark(MoneyRunFaultTest& test) {
  EXPECT_TRUE(bankRun(test, "bank-results", u"2024.05.07"_s).contains(u"results 0"_s));
  const QString said = restoreOwnArchive(test.root() + u"/before.zip"_s);
  EXPECT_TRUE(said.contains(u"LOG/SLNUMBER.INI [SLCMS02] 0"_s)) << said.toStdString();
  const MemberSave saved = saveOnTheMemberScreen(u"34"_s, {}, u"34"_s);
  ASSERT_TRUE(saved.ok()) << saved.refusal.toStdString();
  EXPECT_EQ(saved.payerNumber, bankPayer(u"34"_s));
  test.m_requestDate = kSecondDate;
}
void expectTheNewMemberSentOnce(MoneyRunFaultTest& test) {
  EXPECT_TRUE(bankRun(test, "bank-results", kSecondDate).contains(u"results 0"_s));
  test.expectMembersAsTheBankHoldsThem(approvedAsTheBankHolds({u"31"_s, u"32"_s, u"33"_s, u"34"_s}));
  EXPECT_EQ(filesTheBankTook(test), (QStringList{u"20240507"_s, u"20240508"_s}));
}

// The office's own older archive restored after the bank took its members'
// requests, each a row of its own.
std::vector<FaultCase> bankRunCases() {
  std::vector<FaultCase> cases;
  for (const auto& [name, before, between, expect] : QList<std::tuple<const char*, Between, Between, Between>>{
           {"bank_send_own_archive_older_than_approvals_and_an_account_change_then_results", archiveBeforeTheFirstRun,
            bankApprovalsAndAChangeThenTheOlderArchive, expectApprovedAsTheBankHoldsThroughItsResults},
           {"bank_send_own_archive_older_than_two_members_then_entered_again_from_the_original_sheet",
            bankArchiveBeforeTwoMembers, bankNamedMembersEnteredAgainFromTheOriginalSheet,
            expectEveryMemberRegisteredOnce},
           {"bank_send_own_archive_older_than_two_members_then_entered_again_on_the_member_screen",
            bankArchiveBeforeTwoMembers, bankNamedMembersEnteredAgainOnTheMemberScreen, expectEveryMemberRegisteredOnce},
           {"bank_send_payer_number_corrected_before_the_send_then_the_older_archive",
            bankPayerNumberCorrectedAfterTheArchive, bankMemberPutBackUnderANumberTheBankNeverTook,
            expectRegisteredOnceUnderTheCorrectedNumber},
           {"bank_send_own_archive_with_a_payer_number_mark_at_the_fields_maximum", bankArchiveMarkAtTheFieldsMaximum,
            bankNewMemberNumberedAfterTheArchivesMark, expectTheNewMemberSentOnce}}) {
    FaultCase c = faultCase(name, MoneyRun::BankSend);
    c.before = before;
    c.between = between;
    c.expect = expect;
    c.namesSettled = false;
    cases.push_back(c);
  }
  return cases;
}

std::vector<FaultCase> moneyFaultCases() {
  std::vector<FaultCase> cases = stopPointCases();
  for (const FaultCase& c : serviceFaultCases()) cases.push_back(c);
  for (const FaultCase& c : tamperCases()) cases.push_back(c);
  for (const FaultCase& c : journalFileCases()) cases.push_back(c);
  for (const FaultCase& c : documentsRestoredCases()) cases.push_back(c);
  for (const FaultCase& c : ownArchiveCases()) cases.push_back(c);
  for (const FaultCase& c : vouchedCases()) cases.push_back(c);
  for (const FaultCase& c : numberCases()) cases.push_back(c);
  for (const FaultCase& c : secondActCases()) cases.push_back(c);
  for (const FaultCase& c : movedTotalCases()) cases.push_back(c);
  for (const FaultCase& c : identityCases()) cases.push_back(c);
  for (const FaultCase& c : nothingSentCases()) cases.push_back(c);
  for (const FaultCase& c : editInFlightCases()) cases.push_back(c);
  for (const FaultCase& c : settledByHandCases()) cases.push_back(c);
  for (const FaultCase& c : fullDiskCases()) cases.push_back(c);
  for (const FaultCase& c : bankRunCases()) cases.push_back(c);
  return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Faults, MoneyRunFaultTest, ::testing::ValuesIn(moneyFaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return info.param.name + "_exactly_once";
                         });

}  // namespace money_runs
