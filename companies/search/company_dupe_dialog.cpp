#include "search/company_dupe_dialog.h"

#include "agency/record_keys.h"
#include "dbf/table_model.h"
#include "forms/form_memory.h"
#include "grids/grid_menu.h"
#include "grids/grid_model_adapter.h"
#include "grids/grid_rows.h"
#include "search/company_search.h"
#include "search/quick_search_ledgers.h"
#include "tables/catalogue_open.h"
#include "tables/table_openers.h"
#include "widgets/dialog_open.h"
#include "widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLayoutKey = QStringLiteral("CorpDupe");
const QString kPositionKey = QStringLiteral("SLCorpDupe");
constexpr int kDefaultTop = 160;
constexpr int kDefaultLeft = 12;
constexpr quint32 kNameColumnColour = 0xDAEDFA;  // light blue

QList<dbf::GridColumn> gridColumns() {
  const QuickSearchLedger& search = companySearch();
  QList<dbf::GridColumn> columns;
  for (qsizetype i = 0; i < search.gridFields.size(); ++i) {
    columns.append({search.gridFields[i], search.gridTitles[i]});
    if (i == 1) columns.last().background = kNameColumnColour;
  }
  return columns;
}

QPushButton* commandButton(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFormCorpDupe::TFormCorpDupe(QWidget* parent)
    : QDialog(parent),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)) {
  setWindowTitle(QStringLiteral(" 자료중복확인"));
  m_model->setColumns(gridColumns());
  setUpRowGrid(m_grid, m_adapter);
  m_grid->installEventFilter(this);
  installGridMenu(m_grid, kLayoutKey);
  connect(m_grid, &QTableView::doubleClicked, this, &TFormCorpDupe::choose);

  auto* choose = commandButton(this, QStringLiteral("BitBtnOK"), QStringLiteral("해당자료로 이동[F12]"));
  auto* cancel = commandButton(this, QStringLiteral("BitBtnCancel"), QStringLiteral("확인[Esc]"));
  connect(choose, &QPushButton::clicked, this, &TFormCorpDupe::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
}

TFormCorpDupe::~TFormCorpDupe() = default;

void TFormCorpDupe::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_open) return;
  m_open = openOnShow(this, [this] { openList(); });
}

void TFormCorpDupe::openList() {
  const QColor colour = xColor();
  setFormColor(this, colour);
  setGridTitleColor(m_grid, colour);

  xOpenSLC(openerDataFolder(), m_dataset, true, false);
  selectTag(m_dataset, QStringLiteral("SLM05"));
  m_dataset.setFilter(companyDuplicateFilter(SearchText));
  m_dataset.goTop();
  m_model->open(m_dataset.folder(), m_dataset.tableName(), m_dataset.order(), m_dataset.filter());
  m_model->setOrderColumn(0);
  selectGridRow(m_grid, m_model->rowCount() > 0 ? 0 : -1);
  xLoadGridLayout(kLayoutKey, m_grid);
  xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  m_grid->setFocus();
}

void TFormCorpDupe::done(int result) {
  if (m_open) {
    m_open = false;
    runShowingFailure([this] {
      xWritePosition(this, kPositionKey, y(), x());
      xSaveGridLayout(kLayoutKey, m_grid);
    });
    m_model->close();
    m_dataset.close();
  }
  QDialog::done(result);
}

void TFormCorpDupe::choose() {
  if (!m_open) return;
  const QModelIndex current = m_grid->currentIndex();
  const qint64 recNo = current.isValid() ? m_model->recNo(current.row()) : 0;
  if (recNo <= 0) return;  // an empty list has nothing to move to
  ChosenRecNo = recNo;
  accept();
}

void TFormCorpDupe::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    choose();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFormCorpDupe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      choose();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
