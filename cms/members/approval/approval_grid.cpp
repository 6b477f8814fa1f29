/*
 * Builds, fills, reads and exports the tables of the approval screens. approvalGrid makes an empty
 * table with its headings, fillApprovalGrid replaces the rows, and cellText reads one cell back.
 * exportApprovalGrid copies the cells into a temporary model, masking chosen columns there, so the
 * table on screen keeps its full text.
 */
#include "cms/members/approval/approval_grid.h"

#include "cms/members/approval/approval_lists.h"
#include "foundation/excel/excel_export.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/message_boxes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* approvalGrid(const QString& name, const QStringList& headings) {
  auto* grid = new QTableWidget(0, int(headings.size()));
  grid->setObjectName(name);
  // exportApprovalGrid reads the header item of each column, so each one needs a heading.
  grid->setHorizontalHeaderLabels(headings);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->setVisible(false);
  grid->verticalHeader()->setDefaultSectionSize(18);
  return grid;
}

void fillApprovalGrid(QTableWidget* grid, const QList<QStringList>& rows, int yellowColumn,
                      const QStringList& yellowWords) {
  const bool sorting = grid->isSortingEnabled();
  // With sorting on, setting a cell in the sorted column moves its row at once, and the cells
  // after it would land in another row.
  grid->setSortingEnabled(false);
  grid->clearContents();
  grid->setRowCount(int(rows.size()));
  for (int row = 0; row < rows.size(); ++row) {
    // value() gives an empty text when the row is shorter than yellowColumn, and -1 turns the
    // painting off.
    const bool yellow = yellowColumn >= 0 && yellowWords.contains(rows[row].value(yellowColumn).trimmed());
    // Texts beyond the last column are dropped; a short row leaves cells without an item, which
    // cellText and the export read as empty.
    for (int column = 0; column < rows[row].size() && column < grid->columnCount(); ++column) {
      auto* item = new QTableWidgetItem(rows[row][column]);
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      if (yellow) item->setBackground(Qt::yellow);
      grid->setItem(row, column, item);
    }
  }
  grid->resizeColumnsToContents();
  // Turning sorting back on sorts the new rows at once, so a row's place may differ from its place
  // in rows.
  grid->setSortingEnabled(sorting);
}

QString cellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = row >= 0 && row < grid->rowCount() ? grid->item(row, column) : nullptr;
  return item ? item->text().trimmed() : QString();
}

void exportApprovalGrid(QWidget* parent, const QTableWidget* grid, const QString& exportName, const QString& file,
                        const QList<int>& masked) {
  QStandardItemModel rows(grid->rowCount(), grid->columnCount());
  for (int column = 0; column < grid->columnCount(); ++column)
    rows.setHeaderData(column, Qt::Horizontal, grid->horizontalHeaderItem(column)->text());
  for (int row = 0; row < grid->rowCount(); ++row)
    for (int column = 0; column < grid->columnCount(); ++column) {
      const QTableWidgetItem* item = grid->item(row, column);
      const QString text = item ? item->text() : QString();
      rows.setData(rows.index(row, column), masked.contains(column) ? maskedNumber(text) : text);
    }
  runShowingFailure([&] {
    QDir().mkpath(QFileInfo(file).path());
    TFormDBF2Excel::exportGrid(parent, &rows, exportName, file);
  });
}

void addGridExportMenu(QTableWidget* grid, const QString& caption, const std::function<void()>& run) {
  auto* action = new QAction(caption, grid);
  // The print right is asked at each click, not when the menu is built. With grid as context, the
  // connection ends when the grid is deleted.
  QObject::connect(action, &QAction::triggered, grid, [run] {
    if (xCanPrint()) run();
  });
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid->addAction(action);
}
