// The Menu key pressed where no control has a pop-up of its own opens the
// pop-up of the next control Tab reaches that has one; a control with its
// own keeps it.
#include "foundation/widgets/menu_key.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The Menu key on the widget with the keyboard, as the platform asks: a
// request from the keyboard that goes up to the window unless taken.
void pressMenuKey(QWidget* focus) {
  const QPoint at = focus->rect().center();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
  QApplication::sendEvent(focus, &request);
}

TEST(MenuKeyTest, AButtonWithoutAPopUpOpensTheGridsAtItsCurrentRow) {
  installMenuKeyRule(qApp);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new QPushButton(QStringLiteral("|◀"), &window);
  auto* other = new QPushButton(QStringLiteral("닫기"), &window);
  auto* grid = new QTableView(&window);
  QStandardItemModel rows(3, 2);
  grid->setModel(&rows);
  grid->setCurrentIndex(rows.index(2, 0));
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(first);
  layout->addWidget(grid);
  layout->addWidget(other);
  QList<QPoint> asked;
  QObject::connect(grid, &QWidget::customContextMenuRequested, [&asked](const QPoint& at) { asked << at; });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  first->setFocus();
  pressMenuKey(first);
  ASSERT_EQ(asked.size(), 1) << "the grid's pop-up was asked for";
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(asked[0], grid->viewport()->mapTo(grid, grid->visualRect(rows.index(2, 0)).center()));

  // From the last button Tab wraps round to the grid too.
  other->setFocus();
  pressMenuKey(other);
  EXPECT_EQ(asked.size(), 2);

  // A window that answers pop-up requests itself keeps them.
  window.setContextMenuPolicy(Qt::CustomContextMenu);
  int windowAsked = 0;
  QObject::connect(&window, &QWidget::customContextMenuRequested, [&windowAsked] { ++windowAsked; });
  first->setFocus();
  pressMenuKey(first);
  EXPECT_EQ(windowAsked, 1);
  EXPECT_EQ(asked.size(), 2);
}

}  // namespace
