// The other details of a company under the offscreen platform: the values
// kept per company under the installation's item names, the pick lists the
// first twelve items offer, the list editor's shifts and the renaming of
// the items, read back with python3-dbf and from SLCOM.INI.
#include "tests/companies/satellite_fixture.h"

#include "companies/details/detail_names_dialog.h"
#include "companies/details/other_details_dialog.h"
#include "companies/details/pick_list_editor.h"
#include "companies/details/pick_list_menu.h"
#include "foundation/edit/masked_edit.h"
#include "platform/ini/ini_file.h"
#include "tests/support/next_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString kOwnerKey = QStringLiteral("         3C");

class OtherDetailsTest : public SatelliteTest {
 protected:
  QString settingsFile() const { return dataFolder() + QStringLiteral("/LOG/SLCOM.INI"); }

  static void clickLabel(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }

  static void enterIn(QWidget* field) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
  }

  // Opens the details of company 3, runs work on the shown dialog, closes it.
  void withDetails(const std::function<void(TFormSLCom&)>& work) {
    TFormSLCom details;
    details.OwnerKey = kOwnerKey;
    details.OwnerName = QStringLiteral(" 한빛 상사 ");
    details.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&details));
    work(details);
    details.close();
  }

  ScriptedMessageBoxes boxes{true};
};

TEST_F(OtherDetailsTest, ValuesAreKeptPerCompanyUnderTheItemNames) {
  writeFile(settingsFile(), QStringLiteral("[FORM]\r\nFLD05=렌즈\r\n"));
  addRow("SLCOM.DBF", {{"SLCOM01", QStringLiteral("         4C")}, {"SLCOM02", QStringLiteral("남의 것")}});
  withDetails([](TFormSLCom& details) {
    EXPECT_EQ(details.windowTitle(), QStringLiteral(" 기타내역 ( 한빛 상사 )"));
    EXPECT_EQ(details.itemLabel(2)->text(), QStringLiteral("*Computer"));
    EXPECT_EQ(details.itemLabel(5)->text(), QStringLiteral("*렌즈"));
    EXPECT_EQ(details.itemLabel(13)->text(), QStringLiteral("*ETC( 2)"));
    EXPECT_EQ(details.itemLabel(14)->text(), QStringLiteral(" ETC( 3)"));
    EXPECT_EQ(details.itemLabel(21)->text(), QStringLiteral(" ETC(10)"));
    for (int item = 2; item <= 21; ++item) EXPECT_TRUE(details.itemEdit(item)->text().isEmpty()) << item;
    details.itemEdit(2)->setText(QStringLiteral("펜티엄"));
    details.itemEdit(21)->setText(QStringLiteral("비고"));
    QTest::keyClick(&details, Qt::Key_F12);
    EXPECT_EQ(details.result(), QDialog::Accepted);
  });
  withDetails([](TFormSLCom& details) {
    EXPECT_EQ(details.itemEdit(2)->text(), QStringLiteral("펜티엄"));
    details.itemEdit(2)->setText(QStringLiteral("코어"));
    details.save();
  });
  const QList<PeerRow> rows = peerRecords("SLCOM.DBF");
  EXPECT_EQ(peerColumn(rows, "SLCOM01"), QStringList({"+4C", "+3C"}));
  EXPECT_EQ(rows[1]["SLCOM02"].trimmed(), QStringLiteral("코어"));
  EXPECT_EQ(rows[1]["SLCOM21"].trimmed(), QStringLiteral("비고"));
  EXPECT_EQ(rows[0]["SLCOM02"].trimmed(), QStringLiteral("남의 것"));

  // Renaming an item is shared through the data folder's settings.
  QFile::remove(settingsFile());
  QDir(dataFolder() + QStringLiteral("/LOG")).removeRecursively();
  withDetails([](TFormSLCom& details) {
    onNextDialog([](QDialog& dialog) {
      auto& names = static_cast<TFormSLComSet&>(dialog);
      EXPECT_EQ(names.nameEdit(5)->text(), QStringLiteral("VideoCard"));
      names.nameEdit(3)->setText(QStringLiteral("보드"));
      QTest::keyClick(&names, Qt::Key_F12);
    });
    QTest::keyClick(&details, Qt::Key_F9);
    EXPECT_EQ(details.itemLabel(3)->text(), QStringLiteral("*보드"));
  });
  EXPECT_EQ(ini::readValue(settingsFile(), QStringLiteral("FORM"), QStringLiteral("FLD03"), {}), QStringLiteral("보드"));
  EXPECT_EQ(ini::readValue(settingsFile(), QStringLiteral("FORM"), QStringLiteral("FLD21"), {}), QStringLiteral("ETC(10)"));
}

