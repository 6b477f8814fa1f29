// The job-offer register driven as a user would: the export of the marked
// offers read back through python3-openpyxl, a renumbering that stops at a
// taken code, a delete with its audit row and cascade (python3-dbf), and
// the commands the rights refuse.
#include "placement/registers/offer_register.h"

#include "tests/placement/browse/browse_fixture.h"
#include "platform/dbf/table.h"
#include "office/callbacks/label_handover.h"
#include "office/callbacks/sms_handover.h"
#include "foundation/excel/excel_export.h"
#include "tests/support/next_dialog.h"
#include "placement/offers/offer_screen.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/support/run_program.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// The codes a hand-over finds in the register's table while it runs, and
// the fields it was given.
class RecordingHandovers : public SmsHandover, public LabelHandover {
 public:
  // Walks the register's own table during the call, so the recorded codes show which rows the
  // order and filter let through at that moment. Marking the grid rows 1 and 3 gives
  // "sms:2,21|ILY01|SLM49|ILY09|ILY10".
  bool SmsPrepare(const TxSMS& request) override {
    seen << QStringLiteral("sms:") + codes(*request.DataSet) + u'|' + request.KeyField + u'|' + request.FlagField +
                u'|' + request.Name1 + u'|' + request.Phone1;
    return true;
  }
  // The comma operator appends the entry first and then yields true as the result.
  bool SmsShowProvider() override { return seen << QStringLiteral("provider"), true; }
  bool PrintLabels(const LabelRequest& request) override {
    // Keeps the first seven characters of the filter, "SLM99 =", so the test pins the field
    // compared but not the mark's value.
    seen << QStringLiteral("labels:") + request.MarkFilter.left(7) + u'|' + request.AddrChoice + u'|' +
                request.WorkZip + u'|' + request.NameField + u'|' + request.WorkTitle;
    return true;
  }
  // Leaves the table at its end, so a caller cannot count on the row it stood on before. Trimming
  // removes the blanks that pad a code on the left.
  static QString codes(dbf::Table& table) {
    QStringList codes;
    for (table.goTop(); !table.eof(); table.skip()) codes << table.text(u"ILY01").trimmed();
    return codes.join(u',');
  }
  // One list for both interfaces, so the order of SMS, provider and label calls is checked along
  // with their contents.
  QStringList seen;
};

// Four offers with the codes 1, 2, 3 and 21, which are the grid rows 0 to 3 in code order. The
// tests count on these positions, so an added or reordered offer changes the row numbers they
// mark.
class OfferRegisterTest : public BrowseFolderTest {
 protected:
  void SetUp() override {
    BrowseFolderTest::SetUp();
    addRow("ILY.DBF", {{"ILY01", code(1)}, {"ILY03", QStringLiteral("대한상사")}, {"ILY32", QStringLiteral("서울 중구")},
                       {"SLM18", QStringLiteral("a@b.kr")}, {"SLM49", QStringLiteral("0")}});
    addRow("ILY.DBF", {{"ILY01", code(2)}, {"ILY03", QStringLiteral("민국식당")}, {"ILY22", QStringLiteral("주말")}});
    addRow("ILY.DBF", {{"ILY01", code(3)}, {"ILY03", QStringLiteral("한빛가게")}, {"ILY10", QStringLiteral("010-1")}});
    // Holds the code that offer 3 would get when the renumbering starts with 20 at offer 2.
    addRow("ILY.DBF", {{"ILY01", code(21)}, {"ILY03", QStringLiteral("나중상회")}});
    // Offers 2 and 3 both get dependants, so a test can tell the rows that moved or were deleted
    // from those that had to stay.
    for (int number : {2, 3}) addDependants(QStringLiteral("Y"), number);
  }

  // Builds a fresh register each time, replacing an earlier one. A failed ASSERT in here leaves
  // just this helper; the test that called it runs on.
  void showRegister(OfferRegisterServices services = {}) {
    screen = std::make_unique<TFormIKCliRep>();
    screen->setServices(std::move(services));
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    // Code order makes the grid rows predictable, and going to the top puts the table on offer 1.
    // Tests that need another offer skip from there.
    screen->table().setOrder(screen->table().orderOf(u"ILY01"));
    screen->showAllRows();
    screen->table().goTop();
  }

  // Marks the grid's rows as a user does: to the row by keys, then Space.
  void markRows(const QList<int>& rows) {
    for (int row : rows) {
      // Starts from the top for each row, so the numbers are absolute and may come in any order:
      // row 2 is always two steps down.
      QTest::keyClick(screen->grid(), Qt::Key_Home, Qt::ControlModifier);
      for (int step = 0; step < row; ++step) QTest::keyClick(screen->grid(), Qt::Key_Down);
      QTest::keyClick(screen->grid(), Qt::Key_Space);
    }
  }

  QString cell(int row, int column) const { return screen->grid()->model()->index(row, column).data().toString(); }

