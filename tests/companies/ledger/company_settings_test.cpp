// The company screen's settings: what a fresh PC proposes and shows, what
// the dialog writes, and what the company screen then reads.
#include "companies/ledger/company_screen_settings.h"
#include "companies/ledger/company_settings_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "tests/support/program_folder_fixture.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the settings dialog by the object names of its controls and checks what the company
// screen makes of the result. The INI file is the link between the two: the dialog saves on F12 or
// saveSettings(), and readCompanyScreenSettings() is then called afresh to see the stored state.
// One test also reads the raw lines, so that key order and spelling are pinned as well as values.
// Stored settings a test starts from have to be written before the dialog is built.
class CompanySettingsTest : public ProgramFolderTest {
 protected:
  // No slash is added before LOG, so this relies on home() ending in one.
  QString settingsFile() const { return home() + QStringLiteral("LOG/CORPMAIN.INI"); }

  // findChild() gives null for an unknown name. One test uses that to show a box does not exist;
  // elsewhere the result is dereferenced at once, so a renamed control crashes the test instead of
  // failing an expectation.
  static QCheckBox* box(QDialog& dialog, const QString& name) { return dialog.findChild<QCheckBox*>(name); }
  static TxEdit* edit(QDialog& dialog, const QString& name) { return dialog.findChild<TxEdit*>(name); }

  // Keeps the order of settings.labels, so comparing with a list checks the sequence of the labels
  // as well as their words.
  static QStringList captions(const CompanyScreenSettings& settings) {
    QStringList shown;
    for (const CompanyFieldLabel& label : settings.labels) shown << label.caption();
    return shown;
  }

  // Catches the message boxes raised during a test, so that a test can require that there were
  // none.
  ScriptedMessageBoxes boxes;
};

