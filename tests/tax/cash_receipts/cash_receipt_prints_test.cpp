// The book's approval screen, cancel command, receipt print and two list
// reports, offscreen: the send run through the screen against the stand-in
// approval server, a receipt of the book on LPT1, and both lists to the
// text target against golden files.
#include "foundation/edit/masked_edit.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"
#include "tax/cash_receipts/cash_receipt_approval_screen.h"
#include "tax/cash_receipts/cash_receipt_book_screen.h"
#include "tax/cash_receipts/cash_receipt_dialogs.h"
#include "tax/cash_receipts/cash_receipt_print.h"
#include "tax/cash_receipts/cash_receipt_reports.h"
#include "tax/cash_receipts/cash_receipt_scope_dialog.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/next_dialog.h"
#include "tests/support/scripted_report_jobs.h"
#include "tests/tax/cash_receipts/cash_receipt_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kReceiptGolden = QStringLiteral(PLACEON_SOURCE_DIR "/tests/tax/cash_receipts/golden/");
using Row = QList<std::pair<const char*, QString>>;

class CashReceiptPrintsTest : public CashReceiptFolderTest {
 protected:
  void SetUp() override {
    CashReceiptFolderTest::SetUp();
    copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());
  }

  void startPeer() {
    ASSERT_TRUE(m_peerFolder.isValid());
    m_peer = std::make_unique<LoopbackPeer>(QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/peers/cash_approval_peer.py"),
                                            QStringList{m_peerFolder.path()});
    ASSERT_GT(m_peer->port(), 0);
    const QString file = dataFolder() + QStringLiteral("/LOG/SLECASH.INI");
    QDir().mkpath(dataFolder() + QStringLiteral("/LOG"));
    ini::writeValue(file, QStringLiteral("ECASH"), QStringLiteral("NO"), QStringLiteral("211-86-12342"));
    ini::writeValue(file, QStringLiteral("ECASH"), QStringLiteral("SERVER"), QStringLiteral("127.0.0.1"));
    ini::writeValue(file, QStringLiteral("ECASH"), QStringLiteral("PORT"), QString::number(m_peer->port()));
    ini::writeValue(file, QStringLiteral("ECASH"), QStringLiteral("CERTFILE"), m_peerFolder.filePath(QStringLiteral("ca.pem")));
  }

  // The list's text as the text target writes it, 66 lines a page.
  template <typename List>
  QByteArray printed(List& list, const QString& title) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.textFileName = root() + QStringLiteral("/list.txt");
    QFile::remove(job.textFileName);
    jobs.queue(job);
    list.Today = QDate(2026, 4, 2);
    EXPECT_TRUE(list.Print(title));
    return bytesOf(job.textFileName);
  }

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
  QTemporaryDir m_peerFolder;
  std::unique_ptr<LoopbackPeer> m_peer;
};