  // The sheet as python3-openpyxl reads it, one list of cells per row.
  static QJsonArray readSheet(const QString& file) {
    QProcess python;
    // Empty cells become '' and other values become strings, so the sheet compares as plain text.
    // json.dumps escapes non-ASCII letters, which keeps the Hangul independent of the child's
    // output encoding.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys, openpyxl\n"
                                 "rows = openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True)\n"
                                 "print(json.dumps([[str(c) if c is not None else '' for c in row] for row in rows]))\n"),
                  file});
    EXPECT_TRUE(finishedProgram(python));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // If the script fails, its output does not parse and the array is empty. Callers therefore
    // check the size before they index into it.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  }

  // Declared before the screen and so destroyed after it: the boxes are still there while the
  // screen is torn down.
  ScriptedMessageBoxes boxes;
  std::unique_ptr<TFormIKCliRep> screen;
};

TEST_F(OfferRegisterTest, TheExportWritesTheMarkedOffersInTheRegistersColumns) {
  showRegister();
  ASSERT_EQ(screen->grid()->model()->rowCount(), 4);
  EXPECT_EQ(cell(0, 2), QStringLiteral("제외"));  // SMS flag "0"
  markRows({0, 2});
  EXPECT_EQ(cell(2, 0), QStringLiteral("선택"));
  const QString target = root() + QStringLiteral("/offers.xlsx");
  // Has to be set before the click, because the dialog opens and is finished with inside it; the
  // sheet is read straight afterwards.
  onNextDialog([&](QDialog& dialog) {
    // The cast is unchecked, so the next dialog to open must be the export form.
    auto& form = static_cast<TFormDBF2Excel&>(dialog);
    form.TargetFileName = target;
    form.SaveToExcel();
    form.reject();
  });
  screen->button(QStringLiteral("BitBtnExcel"))->click();

  const QJsonArray sheet = readSheet(target);
  // The titles plus the two marked offers, 1 and 3.
  ASSERT_EQ(sheet.size(), 3);
  QStringList header;
  for (const QJsonValue& title : sheet[0].toArray()) header << title.toString();
  EXPECT_EQ(header, QStringList({"관리번호", "등록일자", "구인자명", "관계", "휴대폰", "구인경로", "주민번호", "성별",
                                 "나이", "종교", "우편번호", "주소1", "주소2", "교통편", "전화번호", "팩스번호", "메일",
                                 "비상전화", "관계", "기타", "D.M", "SMS수신"}));
  // Cells are addressed by position because the title "관계" stands twice, at 3 and at 18. Column 2
  // is the name, 11 the first address, 16 the mail and 17 the emergency telephone.
  EXPECT_EQ(sheet[1][2].toString(), QStringLiteral("대한상사"));
  EXPECT_EQ(sheet[1][11].toString(), QStringLiteral("서울 중구"));
  EXPECT_EQ(sheet[1][16].toString(), QStringLiteral("a@b.kr"));
  EXPECT_EQ(sheet[2][2].toString(), QStringLiteral("한빛가게"));
  EXPECT_EQ(sheet[2][17].toString(), QStringLiteral("010-1"));
  // The grid shows every offer again.
  EXPECT_EQ(screen->grid()->model()->rowCount(), 4);
}

TEST_F(OfferRegisterTest, GroupSmsGoesToTheMarkedOffersAndLabelsGetTheMark) {
  RecordingHandovers handovers;
  // The first service, the jump to the offer screen, stays empty as no F7 is pressed here. The
  // other two refer to a local object that the screen outlives, so they must not be called after
  // the test body.
  showRegister({{}, [&] { return &handovers; }, [&]() -> LabelHandover* { return &handovers; }});
  screen->button(QStringLiteral("BitBtnSMS"))->click();  // nothing marked: every offer shown
  markRows({1, 3});
  screen->button(QStringLiteral("BitBtnSMS"))->click();
  screen->button(QStringLiteral("BitBtnPrtDM"))->click();
  // Offer 1 is handed over although its SLM49 is "0": the register passes the flag field's name
  // along and does not drop the row itself.
  EXPECT_EQ(handovers.seen, QStringList({"sms:1,2,3,21|ILY01|SLM49|ILY09|ILY10", "provider",
                                         "sms:2,21|ILY01|SLM49|ILY09|ILY10", "provider",
                                         "labels:SLM99 =|SLM39|ILY31|ILY03|ILY16"}));
  // Four rows again, so narrowing the table to the marked offers was undone after the hand-overs.
  EXPECT_EQ(screen->grid()->model()->rowCount(), 4);
}

