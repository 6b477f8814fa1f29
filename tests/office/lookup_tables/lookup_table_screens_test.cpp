// The lookup-table editor, picker and import window, driven under the
// offscreen platform, with what they wrote read back through python3-dbf.
#include "office/lookup_tables/lookup_table_editor.h"
#include "office/lookup_tables/lookup_table_import.h"
#include "office/lookup_tables/lookup_table_picker.h"

#include "tests/office/lookup_tables/lookup_fixture.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/sheet/sheet_writer.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

class LookupScreensTest : public LookupTableTest {
 protected:
  const QList<Row> kTwoRows = {{QStringLiteral("001"), QStringLiteral("한국")},
                               {QStringLiteral("002"), QStringLiteral("미국")}};

  // Refuses the rights named (keys of section PASS: ADD, REP, DEL).
  void refuseRights(const QString& keys) {
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
    QString section = QStringLiteral("[PASS]\r\n");
    for (const QString& key : keys.split(u','))
      section += key + QStringLiteral("=N\r\n");
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), section);
  }

  static QStringList gridValues(QTableView* grid, int column) {
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      values.append(grid->model()->index(row, column).data().toString());
    return values;
  }

  // A double click as the windowing system delivers it: a press, then the
  // double click.
  static void doubleClick(QTableView* grid, QPoint at) {
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
  }

  // The colour of the grid's cell (row, column) near its left edge, where
  // no text is drawn.
  static QColor groundOf(QTableView* grid, int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QImage image = grid->viewport()->grab().toImage();
    return image.pixelColor(cell.left() + 1, cell.bottom() - 1);
  }
};

TEST_F(LookupScreensTest, EditorAddsModifiesAndDeletesRows) {
  createTable(1, kTwoRows);
  ScriptedMessageBoxes boxes;
  TFormIKTable editor(1);
  editor.show();
  EXPECT_EQ(editor.windowTitle(), QStringLiteral(" 테이블:국적"));
  EXPECT_EQ(editor.panel()->title(), QStringLiteral("자료조회"));
  EXPECT_EQ(editor.dataEdit().text(), QStringLiteral("미국")) << "opens on the last row in display order";
  EXPECT_EQ(editor.counter()->text(), QStringLiteral("2 / 2"));

  // New: the order as typed is zero-filled even when saved from its field.
  editor.run(ScreenCommand::New);
  EXPECT_EQ(editor.panel()->title(), QStringLiteral("신규입력"));
  EXPECT_TRUE(editor.dataEdit().text().isEmpty());
  editor.seqEdit().setText(QStringLiteral("3"));
  editor.dataEdit().setText(QStringLiteral("일본"));
  editor.run(ScreenCommand::Save);
  EXPECT_EQ(editor.panel()->title(), QStringLiteral("자료조회"));
  EXPECT_EQ(liveRows(1), QStringList({QStringLiteral("001|한국      "), QStringLiteral("002|미국      "),
                                      QStringLiteral("003|일본      ")}));

  // A cancelled entry writes nothing; leaving the order field zero-fills it.
  QApplication::setActiveWindow(&editor);
  editor.run(ScreenCommand::New);
  editor.seqEdit().setText(QStringLiteral("5"));
  editor.dataEdit().setFocus();
  EXPECT_EQ(editor.seqEdit().text(), QStringLiteral("005"));
  editor.dataEdit().setText(QStringLiteral("취소됨"));
  editor.run(ScreenCommand::Cancel);
  EXPECT_EQ(dump(1).size(), 3);
  EXPECT_EQ(editor.dataEdit().text(), QStringLiteral("일본"));

  // A double click on a row modifies it.
  const QRect shown = editor.grid()->visualRect(editor.grid()->currentIndex());
  doubleClick(editor.grid(), shown.center());
  EXPECT_EQ(editor.panel()->title(), QStringLiteral("자료수정"));
  editor.seqEdit().setText(QStringLiteral("0"));
  editor.dataEdit().setText(QStringLiteral("일본국"));
  editor.run(ScreenCommand::Save);
  EXPECT_EQ(liveRows(1)[2], QStringLiteral("000|일본국    "));

  // Delete asks with the value as stored; No keeps the row.
  boxes.queueAnswers({false, true});
  editor.run(ScreenCommand::Delete);
  EXPECT_EQ(dump(1).size(), 3);
  editor.run(ScreenCommand::Delete);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("일본국    \r\r확실히 삭제하겠습니까?"));
  const QList<Row> rows = dump(1);
  EXPECT_TRUE(rows[2].deleted);
  EXPECT_EQ(gridValues(editor.grid(), 1), QStringList({QStringLiteral("한국"), QStringLiteral("미국")}));
  EXPECT_FALSE(editor.dataEdit().text().isEmpty()) << "a neighbour of the deleted row is shown";
  editor.close();
}

