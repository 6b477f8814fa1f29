/*
 * Shows a list in a grid without knowing its data: the creator supplies the titles, the
 * right-aligned columns, an export name and a function that returns the rows. Refresh calls that
 * function and showRows replaces the grid's contents; Export works on the model as last filled,
 * without reading again. Closing is only signalled, through closeRequested.
 */
#include "companies/transactions/cross_company_page.h"

#include "foundation/excel/excel_export.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/program_folder.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kCrossCompanyPageRowHeight = 20;
constexpr int kColumnMargin = 4;

QPushButton* pageButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  setTabFocusOnly(button);
  return button;
}

}  // namespace

CrossCompanyPage::CrossCompanyPage(QStringList titles, QList<int> rightAligned, QString exportName, RowSource rows,
                                   QWidget* parent)
    : QWidget(parent),
      m_titles(std::move(titles)),
      m_rightAligned(std::move(rightAligned)),
      m_exportName(std::move(exportName)),
      m_rows(std::move(rows)),
      m_model(new QStandardItemModel(this)),
      m_grid(new QTableView(this)),
      m_topBar(new QHBoxLayout) {
  setUpRowGrid(m_grid, m_model);
  m_grid->setObjectName(QStringLiteral("AdvStringGrid"));
  m_grid->verticalHeader()->setDefaultSectionSize(kCrossCompanyPageRowHeight);
  m_model->setHorizontalHeaderLabels(m_titles);

  auto* refresh = pageButton(QStringLiteral(" 화면갱신[F4]"), this);
  auto* excel = pageButton(QStringLiteral(" 엑셀로 저장[F5] "), this);
  auto* close = pageButton(QStringLiteral(" 닫기[Esc]"), this);
  connect(refresh, &QPushButton::clicked, this, &CrossCompanyPage::Refresh);
  connect(excel, &QPushButton::clicked, this, &CrossCompanyPage::Export);
  connect(close, &QPushButton::clicked, this, &CrossCompanyPage::closeRequested);
  const QList<QPair<Qt::Key, QPushButton*>> keys = {{Qt::Key_F4, refresh}, {Qt::Key_F5, excel}, {Qt::Key_Escape, close}};
  for (const auto& [key, button] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    // The keys work in the whole window, so they start disabled until setKeysEnabled. If two pages
    // in one window had the same key enabled, Qt would find it ambiguous and activate neither.
    shortcut->setEnabled(false);
    // Goes through the button, so a disabled button also stops its key.
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    m_keys.append(shortcut);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {refresh, excel, close}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  // m_topBar was created without a parent; adding it here makes the page's layout its owner.
  layout->addLayout(m_topBar);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
}

void CrossCompanyPage::setKeysEnabled(bool on) {
  for (QShortcut* key : m_keys) key->setEnabled(on);
}

void CrossCompanyPage::Refresh() {
  QList<QStringList> rows;
  {
    // The inner block ends the wait cursor before the grid is filled and takes the focus.
    const WaitCursor wait;
    // If the source fails, rows stays empty and the grid is cleared, so an old list does not
    // remain after a failed refresh.
    runShowingFailure([&] { rows = m_rows(); });
  }
  showRows(rows);
}

void CrossCompanyPage::showRows(const QList<QStringList>& rows) {
  // Removes the rows only; clearing the model would also drop the column titles.
  m_model->removeRows(0, m_model->rowCount());
  for (const QStringList& cells : rows) {
    QList<QStandardItem*> items;
    for (qsizetype column = 0; column < cells.size(); ++column) {
      auto* item = new QStandardItem(cells[column]);
      if (column == 0 || m_rightAligned.contains(int(column))) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      items.append(item);
    }
    m_model->appendRow(items);
  }
  // Done after filling, since the widths come from the contents. A column measured at 80 pixels
  // becomes 84.
  m_grid->resizeColumnsToContents();
  for (int column = 0; column < m_model->columnCount(); ++column)
    m_grid->setColumnWidth(column, m_grid->columnWidth(column) + kColumnMargin);
  // With no rows, the last row's index below would be -1.
  if (rows.isEmpty()) return;
  m_grid->setFocus();
  selectGridRow(m_grid, m_model->rowCount() - 1, 1);
}

void CrossCompanyPage::Export() {
  const QString folder = programFolder() + QStringLiteral("DOC");
  QDir().mkpath(folder);
  // The name carries the date and hour: 14:00 on 5 March 2024 adds "-24-03-05-14". A second export
  // in the same hour proposes the same file.
  const QString proposed = QDir(folder).filePath(
      m_exportName + QDateTime::currentDateTime().toString(QStringLiteral("-yy-MM-dd-HH")) + QStringLiteral(".xlsx"));
  QString path = QFileDialog::getSaveFileName(this, windowTitle(), proposed, QStringLiteral("Excel Files (*.xlsx)"),
                                              nullptr, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  // A typed "list" becomes "list.xlsx"; a name with another suffix is kept as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
  TFormDBF2Excel::exportGrid(this, m_model, m_exportName, path);
}
