/*
 * Shows a whole ledger table in a grid and keeps two cursors in step: the host's DataSet, on which
 * the commands act, and the grid model's own. Navigator steps and commands work on DataSet, then
 * followDataSet copies its order, filter and row to the grid; a row picked in the grid goes the
 * other way through onRowChanged. m_following stops the two directions from answering each other.
 * m_open is true only from a successful opening in showEvent until done starts closing. DataSet
 * must be set before the dialog is shown, or by openDataSet.
 */
#include "placement/browse/browse_all_dialogs.h"

#include "placement/browse/browse_all_delete.h"
#include "placement/browse/sort_order_dialogs.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "placement/prints/seeker_card_report.h"
#include "placement/records/ledger.h"
#include "placement/records/record_delete.h"
#include "placement/search/seek_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton* browseAllDialogsCommandButton(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Otherwise Enter could press whichever command button Qt treats as the dialog's default, the
  // delete button among them.
  button->setAutoDefault(false);
  return button;
}

// The setup's columns; with a table, only those of fields it has (a ledger
// lists a few fields its table may lack).
QList<dbf::GridColumn> browseAllDialogsGridColumns(const BrowseAllSetup& setup, const dbf::Table* table = nullptr) {
  QList<dbf::GridColumn> columns;
  // i counts the setup's columns, not the ones kept: titles are stored by setup position, so a
  // skipped field must not shift the titles after it. A title list that is too short falls back to
  // the field name.
  for (qsizetype i = 0; i < setup.columns.size(); ++i) {
    const QString& field = setup.columns[i];
    if (table && table->fieldIndex(field) < 0) continue;
    const bool right = field == setup.rightAlignedField;
    columns.append({field, setup.titles.value(i, field),
                    right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    for (const auto& [shaded, background] : setup.backgrounds)
      if (shaded == field) columns.last().background = background;
  }
  return columns;
}

// The quick search of a ledger without a host filter: the chosen record.
std::function<qint64()> seekWith(SeekRoutine seek) {
  // The result is local to each call, so nothing carries over from an earlier search.
  return [seek] {
    SeekResult result;
    seek(0, QString(), result);
    return result.RecNo;
  };
}

}  // namespace

// Only builds the widgets; tables are opened in showEvent, because the host sets DataSet after
// construction. m_adapter is built on m_model, so m_model must stay declared before it.
BrowseAllDialog::BrowseAllDialog(BrowseAllSetup setup, QWidget* owner)
    : QDialog(owner),
      m_setup(std::move(setup)),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)),
      m_counter(new QLabel(this)),
      m_commands(new QHBoxLayout) {
  setWindowTitle(m_setup.caption);
  // No table is known yet, so every column of the setup is listed; openGrid sets them again,
  // narrowed to the table's fields.
  m_model->setColumns(browseAllDialogsGridColumns(m_setup));
  setUpRowGrid(m_grid, m_adapter);
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &BrowseAllDialog::onRowChanged);
  connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);

  installGridMenu(m_grid, m_setup.layoutKey);

  auto* navigator = new QHBoxLayout;
  const auto addStep = [&](const QString& name, const QString& text, const QString& hint,
                           const std::function<void(dbf::Table&)>& step) {
    auto* button = browseAllDialogsCommandButton(this, name, text);
    button->setToolTip(hint);
    connect(button, &QPushButton::clicked, this, [this, step] { move(step); });
    navigator->addWidget(button);
  };
  addStep(QStringLiteral("NavFirst"), QStringLiteral("|◀"), QStringLiteral("맨처음"), [](dbf::Table& t) { t.goTop(); });
  // Stepping back from the first row sets bof, and goTop then returns to that first row. NavNext
  // does the same at the other end: past the last row it meets eof, which followDataSet would show
  // as no selected row, so goBottom goes back to the last one.
  addStep(QStringLiteral("NavPrior"), QStringLiteral("◀"), QStringLiteral("이전"), [](dbf::Table& t) {
    t.skip(-1);
    if (t.bof()) t.goTop();
  });
  addStep(QStringLiteral("NavNext"), QStringLiteral("▶"), QStringLiteral("다음"), [](dbf::Table& t) {
    t.skip(1);
    if (t.eof()) t.goBottom();
  });
  addStep(QStringLiteral("NavLast"), QStringLiteral("▶|"), QStringLiteral("마지막"), [](dbf::Table& t) { t.goBottom(); });
  auto* refreshButton = browseAllDialogsCommandButton(this, QStringLiteral("NavRefresh"), QStringLiteral("↻"));
  connect(refreshButton, &QPushButton::clicked, this, [this] { runShowingFailure([this] { refresh(); }); });
  navigator->addWidget(refreshButton);
  m_counter->setObjectName(QStringLiteral("StaticTextRec"));
  navigator->addWidget(m_counter);
  navigator->addStretch();

  // Standard buttons are created even where the setup does not offer them, and then hidden.
  // showEvent and whenOffered look them up by name and use the result unchecked, so they must
  // exist.
  const auto addStandard = [&](const QString& name, const QString& text, void (BrowseAllDialog::*command)()) {
    auto* button = browseAllDialogsCommandButton(this, name, text);
    connect(button, &QPushButton::clicked, this, command);
    m_commands->addWidget(button);
    return button;
  };
  addStandard(QStringLiteral("BitBtnDel"), QStringLiteral("자료삭제[F4]"), &BrowseAllDialog::deleteRecord)
      ->setVisible(m_setup.deletes != nullptr || m_setup.deleteRow);
  addStandard(QStringLiteral("BitBtnSeek"), QStringLiteral("자료검색[F5]"), &BrowseAllDialog::seekRecord);
  addStandard(QStringLiteral("BitBtnSort"), QStringLiteral("정렬순서[F6]"), &BrowseAllDialog::chooseOrder);
  addStandard(QStringLiteral("BitBtnPrt"), m_setup.cardCaption, &BrowseAllDialog::printCard)
      ->setVisible(!m_setup.cardCaption.isEmpty());
  m_commands->addStretch();
  auto* exit = browseAllDialogsCommandButton(this, QStringLiteral("BitBtnExit"), QStringLiteral("작업완료[Esc]"));
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  m_commands->addWidget(exit);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(navigator);
  layout->addWidget(m_grid);
  layout->addLayout(m_commands);
}