// Without CORPMAIN.INI the dialog proposes other words for the first three
// labels while the screen keeps its own; saving untouched changes no label.
TEST_F(CompanySettingsTest, FreshPcProposesWordsTheScreenDoesNotShow) {
  const QStringList builtIn = {"*구분일자", "*고객분류", "업 체 명", "개업일자", "년매출액", "종업원수", "비고 - 1",
                               "비고 - 2", "비고 - 3", "기타 - 1",  "기타 - 2", "기타 - 3", "기타 - 4"};
  // Read before the dialog has saved anything, so these captions come from the defaults for
  // SettingsDefaults::Screen.
  EXPECT_EQ(captions(readCompanyScreenSettings(SettingsDefaults::Screen)), builtIn);

  TFormCorpMainSet dialog;
  dialog.show();
  EXPECT_EQ(dialog.pages()->currentIndex(), 0);
  EXPECT_EQ(edit(dialog, QStringLiteral("xEditFLD07"))->text(), QStringLiteral("가입일자"));
  EXPECT_EQ(edit(dialog, QStringLiteral("xEditFLD04"))->text(), QStringLiteral("회원분류"));
  EXPECT_EQ(edit(dialog, QStringLiteral("xEditFLD01"))->text(), QStringLiteral("클 럽 명"));
  EXPECT_EQ(edit(dialog, QStringLiteral("xEditCorpMode"))->text(), QStringLiteral("병원"));
  EXPECT_TRUE(box(dialog, QStringLiteral("CheckBoxHAN43"))->isChecked());
  EXPECT_TRUE(box(dialog, QStringLiteral("CheckBoxDUP27"))->isChecked());
  EXPECT_EQ(box(dialog, QStringLiteral("CheckBoxHAN07")), nullptr);  // the date has no HAN key
  ASSERT_TRUE(dialog.saveSettings());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  const CompanyScreenSettings screen = readCompanyScreenSettings(SettingsDefaults::Screen);
  EXPECT_EQ(captions(screen), builtIn);
  // label is the stored word and caption() what the screen shows. With CHK07=N the stored word
  // stays out of the caption, which is why builtIn still matches above.
  EXPECT_EQ(screen.labelOf(QStringLiteral("SLM07"))->label, QStringLiteral("가입일자"));  // stored, not shown
  // Every key in the order the save writes them.
  const QStringList lines = cp949::decode(bytesOf(settingsFile())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // One section line, 3 switches, 10 HAN, 13 FLD, 13 CHK, 7 DUP and 2 CorpMode lines make 49. The
  // indexes below follow from these sums: FLD starts at 1 + 3 + 10 = 14, CHK at 27 and DUP at 40.
  // A new key shifts every index after it.
  ASSERT_EQ(lines.size(), 1 + 3 + 10 + 13 + 13 + 7 + 2);
  EXPECT_EQ(lines.mid(0, 6), QStringList({"[SET]", "NOZIP=N", "GoMemo=N", "AddPic=N", "HAN41=Y", "HAN43=Y"}));
  EXPECT_EQ(lines[14], QStringLiteral("FLD07=가입일자"));
  EXPECT_EQ(lines[27], QStringLiteral("CHK07=N"));
  EXPECT_EQ(lines[30], QStringLiteral("CHK41=N"));
  EXPECT_EQ(lines[31], QStringLiteral("CHK43=N"));
  EXPECT_EQ(lines.mid(40), QStringList({"DUP01=Y", "DUP13=Y", "DUP12=Y", "DUP27=Y", "DUP28=Y", "DUP34=Y", "DUP35=Y",
                                        "CCorpMode=N", "FCorpMode=병원"}));
}

// What the user changes in the dialog is what the screen reads.
TEST_F(CompanySettingsTest, ChangesReachTheScreen) {
  TFormCorpMainSet dialog;
  dialog.show();
  box(dialog, QStringLiteral("CheckBoxNoZIP"))->setChecked(true);
  box(dialog, QStringLiteral("CheckBoxHAN43"))->setChecked(false);  // "11. 기타 - 2"
  box(dialog, QStringLiteral("CheckBoxCHK07"))->setChecked(true);   // "가입일자" as proposed
  box(dialog, QStringLiteral("CheckBoxCHK01"))->setChecked(true);
  // The word is emptied while its CHK box is on, so the empty word itself has to reach the screen
  // instead of the built-in one. SLM04 below does the same for a label that carries a star.
  edit(dialog, QStringLiteral("xEditFLD01"))->setText(QString());
  box(dialog, QStringLiteral("CheckBoxCHK04"))->setChecked(true);
  edit(dialog, QStringLiteral("xEditFLD04"))->setText(QString());
  for (const char* key : {"DUP01", "DUP13", "DUP12", "DUP27", "DUP28", "DUP34", "DUP35"})
    box(dialog, QStringLiteral("CheckBox") + QLatin1String(key))->setChecked(false);
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  const CompanyScreenSettings screen = readCompanyScreenSettings(SettingsDefaults::Screen);
  EXPECT_TRUE(screen.noZip);
  // HAN43 governs SLC43 alone here: SLC42, left untouched, keeps its input mode.
  EXPECT_FALSE(screen.labelOf(QStringLiteral("SLC43"))->hangulInput);
  EXPECT_TRUE(screen.labelOf(QStringLiteral("SLC42"))->hangulInput);
  EXPECT_EQ(screen.labelOf(QStringLiteral("SLM07"))->caption(), QStringLiteral("*가입일자"));
  EXPECT_EQ(screen.labelOf(QStringLiteral("SLM04"))->caption(), QStringLiteral("*"));  // an empty word, starred
  EXPECT_EQ(screen.labelOf(QStringLiteral("SLM01"))->caption(), QString());
  // Nine fields are checked though seven DUP boxes were cleared. SLM29 and SLM36 have no box among
  // the seven and must still go off with them.
  for (const char* field : {"SLM01", "SLM13", "SLM12", "SLM27", "SLM29", "SLM28", "SLM34", "SLM36", "SLM35"})
    EXPECT_FALSE(screen.checksDuplicates(QString::fromLatin1(field))) << field;
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CompanySettingsTest, CancelWritesNothingAndOnlyYMeansYes) {
  // NOZIP and DUP27 are left out on purpose, so the checks at the end also show what a missing key
  // means: no for NOZIP, yes for DUP27.
  writeFile(settingsFile(), QStringLiteral("[SET]\r\nGoMemo=y\r\nAddPic=Y\r\nDUP28=N\r\n"));
  TFormCorpMainSet dialog;
  dialog.show();
  EXPECT_FALSE(box(dialog, QStringLiteral("CheckBoxGoMemo"))->isChecked());
  EXPECT_TRUE(box(dialog, QStringLiteral("CheckBoxAddPic"))->isChecked());
  EXPECT_FALSE(box(dialog, QStringLiteral("CheckBoxDUP28"))->isChecked());
  box(dialog, QStringLiteral("CheckBoxNoZIP"))->setChecked(true);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(readCompanyScreenSettings(SettingsDefaults::Screen).noZip);
  EXPECT_TRUE(readCompanyScreenSettings(SettingsDefaults::Screen).checksDuplicates(QStringLiteral("SLM27")));
  EXPECT_FALSE(readCompanyScreenSettings(SettingsDefaults::Screen).checksDuplicates(QStringLiteral("SLM28")));
}

}  // namespace
