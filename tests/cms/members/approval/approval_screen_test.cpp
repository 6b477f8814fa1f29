// The account-approval screen, its receipt-check dialog, the request-row
// viewer and the bank picker, driven offscreen against the CMS stand-in.
#include "cms/members/approval/approval_screen.h"
#include "cms/members/approval/bank_picker.h"
#include "cms/members/approval/day_rows_viewer.h"
#include "cms/members/approval/receipt_check_dialog.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/members/approval/approval_fixture.h"
#include "cms/members/notices/notice_history_screen.h"
#include "foundation/excel/excel_export.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace cms_service;

namespace {

QStringList column(const QTableWidget* grid, int at) {
  QStringList cells;
  for (int row = 0; row < grid->rowCount(); ++row) cells.append(grid->item(row, at)->text().trimmed());
  return cells;
}

QStringList messagesOf(const ScriptedMessageBoxes& boxes) {
  QStringList texts;
  for (const ScriptedMessageBoxes::Shown& shown : boxes.shown()) texts.append(shown.message);
  return texts;
}

}  // namespace

class ApprovalScreenTest : public ApprovalTest {
 protected:
  void TearDown() override {
    m_screen.reset();
    ApprovalTest::TearDown();
  }

  TFormSLCashBankQuery& screen() {
    if (!m_screen) {
      m_screen = std::make_unique<TFormSLCashBankQuery>();
      m_screen->show();
    }
    return *m_screen;
  }

  void selectHistory(int row) { screen().historyGrid()->selectRow(row); }
  void press(int key) { QTest::keyClick(&screen(), Qt::Key(key)); }

 private:
  std::unique_ptr<TFormSLCashBankQuery> m_screen;
};

TEST_F(ApprovalScreenTest, ATickIsStoredAtOnceAndTheSendAndResultsFromTheButtonsSkipThatMember) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  ScriptedMessageBoxes boxes;
  QTableWidget* members = screen().memberGrid();
  ASSERT_EQ(members->rowCount(), 2);
  EXPECT_EQ(members->item(1, 1)->checkState(), Qt::Unchecked);
  members->item(1, 1)->setCheckState(Qt::Checked);
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("2"), {QStringLiteral("SLCMS20")}), u"0");

  startService({{recv(), send(reply('S', 'Y')), recv(3), send(reply('H', 'Y')), send(reply('T', 'Y')), send(reply('E'))}});
  screen().dateField()->setText(kDate);
  press(Qt::Key_F6);
  EXPECT_TRUE(boxes.shown().isEmpty()) << messagesOf(boxes).join(u'\n').toStdString();
  EXPECT_EQ(frames(1).size(), 5);  // key, S, H, one D, T
  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM11"}), QStringList{"+1|23"});
  EXPECT_EQ(column(members, 2), QStringList{"2"});
  EXPECT_EQ(members->item(0, 1)->checkState(), Qt::Checked);
  EXPECT_EQ(column(screen().historyGrid(), 2), QStringList{"접수"});
  EXPECT_TRUE(screen().button(Qt::Key_F6)->isEnabled());

  // The results of that day, from their button.
  startService({{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')), send(reply('T', 'Y')), send(reply('E'))}});
  selectHistory(0);
  press(Qt::Key_F5);
  EXPECT_EQ(messagesOf(boxes), QStringList{"계좌승인-신청된 자료중에서 0 건이 실패하였습니다."});
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("1"), {QStringLiteral("SLCMS21")}), u"11");
  EXPECT_EQ(column(screen().historyGrid(), 2), QStringList{"완료"});
}

