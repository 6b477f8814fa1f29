/*
 * Drives the two range dialogs by keyboard and mouse as a user would, then reads the public fields
 * in which they hand their answer to the host. One returns a mode number with one or two dates;
 * the other takes the host's values in, lets blank boxes be filled by a picker callback, and
 * writes back on confirmation. F12 confirms and Escape cancels in both. Boxes are found by object
 * name and options by caption, so renaming either in a dialog breaks these tests.
 */
#include "foundation/widgets/scope_dialogs.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/settings/settings.h"
#include "tests/support/program_folder_fixture.h"

#include <QDir>
#include <QRadioButton>
#include <QTest>

namespace {

using ScopeDialogsTest = ProgramFolderTest;

// The caption must match exactly, inner double spaces included; when none matches, nothing is
// clicked and the dialog keeps the option it had.
void clickOption(QDialog& dialog, const QString& text) {
  for (QRadioButton* option : dialog.findChildren<QRadioButton*>())
    if (option->text() == text) option->click();
}

TEST_F(ScopeDialogsTest, Scope92ReturnsTheCheckedOptionsBoxes) {
  // With 15 March 2024 as the day given, the period runs from the first of that month to the day
  // itself; the single-date options leave ToDate empty.
  const struct {
    const char* option;
    int mode;
    const char* from;
    const char* to;
  } cases[] = {
      {"일  별", 1, "2024.03.15", ""},
      {"월  별", 2, "2024.03", ""},
      {"기간별", 3, "2024.03.01", "2024.03.15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TFormSLScope92 dialog(nullptr, QDate(2024, 3, 15));
    dialog.show();
    clickOption(dialog, QString::fromUtf8(c.option));
    // The key goes where the user's would, to the focused box, and to the dialog itself when no
    // widget has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_F12);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ScopeMode, c.mode);
    EXPECT_EQ(dialog.FromDate, QString::fromUtf8(c.from));
    EXPECT_EQ(dialog.ToDate, QString::fromUtf8(c.to));
  }
}

TEST_F(ScopeDialogsTest, Scope92KeepsABackwardsPeriodAndEscapeGivesModeZero) {
  {
    TFormSLScope92 dialog(nullptr, QDate(2024, 3, 15));
    dialog.show();
    clickOption(dialog, QStringLiteral("기간별"));
    EXPECT_FALSE(dialog.findChild<TxEdit*>(QStringLiteral("xEdit1_FDate"))->isVisible());
    // Only the start is moved, past the end of 15 March: the dialog accepts the period and neither
    // swaps nor corrects the dates.
    dialog.findChild<TxEdit*>(QStringLiteral("xEdit3_FDate"))->setText(QStringLiteral("2024.04.30"));
    QTest::keyClick(&dialog, Qt::Key_F12);
    EXPECT_EQ(dialog.ScopeMode, 3);
    EXPECT_EQ(dialog.FromDate, u"2024.04.30");
    EXPECT_EQ(dialog.ToDate, u"2024.03.15");
  }
  TFormSLScope92 dialog(nullptr, QDate(2024, 3, 15));
  dialog.show();
  clickOption(dialog, QStringLiteral("월  별"));
  QTest::keyClicks(dialog.findChild<TxEdit*>(QStringLiteral("xEdit2_FDate")), QStringLiteral("2023"));
  // Escape comes after an option was chosen and a year typed, so mode 0 shows that neither leaks
  // out of a cancelled dialog.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.ScopeMode, 0);
}

TEST_F(ScopeDialogsTest, Scope94PicksFromBlankBoxesAndConfirmsTrimmed) {
  TFormSLScope94 dialog;
  QStringList asked;
  dialog.setPicker([&](const QString& code, QString& value) {
    asked.append(code);
    value = QStringLiteral("생일");
    return true;
  });
  // Set before show(), so that the category box is already filled when Return is pressed in it
  // below.
  dialog.FromDate = QStringLiteral("2024.01.01");
  dialog.ToDate = QStringLiteral("2024.12.31");
  dialog.Category = QStringLiteral("VIP");
  dialog.show();
  auto* description = dialog.findChild<TxEdit*>(QStringLiteral("xEdit_Desc"));
  auto* category = dialog.findChild<TxEdit*>(QStringLiteral("xEdit_Bunru"));
  QTest::keyClick(category, Qt::Key_Return);  // filled: no picker
  EXPECT_TRUE(asked.isEmpty());
  QTest::keyClick(description, Qt::Key_Return);  // blank: the anniversary list
  // Exactly one code in the list also proves that the Return in the filled category box asked for
  // nothing.
  EXPECT_EQ(asked, QStringList{QStringLiteral("SLMS04")});
  EXPECT_EQ(description->text(), u"생일");
  category->setText(QStringLiteral(" 일반 "));
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_TRUE(dialog.Confirmed);
  EXPECT_EQ(dialog.Description, u"생일");
  EXPECT_EQ(dialog.Category, u"일반");
  EXPECT_EQ(dialog.FromDate, u"2024.01.01");
  EXPECT_EQ(dialog.ToDate, u"2024.12.31");
}

TEST_F(ScopeDialogsTest, Scope94CancelLeavesTheHostsValues) {
  TFormSLScope94 dialog;
  dialog.setPicker([](const QString&, QString&) { return false; });
  dialog.FromDate = QStringLiteral("2024.01.01");
  dialog.ToDate = QStringLiteral("2024.12.31");
  dialog.Description = QStringLiteral("결혼");
  dialog.show();
  dialog.findChild<TxEdit*>(QStringLiteral("xEdit_Desc"))->setText(QStringLiteral("다른것"));
  // Both edits stay in the boxes: the fields change only on confirmation, so the host can go on
  // using them after a cancel.
  dialog.findChild<TxEdit*>(QStringLiteral("xEdit_FDate"))->setText(QStringLiteral("2025.01.01"));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.Confirmed);
  EXPECT_EQ(dialog.FromDate, u"2024.01.01");
  EXPECT_EQ(dialog.ToDate, u"2024.12.31");
  EXPECT_EQ(dialog.Description, u"결혼");
  EXPECT_EQ(dialog.Category, u"");
}

// At the first opening (a settings folder, nothing stored) the range dialogs
// take the size of their few boxes, not the default size of a screen.
TEST_F(ScopeDialogsTest, RangeDialogsOpenAtTheSizeOfTheirBoxes) {
  ASSERT_TRUE(QDir().mkpath(perPcSettingsFolder()));
  TFormSLScope92 days(nullptr, QDate(2024, 3, 15));
  TFormSLScope94 anniversaries;
  // The casts give the list one element type; pointers to two different classes would not deduce.
  for (QDialog* dialog : {static_cast<QDialog*>(&days), static_cast<QDialog*>(&anniversaries)}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    dialog->show();
    EXPECT_EQ(dialog->size(), dialog->sizeHint());
    // Equality with the size hint would still hold if the hint itself grew to a screen's size, so
    // fixed limits are checked as well.
    EXPECT_LT(dialog->width(), 600);
    EXPECT_LT(dialog->height(), 480);
    dialog->reject();
  }
}

}  // namespace
