// The register's summary and import-layout dialogs driven offscreen.
#include "cms/members/register/import_layout_dialog.h"
#include "cms/members/register/member_summary_dialog.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/members/cms_member_fixture.h"
#include "tests/support/next_dialog.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

using MemberRegisterDialogsTest = CmsMemberFolderTest;

TEST_F(MemberRegisterDialogsTest, TheSummaryFillsItsLabelsFromTheTopWithTheTotalInBlue) {
  addMember(QStringLiteral("1"), {{"SLCMS21", QStringLiteral("11")}, {"SLCMS06", QStringLiteral("25")},
                                  {"SLCMS07", QStringLiteral("30000")}});
  addMember(QStringLiteral("2"), {{"SLCMS21", QStringLiteral("N1")}, {"SLCMS07", QStringLiteral("5000")}});
  // The 700 of this D2 member appears in none of the sums expected below: 30,000 + 5,000 gives the
  // 35,000 over two members.
  addMember(QStringLiteral("3"), {{"SLCMS21", QStringLiteral("D2")}, {"SLCMS07", QStringLiteral("700")}});
  TFormSLCashGuestSum dialog;
  QStringList texts;
  QString totalStyle;
  // Set up before exec(), which blocks until the dialog ends. The handler reads the labels while
  // the dialog is up, and its Escape is what lets exec() return.
  onNextDialog([&](QDialog& shown) {
    for (const char* name : {"Label_11", "Label_12", "Label_31", "Label_32", "Label_51", "Label_52", "Label_21",
                             "LabelSum01", "LabelSum02", "LabelSum03"})
      texts.append(shown.findChild<QLabel*>(QString::fromLatin1(name))->text().trimmed());
    totalStyle = shown.findChild<QLabel*>(QStringLiteral("LabelSum02"))->styleSheet();
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  dialog.exec();
  // Only day 25 has a line, from member 1. The total takes the next label, and the third stays
  // empty, so a shorter list leaves its blanks at the bottom.
  const QStringList expected = {"30,000", "1", "5,000", "1", "35,000", "2", "0", "25일      30,000 (   1)",
                                "합계      30,000 (   1)", ""};
  EXPECT_EQ(texts, expected);
  EXPECT_TRUE(totalStyle.contains(u"#0000FF"));
}

// One stored state of the settings file, the buttons it must select and what a save then writes.
struct LayoutCase {
  const char* cell;  // stored; nullptr: no file
  const char* pell;
  const char* dell;
  const char* shown;  // the selected buttons' names, last letters: "C1 P1 D1"
  const char* saved;  // CELL|PELL|DELL after a save
};

TEST_F(MemberRegisterDialogsTest, TheLayoutsShowAsStoredAndSaveAsTheButtonsSayWhileCancelWritesNothing) {
  const QString file = perPcSettingsFile(QStringLiteral("SLCASH.INI"));
  // With no file, the first choice of each group is selected. An empty DELL selects no D button
  // and is saved empty again. Values outside the choices, as in 9|7|X, show the last C and P
  // button and no D button, so a save rewrites them as 3|2| with nothing changed by hand.
  const QList<LayoutCase> cases = {
      {nullptr, nullptr, nullptr, "C1 P1 D1", "1|1|1"},
      {"2", "1", "1", "C2 P1 D1", "2|1|1"},
      {"3", "2", "", "C3 P2", "3|2|"},
      {"9", "7", "X", "C3 P2", "3|2|"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.shown);
    QFile::remove(file);
    if (c.cell)
      ini::writeValues(file, {{"CashSet", "CELL", QString::fromLatin1(c.cell)},
                              {"CashSet", "PELL", QString::fromLatin1(c.pell)},
                              {"CashSet", "DELL", QString::fromLatin1(c.dell)}});
    // Cancel runs first, while the file is still as stored or still absent. After a save it would
    // already hold the normalized values.
    for (const bool save : {false, true}) {
      const QByteArray before = bytesOf(file);
      TFormSLCashGuestSet dialog;
      QStringList selected;
      onNextDialog([&](QDialog& shown) {
        for (const char* name : {"C1", "C2", "C3", "P1", "P2", "D1"})
          if (shown.findChild<QRadioButton*>(QStringLiteral("RadioButton") + QString::fromLatin1(name))->isChecked())
            selected.append(QString::fromLatin1(name));
        QTest::keyClick(&shown, save ? Qt::Key_F12 : Qt::Key_Escape);
      });
      // F12 ends the dialog with 1, Escape with 0.
      EXPECT_EQ(dialog.exec(), save ? 1 : 0);
      EXPECT_EQ(selected.join(u' '), QString::fromLatin1(c.shown));
      if (!save) {
        EXPECT_EQ(bytesOf(file), before);
        continue;
      }
      const ImportLayoutSettings stored = readImportLayoutSettings();
      EXPECT_EQ(QStringList({stored.cell, stored.pell, stored.dell}).join(u'|'), QString::fromLatin1(c.saved));
    }
  }
}

}  // namespace
