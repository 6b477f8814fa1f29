// The seek routines and their quick search dialogs, driven as a user would:
// text typed into the search edit, keys pressed, the dialog closing with
// the row chosen; and what the dialog keeps for its next showing.
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "office/agency/shell_table_layouts.h"
#include "foundation/edit/masked_edit.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/next_dialog.h"
#include "placement/search/quick_search_dialog.h"
#include "placement/search/seek_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

namespace {

class SeekDialogsTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerShellTables();
    for (const char* file : {"ILTABLE15.DBF", "ILTABLE16.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    addRow("ILTABLE15.DBF", {{"SEQ", QStringLiteral("  1")},
                             {"DATA", QStringLiteral("취업")},
                             {"COLOR", QStringLiteral("255")},
                             {"FCOLOR", QStringLiteral("16711680")}});
    seeker("         1", "KIM", "KIM0212345678", "SEOUL", "취업");
    seeker("         2", "LEE", "LEE01099998888", "BUSAN", "");
    seeker("         7", "O\"NEIL", "O\"NEIL", "BUSAN2", "");
    seeker("1234567890", "PARK", "PARK", "DAEGU", "");
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         1")},
                       {"ILS11", QStringLiteral("         4")},
                       {"ILS12", QStringLiteral("HONG")},
                       {"SLM55", QStringLiteral("HONG")},
                       {"ILS51", QStringLiteral("X")}});
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         2")},
                       {"ILS11", QStringLiteral("         5")},
                       {"ILS12", QStringLiteral("ZETA")},
                       {"SLM68", QStringLiteral("HONG")},
                       {"ILS34", QStringLiteral("031")},
                       {"ILS35", QStringLiteral("010")},
                       {"ILS51", QStringLiteral("Y")}});
  }

  static void seeker(const char* code, const char* name, const char* key, const char* address, const char* state) {
    addRow("ILM.DBF", {{"ILM01", QString::fromLatin1(code)},
                       {"ILM03", QString::fromLatin1(name)},
                       {"SLM55", QString::fromLatin1(key)},
                       {"SLM66", QString::fromLatin1(address)},
                       {"ILM13", QStringLiteral("02-%1").arg(QString::fromLatin1(name))},
                       {"ILM14", QStringLiteral("010-%1").arg(QString::fromLatin1(name))},
                       {"ILM44", QString::fromUtf8(state)}});
  }

  static TxEdit* edit(QDialog& dialog) { return dialog.findChild<TxEdit*>(QStringLiteral("xEditData")); }
  static QString message(QDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text(); }

  // Types text into the search edit of the next dialog and presses Enter;
  // then, while the dialog is still open, runs then.
  static void typeAndSearch(const QString& text, std::function<void(QDialog&)> then = {}) {
    onNextDialog([text, then](QDialog& dialog) {
      edit(dialog)->setText(text);
      QTest::keyClick(edit(dialog), Qt::Key_Return);
      if (dialog.isVisible() && then) then(dialog);
    });
  }

  ScriptedMessageBoxes m_boxes;
};

