/*
 * Lets the user search the consultation log and hands back the record number of the chosen entry
 * in RecNo. The caller sets ViewFilter and ViewCount before showing the dialog, because the table
 * is opened on show. Two readers work side by side: m_table builds and counts a filter, and
 * m_model shows the same rows in the grid, so each filter goes to both. Search narrows the rows,
 * Choose stores the record number and accepts, and done closes both readers however the dialog
 * ends.
 */
#include "organiser/front/front_seek_dialog.h"

#include "organiser/front/front_entries.h"
#include "organiser/front/front_filters.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One key serves the grid menu, the grid layout, the window position and the last scope; changing
// it abandons what users have stored.
const QString kKey = QStringLiteral("SLFrontSeek");

}  // namespace

TFormSLFrontSeek::TFormSLFrontSeek(QWidget* owner)
    : QDialog(owner),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_text(newTxEdit(this, 40)),
      m_result(new QLabel(this)),
      m_grid(new QTableView(this)) {
  setWindowTitle(QStringLiteral(" 빠른검색"));
  auto* layout = new QVBoxLayout(this);
  auto* scopes = new QHBoxLayout;
  const QStringList captions = {QStringLiteral("1. 고객정보+전화번호+상담제목"), QStringLiteral("2. 상담일자"),
                                QStringLiteral("3. 상 담 자"), QStringLiteral("4. 상담내용")};
  // Button i and the shortcut Alt+(i+1) share one handler. It hangs on clicked, which setChecked
  // does not emit, so checking a button from code does not call selectScope again.
  for (int i = 0; i < captions.size(); ++i) {
    auto* scope = new QRadioButton(captions[i], this);
    scopes->addWidget(scope);
    m_scopes.append(scope);
    connect(scope, &QRadioButton::clicked, this, [this, i] { selectScope(i); });
    auto* alt = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), this);
    connect(alt, &QShortcut::activated, this, [this, i] { selectScope(i); });
  }
  layout->addLayout(scopes);
  auto* search = new QHBoxLayout;
  auto* go = new QPushButton(QStringLiteral("▷"), this);
  search->addWidget(m_text, 1);
  search->addWidget(go);
  layout->addLayout(search);
  layout->addWidget(m_result);
  m_model->setColumns(frontGridColumns());
  m_grid->setModel(m_adapter);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->hide();
  layout->addWidget(m_grid, 1);
  auto* buttons = new QHBoxLayout;
  auto* choose = new QPushButton(QStringLiteral("자료선택[F12]"), this);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  buttons->addStretch(1);
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(760, 480);

  m_text->setKeyEnter(false);
  m_text->installEventFilter(this);
  m_grid->installEventFilter(this);
  connect(go, &QPushButton::clicked, this, &TFormSLFrontSeek::Search);
  connect(choose, &QPushButton::clicked, this, &TFormSLFrontSeek::Choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_grid, &QTableView::doubleClicked, this, &TFormSLFrontSeek::Choose);
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(f12, &QShortcut::activated, this, &TFormSLFrontSeek::Choose);
  auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
  connect(f8, &QShortcut::activated, this, [this] {
    m_text->setFocus();
    m_text->selectAll();
  });
  installGridMenu(m_grid, kKey);
}

TFormSLFrontSeek::~TFormSLFrontSeek() = default;

void TFormSLFrontSeek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  // The rejection is queued because the dialog is still in the middle of being shown; it closes
  // once control is back in the event loop.
  if (!runShowingFailure([this] { openDataSet(); })) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFormSLFrontSeek::openDataSet() {
  xReadPosition(this, kKey, 230, 40);
  xOpenSLFRONT(xDataPath(), m_table, false, false);
  m_table.setOrder(m_table.orderOf(u"SLFRONT01"));
  // A ViewCount of zero means that the whole log is searched, whatever ViewFilter holds.
  if (ViewCount != 0) m_table.setFilter(ViewFilter);
  m_table.goTop();
  // The model takes over the order and filter of m_table, so both must be set before this call.
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order(), m_table.filter());
  m_model->setOrderColumn(0);
  xLoadGridLayout(kKey, m_grid);
  // Scopes are stored from 1 to 4 and the buttons counted from 0: a stored 3 checks the third
  // button, at index 2, and a value out of range checks the first.
  const int stored = xFoundRead(kKey);
  m_scopes.value(stored >= 1 && stored <= 4 ? stored - 1 : 0)->setChecked(true);
  // The single space is selected, so typing replaces it; searched as it stands, it is trimmed to
  // nothing and gives the blank-text message.
  m_text->setText(QStringLiteral(" "));
  m_text->setFocus();
  m_text->selectAll();
}

