// The reports' two range dialogs and the result report's settings dialog,
// offscreen: each shows what is stored, writes its keys on its confirming
// button and nothing on cancel.
#include "cms/members/reports/cms_report_settings.h"
#include "cms/members/reports/report_range_dialogs.h"
#include "cms/members/reports/result_report_settings_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/lookup_lists/lookup_list_layout.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/members/cms_member_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives the dialogs the way a user does: a dialog is shown, its widgets are found by object name
// and changed, and a button or key ends it. The checks then cover both ends, the public result
// fields of the dialog and the settings file on disk. A later dialog of the same class is opened
// to show that stored values come back from the file. Within a test the order matters, because the
// cancel checks compare against what an earlier save wrote or did not write.
class ReportDialogTest : public CmsMemberFolderTest {
 protected:
  template <typename T>
  static T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because gtest's fatal checks can only stand in functions that
    // return void. The widget name goes into the failure text.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  static void show(QDialog& dialog) {
    dialog.show();
    // The fatal check leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }

  static QStringList items(QComboBox* list) {
    QStringList all;
    // Blank entries are kept, so a comparison covers the order and the empty rows of a list as
    // well.
    for (int i = 0; i < list->count(); ++i) all << list->itemText(i);
    return all;
  }

  static QString scopeFile() { return perPcSettingsFile(QStringLiteral("SLSCOPE.INI")); }
  // This file lies under the data folder that the PCs share, whereas the one above is a file per
  // PC.
  static QString scope07File() { return dataFolder() + QStringLiteral("/LOG/SLScope07.INI"); }
};

TEST_F(ReportDialogTest, CollectionRangeOffersTheListsAndKeepsItsChoicePerPc) {
  dbf::Table::create(dataPath("SLWITH.DBF"), lookupListLayout().fields);
  addRow("SLWITH.DBF", {{"ASM19", QStringLiteral("김담당")}, {"SLM04", QStringLiteral("일반")}});
  // The second row has no ASM19. The first list therefore ends in a blank entry, while the other
  // shows both SLM04 texts; each list also starts with a blank.
  addRow("SLWITH.DBF", {{"SLM04", QStringLiteral("기업")}});
  {
    TFormSLScope05 dialog;
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 수납관리"));
    EXPECT_EQ(items(child<QComboBox>(&dialog, "ComboBoxMan")), (QStringList{"", "김담당", ""}));
    EXPECT_EQ(items(child<QComboBox>(&dialog, "ComboBoxBun")), (QStringList{"", "일반", "기업"}));
    EXPECT_TRUE(child<QRadioButton>(&dialog, "RadioButtonS1")->isChecked());
    // With nothing stored the box shows "_", which is not among its entries, so this is the edit
    // text and not a chosen item. The untouched box gives the same "_" back in ScopeBun.
    EXPECT_EQ(child<QComboBox>(&dialog, "ComboBoxMan")->currentText(), QStringLiteral("_"));
    child<QRadioButton>(&dialog, "RadioButtonS2")->setChecked(true);
    // Typed with a blank on either side; both ScopeMan and the stored key are expected without
    // them.
    child<QComboBox>(&dialog, "ComboBoxMan")->setEditText(QStringLiteral(" 김담당 "));
    child<QPushButton>(&dialog, "BitBtnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ScopeMode, QStringLiteral("2"));
    EXPECT_EQ(dialog.ScopeMan, QStringLiteral("김담당"));
    EXPECT_EQ(dialog.ScopeBun, QStringLiteral("_"));
    EXPECT_EQ(dialog.DataPath, xDataPath());
  }
  EXPECT_EQ(ini::readValue(scopeFile(), QStringLiteral("SCOPE05"), QStringLiteral("Mode"), {}), QStringLiteral("2"));
  EXPECT_EQ(ini::readValue(scopeFile(), QStringLiteral("SCOPE05"), QStringLiteral("Man"), {}), QStringLiteral("김담당"));

  // Taken before the second dialog is opened, so that a write while opening would be noticed as
  // well as one on cancel.
  const QByteArray stored = bytesOf(scopeFile());
  TFormSLScope05 again;
  show(again);
  EXPECT_TRUE(child<QRadioButton>(&again, "RadioButtonS2")->isChecked());
  EXPECT_EQ(child<QComboBox>(&again, "ComboBoxMan")->currentText(), QStringLiteral("김담당"));
  // Something has to differ from the stored choice before Escape; otherwise an unwanted save would
  // write the same bytes and pass.
  child<QRadioButton>(&again, "RadioButtonS3")->setChecked(true);
  QTest::keyClick(&again, Qt::Key_Escape);
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_EQ(bytesOf(scopeFile()), stored);
}

TEST_F(ReportDialogTest, AccountListRangeKeepsItsMonthsAndStateForEveryPc) {
  {
    // The date passed in supplies the range while none is stored: 2024-05-31 gives 2024.05 for
    // both ends.
    TFormSLScope07 dialog(nullptr, QDate(2024, 5, 31));
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 범위설정"));
    EXPECT_EQ(child<TxEdit>(&dialog, "xEditFDate")->text(), QStringLiteral("2024.05"));
    EXPECT_EQ(child<TxEdit>(&dialog, "xEditTDate")->text(), QStringLiteral("2024.05"));
    EXPECT_TRUE(child<QRadioButton>(&dialog, "RadioButtonS1")->isChecked());
    child<TxEdit>(&dialog, "xEditFDate")->setText(QStringLiteral("2024.01"));
    child<TxEdit>(&dialog, "xEditTDate")->setText(QStringLiteral("2024.12"));
    child<QRadioButton>(&dialog, "RadioButtonS2")->setChecked(true);
    // The key goes to the edit field, not to the dialog, so this also shows that F12 confirms
    // while a field has the keyboard.
    QTest::keyClick(child<TxEdit>(&dialog, "xEditTDate"), Qt::Key_F12);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FromMonth, QStringLiteral("2024.01"));
    EXPECT_EQ(dialog.ToMonth, QStringLiteral("2024.12"));
    EXPECT_EQ(dialog.StateText, QStringLiteral("승인완료"));
  }
  // STAT holds the state's text, unlike Mode in the other range dialog, which holds a number.
  EXPECT_EQ(ini::readValue(scope07File(), QStringLiteral("SET"), QStringLiteral("STAT"), {}), QStringLiteral("승인완료"));
  EXPECT_EQ(ini::readValue(scope07File(), QStringLiteral("SET"), QStringLiteral("FDATE"), {}), QStringLiteral("2024.01"));

  const QByteArray stored = bytesOf(scope07File());
  // January 2025 would give 2025.01 if the date were used. The stored 2024.12 has to win over it.
  TFormSLScope07 again(nullptr, QDate(2025, 1, 2));
  show(again);
  EXPECT_EQ(child<TxEdit>(&again, "xEditTDate")->text(), QStringLiteral("2024.12"));
  EXPECT_TRUE(child<QRadioButton>(&again, "RadioButtonS2")->isChecked());
  child<QRadioButton>(&again, "RadioButtonS1")->setChecked(true);
  child<QPushButton>(&again, "BitBtnCancel")->click();
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_EQ(bytesOf(scope07File()), stored);
}