TEST_F(SeekDialogsTest, SlashCodeClosesAtOnceWithTheRowsFields) {
  typeAndSearch(QStringLiteral("/7"));
  SeekResult result;
  EXPECT_TRUE(SeekJobSeeker(0, QString(), result));
  EXPECT_EQ(result.RecNo, 3);
  EXPECT_EQ(result.Code, QStringLiteral("         7"));
  EXPECT_EQ(result.Name, QStringLiteral("O\"NEIL    "));
  EXPECT_TRUE(result.Blank.isEmpty());
  EXPECT_EQ(result.Phone1.trimmed(), QStringLiteral("02-O\"NEIL"));
  EXPECT_EQ(result.Phone2.trimmed(), QStringLiteral("010-O\"NEIL"));
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(SeekDialogsTest, CancelKeepsTheCallersTexts) {
  onNextDialog([](QDialog& dialog) { QTest::keyClick(edit(dialog), Qt::Key_Escape); });
  SeekResult result{5,
                    QStringLiteral("code"),
                    QStringLiteral("name"),
                    QStringLiteral("b"),
                    QStringLiteral("p1"),
                    QStringLiteral("p2")};
  EXPECT_FALSE(SeekJobSeeker(0, QString(), result));
  EXPECT_EQ(result.RecNo, 0);
  EXPECT_EQ(QStringList({result.Code, result.Name, result.Blank, result.Phone1, result.Phone2}),
            QStringList({"code", "name", "b", "p1", "p2"}));
}

// Several rows keep the dialog open with their count; Down moves the grid
// and F12 chooses its row.
TEST_F(SeekDialogsTest, ManyRowsAreCountedAndTheGridRowIsChosen) {
  QString shown;
  onNextDialog([&](QDialog& dialog) {
    QTest::keyClick(edit(dialog), Qt::Key_3, Qt::AltModifier);  // the address key
    edit(dialog)->setText(QStringLiteral("busan"));
    QTest::keyClick(edit(dialog), Qt::Key_Return);
    shown = message(dialog);
    QTest::keyClick(&dialog, Qt::Key_Down);
    QTest::keyClick(dialog.findChild<QTableView*>(QStringLiteral("DBGrid1")), Qt::Key_F12);
  });
  SeekResult result;
  EXPECT_TRUE(SeekJobSeeker(0, QString(), result));
  EXPECT_EQ(shown, QStringLiteral("해당자료가 2개 존재합니다."));
  EXPECT_EQ(result.Code, QStringLiteral("         7"));  // the second of LEE and O"NEIL in name order
}

TEST_F(SeekDialogsTest, HostFilterNarrowsEvenABlankSearch) {
  typeAndSearch(QString());
  SeekResult result;
  EXPECT_TRUE(SeekJobSeeker(1, QStringLiteral("ILM01 = \"         2\""), result));
  EXPECT_EQ(result.Name.trimmed(), QStringLiteral("LEE"));

  // Without the switch the filter is not in force: four rows, nothing chosen.
  QString shown;
  typeAndSearch(QString(), [&](QDialog& dialog) {
    shown = message(dialog);
    dialog.reject();
  });
  EXPECT_FALSE(SeekJobSeeker(0, QStringLiteral("ILM01 = \"         2\""), result));
  EXPECT_EQ(shown, QStringLiteral("해당자료가 4개 존재합니다."));
}

TEST_F(SeekDialogsTest, PlacementHandsBackTheOffersCodeAndEmployer) {
  typeAndSearch(QStringLiteral("hong"));
  SeekResult result;
  EXPECT_TRUE(SeekPlacement(1, QStringLiteral("ILS51 = \"Y\""), result));
  EXPECT_EQ(result.RecNo, 2);
  EXPECT_EQ(result.Code, QStringLiteral("         5"));
  EXPECT_EQ(result.Name.trimmed(), QStringLiteral("ZETA"));
  EXPECT_EQ(result.Phone1.trimmed(), QStringLiteral("031"));
  EXPECT_EQ(result.Phone2.trimmed(), QStringLiteral("010"));
}

// The first showing holds "_" and starts on the last row in code order;
// closing keeps the search key, the boxes and the text for the next one.
TEST_F(SeekDialogsTest, DialogStartsAtTheLastCodeAndKeepsItsState) {
  QString firstText;
  onNextDialog([&](QDialog& dialog) {
    firstText = edit(dialog)->text();
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  SeekResult result;
  EXPECT_TRUE(SeekJobSeeker(0, QString(), result));
  EXPECT_EQ(firstText, QStringLiteral("_"));
  EXPECT_EQ(result.Code, QStringLiteral("1234567890"));

  onNextDialog([](QDialog& dialog) {
    QTest::keyClick(edit(dialog), Qt::Key_2, Qt::AltModifier);
    edit(dialog)->setText(QStringLiteral("nowhere"));
    QTest::keyClick(edit(dialog), Qt::Key_Return);
    EXPECT_EQ(message(dialog), QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
    dialog.reject();
  });
  EXPECT_FALSE(SeekJobSeeker(0, QString(), result));
  EXPECT_EQ(xFoundRead(QStringLiteral("iKSupSeekX4")), 1);
  EXPECT_EQ(xIniRead(QStringLiteral("iKSupSeekX4"), QStringLiteral("SDATA"), QString()), QStringLiteral("NOWHERE"));
  EXPECT_EQ(xIniRead(QStringLiteral("iKSupSeekX4"), QStringLiteral("SORT"), QString()), QStringLiteral("1"));
  EXPECT_EQ(xIniRead(QStringLiteral("iKSupSeekX4"), QStringLiteral("NEXT"), QString()), QStringLiteral("N"));
  EXPECT_EQ(xIniRead(QStringLiteral("iKSupSeekX4"), QStringLiteral("COUNT"), QString()), QStringLiteral("0"));
}

TEST_F(SeekDialogsTest, StateColoursPaintTheNameAndStateOfTheRow) {
  TFormIkSupSeek dialog;
  onNextDialog([](QDialog& shown) {
    const QAbstractItemModel* grid = shown.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model();
    const int name = 2;    // ILM03
    const int state = 33;  // ILM44
    int kim = -1;
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->index(row, name).data().toString() == u"KIM") kim = row;
    ASSERT_GE(kim, 0);
    EXPECT_EQ(grid->index(kim, name).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(grid->index(kim, state).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_FALSE(grid->index(kim, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(255, 0, 0));
    EXPECT_FALSE(grid->index(kim == 0 ? 1 : 0, name).data(Qt::BackgroundRole).value<QColor>() == QColor(255, 0, 0));
    shown.reject();
  });
  dialog.exec();
}

// Counts the widgets shown while they are windows of their own.
class WindowShowCounter : public QObject {
 public:
  int shown = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      ++shown;
    return false;
  }
};

// Building the dialog shows none of its parts as a window of its own (a
// check box flashing up as a window, which the window rule then took for
// the window the user works in).
TEST_F(SeekDialogsTest, NoPartOfTheDialogIsShownAsAWindowOfItsOwn) {
  for (const QuickSearchLedger* ledger : {&jobSeekerSearch(), &jobOfferSearch(), &placementSearch()}) {
    WindowShowCounter counter;
    qApp->installEventFilter(&counter);
    { QuickSearchDialog dialog(*ledger); }
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(counter.shown, 0) << ledger->caption.toStdString();
  }
}

}  // namespace