TEST_F(ApprovalScreenTest, ResultsAndCancelAreRefusedOnDaysNotInTheirStateAndWithoutTheRight) {
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("완료")}});
  addRow("SLCMSH.DBF", {{"SLCMSH01", QStringLiteral("2024.03.04")}, {"SLCMSH03", QStringLiteral("오류")}});
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  ScriptedMessageBoxes boxes;
  EXPECT_EQ(column(screen().historyGrid(), 1), (QStringList{"2024.03.05", "2024.03.04"}));
  selectHistory(0);
  press(Qt::Key_F5);
  press(Qt::Key_F7);
  selectHistory(1);
  press(Qt::Key_F7);
  EXPECT_EQ(messagesOf(boxes),
            (QStringList{"완료된 작업에 대해서는 결과받기를 할 수 없습니다.\r",
                         "\"완료\" 에 대해서는 이 작업을 할 수 없습니다.\r\"접수\"인 자료에 대해서만 접수취소가 가능합니다.",
                         "\"오류\" 에 대해서는 이 작업을 할 수 없습니다.\r\"접수\"인 자료에 대해서만 접수취소가 가능합니다."}));

  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nREP=N\r\n"));
  screen().EnableButtons();
  screen().LoadMembers();
  for (const int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) EXPECT_FALSE(screen().button(key)->isEnabled()) << key;
  EXPECT_TRUE(screen().button(Qt::Key_F8)->isEnabled());
  EXPECT_FALSE(screen().memberGrid()->item(0, 1)->flags() & Qt::ItemIsEnabled);
  screen().SendClick();
  EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/DOCMEM")));
}

TEST_F(ApprovalScreenTest, ReceiptCheckCountsOpenTheViewerOrSayNothingCame) {
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N2"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U2"));
  const QString got = dataReply(QStringLiteral("N"), kPayer1, 'Y', QString());
  const QString missed = dataReply(QStringLiteral("U"), kPayer2, ' ', QStringLiteral("미접수"));
  startService({{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')), send(got), send(missed), send(reply('T', 'Y')),
                 send(reply('E'))},
                {recv(), send(reply('S', 'Y')), send(reply('H', 'Y')), send(reply('T', 'Y')), send(reply('E'))}});
  ScriptedMessageBoxes boxes;
  selectHistory(0);
  QString date;
  QString status;
  onNextDialog([&](QDialog& dialog) {
    auto& check = static_cast<TFormSLCashBankCQuery&>(dialog);
    date = check.dateField()->text();
    check.RunClick();
    status = check.statusLabel()->text();
  });
  press(Qt::Key_F8);
  EXPECT_EQ(date, kDate);
  EXPECT_EQ(status, u"4/4 접수여부수신");
  TFormSLCashBankShow* viewer = screen().viewer();
  ASSERT_TRUE(viewer->isVisible());
  // It stands above the stay-on-top screens that open it, with the keyboard.
  EXPECT_TRUE(viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
  EXPECT_EQ(viewer->windowTitle(), u" 자료보기 / 2024.03.05");
  EXPECT_EQ(viewer->filterButton(0)->text(), u"전체(   2)");
  EXPECT_EQ(viewer->filterButton(2)->text(), u"실패(   1)");
  EXPECT_TRUE(viewer->filterButton(1)->isChecked());
  EXPECT_EQ(column(viewer->grid(), 11), QStringList{kPayer1});
  EXPECT_EQ(rowsRead("SLCMSH.DBF", {"SLCMSH03", "SLCMSH04", "SLCMSH05", "SLCMSH07"}), QStringList{"+접수|2|1|1"});
  EXPECT_EQ(column(screen().historyGrid(), 3), QStringList{"2"});

  onNextDialog([](QDialog& dialog) { static_cast<TFormSLCashBankCQuery&>(dialog).RunClick(); });
  press(Qt::Key_F8);
  EXPECT_EQ(messagesOf(boxes), QStringList{"접수된 자료가 없습니다"});
}