TEST_F(CashReceiptPrintsTest, BothListsMatchTheGoldenFiles) {
  addReceipt("1000-00001", Row{{"SLEC01", "2026.03.02"}, {"SLEC04", "010-1111-2222"}, {"SLEC15", "김철수"},
                               {"SLEC06", "10000"}, {"SLEC07", "1000"}, {"SLEC09", "11000"}, {"SLEC10", "승인완료"},
                               {"SLEC05", "A00000001"}});
  addReceipt("1000-00002", Row{{"SLEC01", "2026.03.05"}, {"SLEC04", "123-45-67890"}, {"SLEC15", "이영희"},
                               {"SLEC06", "30000"}, {"SLEC07", "3000"}, {"SLEC09", "33000"}, {"SLEC10", "승인실패"}});
  addReceipt("1000-00003", Row{{"SLEC01", "2026.03.07"}, {"SLEC04", "010-1111-2222"}, {"SLEC15", "김철수"},
                               {"SLEC06", "20000"}, {"SLEC07", "2000"}, {"SLEC09", "22000"}, {"SLEC10", "승인완료"},
                               {"SLEC05", "A00000002"}});
  addReceipt("1000-00004", Row{{"SLEC01", "2026.04.01"}, {"SLEC04", "010-1111-2222"}, {"SLEC09", "99"}});
  const QString month = R"(( SLEC01 > "2026.03.00" ) .and. ( SLEC01 < "2026.03.32" ))";

  TSLPrt54 period;
  period.Condition = month;
  const QByteArray periodText = printed(period, QStringLiteral("기간별 발행내역서 ( 월별: 2026.03 )"));
  EXPECT_EQ(periodText, bytesOf(kReceiptGolden + QStringLiteral("period_list.txt"))) << cp949::decode(periodText).toStdString();

  // A customer's second row leaves the number out; each customer closes
  // with its subtotal.
  TSLPrt55 perCustomer;
  perCustomer.Condition = month;
  const QByteArray customerText = printed(perCustomer, QStringLiteral("고객별 발행내역서 ( 월별: 2026.03 )"));
  EXPECT_EQ(customerText, bytesOf(kReceiptGolden + QStringLiteral("customer_list.txt")))
      << cp949::decode(customerText).toStdString();
  EXPECT_EQ(jobs.keysAsked(), (QStringList{"SLPRT#54", "SLPRT#55"}));
}

TEST_F(CashReceiptPrintsTest, AReceiptOfTheBookGoesToLpt1) {
  addReceipt("1000-00001", Row{{"SLEC04", "010-1234-5678"}, {"SLEC09", "11000"}});
  QFile::remove(dataFolder() + QStringLiteral("/sys/SLPRT#56.txt"));
  QFile::copy(kReceiptGolden + QStringLiteral("SLPRT#56.TXT"), dataFolder() + QStringLiteral("/sys/SLPRT#56.TXT"));
  writeFile(home() + QStringLiteral("LOG/SLTYPE.INI"), QStringLiteral("[ECASH]\r\nPR1ON=Y\r\nP1Port=LPT1\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PORTS]\r\nLPT1=") + root() + QStringLiteral("/lpt1\r\n"));
  dbf::Table book;
  openBook(book);
  book.goTop();
  TFormSLECashPrint printing;
  printing.DataSet = &book;
  printing.PrintReceipt();
  EXPECT_EQ(bytesOf(root() + QStringLiteral("/lpt1")), bytesOf(kReceiptGolden + QStringLiteral("receipt_lpt1.bin")));
  EXPECT_TRUE(boxes.shown().isEmpty());

  // The test sheet on a serial port that is not there is told.
  writeFile(home() + QStringLiteral("LOG/SLTYPE.INI"), QStringLiteral("[ECASH]\r\nP1Port=COM9\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PORTS]\r\nCOM9=") + root() + QStringLiteral("/none\r\n"));
  printing.TestPrint();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("프린터가 연결되지 않습니다"));
}

TEST_F(CashReceiptPrintsTest, WithoutAReceiptPrinterEachReceiptGoesOnPaperUnderItsKind) {
  addReceipt("1000-00001", Row{{"SLEC03", "개인"}, {"SLEC04", "010-1234-5678"}, {"SLEC09", "11000"}});
  addReceipt("1000-00002", Row{{"SLEC03", "사업"}, {"SLEC04", "123-45-67890"}, {"SLEC09", "22000"}});
  ReportJobChoice job{QStringLiteral("TXT")};
  job.textFileName = root() + QStringLiteral("/paper.txt");
  jobs.queue(job);
  dbf::Table book;
  openBook(book);
  book.goTop();
  TFormSLECashPrint printing;
  printing.DataSet = &book;
  printing.PrintReceipt();
  const QString text = cp949::decode(bytesOf(job.textFileName));
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("SLPRT#56")});
  EXPECT_EQ(text.count(QStringLiteral("현금영수증(소득공제)")), 1) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("현금영수증(지출증빙)")), 1);
  EXPECT_TRUE(text.contains(QStringLiteral("신 분 확 인 : 010-****-5678")));
  EXPECT_TRUE(text.contains(QStringLiteral("신 분 확 인 : 12*-**-*7890")));
  EXPECT_FALSE(text.contains(QStringLiteral(".EOF")));
}