QPushButton* BrowseAllDialog::addCommand(const QString& name, const QString& caption, Qt::Key key,
                                         std::function<bool()> allowed, std::function<void()> command) {
  auto* button = browseAllDialogsCommandButton(this, name, caption);
  // The last two layout items are the stretch and the exit button. With the four standard buttons
  // the count is 6, so the first own command goes in at index 4 and the next, at count 7, at index
  // 5: own commands stay in the order they were added.
  m_commands->insertWidget(m_commands->count() - 2, button);  // before the stretch and "작업완료"
  m_own.append({button, key, std::move(allowed), std::move(command)});
  // The click handler keeps the index, not a reference, because a later append can move the list's
  // elements.
  const qsizetype index = m_own.size() - 1;
  connect(button, &QPushButton::clicked, this, [this, index] {
    if (!m_open) return;
    // Two separate boundaries: the grid is refreshed even when the command failed, since it may
    // have changed some rows first.
    runShowingFailure(m_own[index].run);
    runShowingFailure([this] { refresh(); });
  });
  return button;
}

// The model is reopened from DataSet's values as they are after work, so an order or filter
// changed by work is taken over. The reopening has its own boundary and therefore also runs when
// work failed. DataSet must be set.
void BrowseAllDialog::runWithGridClosed(const std::function<void()>& work) {
  m_model->close();
  runShowingFailure(work);
  runShowingFailure([this] {
    m_model->open(DataSet->folder(), DataSet->tableName(), DataSet->order(), DataSet->filter());
    followDataSet();
  });
}

BrowseAllDialog::~BrowseAllDialog() = default;