TEST_F(LookupScreensTest, EditorRefusesABlankOrTakenValueAndKeepsTheEntry) {
  createTable(1, kTwoRows);
  ScriptedMessageBoxes boxes;
  TFormIKTable editor(1);
  editor.show();
  for (const QString& value : {QString(), QStringLiteral("한국")}) {
    editor.run(ScreenCommand::New);
    editor.dataEdit().setText(value);
    editor.run(ScreenCommand::Save);
    EXPECT_EQ(editor.mode(), ScreenMode::Insert) << value.toStdString();
    editor.run(ScreenCommand::Cancel);
  }
  // Changing a row into its neighbour's value is refused too; its own is not.
  editor.run(ScreenCommand::Modify);
  editor.dataEdit().setText(QStringLiteral("한국"));
  editor.run(ScreenCommand::Save);
  EXPECT_EQ(editor.mode(), ScreenMode::Modify);
  editor.dataEdit().setText(QStringLiteral("미국 "));
  editor.run(ScreenCommand::Save);
  EXPECT_EQ(editor.mode(), ScreenMode::Browse);
  EXPECT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(liveRows(1), QStringList({QStringLiteral("001|한국      "), QStringLiteral("002|미국      ")}));
  editor.close();
}

TEST_F(LookupScreensTest, EditorCommandsFollowTheSessionRights) {
  createTable(1, kTwoRows);
  refuseRights(QStringLiteral("REP,DEL"));
  ScriptedMessageBoxes boxes(true);
  TFormIKTable editor(1);
  editor.show();
  EXPECT_TRUE(editor.button(ScreenCommand::New)->isEnabled());
  EXPECT_FALSE(editor.button(ScreenCommand::Modify)->isEnabled());
  EXPECT_FALSE(editor.button(ScreenCommand::Delete)->isEnabled());

  // Neither a double click nor F4 gets past the refused rights.
  const QRect row = editor.grid()->visualRect(editor.grid()->model()->index(0, 1));
  doubleClick(editor.grid(), row.center());
  EXPECT_EQ(editor.mode(), ScreenMode::Browse);
  editor.run(ScreenCommand::Delete);
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(liveRows(1).size(), 2);
  editor.close();
}

TEST_F(LookupScreensTest, EditorRenumbersInValueOrderFromItsPopup) {
  createTable(19, {{QStringLiteral("0001"), QStringLiteral("진로")},
                   {QStringLiteral("0002"), QStringLiteral("가족")},
                   {QStringLiteral("0003"), QStringLiteral("건강")}});
  TFormIKTable editor(19);
  editor.show();
  editor.PopUpSeq();
  EXPECT_EQ(liveRows(19), QStringList({QStringLiteral("0003|진로      "), QStringLiteral("0001|가족      "),
                                       QStringLiteral("0002|건강      ")}));
  EXPECT_EQ(gridValues(editor.grid(), 1),
            QStringList({QStringLiteral("가족"), QStringLiteral("건강"), QStringLiteral("진로")}));
  EXPECT_EQ(editor.dataEdit().text(), QStringLiteral("건강")) << "stays on the row it showed";
  editor.close();
}