TEST_F(CashReceiptPrintsTest, TheApprovalScreenSendsTheListAndKeepsTheMerchantNumber) {
  startPeer();
  addReceipt("1000-00001", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "100"}, {"SLEC07", "10"}});
  addReceipt("1000-00002", Row{{"SLEC04", "9999"}, {"SLEC06", "100"}});
  addReceipt("1000-00003", Row{{"SLEC04", "010-2222-3333"}, {"SLEC10", "승인완료"}});
  TFormSLECashKT screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  EXPECT_EQ(screen.resultLine()->text(), QStringLiteral("전송대상은 다음과 같습니다"));
  EXPECT_EQ(screen.listCount(), 2);
  QTest::keyClick(&screen, Qt::Key_F5);
  EXPECT_EQ(screen.resultLine()->text(), QStringLiteral("전송결과: 완료(1), 실패(1)"));
  EXPECT_EQ(screen.listCount(), 1);  // the refused row waits for the next run
  // Each receipt's outcome, the refusal's reason whole.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(u"1000-00002: 실패 승인거절")) << boxes.shown()[0].message.toStdString();

  auto* number = screen.findChild<QLineEdit*>(QStringLiteral("EditMerchantNo"));
  auto* save = screen.findChild<QPushButton*>(QStringLiteral("SpeedButtonLoginRep"));
  const auto saved = [this] {
    return ini::readValue(dataFolder() + QStringLiteral("/LOG/SLECASH.INI"), QStringLiteral("ECASH"),
                          QStringLiteral("NO"), QString());
  };
  // Neither a part of a number nor one failing its check digit is kept.
  for (const char* typed : {"12", "123-45-67890"}) {
    SCOPED_TRACE(typed);
    number->setText(QString::fromLatin1(typed));
    save->click();
    EXPECT_TRUE(boxes.shown().last().message.startsWith(TFormSLECashKT::kMerchantNoError));
    EXPECT_TRUE(boxes.shown().last().message.contains(u"검증번호가 맞지 않아 저장하지 않습니다"))
        << boxes.shown().last().message.toStdString();
    EXPECT_EQ(saved(), QStringLiteral("211-86-12342"));
  }
  number->setText(QStringLiteral("123-45-67891"));
  save->click();
  screen.findChild<QPushButton*>(QStringLiteral("SpeedButtonCheck"))->click();
  EXPECT_EQ(screen.checkLine()->text(), QStringLiteral("정상: 테스트상사"));
  EXPECT_EQ(saved(), QStringLiteral("123-45-67891"));
  // Another PC saves a number while this screen shows its own: the question
  // names all three numbers (it hides the box), and a no keeps the other PC's.
  ini::writeValue(dataFolder() + QStringLiteral("/LOG/SLECASH.INI"), QStringLiteral("ECASH"), QStringLiteral("NO"),
                  QStringLiteral("211-81-00007"));
  number->setText(QStringLiteral("211-86-12342"));
  boxes.queueAnswers({false});
  save->click();
  const QString asked = boxes.shown().last().message;
  for (const char* named : {"123-45-67891 -> 211-81-00007", "적은 번호(211-86-12342)"})
    EXPECT_TRUE(asked.contains(QString::fromUtf8(named))) << asked.toStdString();
  EXPECT_EQ(saved(), QStringLiteral("211-81-00007"));
  EXPECT_EQ(number->text(), QStringLiteral("211-81-00007"));
  screen.reject();
}