// Searches the dialog's children at every depth; null when no button has that name.
QPushButton* BrowseAllDialog::button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName);
}

// --- Showing and closing --------------------------------------------------------

void BrowseAllDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get further show events, for instance when its window is restored; only the first
  // successful one opens the tables.
  if (m_open) return;
  // m_open is still false while this runs, so selection changes caused by filling the grid do not
  // move DataSet. The order matters: openDataSet may supply the DataSet that openGrid needs, and
  // the layout is loaded once the columns match the table.
  m_open = openOnShow(this, [this] {
    setFormColor(this, xColor());
    openDataSet();
    openGrid();
    xLoadGridLayout(m_setup.layoutKey, m_grid);
    if (!m_setup.positionKey.isEmpty())
      xReadPosition(this, m_setup.positionKey, m_setup.defaultTop, m_setup.defaultLeft);
    button(QStringLiteral("BitBtnDel"))->setEnabled(xCanDelete());
    button(QStringLiteral("BitBtnPrt"))->setEnabled(xCanPrint());
    for (const OwnCommand& own : m_own) own.button->setEnabled(!own.allowed || own.allowed());
  });
}

// Accepting, rejecting and closing the window all end here. m_open is cleared first, so closing
// happens once and row changes during it are ignored. The layout is stored while the model is
// still open, and the model closes before closeDataSet. A failure while storing is shown and does
// not keep the tables open.
void BrowseAllDialog::done(int result) {
  if (m_open) {
    m_open = false;
    runShowingFailure([this] {
      if (!m_setup.positionKey.isEmpty()) xWritePosition(this, m_setup.positionKey);
      xSaveGridLayout(m_setup.layoutKey, m_grid);
    });
    m_model->close();
    runShowingFailure([this] { closeDataSet(); });
  }
  QDialog::done(result);
}

// Opens the model on the same table with DataSet's order and filter but a cursor of its own.
// Throws when there is no DataSet, which ends the opening in showEvent.
void BrowseAllDialog::openGrid() {
  if (!DataSet) throw Failure(Failure::Kind::NotFound, QStringLiteral("전체보기할 자료가 열려 있지 않습니다."));
  m_model->setColumns(browseAllDialogsGridColumns(m_setup, DataSet));
  m_model->open(DataSet->folder(), DataSet->tableName(), DataSet->order(), DataSet->filter());
  followDataSet();
}

// --- Grid and data set in step ------------------------------------------------

void BrowseAllDialog::followDataSet() {
  // Order and filter are set only when they differ, so a plain row move does not set them again.
  // This must come before rowOf, because a record's row number depends on both.
  if (m_model->order() != DataSet->order()) m_model->setOrder(DataSet->order());
  if (m_model->filter() != DataSet->filter()) m_model->setFilter(DataSet->filter());
  const QString tag = DataSet->orderTagName();
  const auto column = std::find_if(m_setup.columns.begin(), m_setup.columns.end(),
                                   [&](const QString& field) { return field.compare(tag, Qt::CaseInsensitive) == 0; });
  m_model->setOrderColumn(tag.isEmpty() || column == m_setup.columns.end() ? -1
                                                                            : int(column - m_setup.columns.begin()));
  // At eof DataSet stands on no record, so -1 leaves the grid without a selected row.
  const int row = DataSet->eof() ? -1 : m_model->rowOf(DataSet->recNo());
  {
    // Selecting the row fires currentRowChanged; without this flag onRowChanged would move DataSet
    // in reply. The rollback restores the flag even when the selection throws.
    const QScopedValueRollback following(m_following, true);
    selectGridRow(m_grid, row);
  }
  // onRowChanged was held back above, so the counter has to be updated here.
  showCounter();
}

// Takes a row the user picked in the grid over to DataSet. Ignored are changes made by
// followDataSet, the loss of a current row, and changes while the dialog opens or closes.
void BrowseAllDialog::onRowChanged(const QModelIndex& current) {
  if (m_following || !current.isValid() || !m_open) return;
  runShowingFailure([&] {
    // A row the model could not read has no record; the model reports it.
    const qint64 recNo = m_model->recNo(current.row());
    if (recNo <= 0) return;
    DataSet->go(recNo);
    showCounter();
  });
}