// The result is one-based, as the cast to FrontSeekScope and the stored setting use it.
int TFormSLFrontSeek::scope() const {
  for (int i = 0; i < m_scopes.size(); ++i)
    if (m_scopes[i]->isChecked()) return i + 1;
  return 1;
}

// The grid keeps the rows of the last search; a new scope takes effect with the next one.
void TFormSLFrontSeek::selectScope(int index) {
  m_scopes[index]->setChecked(true);
  m_result->clear();
  m_text->setFocus();
  m_text->selectAll();
}

void TFormSLFrontSeek::Search() {
  m_result->clear();
  if (m_text->text().trimmed().isEmpty()) {
    m_result->setText(QStringLiteral("찾을 자료가 공백입니다. 다시 입력하세요"));
    return;
  }
  // The new filter replaces the one set on opening, so the view's own condition has to be handed
  // in again to keep the search within that view.
  const QString suffix = ViewCount != 0 ? ViewFilter : QString();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // -1 marks a search that failed before its rows were counted, which differs from 0, a search
  // without a match.
  qint64 count = -1;
  runShowingFailure([&] {
    const QString filter = frontSeekFilter(static_cast<FrontSeekScope>(scope()), m_text->text(), suffix, m_table);
    m_table.setFilter(filter);
    m_table.goTop();
    count = m_table.visibleCount();
    m_model->setFilter(filter);
  });
  // Reached after a failure too, since runShowingFailure reports it instead of letting it through;
  // without this the wait cursor would stay.
  QApplication::restoreOverrideCursor();
  if (count < 0) return;
  if (count == 0) {
    m_text->selectAll();
    m_result->setText(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요."));
  } else if (count == 1) {
    // A single match is taken at once and closes the dialog. Row 0 is made current first, because
    // Choose goes by the current row.
    m_grid->selectRow(0);
    Choose();
  } else {
    m_result->setText(QStringLiteral("해당자료가 %1개 존재합니다.").arg(count));
    m_grid->selectRow(0);
    m_grid->setFocus();
  }
}

// Without a current row the first one is taken; with an empty grid the dialog stays open and RecNo
// is untouched.
void TFormSLFrontSeek::Choose() {
  const QModelIndex current = m_grid->currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  if (m_model->rowCount() == 0) return;
  // The number must be read before accept, which runs done and closes the model.
  RecNo = m_model->recNo(row);
  accept();
}

// Accepting and rejecting both end here, so this is the one place for closing and storing. A
// failure is shown and skips the steps after it, but the dialog still closes.
void TFormSLFrontSeek::done(int result) {
  runShowingFailure([this] {
    // If opening failed there is no layout to keep, and saving would overwrite the stored one with
    // that of an unfilled grid.
    if (m_model->isOpen()) xSaveGridLayout(kKey, m_grid);
    m_model->close();
    m_table.close();
    xFoundWrite(kKey, scope());
    xWritePosition(this, kKey);
  });
  QDialog::done(result);
}

// Returning true consumes the key; otherwise Enter could travel on to QDialog and press a default
// button as well.
bool TFormSLFrontSeek::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == m_text && enter) {
    Search();
    return true;
  }
  if (watched == m_text && (key == Qt::Key_Up || key == Qt::Key_Down) && m_model->rowCount() > 0) {
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    // The arrows step from the text into the grid and stop at its ends: Down from row 0 of five
    // goes to row 1, Up from row 0 stays. With an empty grid the key is left to the text field.
    m_grid->selectRow(qBound(0, row + (key == Qt::Key_Down ? 1 : -1), m_model->rowCount() - 1));
    m_grid->setFocus();
    return true;
  }
  if (watched == m_grid && enter) {
    Choose();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
