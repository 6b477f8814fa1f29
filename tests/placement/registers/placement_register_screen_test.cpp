// The placement register under the offscreen platform, over real tables
// read back through python3-dbf and python3-openpyxl.
#include "placement/registers/placement_register_screen.h"

#include "office/agency/shell_table_layouts.h"
#include "foundation/excel/excel_export.h"
#include "foundation/excel/excel_import.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/next_dialog.h"
#include "placement/placements/placement_editor.h"
#include "tests/support/sheet_peer.h"
#include "placement/views/editor_windows.h"
#include "foundation/routines/text_routines.h"
#include "foundation/widgets/message_boxes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

constexpr quint32 kRed = 0x0000FF;   // 0x00BBGGRR
constexpr quint32 kBlue = 0xFF0000;
constexpr int kNumberColumn = 0;     // ILS01, the column of the order
constexpr int kOfferNameColumn = 4;  // ILS12
constexpr int kStateColumn = 17;     // ILS48
const QString kPlacementRegisterScreenOffer = QStringLiteral("         5");
const QString kNotFound = QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다.");

// The job-offer screen as the register's jump sees it.
class OfferScreen : public QWidget, public JumpableScreen {
 public:
  OfferScreen() { setObjectName(QStringLiteral("TFormIKCliMain")); }
  bool JumpOpened() const override { return jumpOpened; }
  bool jumpOpened = false;
};

class PlacementRegisterScreenTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerShellTables();
    for (const char* lookup : {"ILTABLE15.DBF", "ILTABLE16.DBF"})
      dbf::Table::create(dataPath(lookup), findTableLayout(QString::fromLatin1(lookup))->fields);
    const auto addState = [](const char* seq, const char* state, quint32 background, quint32 text) {
      addRow("ILTABLE16.DBF", {{"SEQ", QString::fromLatin1(seq)},
                               {"DATA", QString::fromUtf8(state)},
                               {"COLOR", QString::number(background)},
                               {"FCOLOR", QString::number(text)}});
    };
    addState("  1", "면접", kRed, 0xFFFFFF);
    addState("  2", "취업", kBlue, 0);
    addState("  3", "보류", 0xFFFFFF, 0);  // the normal colours: not painted
    const auto addPlacement = [](const char* number, const char* state, const char* offerName, const char* key) {
      addRow("ILS.DBF", {{"ILS01", QString::fromLatin1(number)},
                         {"ILS11", kPlacementRegisterScreenOffer},
                         {"ILS12", QString::fromUtf8(offerName)},
                         {"ILS48", QString::fromUtf8(state)},
                         {"SLM55", QString::fromUtf8(key)}});
    };
    addPlacement("         1", "면접", "한국상사", "한국상사,0212345678,");
    addPlacement("         2", "취업", "대한물산", "대한물산,,");
    addPlacement("         3", "면접", "한국식품", "한국식품,,");
    addPlacement("         4", "기타", "서울상회", "서울상회,,");  // a state the lookup lacks
    addPlacement("         5", "보류", "부산상회", "부산상회,,");
    addRow("ILY.DBF", {{"ILY01", kPlacementRegisterScreenOffer}, {"ILY03", QStringLiteral("한국상사")}});
    addRow("ILH.DBF", {{"ILH01", QStringLiteral("         1")}, {"ILH02", u'Y' + kPlacementRegisterScreenOffer}});
  }

  void TearDown() override {
    screen.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LedgerFolderTest::TearDown();
  }

  void setRights(const QString& rights) {
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\n") + rights);
  }

  // The trimmed placement numbers of the grid's rows, and of its current row.
  QStringList gridNumbers() {
    QStringList numbers;
    QAbstractItemModel* model = screen.grid()->model();
    for (int row = 0; row < model->rowCount(); ++row) numbers << model->index(row, kNumberColumn).data().toString();
    return numbers;
  }
  QString currentNumber() { return screen.grid()->currentIndex().siblingAtColumn(kNumberColumn).data().toString(); }

  // The colour the grid paints the cell in, beside its text.
  QColor painted(int row, int column) {
    QTableView* grid = screen.grid();
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    const QRect area = grid->visualRect(cell);
    return grid->viewport()->grab().toImage().pixelColor(area.left() + 1, area.center().y());
  }

  TFormIKSerMain screen;
  ScriptedMessageBoxes boxes;
};

