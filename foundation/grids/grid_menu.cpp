/*
 * Adds the font and column order commands to a grid's menu and carries them out. The font changes
 * on the shown grid at once, while the reset only marks the stored layout and leaves the columns
 * on screen as they are. Both actions have the grid as their context object, so they are
 * disconnected when it is destroyed.
 */
#include "foundation/grids/grid_menu.h"

#include "foundation/forms/form_memory.h"
#include "foundation/widgets/font_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QMenu>
#include <QTableView>

#include <algorithm>

void changeGridFont(QTableView* grid) {
  TFormFontChange dialog(grid->window(), QString(), grid->font().family(),
                         QString::number(grid->font().pointSize()));
  if (dialog.exec() != QDialog::Accepted) return;
  QFont font = grid->font();
  font.setFamily(dialog.chosenFontName());
  font.setPointSize(dialog.chosenFontSize());
  grid->setFont(font);
  grid->horizontalHeader()->setFont(font);
}

namespace {

// The number after the last one menu's entries carry ("&3. ..." gives 4).
int nextEntryNumber(const QMenu* menu) {
  static const QRegularExpression kNumbered(QStringLiteral("^&?(\\d+)\\."));
  // The highest number counts, not the last entry's, so the order of the entries does not matter.
  int last = 0;
  for (const QAction* action : menu->actions())
    if (const QRegularExpressionMatch match = kNumbered.match(action->text()); match.hasMatch())
      last = std::max(last, match.captured(1).toInt());
  return last + 1;
}

}  // namespace

void addGridMenuEntries(QMenu* menu, QTableView* grid, const QString& layoutKey) {
  // Taken once, before either entry is added, as the first would otherwise raise the number.
  const int first = nextEntryNumber(menu);
  menu->addAction(QStringLiteral("&%1. 폰트지정 - 화면에 보이는  목록의 글씨체와 크기를 변경합니다").arg(first),
                  grid, [grid] { changeGridFont(grid); });
  // The action holds its own copy of layoutKey, because the caller's string may be gone when the
  // entry is chosen.
  menu->addAction(
      QStringLiteral("&%1. 셀순서 초기화 - 이 버튼을 누르고 다시 실행하면 설정한 셀순서가 무시됩니다").arg(first + 1),
      grid, [layoutKey] { runShowingFailure([&layoutKey] { xResetGridLayout(layoutKey); }); });
}

void installGridMenu(QTableView* grid, const QString& layoutKey) {
  auto* menu = new QMenu(grid);
  addGridMenuEntries(menu, grid, layoutKey);
  // The view emits the request signal only under this policy, and gives the position in the
  // viewport's coordinates.
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                   [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}