// A click on an item's name, or Enter in its empty edit, picks from that
// item's own list; Enter in a filled edit only moves on.
TEST_F(OtherDetailsTest, ItemsPickFromTheirOwnList) {
  addRow("SLCOMT.DBF", {{"SLCOMT02", QStringLiteral("A")}, {"SLCOMT05", QStringLiteral("광각렌즈")}});
  addRow("SLCOMT.DBF", {{"SLCOMT02", QStringLiteral("B")}});
  withDetails([&](TFormSLCom& details) {
    QStringList columns;
    const auto pickRow = [&columns](int row) {
      onNextDialog([&columns, row](QDialog& dialog) {
        auto& menu = static_cast<TFormSLComMenu&>(dialog);
        columns << menu.grid()->model()->headerData(0, Qt::Horizontal).toString();
        menu.grid()->setCurrentIndex(menu.grid()->model()->index(row, 0));
        QTest::keyClick(menu.grid(), Qt::Key_Return);
      });
    };
    pickRow(0);
    clickLabel(details.itemLabel(5));
    EXPECT_EQ(details.itemEdit(5)->text(), QStringLiteral("광각렌즈"));
    details.activateWindow();  // back from the list, as the window manager gives it
    EXPECT_TRUE(QTest::qWaitFor([&] { return details.itemEdit(6)->hasFocus(); })) << "a click picks and moves on";
    pickRow(1);
    enterIn(details.itemEdit(2));
    EXPECT_EQ(details.itemEdit(2)->text(), QStringLiteral("B"));
    details.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return details.itemEdit(2)->hasFocus(); })) << "Enter picks and stays";
    EXPECT_EQ(columns, QStringList({"VideoCard", "Computer"}));

    enterIn(details.itemEdit(2));  // filled: no list, the focus moves on
    EXPECT_FALSE(details.itemEdit(2)->hasFocus());
    EXPECT_EQ(columns.size(), 2);
  });
}

// The list editor: delete row 2 of A, B, C; a blank after row 1, typed in
// place; new entries at the end. The other lists stay where they are.
TEST_F(OtherDetailsTest, ListEditorShiftsItsColumn) {
  for (const char* entry : {"A", "B", "C"})
    addRow("SLCOMT.DBF", {{"SLCOMT03", QString::fromLatin1(entry)}, {"SLCOMT04", QString::fromLatin1(entry) + u'4'}});
  TFormSLComTable editor(QStringLiteral("SLCOMT03"), QStringLiteral("MainBoard"));
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  EXPECT_EQ(editor.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("MainBoard"));
  EXPECT_EQ(editor.entryEdit()->text(), QStringLiteral("A"));

  editor.grid()->setCurrentIndex(editor.grid()->model()->index(1, 0));
  editor.run(ScreenCommand::Delete);
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("B\r\r확실히 삭제하겠습니까 ?"));
  EXPECT_EQ(peerColumn(peerRecords("SLCOMT.DBF"), "SLCOMT03"), QStringList({"+A", "+C", "+"}));
  EXPECT_EQ(editor.counter()->text(), QStringLiteral("2 / 3"));
  EXPECT_EQ(editor.entryEdit()->text(), QStringLiteral("C"));

  editor.grid()->setCurrentIndex(editor.grid()->model()->index(0, 0));
  editor.insertBlank();
  EXPECT_EQ(editor.panel()->title(), QStringLiteral("자료수정"));
  EXPECT_EQ(editor.counter()->text(), QStringLiteral("2 / 4"));
  EXPECT_TRUE(editor.entryEdit()->text().isEmpty());
  QTest::keyClicks(editor.entryEdit(), QStringLiteral("D"));
  QTest::keyClick(editor.entryEdit(), Qt::Key_F12);

  editor.run(ScreenCommand::New);
  editor.entryEdit()->setText(QStringLiteral("E"));
  editor.run(ScreenCommand::Save);
  const QList<PeerRow> rows = peerRecords("SLCOMT.DBF");
  EXPECT_EQ(peerColumn(rows, "SLCOMT03"), QStringList({"+A", "+D", "+C", "+", "+E"}));
  EXPECT_EQ(peerColumn(rows, "SLCOMT04"), QStringList({"+A4", "+B4", "+C4", "+", "+"}));
}

}  // namespace