TEST_F(ApprovalScreenTest, ViewerFiltersCountsAndFindsTheCustomerThroughThePayer) {
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("완료")}});
  addDayRow({{"DMEM01", QStringLiteral("         1")}, {"DMEM02", kPayer1}, {"DMEM03", QStringLiteral("김하나")},
             {"DMEM04", QStringLiteral("1")}, {"DMEM11", QStringLiteral("21")}});
  addDayRow({{"DMEM01", QStringLiteral("         2")}, {"DMEM02", kPayer2}, {"DMEM03", QStringLiteral("이두리")},
             {"DMEM04", QStringLiteral("2")}, {"DMEM11", QStringLiteral("25")}, {"DMEM08", QStringLiteral("123-45678")},
             {"DMEM10", QStringLiteral("8001011")}});
  addDayRow({{"DMEM02", kPayer3}, {"DMEM03", QStringLiteral("박세찌")}, {"DMEM04", QStringLiteral("3")},
             {"DMEM11", QStringLiteral("23")}});
  addPlanned(QStringLiteral("7"), kPayer3, QStringLiteral("N2"));
  QStringList jumps;
  screen().JumpToRecord = [&](QObject*, const QString& phone, const QString& code, const QString& kind, const QString&,
                              const QString& note) {
    jumps.append(phone + u'|' + code + u'|' + kind + u'|' + note);
    return true;
  };
  screen().historyGrid()->cellDoubleClicked(0, 5);  // the 실패 column
  TFormSLCashBankShow* viewer = screen().viewer();
  EXPECT_EQ(column(viewer->grid(), 5), QStringList{"이두리"});
  EXPECT_EQ(column(viewer->grid(), 2), QStringList{"실패"});
  EXPECT_EQ((QStringList{viewer->filterButton(0)->text(), viewer->filterButton(1)->text(), viewer->filterButton(2)->text()}),
            (QStringList{"전체(   3)", "성공(   2)", "실패(   1)"}));
  EXPECT_EQ(rowsRead("SLCMSH.DBF", {"SLCMSH04", "SLCMSH05", "SLCMSH07"}), QStringList{"+3|2|1"});

  viewer->filterButton(1)->click();
  EXPECT_EQ(column(viewer->grid(), 5), (QStringList{"박세찌", "김하나"}));  // sorted by 구분, then as read
  viewer->filterButton(0)->click();
  EXPECT_EQ(viewer->grid()->rowCount(), 3);
  viewer->searchField()->setText(QStringLiteral("세찌"));
  viewer->FindName(true);
  EXPECT_EQ(viewer->grid()->item(viewer->grid()->currentRow(), 5)->text(), u"박세찌");
  viewer->CustomerClick();
  EXPECT_EQ(jumps, QStringList{"|7|M|"});

  // The export masks the account and birth numbers.
  viewer->filterButton(2)->click();
  ScriptedMessageBoxes boxes;
  onNextDialog([](QDialog& form) {
    static_cast<TFormDBF2Excel&>(form).SaveToExcel();
    form.reject();
  });
  viewer->ExportClick();
  const QString file = home() + QStringLiteral("DOC/PELNOR-계좌관리") +
                       QDate::currentDate().toString(QStringLiteral("-yy-MM-dd")) + QStringLiteral(".xlsx");
  const QString sheet = programOutput(QStringLiteral("/usr/bin/python3"),
                                      {QStringLiteral("-c"),
                                       QStringLiteral("import sys, openpyxl\n"
                                                      "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
                                                      "  print('|'.join(str(c or '') for c in r))\n"),
                                       file});
  const QStringList lines = sheet.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << sheet.toStdString();
  EXPECT_EQ(lines[1].section(u'|', 8, 10).trimmed(), u"**3-45678||**01011");
}