// Each showing starts on the first state; its rows, and the items of the
// state list, take the state's colours in the three painted columns.
TEST_F(PlacementRegisterScreenTest, OpensOnTheFirstStatePaintedInItsColours) {
  screen.show();
  EXPECT_EQ(screen.stateList()->currentIndex(), 0);
  EXPECT_EQ(gridNumbers(), (QStringList{"1", "3"}));
  EXPECT_EQ(currentNumber(), QStringLiteral("3"));  // the last row
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("2명"));
  EXPECT_EQ(screen.stateList()->itemData(0, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(screen.stateList()->itemData(2, Qt::BackgroundRole).isValid());

  // Every row, through the filter dialog with no condition ticked.
  onNextDialog([](QDialog& dialog) { dialog.accept(); });
  screen.chooseScope();
  ASSERT_EQ(gridNumbers(), (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(screen.stateList()->currentIndex(), -1);
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("5명"));
  for (const int column : {2, kOfferNameColumn, kStateColumn}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(painted(0, column), QColor(Qt::red));
    EXPECT_EQ(painted(1, column), QColor(Qt::blue));
    EXPECT_EQ(painted(3, column), QColor(Qt::white));  // not among the states
  }
  EXPECT_EQ(painted(0, 3), QColor(Qt::white));              // a column the states do not paint
  EXPECT_EQ(painted(1, kNumberColumn), QColor(Qt::yellow));  // nor the order's column

  QTest::keyClick(&screen, Qt::Key_F10);
  EXPECT_EQ(gridNumbers(), (QStringList{"1", "3"}));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("2명"));
}

// Enter in the find edit finds from the first row, "▷" from the next; no
// further row keeps the place and says so.
TEST_F(PlacementRegisterScreenTest, FindMovesAlongTheRowsShown) {
  screen.show();
  QTest::keyClick(&screen, Qt::Key_F11);
  screen.findEdit()->insert(QStringLiteral("한국"));
  QTest::keyClick(screen.findEdit(), Qt::Key_Return);
  EXPECT_EQ(currentNumber(), QStringLiteral("1"));
  screen.button(QStringLiteral("BitBtnFindNext"))->click();
  EXPECT_EQ(currentNumber(), QStringLiteral("3"));
  EXPECT_TRUE(boxes.shown().isEmpty());
  screen.button(QStringLiteral("BitBtnFindNext"))->click();
  EXPECT_EQ(currentNumber(), QStringLiteral("3"));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, kNotFound);
}

// A double click opens the placement in its editor, as F3 does; F7 shows
// the offer's record screen, unless the user is at work on it.
TEST_F(PlacementRegisterScreenTest, DoubleClickEditsAndF7ShowsTheOffer) {
  QStringList offersShown;
  screen.setServices({{}, [&](QObject*, const QString& code) { offersShown << code; }});
  screen.show();
  const QPoint row = screen.grid()->visualRect(screen.grid()->currentIndex()).center();
  QTest::mouseClick(screen.grid()->viewport(), Qt::LeftButton, {}, row);  // the view asks the press first
  QTest::mouseDClick(screen.grid()->viewport(), Qt::LeftButton, {}, row);
  QWidget* editor = findOpenEditor(QStringLiteral("SerData3"));
  ASSERT_NE(editor, nullptr);
  editor->close();
  EXPECT_TRUE(offersShown.isEmpty());

  OfferScreen offerScreen;
  offerScreen.show();
  QTest::keyClick(&screen, Qt::Key_F7);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("{ 구인관리 } 창에서")));
  EXPECT_TRUE(offersShown.isEmpty());
  offerScreen.jumpOpened = true;
  QTest::keyClick(&screen, Qt::Key_F7);
  EXPECT_EQ(offersShown, QStringList{kPlacementRegisterScreenOffer});
}