// A new office at the approval screen, by keys alone: the keyboard sits
// where it shows, Ctrl+Tab and Ctrl+PgDn reach the merchant page from the
// grid, a send under settings not yet made says why whole and touches no
// row, and a server set while the screen is open is the one the next F5
// uses.
TEST_F(CashReceiptPrintsTest, TheApprovalScreenReadsItsSettingsAtEachSendAndSaysWhyItSendsNothing) {
  startPeer();
  const QString file = dataFolder() + QStringLiteral("/LOG/SLECASH.INI");
  ini::removeValue(file, QStringLiteral("ECASH"), QStringLiteral("NO"));
  ini::writeValue(file, QStringLiteral("ECASH"), QStringLiteral("SERVER"), QString());
  addReceipt("1000-00001", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "100"}, {"SLEC07", "10"}});
  TFormSLECashKT screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  auto* tabs = screen.findChild<QTabWidget*>();
  auto* grid = screen.findChild<QTableView*>(QStringLiteral("DBGrid1"));
  auto* number = screen.findChild<QLineEdit*>(QStringLiteral("EditMerchantNo"));
  EXPECT_EQ(QApplication::focusWidget(), grid);
  const auto rows = [this] { return receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC13"}); };
  const QStringList before = rows();
  // What F5 says under settings not yet made: the result line's end, and
  // what the box names whole. No row is touched.
  const auto refusedSend = [&](const char16_t* line, const char16_t* setting) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(screen.resultLine()->text(), TFormSLECashKT::kNotSentLine + QString::fromUtf16(line));
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().message.contains(QString::fromUtf16(setting)))
        << boxes.shown().last().message.toStdString();
    EXPECT_EQ(rows(), before);
  };

  // No merchant number: the page where it is saved opens, its box ready
  // for the number typed over it, and saved by keys.
  refusedSend(u"가맹점번호 미설정", u"[ECASH] NO");
  EXPECT_EQ(tabs->currentIndex(), 1);
  ASSERT_EQ(QApplication::focusWidget(), number);
  QTest::keyClicks(number, QStringLiteral("1234567891"));
  EXPECT_EQ(number->text(), QStringLiteral("123-45-67891"));
  QTest::keyClick(number, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), screen.findChild<QPushButton*>(QStringLiteral("SpeedButtonLoginRep")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(ini::readValue(file, QStringLiteral("ECASH"), QStringLiteral("NO"), QString()), QStringLiteral("123-45-67891"));
  EXPECT_TRUE(screen.checkLine()->text().startsWith(u"저장했습니다: 123-45-67891"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), grid);

  // No server: the list keeps the keyboard; every page is reached by keys
  // from the grid, which would take them for its rows.
  refusedSend(u"승인서버 미설정", u"[ECASH] SERVER");
  EXPECT_EQ(QApplication::focusWidget(), grid);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
  } turns[] = {{Qt::Key_PageDown, Qt::ControlModifier, 1},
               {Qt::Key_Tab, Qt::ControlModifier, 2},
               {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
               {Qt::Key_PageUp, Qt::ControlModifier, 0}};
  for (const auto& turn : turns) {
    QTest::keyClick(QApplication::focusWidget(), turn.key, turn.modifiers);
    EXPECT_EQ(tabs->currentIndex(), turn.page);
  }
  EXPECT_EQ(QApplication::focusWidget(), grid);

  // The server set meanwhile, on another PC say: the next send uses it.
  // Pressed on its button, the keyboard comes back to the list after it,
  // never to 닫기 beside it.
  ini::writeValue(file, QStringLiteral("ECASH"), QStringLiteral("SERVER"), QStringLiteral("127.0.0.1"));
  auto* send = screen.findChild<QPushButton*>(QStringLiteral("SpeedButtonSend"));
  QTest::keyClick(grid, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), send);
  QTest::keyClick(send, Qt::Key_Space);
  EXPECT_EQ(screen.resultLine()->text(), QStringLiteral("전송결과: 완료(1), 실패(0)"));
  EXPECT_EQ(screen.listCount(), 0);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  screen.reject();
}

