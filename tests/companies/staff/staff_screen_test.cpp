// The staff screen under the offscreen platform: registering, changing and
// deleting staff members of one company, the refused numbers, and what the
// registration choice does to the number, read back with python3-dbf.
#include "tests/companies/satellite_fixture.h"

#include "foundation/edit/masked_edit.h"
#include "companies/staff/staff_screen.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

class StaffScreenTest : public SatelliteTest {
 protected:
  void SetUp() override {
    SatelliteTest::SetUp();
    addRow("SLM.DBF", {{"SLM05", number(5)}, {"SLM01", QStringLiteral("외부고객")}});
    screen.OwnerNo = number(3);
    screen.OwnerName = QStringLiteral("한빛 상사");
    screen.ZipCode = QStringLiteral("463-400");
    screen.Addr1 = QStringLiteral("경기 성남시");
    screen.Tel1 = QStringLiteral("031 -777-1234");
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }

  void choose(const QString& registration) {
    screen.registrationBox()->setCurrentText(registration);
  }

  QStringList messages() const {
    QStringList shown;
    for (const auto& box : boxes.shown()) shown << box.message;
    return shown;
  }

  ScriptedMessageBoxes boxes{true};
  TFormSLCorpMember screen;
};

TEST_F(StaffScreenTest, RegisterChangeAndDeleteAMember) {
  screen.run(ScreenCommand::Delete);
  EXPECT_EQ(messages(), QStringList({"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."}));

  // A new member is offered the number after the customer master's last.
  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
  EXPECT_EQ(screen.lastNumberLabel()->text(), number(5));
  EXPECT_EQ(screen.numberEdit()->text(), number(6));
  EXPECT_TRUE(screen.numberEdit()->hasFocus());
  // The number is the person's key in the customer master: it takes digits
  // only (a department typed there was stored as the key).
  QInputMethodEvent composed;  // Hangul comes through the input method
  composed.setCommitString(QStringLiteral("영업부"));
  QApplication::sendEvent(screen.numberEdit(), &composed);
  EXPECT_EQ(screen.numberEdit()->text(), number(6));
  QTest::keyClicks(screen.numberEdit(), QStringLiteral("A-"));
  EXPECT_EQ(screen.numberEdit()->text(), number(6));
  screen.numberEdit()->selectAll();
  QTest::keyClicks(screen.numberEdit(), QStringLiteral("12"));
  EXPECT_EQ(screen.numberEdit()->text().trimmed(), QStringLiteral("12"));
  choose(kStaffNotRegistered);
  EXPECT_EQ(screen.numberEdit()->text().trimmed(), QString());
  choose(kStaffRegistered);
  EXPECT_EQ(screen.numberEdit()->text(), number(6));
  screen.departmentEdit()->setText(QStringLiteral("영업부"));
  screen.nameEdit()->setText(QStringLiteral("김철수"));
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 1"));
  EXPECT_EQ(peerColumn(peerRecords("SLM.DBF"), "SLM24"), QStringList({"+", "+한빛 상사"}));

  // A number an unrelated customer holds is refused; the panel stays.
  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.numberEdit()->text(), number(7));
  screen.numberEdit()->setText(QStringLiteral("5"));
  screen.nameEdit()->setText(QStringLiteral("박영수"));
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(messages().last(), QStringLiteral("관리번호는\r중복되어서는 안됩니다.!"));
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
  EXPECT_EQ(screen.nameEdit()->text(), QStringLiteral("박영수"));
  screen.run(ScreenCommand::Cancel);

  // A change keeps the number: "안함" deletes the member's customer row.
  screen.run(ScreenCommand::Modify);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료수정"));
  EXPECT_FALSE(screen.numberEdit()->isEnabled());
  choose(kStaffNotRegistered);
  EXPECT_EQ(screen.numberEdit()->text(), number(6));
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(peerColumn(peerRecords("SLM.DBF"), "SLM05"), QStringList({"+5", "-6"}));
  EXPECT_EQ(peerColumn(peerRecords("SLCMEM.DBF"), "SLCMEM05"), QStringList({"+안함"}));

  // Deleting the member asks first and leaves the customer master alone.
  const qsizetype asked = boxes.shown().size();
  screen.run(ScreenCommand::Delete);
  EXPECT_EQ(boxes.shown()[asked].message, QStringLiteral("확실히 삭제하겠습니까 ?\r\r"));
  EXPECT_EQ(peerColumn(peerRecords("SLCMEM.DBF"), "SLCMEM04"), QStringList({"-김철수"}));
  EXPECT_EQ(peerColumn(peerRecords("SLM.DBF"), "SLM05"), QStringList({"+5", "-6"}));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("0 / 0"));
}

// Only the company's own members are listed.
TEST_F(StaffScreenTest, ListsOnlyTheCompanysMembers) {
  screen.close();
  addRow("SLCMEM.DBF", {{"SLCMEM01", number(8)}, {"SLCMEM04", QStringLiteral("이영희")}, {"SLCMEM06", number(2)}});
  addRow("SLCMEM.DBF", {{"SLCMEM01", number(9)}, {"SLCMEM04", QStringLiteral("최민호")}, {"SLCMEM06", number(3)},
                        {"SLCMEM05", kStaffRegistered}});
  TFormSLCorpMember other;
  other.OwnerNo = QStringLiteral("3");
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  EXPECT_EQ(other.counter()->text(), QStringLiteral("1 / 1"));
  EXPECT_EQ(other.nameEdit()->text(), QStringLiteral("최민호"));
  EXPECT_EQ(other.registrationBox()->currentText(), kStaffRegistered);
}

}  // namespace
