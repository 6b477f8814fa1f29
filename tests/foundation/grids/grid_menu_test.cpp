/*
 * Exercises the two entries that a grid's pop-up menu gains, one for the font and one for
 * resetting the cell order. The fixture ties a small model to a table view. One test appends the
 * entries to menus of its own to check their numbers. The others install the menu on the grid and
 * trigger its actions directly, with the dialog handler or message box recorder in place
 * beforehand.
 */
#include "foundation/grids/grid_menu.h"

#include "platform/ini/ini_file.h"
#include "tests/support/next_dialog.h"
#include "tests/support/program_folder_fixture.h"
#include "foundation/widgets/font_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Also the name of the layout file the reset test reads back, LOG/uTest.INI.
const QString kGridMenuKey = QStringLiteral("uTest");

class GridMenuTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    m_grid.setModel(&m_model);
  }

  // Finds the installed menu among the grid's children. Without one the list is empty, so tests
  // assert its size before indexing.
  QList<QAction*> entries() const {
    auto* menu = m_grid.findChild<QMenu*>();
    return menu != nullptr ? menu->actions() : QList<QAction*>();
  }

  // Declared before the view so that it is destroyed after it.
  QStandardItemModel m_model{2, 3};
  QTableView m_grid;
};

// The grid's entries are numbered on from the menu's own, so no two
// entries of a pop-up carry one number.
TEST_F(GridMenuTest, EntriesAreNumberedOnFromTheMenusOwn) {
  struct Case {
    QStringList before;
    int first;
  };
  // The next number comes from the numbers in the texts, not from how many entries there are: 1, 3
  // and 12 give 13 and 14, and an unnumbered entry leaves the start at 1. The ampersand is
  // optional.
  const Case cases[] = {
      {{}, 1},
      {{QStringLiteral("다른 명령")}, 1},
      {{QStringLiteral("1. 테이블관리 - 테이블 내용을 추가")}, 2},
      {{QStringLiteral("&1. 승인취소"), QStringLiteral("&2. 자료삭제"), QStringLiteral("&3. 기간별"),
        QStringLiteral("&4. 고객별 발행내역")},
       5},
      {{QStringLiteral("&1. 고객정보로 이동"), QStringLiteral("&3. 개별문자"), QStringLiteral("&12. 끝")}, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.join(u',').toStdString());
    QMenu menu;
    for (const QString& entry : c.before) menu.addAction(entry);
    addGridMenuEntries(&menu, &m_grid, kGridMenuKey);
    const QList<QAction*> all = menu.actions();
    ASSERT_EQ(all.size(), c.before.size() + 2);
    EXPECT_EQ(all[c.before.size()]->text(),
              QStringLiteral("&%1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다").arg(c.first));
    EXPECT_EQ(all[c.before.size() + 1]->text(),
              QStringLiteral("&%1. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다").arg(c.first + 1));
  }
}

TEST_F(GridMenuTest, FontEntryGivesTheGridAndItsTitlesTheChosenFont) {
  QFont start(QStringLiteral("NanumGothic"));
  start.setPointSize(11);
  start.setBold(true);
  m_grid.setFont(start);
  installGridMenu(&m_grid, kGridMenuKey);
  EXPECT_EQ(m_grid.contextMenuPolicy(), Qt::CustomContextMenu);
  ASSERT_EQ(entries().size(), 2);

  QString presetName;
  int presetSize = 0;
  // Registered before the trigger, which opens the dialog. The preset name and size are read
  // before the handler changes them.
  onNextDialog([&](QDialog& shown) {
    auto& dialog = static_cast<TFormFontChange&>(shown);
    presetName = dialog.chosenFontName();
    presetSize = dialog.chosenFontSize();
    auto* fonts = dialog.findChild<QListWidget*>(QStringLiteral("FontList"));
    // value(0) gives null instead of reading out of range when the list lacks the font.
    fonts->setCurrentItem(fonts->findItems(QStringLiteral("NanumMyeongjo"), Qt::MatchExactly).value(0));
    dialog.findChild<QSpinBox*>(QStringLiteral("SizeSpin"))->setValue(16);
    dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
  });
  entries()[0]->trigger();

  EXPECT_EQ(presetName, QStringLiteral("NanumGothic"));
  EXPECT_EQ(presetSize, 11);
  for (const QFont& font : {m_grid.font(), m_grid.horizontalHeader()->font()}) {
    EXPECT_EQ(font.family(), QStringLiteral("NanumMyeongjo"));
    EXPECT_EQ(font.pointSize(), 16);
    EXPECT_TRUE(font.bold()) << "only the name and the size change";
  }
}

TEST_F(GridMenuTest, ResetEntryMarksTheLayoutAndShowsAFailureToWriteIt) {
  installGridMenu(&m_grid, kGridMenuKey);
  ASSERT_EQ(entries().size(), 2);
  // Starts from GO, so the NO read back can only come from the entry.
  writeFile(home() + QStringLiteral("LOG/uTest.INI"), QStringLiteral("[VAR]\r\nSTA=GO\r\n"));
  ScriptedMessageBoxes boxes;
  entries()[1]->trigger();
  EXPECT_EQ(ini::readValue(home() + QStringLiteral("LOG/uTest.INI"), QStringLiteral("VAR"), QStringLiteral("STA"),
                           QString()),
            u"NO");
  EXPECT_TRUE(boxes.shown().isEmpty());

  // A folder where the layout file should be: the write fails, the failure
  // is shown and the menu's command ends there.
  ASSERT_TRUE(QFile::remove(home() + QStringLiteral("LOG/uTest.INI")));
  // The file has to go first, since mkpath cannot make a folder where a file stands.
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG/uTest.INI")));
  entries()[1]->trigger();
  // The recorder spans both triggers, and the first added nothing, so the one box belongs to the
  // failed write.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_FALSE(boxes.shown()[0].message.isEmpty());
}

}  // namespace