// Steps DataSet, not the grid, so the grid's selection is a result of the move. If the step
// throws, the grid is left as it was.
void BrowseAllDialog::move(const std::function<void(dbf::Table&)>& step) {
  if (!m_open) return;
  runShowingFailure([&] {
    step(*DataSet);
    followDataSet();
  });
}

void BrowseAllDialog::refresh() {
  m_model->refresh();
  followDataSet();
}

void BrowseAllDialog::showCounter() {
  m_counter->setText(QStringLiteral("%1 / %2").arg(DataSet->position()).arg(DataSet->recordCount()));
}

// --- Commands --------------------------------------------------------------------

void BrowseAllDialog::deleteRecord() {
  if (!m_open) return;
  // Read before the delete, because the refresh afterwards can change the current index.
  const int row = m_grid->currentIndex().row();
  if (m_setup.deletes) {
    // At eof there is no record to name or delete. A refusal leaves without a refresh, as nothing
    // has changed.
    if (DataSet->eof() || !xAsk(browseAllDeleteQuestion(DataSet->text(m_setup.deletes->nameField)))) return;
    runShowingFailure([&] {
      const WaitCursor hourglass;
      // EventTable is dereferenced here, so a setup with deletes needs a host that sets it. A
      // failure does not return: the delete may have got part of the way, and the grid must show
      // what is left.
      deleteLedgerRecord(*m_setup.deletes, *DataSet, *EventTable);
    });
  } else if (m_setup.deleteRow) {
    // Stays false when deleteRow throws, so a failure ends here just like a refusal, without a
    // refresh.
    bool deleted = false;
    runShowingFailure([&] { deleted = m_setup.deleteRow(*DataSet); });
    if (!deleted) return;
  } else {
    return;
  }
  // Whatever the delete reached, the grid shows the table as it now is; the
  // deleted row's place goes to the row after it, or to the new last row.
  runShowingFailure([&] {
    m_model->refresh();
    // True while DataSet still stands on the deleted record or on one the grid no longer lists;
    // otherwise its position is kept.
    if (DataSet->eof() || DataSet->isDeleted() || m_model->rowOf(DataSet->recNo()) < 0) {
      const int rows = m_model->rowCount();
      // With rows 0 to 4, deleting row 2 leaves four rows and picks row 2 again, now the following
      // record; deleting row 4 is clamped to 3, the new last row. A row of -1, when none was
      // current, becomes 0. The test for rows > 0 also keeps clamp from getting an upper bound
      // below its lower one.
      const qint64 recNo = rows > 0 ? m_model->recNo(std::clamp(row, 0, rows - 1)) : 0;
      if (recNo > 0)
        DataSet->go(recNo);
      else
        DataSet->goBottom();
    }
    followDataSet();
  });
}

void BrowseAllDialog::seekRecord() {
  if (!m_open || !Seek) return;
  runShowingFailure([this] {
    // 0 means nothing was chosen: DataSet stays, and the grid is merely brought back to its row.
    const qint64 recNo = Seek();
    if (recNo > 0) DataSet->go(recNo);
    followDataSet();
  });
}

void BrowseAllDialog::chooseOrder() {
  if (!m_open || !ChooseOrder) return;
  // The chosen order is applied to DataSet while the dialog is still up; followDataSet then passes
  // it to the grid and finds the row's new place.
  ChooseOrder(this, *DataSet);
  runShowingFailure([this] { followDataSet(); });
}

void BrowseAllDialog::printCard() {
  if (!m_open || !PrintCard) return;
  runShowingFailure([this] { PrintCard(*DataSet); });
  // In its own boundary, so the grid follows DataSet even after a failed print.
  runShowingFailure([this] { followDataSet(); });
}