TEST_F(ApprovalScreenTest, NoticeHistoryListsOneMembersRowsOldestFirst) {
  dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(QStringLiteral("SLTRANS.DBF"))->fields);
  const auto log = [](const char* key, const char* date, const char* time, const char* kind, const char* method) {
    addRow("SLTRANS.DBF", {{"SLTR02", QString::fromLatin1(key)}, {"SLTR04", QString::fromLatin1(kind)},
                           {"SLTR05", QStringLiteral("01012345678")}, {"SLTR06", QString::fromLatin1(date)},
                           {"SLTR07", QString::fromLatin1(time)}, {"SLTR51", QString::fromLatin1(method)},
                           {"SLTR11", QString::fromLatin1(date)}});
  };
  log("U0001", "2024.03.05", "10:00", "13", "1");
  log("U0002", "2024.03.01", "09:00", "11", "2");
  log("U0001", "2024.03.01", "12:30", "21", "2");
  log("U00011", "2024.03.02", "08:00", "10", "4");
  for (const auto& [key, rows] : {std::make_pair("U0001", 2), std::make_pair("U0009", 0)}) {
    TFormSLTrans history;
    history.MemberTitle = QStringLiteral(" 홍길동 ");
    history.MemberKey = QString::fromLatin1(key);
    history.show();
    EXPECT_EQ(history.windowTitle(), u" 문자전송이력 (홍길동 )");
    ASSERT_EQ(history.grid()->rowCount(), rows) << key;
    EXPECT_EQ(history.grid()->currentRow(), rows - 1);
    if (rows == 0) continue;
    EXPECT_EQ(column(history.grid(), 1), (QStringList{"2024.03.01 12:30", "2024.03.05 10:00"}));
    EXPECT_EQ(column(history.grid(), 3), (QStringList{"계좌완료", "수납요청"}));
    EXPECT_EQ(column(history.grid(), 4), (QStringList{"가상계좌", "자동이체"}));
  }
}

TEST_F(ApprovalScreenTest, BankPickerListsVirtualBanksAndReturnsTheChosenOne) {
  dbf::Table::create(dataPath("SLCMSBK.DBF"),
                     {{"CMSBK01", 'C', 2, 0}, {"CMSBK02", 'C', 20, 0}, {"CMSBK11", 'C', 1, 0}, {"CMSBK12", 'C', 1, 0}});
  addRow("SLCMSBK.DBF", {{"CMSBK01", QStringLiteral("20")}, {"CMSBK02", QStringLiteral("우리은행")}, {"CMSBK12", QStringLiteral("1")}});
  addRow("SLCMSBK.DBF", {{"CMSBK01", QStringLiteral("03")}, {"CMSBK02", QStringLiteral("기업은행")}});
  for (const auto& [mode, rows, code, name] :
       {std::make_tuple("CASH", 2, "03", "기업은행"), std::make_tuple("VIRT", 1, "20", "우리은행")}) {
    TFormSLCashBankMenu picker;
    picker.ListMode = QString::fromLatin1(mode);
    picker.show();
    EXPECT_EQ(picker.grid()->rowCount(), rows) << mode;
    QTest::keyClick(&picker, Qt::Key_F12);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.SelectedBankCode, QString::fromLatin1(code));
    EXPECT_EQ(picker.SelectedBankName, QString::fromUtf8(name));
  }
  onNextDialog([](QDialog& picker) { QTest::keyClick(&picker, Qt::Key_Return); });
  EXPECT_EQ(pickCmsBank(nullptr, QStringLiteral("VIRT")), std::optional<QString>(QStringLiteral("20 우리은행")));
  onNextDialog([](QDialog& picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
  EXPECT_EQ(pickCmsBank(nullptr, QStringLiteral("CASH")), std::nullopt);
}

// A picker with nothing to list is not shown empty: the user is told where
// banks are added.
TEST_F(ApprovalScreenTest, AnEmptyBankPickerSaysWhereBanksAreAdded) {
  dbf::Table::create(dataPath("SLCMSBK.DBF"),
                     {{"CMSBK01", 'C', 2, 0}, {"CMSBK02", 'C', 20, 0}, {"CMSBK11", 'C', 1, 0}, {"CMSBK12", 'C', 1, 0}});
  addRow("SLCMSBK.DBF", {{"CMSBK01", QStringLiteral("03")}, {"CMSBK02", QStringLiteral("기업은행")}});
  ScriptedMessageBoxes boxes;
  EXPECT_EQ(pickCmsBank(nullptr, QStringLiteral("VIRT")), std::nullopt);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, emptyBankPickerMessage(true));
  EXPECT_TRUE(boxes.shown()[0].message.contains(u"CMS 거래은행 테이블관리"));
}