TEST_F(LookupScreensTest, StateColoursRoundTripThroughTheEditorAndPaintTheLists) {
  const LookupColors waiting{0x00C0FFFF, 0x00000080};  // dark red on light yellow
  createTable(15, {{QStringLiteral("001"), QStringLiteral("대기"), false, waiting}});
  TFormIKTable editor(15);
  editor.resize(420, 360);
  editor.show();
  ASSERT_NE(editor.colorSample(), nullptr);
  EXPECT_EQ(editor.colorSample()->palette().color(QPalette::Base), fromWindowsColor(waiting.background));
  EXPECT_EQ(editor.colorSample()->palette().color(QPalette::Text), fromWindowsColor(waiting.text));

  // A new state keeps the colours shown before it until others are chosen.
  editor.run(ScreenCommand::New);
  editor.seqEdit().setText(QStringLiteral("002"));
  editor.dataEdit().setText(QStringLiteral("면접"));
  editor.run(ScreenCommand::Save);
  QList<QColor> answers = {QColor(255, 0, 0), QColor(0, 0, 255)};
  editor.chooseColor = [&](const QColor&) -> std::optional<QColor> { return answers.takeFirst(); };
  editor.run(ScreenCommand::New);
  editor.seqEdit().setText(QStringLiteral("003"));
  editor.dataEdit().setText(QStringLiteral("취업"));
  editor.chooseBackground();
  editor.chooseTextColor();
  editor.run(ScreenCommand::Save);

  const QList<Row> rows = dump(15);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[1].colors->background, waiting.background);
  EXPECT_EQ(rows[1].colors->text, waiting.text);
  EXPECT_EQ(rows[2].colors->background, 0x000000FFu) << "red as 0x00BBGGRR";
  EXPECT_EQ(rows[2].colors->text, 0x00FF0000u) << "blue as 0x00BBGGRR";

  // Rows not selected stand on their own ground; the selected one (the
  // new row) keeps the grid's.
  EXPECT_EQ(groundOf(editor.grid(), 0, 1), fromWindowsColor(waiting.background));
  EXPECT_NE(groundOf(editor.grid(), 2, 1), QColor(255, 0, 0));
  if (qEnvironmentVariableIsSet("PLACEON_SCREENSHOT_DIR"))
    editor.grab().save(qEnvironmentVariable("PLACEON_SCREENSHOT_DIR") + QStringLiteral("/lookup_editor.png"));
  editor.close();

  TFormIKItem picker(15);
  picker.show();
  EXPECT_EQ(groundOf(picker.list(), 2, 0), QColor(255, 0, 0));
  picker.reject();
}

// A first state, saved without choosing colours, is stored in the normal
// ones; it and a state whose colours were never written (blank, read as
// black on black) are drawn in the list's own colours, readable.
TEST_F(LookupScreensTest, StatesWithoutChosenColoursAreDrawnInTheNormalColours) {
  createTable(15, {});
  TFormIKTable editor(15);
  editor.resize(420, 360);
  editor.show();
  editor.run(ScreenCommand::New);
  editor.seqEdit().setText(QStringLiteral("001"));
  editor.dataEdit().setText(QStringLiteral("대기"));
  editor.run(ScreenCommand::Save);
  editor.close();
  const QList<Row> rows = dump(15);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].colors->background, 0x00FFFFFFu);
  EXPECT_EQ(rows[0].colors->text, 0x00000000u);

  {
    dbf::Table table;
    open(15, table);
    table.append();
    table.setText(u"SEQ", QStringLiteral("002"));
    table.setText(u"DATA", QStringLiteral("면접"));  // COLOR and FCOLOR left blank, as an import leaves them
    table.commit();
  }
  TFormIKItem picker(15);
  picker.show();
  picker.list()->selectRow(0);
  const QColor normal = picker.list()->palette().color(QPalette::Base);
  EXPECT_EQ(groundOf(picker.list(), 1, 0), normal);
  EXPECT_NE(picker.list()->model()->index(1, 0).data().toString().trimmed(), QString());
  picker.list()->selectRow(1);
  EXPECT_EQ(groundOf(picker.list(), 0, 0), normal);
  picker.reject();
}

TEST_F(LookupScreensTest, EditorImportsASheetAndShowsIt) {
  createTable(1, kTwoRows);
  ScriptedMessageBoxes boxes;
  TFormIKTable editor(1);
  editor.show();
  editor.chooseImportFile = [] { return fixture("lookup_import.xlsx"); };
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TFormILTableImport*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->sheetGrid()->rowCount(), 8);
    form->save();
  });
  editor.PopUpImport();
  // An order longer than its three places ("순번" of the title line,
  // "12345") is refused, never cut, and its row named.
  EXPECT_EQ(liveRows(1).size(), 4);
  EXPECT_EQ(editor.grid()->model()->rowCount(), 4);
  ASSERT_FALSE(boxes.shown().isEmpty());
  const QString report = boxes.shown().last().message;
  EXPECT_TRUE(report.contains(QStringLiteral("엑셀 1행 순번 \"순번\": 3바이트까지 들어갑니다 (4바이트)"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("엑셀 7행 순번 \"12345\": 3바이트까지 들어갑니다 (5바이트)"))) << report.toStdString();
  editor.close();
}

