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

const QString kGridMenuKey = QStringLiteral("uTest");

class GridMenuTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    m_grid.setModel(&m_model);
  }

  QList<QAction*> entries() const {
    auto* menu = m_grid.findChild<QMenu*>();
    return menu != nullptr ? menu->actions() : QList<QAction*>();
  }

  QStandardItemModel m_model{2, 3};
  QTableView m_grid;
};

TEST_F(GridMenuTest, EntriesKeepTheScreensNumbering) {
  struct Case {
    int first;
    const char* font;
    const char* reset;
  };
  const Case cases[] = {
      {1, "&1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다",
       "&2. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"},
      {4, "&4. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다",
       "&5. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"},
  };
  for (const Case& c : cases) {
    QMenu menu;
    menu.addAction(QStringLiteral("&0. 다른 명령"));
    addGridMenuEntries(&menu, &m_grid, kGridMenuKey, c.first);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[1]->text(), QString::fromUtf8(c.font));
    EXPECT_EQ(menu.actions()[2]->text(), QString::fromUtf8(c.reset));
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
  onNextDialog([&](QDialog& shown) {
    auto& dialog = static_cast<TFormFontChange&>(shown);
    presetName = dialog.chosenFontName();
    presetSize = dialog.chosenFontSize();
    auto* fonts = dialog.findChild<QListWidget*>(QStringLiteral("FontList"));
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
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG/uTest.INI")));
  entries()[1]->trigger();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_FALSE(boxes.shown()[0].message.isEmpty());
}

}  // namespace