// From offer 2 on with first code 20: offer 2 becomes 20 and takes its
// dependants along; offer 3 would become 21, which offer 21 holds, so the run
// stops there and offer 3 keeps its code and its rows.
TEST_F(OfferRegisterTest, RenumberingStopsAtATakenCodeWithTheEarlierDependantsMoved) {
  showRegister();
  screen->table().skip();
  onNextDialog([](QDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("xEditANo"));
    edit->setText(QStringLiteral("20"));
    // F12 in the code field starts the run with the code just typed.
    QTest::keyClick(edit, Qt::Key_F12);
  });
  QTest::keyClick(screen->grid(), Qt::Key_F3);

  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", QStringList{"ILY01", "ILY03"}),
            QStringList({"+1|대한상사", "+20|민국식당", "+3|한빛가게", "+21|나중상회"}));
  // These files key a dependant by "Y" and the code right-aligned in ten characters, so 20 follows
  // eight blanks and 3 follows nine.
  for (const auto& [file, field] : {std::pair{"SLFAM.DBF", "SLFAM01"}, std::pair{"SLMS.DBF", "SLMS01"},
                                     std::pair{"SLDOC.DBF", "SLDOC01"}, std::pair{"ILH.DBF", "ILH02"}})
    EXPECT_EQ(rowsAsPeerReads(file, field), QStringList({"+Y        20", "+Y         3"})) << file;
  // ILS11 and ASDOC01 hold the code without the "Y", and they have to follow the renumbering too.
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList({"+20", "+3"}));
  EXPECT_EQ(rowsAsPeerReads("ASDOC.DBF", "ASDOC01"), QStringList({"+20", "+3"}));
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("작업을 중단합니다.\r\r동일한 관리번호가")));
}

TEST_F(OfferRegisterTest, DeleteAsksWritesTheAuditRowAndTakesTheDependantsAlong) {
  showRegister();
  screen->table().skip();
  // One answer for each F4 below, in this order. After the No the table still stands on offer 2,
  // so the second F4 asks about the same offer.
  boxes.queueAnswers({false, true});
  QTest::keyClick(screen->grid(), Qt::Key_F4);  // No
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"), QStringList({"+1", "+2", "+3", "+21"}));
  QTest::keyClick(screen->grid(), Qt::Key_F4);  // Yes
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"), QStringList({"+1", "-2", "+3", "+21"}));
  // A single row for two key presses: the refused delete left no audit row.
  EXPECT_EQ(auditRows(), QStringList{"ILY/삭제/2/"});
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "SLFAM01"), QStringList({"-Y         2", "+Y         3"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList({"+2", "+3"}));  // placements stay
  EXPECT_EQ(boxes.shown()[0].message,
            QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 관련된 모든 자료가 삭제됩니다"));
  EXPECT_EQ(screen->grid()->model()->rowCount(), 3);
  EXPECT_EQ(screen->table().text(u"ILY01").trimmed(), QStringLiteral("3"));  // the next row
}

// F7 brings the offer screen to the row unless the user works on it (shown
// from the menu, not by a jump).
TEST_F(OfferRegisterTest, F7TakesTheOfferScreenOverOnlyAfterAJump) {
  QStringList shown;
  // Records the code instead of opening a screen, so an empty list means that F7 was stopped
  // before the jump.
  showRegister({[&](QObject*, const QString& code) { shown << code.trimmed(); }});
  screen->table().skip(2);
  TFormIKCliMain offers;
  offers.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&offers));
  // Showing the offer screen may have taken the focus, so the register is made active again before
  // it gets the key.
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
  const qsizetype before = boxes.shown().size();
  QTest::keyClick(screen->grid(), Qt::Key_F7);
  EXPECT_TRUE(shown.isEmpty());
  ASSERT_EQ(boxes.shown().size(), before + 1);
  EXPECT_EQ(boxes.shown().last().message, kOfferScreenInUseMessage);
  // After this jump the offer screen no longer counts as in use by the user, and the same key goes
  // through.
  offers.GoToOffer(nullptr, QString(), QStringLiteral("1"), QString());
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
  QTest::keyClick(screen->grid(), Qt::Key_F7);
  // Exactly one entry, the offer two rows below the top; the F7 that met the message added none.
  EXPECT_EQ(shown, QStringList{"3"});
}

TEST_F(OfferRegisterTest, RefusedRightsDisableTheirCommandsAndKeys) {
  const struct {
    const char* refused;
    QStringList disabled;
  } cases[] = {
      {"DEL", {"BitBtnDel", "BitBtnImport"}},
      {"PRT", {"BitBtnCard", "BitBtnReport", "BitBtnExcel"}},
      {"SUP", {"BitBtnSeq", "BitBtnAuto"}},
  };
  // BitBtnSeek and BitBtnScope are in no refused list, so they show that a missing right leaves
  // unrelated commands enabled.
  const QStringList all{"BitBtnSeq", "BitBtnAuto", "BitBtnDel", "BitBtnCard", "BitBtnReport", "BitBtnExcel",
                        "BitBtnImport", "BitBtnSeek", "BitBtnScope"};
  for (const auto& c : cases) {
    // Both files are written before showRegister builds the new screen, so each case starts with
    // its own single refused right.
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"),
              QStringLiteral("[PASS]\r\n%1=N\r\n").arg(QString::fromLatin1(c.refused)));
    showRegister();
    for (const QString& name : all)
      EXPECT_EQ(screen->button(name)->isEnabled(), !c.disabled.contains(name)) << c.refused << " " << name.toStdString();
    screen->close();
  }
  // F4 without the right does nothing.
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nDEL=N\r\n"));
  showRegister();
  QTest::keyClick(screen->grid(), Qt::Key_F4);
  // No box at all means the delete question was not even asked, which is why no answer is queued.
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"), QStringList({"+1", "+2", "+3", "+21"}));
}

}  // namespace
