/*
 * Gives a grid a context menu with a font command and a layout reset. The menu is built once and
 * belongs to the grid, so the grid pointer its handlers capture stays valid as long as they can
 * run.
 */
#include "counsellor_grid_menu.h"

#include "font_dialog.h"
#include "form_memory.h"
#include "message_boxes.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace {

void chooseFont(QTableView* grid) {
  TFormFontChange dialog(grid->window(), QString(), grid->font().family(),
                         QString::number(grid->font().pointSize()));
  if (dialog.exec() != QDialog::Accepted) return;
  QFont font = grid->font();
  font.setFamily(dialog.chosenFontName());
  font.setPointSize(dialog.chosenFontSize());
  grid->setFont(font);
  grid->horizontalHeader()->setFont(font);
}

}  // namespace

void installCounsellorGridMenu(QTableView* grid, const QString& layoutKey) {
  auto* menu = new QMenu(grid);
  menu->addAction(QStringLiteral("&1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다"), grid,
                  [grid] { chooseFont(grid); });
  // The key is captured by value, as the command runs long after this function has returned.
  menu->addAction(QStringLiteral("&2. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다"), grid,
                  [layoutKey] { runShowingFailure([&layoutKey] { xResetGridLayout(layoutKey); }); });
  // The signal connected below is sent only under this policy.
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the position in its viewport's coordinates; mapping from the grid would
  // shift the menu by the headers.
  QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                   [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}