// Gives a key the same limits as its button. isHidden is true only for a button hidden on purpose,
// unlike isVisible, which also depends on the dialog being shown.
void BrowseAllDialog::whenOffered(const QString& name, void (BrowseAllDialog::*command)()) {
  const QPushButton* offered = button(name);
  if (!offered->isHidden() && offered->isEnabled()) (this->*command)();
}

// F5 and F6 call their commands directly because this class neither hides nor disables those
// buttons. Esc accepts, where QDialog itself would reject. The fixed keys come first, so an own
// command given one of them would be reached by its button only.
void BrowseAllDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F4:
      whenOffered(QStringLiteral("BitBtnDel"), &BrowseAllDialog::deleteRecord);
      return;
    case Qt::Key_F5:
      seekRecord();
      return;
    case Qt::Key_F6:
      chooseOrder();
      return;
    case Qt::Key_F9:
      whenOffered(QStringLiteral("BitBtnPrt"), &BrowseAllDialog::printCard);
      return;
    case Qt::Key_Escape:
      accept();
      return;
    default:
      for (const OwnCommand& own : m_own)
        if (own.key == event->key()) {
          // click() takes the path of the mouse, so the refresh after the command runs too. The
          // key counts as handled even when the button is hidden or disabled.
          if (!own.button->isHidden() && own.button->isEnabled()) own.button->click();
          return;
        }
      QDialog::keyPressEvent(event);
  }
}

// --- The two ledgers --------------------------------------------------------------

// The seekers' code shows trimmed and left-aligned; the offers' keeps its
// stored right alignment.
TFormIkSupAll::TFormIkSupAll(QWidget* owner)
    : BrowseAllDialog({.caption = QStringLiteral(" 전체보기"),
                       .layoutKey = QStringLiteral("iKSupAllx5"),
                       .columns = {"ILM01", "ILM02", "ILM03", "ILM43", "ILM17", "ILM42", "ILM41", "ILM21", "ILM44",
                                   "ILM22", "ILM25", "ILM24", "ILM20", "ILM06", "ILM05", "ILM26", "ILM04", "ILM08",
                                   "ILM07", "ILM45", "ILM46", "ILM40", "ILM47", "ILM16", "ILM23", "ILM48", "ILM49",
                                   "SLM18", "ILM30", "ILM31", "ILM09", "ILM10", "ILM11", "ILM15", "ILM12", "ILM14",
                                   "ILM13", "ILM50", "ILM51"},
                       .deletes = &jobSeekerLedger(),
                       .cardCaption = QStringLiteral("신상카드[F9]")},
                      owner) {
  Seek = seekWith(SeekJobSeeker);
  ChooseOrder = runSortDialog<TFormIkSupSort>;
  // A card object is made for each print, so no choice of scope is left over from the last one.
  PrintCard = [](dbf::Table& dataSet) {
    TIKPrt3C card;
    card.DataSet = &dataSet;
    card.ScopeChoosable = true;
    card.FromStartOnly = false;
    card.Print(QStringLiteral("신상카드 인쇄"));
  };
}

TFormIKCliAll::TFormIKCliAll(QWidget* owner)
    : BrowseAllDialog({.caption = QStringLiteral(" 전체보기"),
                       .layoutKey = QStringLiteral("IKCliAll"),
                       .columns = {"ILY01", "ILY02", "ILY03", "ILY16", "ILY15", "ILY20", "ILY07", "ILY04", "ILY05",
                                   "ILY06", "ILY31", "ILY32", "ILY33", "ILY13", "ILY14", "ILY21", "SLM18", "ILY10",
                                   "ILY09", "ILY22", "ILY43", "ILY17", "ILY44", "ILY45", "ILY41", "ILY42", "ILY46",
                                   "ILY08"},
                       .rightAlignedField = jobOfferLedger().codeField,
                       .deletes = &jobOfferLedger()},
                      owner) {
  // PrintCard stays unset and the setup has no card caption, so the card button is hidden, F9 does
  // nothing and printCard returns at once.
  Seek = seekWith(SeekJobOffer);
  ChooseOrder = runSortDialog<TFormIKCliSort>;
}