// The editors' own export, imported back unchanged, changes nothing: its
// caption row is no entry.
TEST_F(LookupScreensTest, ImportingTheEditorsOwnExportChangesNothing) {
  createTable(1, kTwoRows);
  const QString sheet = home() + QStringLiteral("ILTable01.xlsx");
  sheet::writeXlsx(sheet, {{kLookupOrderCaption, kLookupValueCaption},
                           {QStringLiteral("001"), QStringLiteral("한국")},
                           {QStringLiteral("002"), QStringLiteral("미국")}});
  const QStringList before = liveRows(1);
  dbf::Table table;
  open(1, table);
  TFormILTableImport form(member(1));
  form.ExcelFile = sheet;
  form.TargetTable = &table;
  form.show();
  form.save();
  table.close();
  EXPECT_EQ(liveRows(1), before);
}

TEST_F(LookupScreensTest, ImportWindowRefusesAFileItCannotRead) {
  createTable(1, kTwoRows);
  writeFile(home() + QStringLiteral("broken.xlsx"), QStringLiteral("not a spreadsheet"));
  ScriptedMessageBoxes boxes;
  dbf::Table table;
  open(1, table);
  TFormILTableImport form(member(1));
  form.ExcelFile = home() + QStringLiteral("broken.xlsx");
  form.TargetTable = &table;
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
  EXPECT_EQ(form.result(), QDialog::Rejected);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("엑셀 파일이 아니어서 읽을 수 없습니다: broken.xlsx"));  // its real reason only
  EXPECT_EQ(dump(1).size(), 2);
}

TEST_F(LookupScreensTest, PickersGiveTheChosenValue) {
  const struct {
    int number;
    Qt::Key key;  // 0: the OK button's command
    QString chosen;
  } cases[] = {
      {1, Qt::Key(0), QStringLiteral("미국      ")},  // padded to the field's width
      {1, Qt::Key_Return, QStringLiteral("미국      ")},
      {18, Qt::Key_Return, QStringLiteral("미국")},  // trimmed by the picker
  };
  createTable(1, kTwoRows);
  createTable(18, kTwoRows);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    TFormIKItem picker(c.number);
    picker.show();
    EXPECT_EQ(gridValues(picker.list(), 0), QStringList({QStringLiteral("한국"), QStringLiteral("미국")}));
    picker.list()->setCurrentIndex(picker.list()->model()->index(1, 0));
    if (c.key)
      QTest::keyClick(picker.list(), c.key);
    else
      picker.choose();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.ChosenData, c.chosen);
  }

  // Cancel after moving leaves nothing chosen; an empty list gives an
  // empty value.
  TFormIKItem cancelled(1);
  cancelled.show();
  cancelled.list()->setCurrentIndex(cancelled.list()->model()->index(1, 0));
  QTest::keyClick(cancelled.list(), Qt::Key_Escape);
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_TRUE(cancelled.ChosenData.isEmpty());
  createTable(2, {});
  TFormIKItem empty(2);
  empty.show();
  empty.choose();
  EXPECT_EQ(empty.result(), QDialog::Accepted);
  EXPECT_TRUE(empty.ChosenData.isEmpty());
}

TEST_F(LookupScreensTest, AValueAddedInTheEditorFromThePickerCanBeChosenAtOnce) {
  createTable(7, kTwoRows);
  TFormIKItem picker(7);
  picker.runEditor = [](int number) {
    TFormIKTable editor(number);
    editor.show();
    editor.run(ScreenCommand::New);
    editor.seqEdit().setText(QStringLiteral("003"));
    editor.dataEdit().setText(QStringLiteral("불교"));
    editor.run(ScreenCommand::Save);
    editor.close();
  };
  picker.show();
  picker.PopUpTable();
  ASSERT_EQ(picker.list()->model()->rowCount(), 3);
  picker.list()->setCurrentIndex(picker.list()->model()->index(2, 0));
  picker.choose();
  EXPECT_EQ(picker.ChosenData.trimmed(), QStringLiteral("불교"));
  EXPECT_EQ(liveRows(7).last(), QStringLiteral("003|불교      "));
}

}  // namespace