// A delete asks with the number, sets the deleted flag of the placement
// alone and moves the grid on.
TEST_F(PlacementRegisterScreenTest, DeleteTakesThePlacementAlone) {
  screen.show();
  boxes.queueAnswers({true});
  QTest::keyClick(&screen, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("         3\r\r확실히 삭제하겠습니까 ?\r\r"));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS01"), (QStringList{"+1", "+2", "-3", "+4", "+5"}));
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"), (QStringList{"+5"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), (QStringList{"+Y         5"}));
  EXPECT_EQ(gridNumbers(), (QStringList{"1"}));
  EXPECT_EQ(currentNumber(), QStringLiteral("1"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1명"));

  QTest::keyClick(&screen, Qt::Key_F4);  // answered No
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS01"), (QStringList{"+1", "+2", "-3", "+4", "+5"}));
}

// The import may empty ILS.DBF: it needs the delete right, whatever the
// print right.
TEST_F(PlacementRegisterScreenTest, ImportNeedsTheDeleteRight) {
  struct Case {
    const char* rights;
    bool opens;
  };
  const Case cases[] = {{"DEL=N\r\nPRT=Y\r\n", false}, {"PRT=N\r\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    setRights(QString::fromLatin1(c.rights));
    screen.show();
    bool opened = false;
    // Whatever the command opened (the import screen and the file choice
    // it asks first) is closed again.
    QTimer::singleShot(300, [&] {
      for (QWidget* window : QApplication::topLevelWidgets())
        opened = opened || (dynamic_cast<TFormExcel2DBF*>(window) && window->isVisible());
      while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    screen.importSheet();
    QTest::qWait(400);
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(gridNumbers(), (QStringList{"1", "3"}));
    screen.close();
  }
}

// The export writes the rows the grid shows (the filter in force) in the
// register's 46 columns, each field once.
TEST_F(PlacementRegisterScreenTest, ExportWritesTheRowsShown) {
  {
    dbf::Table placements;
    placements.setTableName(dataPath("ILS.DBF"));
    placements.open();
    placements.setText(u"ILSA1", QStringLiteral("김철수"));
    placements.setText(u"ILSE4", QStringLiteral("취업"));
    placements.commit();
  }
  screen.show();
  const QString target = root() + QStringLiteral("/placements.xlsx");
  onNextDialog([&](QDialog& dialog) {
    auto& form = static_cast<TFormDBF2Excel&>(dialog);
    form.TargetFileName = target;
    form.SaveToExcel();
    form.reject();
  });
  screen.exportSheet();
  const QJsonArray sheet = sheetAsPeerReads(target);
  ASSERT_EQ(sheet.size(), 3);
  const QJsonArray header = sheet[0].toArray();
  ASSERT_EQ(header.size(), 46);
  EXPECT_EQ(header[0].toString(), QStringLiteral("상담번호"));
  EXPECT_EQ(header[17].toString(), QStringLiteral("근무기간"));
  EXPECT_EQ(header[26].toString(), QStringLiteral("알선자명1"));
  EXPECT_EQ(header[30].toString(), QStringLiteral("알선자명2"));
  EXPECT_EQ(header[45].toString(), QStringLiteral("알선진행5"));
  EXPECT_EQ(sheet[1].toArray()[0].toString(), QStringLiteral("1"));
  EXPECT_EQ(sheet[2].toArray()[0].toString(), QStringLiteral("3"));
  EXPECT_EQ(sheet[2].toArray()[16].toString(), QStringLiteral("면접"));
  const QJsonArray first = sheet[1].toArray();
  EXPECT_EQ(first[26].toString(), QStringLiteral("김철수"));
  EXPECT_EQ(first[45].toString(), QStringLiteral("취업"));
  EXPECT_EQ(gridNumbers(), (QStringList{"1", "3"}));  // the view as it was
}

}  // namespace