// The book put back to before a send that approved its receipt (its files
// copied back, as a restore does): the next send books the receipt from the
// journal, never sending it again, counts it done and says so in its box.
TEST_F(CashReceiptPrintsTest, ASendBookingAReceiptFromTheJournalCountsItDoneAndSaysSo) {
  startPeer();
  addReceipt("1000-00001", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "100"}, {"SLEC07", "10"}});
  const QString book = dataFolder() + QStringLiteral("/SLECASH.DBF");
  const QString before = root() + QStringLiteral("/before-SLECASH.DBF");
  ASSERT_TRUE(QFile::copy(book, before));
  const auto send = [] {
    TFormSLECashKT screen;
    screen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTest::keyClick(&screen, Qt::Key_F5);
    const QString result = screen.resultLine()->text();
    screen.reject();
    return result;
  };
  EXPECT_EQ(send(), QStringLiteral("전송결과: 완료(1), 실패(0)"));
  const QStringList approved = receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC05"});
  // As a restore puts a table back: its index goes, to be built again.
  QFile::remove(dataFolder() + QStringLiteral("/SLECASH.NSX"));
  ASSERT_TRUE(QFile::remove(book));
  ASSERT_TRUE(QFile::copy(before, book));
  const qsizetype shown = boxes.shown().size();
  EXPECT_EQ(send(), QStringLiteral("전송결과: 완료(1), 실패(0)"));
  ASSERT_EQ(boxes.shown().size(), shown + 1);
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("1000-00001: 이미 승인된 요청(") +
                                                      approved[0].section(u'|', 2) +
                                                      QStringLiteral(")이라 다시 보내지 않고 장부에 반영")))
      << boxes.shown().last().message.toStdString();
  EXPECT_EQ(receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC05"}), approved);
}

TEST_F(CashReceiptPrintsTest, TheCancelCommandTakesOnlyApprovedOrPlannedRows) {
  startPeer();
  addReceipt("1000-00001", Row{{"SLEC04", "010-1111-2222"}, {"SLEC10", "승인실패"}});
  addReceipt("1000-00002", Row{{"SLEC04", "010-1111-2222"}, {"SLEC10", "승인완료"}, {"SLEC05", "A00000001"},
                               {"SLEC01", "2026.03.02"}, {"SLEC06", "100"}, {"SLEC07", "10"}});
  TFormSLECash book;
  book.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&book));
  book.grid()->setFocus();
  book.table().go(1);
  book.cancelReceipt();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, TFormSLECash::kNotCancellableMessage);

  book.table().go(2);
  const auto cancelFor = [&](const QString& typed) {
    onNextDialog([typed](QDialog& dialog) {
      auto& reason = static_cast<TFormSLECashCancel&>(dialog);
      reason.reasonEdit()->setText(typed);
      reason.confirm();
    });
    book.cancelReceipt();
  };
  // The cancel's answer lost: the row says so where a failed cancel's
  // message goes, as the box does, and stays approved.
  QFile faults(m_peerFolder.filePath(QStringLiteral("faults.json")));
  ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
  faults.write("[\"drop\"]");
  faults.close();
  cancelFor(QStringLiteral("잘못발급"));
  EXPECT_EQ(receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC23"}).at(1), QStringLiteral("+1000-00002|승인완료|응답없음"));
  ASSERT_EQ(boxes.shown().size(), 2);
  // It went out: what broke is the answer's way back, never a send.
  EXPECT_TRUE(boxes.shown()[1].message.startsWith(u"1000-00002: 응답없음 (연결 끊김)")) << boxes.shown()[1].message.toStdString();
  EXPECT_FALSE(boxes.shown()[1].message.contains(u"송신에러")) << boxes.shown()[1].message.toStdString();
  // The next cancel undoes that one by a network cancel first.
  cancelFor(QStringLiteral("고객요청"));
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  EXPECT_EQ(receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC13", "SLEC21", "SLEC22", "SLEC23"}),
            (QStringList{"+1000-00001|승인실패||||", "+1000-00002|승인취소|취소승인|" + today + "|C00000001|고객요청"}));
  book.reject();
}

}  // namespace
