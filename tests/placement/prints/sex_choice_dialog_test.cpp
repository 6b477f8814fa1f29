// The sex-choice dialog: each choice's text, F12 from a control, cancel.
#include "placement/prints/sex_choice_dialog.h"

#include "tests/support/program_folder_fixture.h"

#include <QRadioButton>
#include <QTest>

namespace {

// Shows the dialog afresh in each case, sets a radio button and sends a key to that button, then
// reads the dialog's result code and its SexResult.
class SexChoiceDialogTest : public ProgramFolderTest {};

TEST_F(SexChoiceDialogTest, F12TakesTheChoiceAndUnknownIsTwoBlanks) {
  for (const auto& [button, result] : {std::pair{0, "남"}, std::pair{1, "여"}, std::pair{2, "  "}}) {
    TFormSLStatSex dialog;
    dialog.show();
    // Lets the table's 0, 1 and 2 pick a button by index.
    QRadioButton* buttons[] = {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3};
    EXPECT_TRUE(dialog.RadioButton1->isChecked());  // at start
    buttons[button]->setChecked(true);
    QTest::keyClick(buttons[button], Qt::Key_F12);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SexResult, QString::fromUtf8(result));
  }
}

TEST_F(SexChoiceDialogTest, CancelLeavesTheResultEmptyAndThePositionIsKept) {
  TFormSLStatSex dialog;
  dialog.show();
  dialog.RadioButton2->setChecked(true);
  QTest::keyClick(dialog.RadioButton2, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.SexResult.isEmpty());
  // The dialog still exists here, so its position has to be written on closing, not in its
  // destructor.
  EXPECT_TRUE(bytesOf(home() + QStringLiteral("LOG/SLPOSITION.INI")).contains("[xSex]"));
}

}  // namespace
