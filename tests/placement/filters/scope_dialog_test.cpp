// The filter dialogs driven offscreen: their memory in IKSCOPE.INI, written
// on every close and offered again, the code edits' alignment, and an OK
// that no expression can follow.
#include "placement/filters/scope_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "tests/support/program_folder_fixture.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

class ScopeDialogTest : public ProgramFolderTest {
 protected:
  QString scopeFile() const { return bytesOfText(home() + QStringLiteral("LOG/IKSCOPE.INI")); }
  static QString bytesOfText(const QString& path) { return cp949::decode(bytesOf(path)); }

  static void showActive(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
};

TEST_F(ScopeDialogTest, CancelStoresEveryKeyAndTheNextShowOffersThem) {
  {
    TFormIKSupScope dialog;
    showActive(dialog);
    // First run: nothing ticked, every value "_", the codes right-aligned.
    for (const char* field : {"ILM01", "ILM05", "ILM10", "ILM15"}) EXPECT_FALSE(dialog.checkBox(field)->isChecked());
    EXPECT_EQ(dialog.fromEdit("ILM05")->text(), QStringLiteral("_"));
    // Masked, the date and age edits stand empty.
    EXPECT_EQ(dialog.toEdit("ILM02")->text(), QStringLiteral("    .  .  "));
    EXPECT_TRUE(dialog.fromEdit("ILM07")->text().trimmed().isEmpty());
    // The code edit that took the focus has been trimmed by its entry.
    ASSERT_EQ(QApplication::focusWidget(), dialog.fromEdit("ILM01"));
    EXPECT_EQ(dialog.toEdit("ILM01")->text(), QStringLiteral("_"));
    EXPECT_EQ(dialog.toEdit("ILM05"), nullptr);

    dialog.checkBox("ILM05")->setChecked(true);
    dialog.fromEdit("ILM05")->setText(QStringLiteral("여 "));
    dialog.checkBox("ILM10")->setChecked(true);
    dialog.fromEdit("ILM10")->setText(QStringLiteral("서울"));
    QTest::keyClick(dialog.fromEdit("ILM10"), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.ScopeFilter, QStringLiteral(R"( ( ILM05 = "여" ) .and. ( "서울" $ ILM10 ))"));
  }
  const QString file = scopeFile();
  EXPECT_TRUE(file.startsWith(QStringLiteral("[iKSupScope]")));
  EXPECT_EQ(file.count(u'='), 53);  // 25 ticks, 25 values, 3 range ends
  for (const char* line : {"CILM05=Y", "FILM05=여", "CILM10=Y", "CILM01=N", "FILM01=\"         _\"", "FILM17=_"})
    EXPECT_TRUE(file.contains(QString::fromUtf8(line))) << line;

  TFormIKSupScope again;
  showActive(again);
  EXPECT_TRUE(again.checkBox("ILM05")->isChecked());
  EXPECT_EQ(again.fromEdit("ILM05")->text(), QStringLiteral("여"));
  EXPECT_TRUE(again.checkBox("ILM10")->isChecked());
  EXPECT_FALSE(again.checkBox("ILM01")->isChecked());
  EXPECT_EQ(again.fromEdit("ILM17")->text(), QStringLiteral("_"));
}

TEST_F(ScopeDialogTest, CodeEditsAreTrimmedOnEntryAndRightAlignedOnLeaving) {
  TFormIKCliScope dialog;
  showActive(dialog);
  TxEdit* from = dialog.fromEdit("ILY01");
  TxEdit* to = dialog.toEdit("ILY01");
  from->setFocus();
  EXPECT_EQ(from->text(), QStringLiteral("_"));
  EXPECT_EQ(to->text(), QStringLiteral("_"));
  from->setText(QStringLiteral("1"));
  to->setText(QStringLiteral("99"));
  dialog.fromEdit("ILY16")->setFocus();
  EXPECT_EQ(from->text(), QStringLiteral("         1"));
  EXPECT_EQ(to->text(), QStringLiteral("        99"));

  // Closed from a code edit that still has the focus, the codes are aligned too.
  to->setFocus();
  to->setText(QStringLiteral("50"));
  dialog.checkBox("ILY01")->setChecked(true);
  QTest::keyClick(to, Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ScopeFilter, QStringLiteral(R"( ( ILY01 >= "         1" ) .and. ( ILY01 <= "        50"))"));
  EXPECT_TRUE(scopeFile().contains(QStringLiteral("TILY01=\"        50\"")));
}

// A value typed into a condition ticks it, whether its edit is left or the
// dialog is closed from it; an edit passed over leaves its box alone.
TEST_F(ScopeDialogTest, AValueTypedTicksItsCondition) {
  TFormIKSupScope dialog;
  showActive(dialog);
  TxEdit* hours = dialog.fromEdit("ILM17");
  hours->setFocus();
  hours->selectAll();
  QTest::keyClicks(hours, QStringLiteral("24"));
  QTest::keyClick(hours, Qt::Key_Tab);
  EXPECT_TRUE(dialog.checkBox("ILM17")->isChecked());
  dialog.fromEdit("ILM21")->setFocus();
  QTest::keyClick(dialog.fromEdit("ILM21"), Qt::Key_Tab);
  EXPECT_FALSE(dialog.checkBox("ILM21")->isChecked());
  TxEdit* age = dialog.fromEdit("ILM07");
  age->setFocus();
  QTest::keyClicks(age, QStringLiteral("30"));
  QTest::keyClick(age, Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.checkBox("ILM07")->isChecked());
  EXPECT_TRUE(dialog.ScopeFilter.contains(QStringLiteral("ILM07"))) << dialog.ScopeFilter.toStdString();
  EXPECT_TRUE(dialog.ScopeFilter.contains(QStringLiteral("\"24\" $ ILM17"))) << dialog.ScopeFilter.toStdString();
}

// A box showing the never-saved "_" takes what is typed in its place, a text
// box and a code box alike.
TEST_F(ScopeDialogTest, WhatIsTypedReplacesTheNeverSavedDefault) {
  TFormIKSupScope dialog;
  showActive(dialog);
  const struct {
    TxEdit* edit;
    QString typed;
  } cases[] = {{dialog.fromEdit("ILM17"), QStringLiteral("24")},
               {dialog.fromEdit("ILM01"), QStringLiteral("1")},
               {dialog.toEdit("ILM01"), QStringLiteral("9")}};
  for (const auto& c : cases) {
    ASSERT_EQ(c.edit->text().trimmed(), QStringLiteral("_"));
    c.edit->setFocus();
    QTest::qWait(0);
    QTest::keyClicks(c.edit, c.typed);
    EXPECT_EQ(c.edit->text().trimmed(), c.typed) << c.edit->objectName().toStdString();
  }
  QTest::keyClick(dialog.toEdit("ILM01"), Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.ScopeFilter.contains(QStringLiteral(R"("24" $ ILM17)"))) << dialog.ScopeFilter.toStdString();
  EXPECT_TRUE(dialog.ScopeFilter.contains(QStringLiteral(R"(ILM01 >= "         1" ) .and. ( ILM01 <= "         9")")))
      << dialog.ScopeFilter.toStdString();
  EXPECT_FALSE(dialog.ScopeFilter.contains(u'_')) << dialog.ScopeFilter.toStdString();
}

TEST_F(ScopeDialogTest, AnOkNoExpressionCanFollowSaysWhyAndStaysOpen) {
  ScriptedMessageBoxes boxes;
  TFormIKSerScope dialog;
  showActive(dialog);
  dialog.checkBox("ILS61")->setChecked(true);
  dialog.fromEdit("ILS61")->setText(QStringLiteral(R"(a"b'c[d])"));
  QTest::keyClick(dialog.fromEdit("ILS61"), Qt::Key_F12);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(boxes.shown().size(), 1);

  QTest::keyClick(dialog.fromEdit("ILS61"), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.ScopeFilter.isEmpty());
  // What was on screen is kept all the same.
  EXPECT_TRUE(scopeFile().contains(QStringLiteral(R"(FILS61=a"b'c[d])")));
  EXPECT_EQ(scopeFile().count(u'='), 38);
}

}  // namespace