// A month that is no month, or a range that ends before it starts, would
// print an empty list as if no member's withdrawals ended then: the dialog
// says so and stays open, the stored range kept.
TEST_F(ReportDialogTest, AccountListRangeRefusesMonthsThatAreNone) {
  // The first two cases spoil one end each, month 13 at the start and month 00 at the end; the
  // third leaves the start as an empty mask. The last has two real months in the wrong order and
  // gets a message of its own.
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"2027.13", "2027.12", "출금종료월은 9999.99 형식의 년월로 입력하세요 (예: 2026.12)"},
      {"2027.01", "2027.00", "출금종료월은 9999.99 형식의 년월로 입력하세요 (예: 2026.12)"},
      {"    .  ", "2027.12", "출금종료월은 9999.99 형식의 년월로 입력하세요 (예: 2026.12)"},
      {"2027.12", "2026.01", "출금종료월의 시작월이 끝월보다 늦습니다"},
  };
  for (const auto& [from, to, message] : cases) {
    SCOPED_TRACE(from);
    // Made anew for each case, so the count of one below belongs to this case alone.
    ScriptedMessageBoxes boxes;
    TFormSLScope07 dialog(nullptr, QDate(2026, 12, 14));
    show(dialog);
    child<TxEdit>(&dialog, "xEditFDate")->setText(QString::fromLatin1(from));
    child<TxEdit>(&dialog, "xEditTDate")->setText(QString::fromLatin1(to));
    child<QPushButton>(&dialog, "BitBtnOK")->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].message, QString::fromUtf8(message));
    // No range was saved before, so the mere existence of the file would betray a write, including
    // one from an earlier case.
    EXPECT_FALSE(QFile::exists(scope07File()));
    dialog.reject();
  }
}

TEST_F(ReportDialogTest, ResultReportSettingsWriteTheirFourKeysOnSaveOnly) {
  const QString file = perPcSettingsFile(QStringLiteral("SLCashBill.INI"));
  {
    TFormSLCashShowSet dialog;
    show(dialog);
    // The form buttons are taken by position: the first is the default, and the second is stored
    // as BFORM "2".
    EXPECT_TRUE(dialog.findChildren<QRadioButton*>()[0]->isChecked());
    EXPECT_EQ(child<TxEdit>(&dialog, "xEditTitle")->text(), QStringLiteral("수납관리"));
    // Changed before Escape, so that the missing file shows the cancel discarding a real change.
    child<QCheckBox>(&dialog, "CheckBoxTitle")->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(QFile::exists(file));
  }
  {
    TFormSLCashShowSet dialog;
    show(dialog);
    dialog.findChildren<QRadioButton*>()[1]->setChecked(true);
    child<TxEdit>(&dialog, "xEditTitle")->setText(QStringLiteral("월별출금"));
    child<QCheckBox>(&dialog, "CheckBoxTitle")->setChecked(true);
    child<QCheckBox>(&dialog, "CheckBoxLine")->setChecked(true);
    child<QPushButton>(&dialog, "BitBtnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // Read back through the settings function and not from the dialog, which is gone by now.
  const ResultReportSettings saved = readResultReportSettings();
  EXPECT_EQ(saved.BFORM, QStringLiteral("2"));
  EXPECT_EQ(saved.BTITLEOK, QStringLiteral("Y"));
  EXPECT_EQ(saved.BTITLE, QStringLiteral("월별출금"));
  EXPECT_EQ(saved.BNOLINE, QStringLiteral("Y"));

  TFormSLCashShowSet again;
  show(again);
  EXPECT_TRUE(again.findChildren<QRadioButton*>()[1]->isChecked());
  EXPECT_TRUE(child<QCheckBox>(&again, "CheckBoxLine")->isChecked());
  EXPECT_EQ(child<TxEdit>(&again, "xEditTitle")->text(), QStringLiteral("월별출금"));
}

}  // namespace
