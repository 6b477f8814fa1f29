#include "history/history_list.h"

#include "agency/job_agency_openers.h"
#include "agency/record_keys.h"
#include "dbf/table_model.h"
#include "forms/form_memory.h"
#include "grids/grid_menu.h"
#include "grids/grid_model_adapter.h"
#include "grids/grid_rows.h"
#include "history/editor_windows.h"
#include "history/history_editor.h"
#include "history/history_records.h"
#include "history/history_views.h"
#include "prints/history_card_report.h"
#include "prints/history_quick_card.h"
#include "settings/session_rights.h"
#include "settings/settings.h"
#include "widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("IKSerHis2");
const QString kNewEditorName = QStringLiteral("HisDataNew");

TFormIKSerHis* g_instance = nullptr;

QList<dbf::GridColumn> historyColumns() {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  return {{QStringLiteral("ILH01"), QStringLiteral("상담번호"), right},
          {QStringLiteral("ILH03"), QStringLiteral("상담일자")},
          {QStringLiteral("ILH04"), QStringLiteral("시간")},
          {QStringLiteral("ILH05"), QStringLiteral("상담자")},
          {QStringLiteral("ILH06"), QStringLiteral("상담방법")},
          {QStringLiteral("ILH07"), QStringLiteral("상담영역")},
          {QStringLiteral("ILH21"), QStringLiteral("상담내용1")},
          {QStringLiteral("ILH22"), QStringLiteral("상담내용2")},
          {QStringLiteral("ILH23"), QStringLiteral("상담내용3")},
          {QStringLiteral("ILH02"), QStringLiteral("관리번호")}};
}

struct Command {
  const char* name;
  const char* caption;
  Qt::Key key;
  const char* hint;
};

const Command kCommands[] = {
    {"BitBtnAdd", "자료등록[F2]", Qt::Key_F2, "새로운 자료를 등록합니다"},
    {"BitBtnEdit", "자료수정[F3]", Qt::Key_F3, "현재 위치의 자료의 내용을 수정합니다"},
    {"BitBtnDel", "자료삭제[F4]", Qt::Key_F4, "현재위치의 자료를 삭제합니다"},
    {"BitBtnPrt", "상담카드[F5]", Qt::Key_F5, "상담이력을 상담카드 양식으로 인쇄합니다"},
    {"BitBtnQuick", "상담카드[F6]", Qt::Key_F6, "상담이력을 퀵레포트 보고서로 인쇄합니다"},
};

// Whether the caller's data set holds no row at all (begin and end at once).
bool isEmpty(const dbf::Table& table) { return !table.isOpen() || table.visibleCount() == 0; }

// Seeks historyNo in table's number order and puts the cursor back where it
// stood; whether a live row holds it. Tells the user when none does.
bool historyRowExists(dbf::Table& table, const QString& historyNo) {
  const qint64 shown = table.eof() ? 0 : table.recNo();
  const bool found = seekHistoryNumber(table, historyNo);
  if (shown > 0 && !found) table.go(shown);
  if (!found) xDbErrorMsg(false);
  return found;
}

}  // namespace

TFormIKSerHis::TFormIKSerHis(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)),
      m_counter(new QLabel(this)) {
  setObjectName(history_views::kHistoryList);
  setWindowTitle(QStringLiteral(" 상담이력"));
  buildGrid();
  buildCommands();
  history_views::enlist(history_views::kHistoryList, this, &m_table, [this] { refreshGrid(); });
  g_instance = this;
}

TFormIKSerHis::~TFormIKSerHis() {
  if (g_instance == this) g_instance = nullptr;
}

TFormIKSerHis* TFormIKSerHis::instance() { return g_instance; }

QPushButton* TFormIKSerHis::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

void TFormIKSerHis::buildGrid() {
  m_model->setColumns(historyColumns());
  setUpRowGrid(m_grid, m_adapter);
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFormIKSerHis::onRowChanged);
  connect(m_grid, &QTableView::doubleClicked, this, [this] { runCommand(QStringLiteral("BitBtnEdit")); });
  installGridMenu(m_grid, kFormKey);
}

void TFormIKSerHis::buildCommands() {
  auto* bar = new QHBoxLayout;
  const auto addButton = [this, bar](const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
  };
  using Step = void (*)(dbf::Table&);
  const QList<std::tuple<const char*, const char*, Step>> steps = {
      {"NavFirst", "|◀", [](dbf::Table& t) { t.goTop(); }},
      {"NavPrior", "◀",
       [](dbf::Table& t) {
         t.skip(-1);
         if (t.bof()) t.goTop();
       }},
      {"NavNext", "▶",
       [](dbf::Table& t) {
         t.skip(1);
         if (t.eof()) t.goBottom();
       }},
      {"NavLast", "▶|", [](dbf::Table& t) { t.goBottom(); }},
      {"NavRefresh", "↻", [](dbf::Table&) {}}};
  for (const auto& [name, caption, step] : steps) {
    QPushButton* button = addButton(QString::fromLatin1(name), QString::fromUtf8(caption));
    button->setMaximumWidth(36);
    connect(button, &QPushButton::clicked, this, [this, step] { move(step); });
  }
  m_counter->setObjectName(QStringLiteral("StaticTextRec"));
  m_counter->setMinimumWidth(80);
  m_counter->setAlignment(Qt::AlignCenter);
  bar->addWidget(m_counter);
  bar->addStretch();

  const QHash<QString, std::function<void()>> actions = {
      {QStringLiteral("BitBtnAdd"), [this] { NewHistory(m_table, OwnerKey, OwnerName, QString(), QString()); }},
      {QStringLiteral("BitBtnEdit"), [this] { EditHistory(m_table, OwnerKey, OwnerName, currentNumber(), QString()); }},
      {QStringLiteral("BitBtnDel"), [this] { DeleteHistory(m_table, OwnerKey, OwnerName, currentNumber(), QString()); }},
      {QStringLiteral("BitBtnPrt"), [this] { PrintCard(); }},
      {QStringLiteral("BitBtnQuick"), [this] { PrintQuickCard(); }},
  };
  for (const Command& command : kCommands) {
    const QString name = QString::fromLatin1(command.name);
    QPushButton* button = addButton(name, QString::fromUtf8(command.caption));
    button->setToolTip(QString::fromUtf8(command.hint));
    connect(button, &QPushButton::clicked, this, actions.value(name));
  }
  QPushButton* exit = addButton(QStringLiteral("BitBtnExit"), QStringLiteral("확인[Esc]"));
  QPalette red = exit->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  exit->setPalette(red);
  connect(exit, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(bar);
  resize(900, 360);
}

// --- Showing and closing ----------------------------------------------------------

void TFormIKSerHis::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_open) return;
  // A list whose table cannot be opened shows its failure and closes.
  if (!runShowingFailure([this] { open(); })) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFormIKSerHis::open() {
  setFormColor(this, xColor());
  xOpenILH(xDataPath(), m_table, true, false);
  selectTag(m_table, QStringLiteral("ILH01"));
  m_table.setFilter(ownerHistoryFilter(OwnerKey));
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order(), m_table.filter());
  m_model->setOrderColumn(0);
  m_open = true;
  applyRights();
  xLoadGridLayout(kFormKey, m_grid);
  xReadPosition(this, kFormKey, 100, 2);
  ShowOwnerHistory();
}

void TFormIKSerHis::applyRights() {
  button(QStringLiteral("BitBtnAdd"))->setEnabled(xCanAdd());
  button(QStringLiteral("BitBtnEdit"))->setEnabled(xCanChange());
  button(QStringLiteral("BitBtnDel"))->setEnabled(xCanDelete());
  // Both cards are prints: the print right decides.
  button(QStringLiteral("BitBtnPrt"))->setEnabled(xCanPrint());
  button(QStringLiteral("BitBtnQuick"))->setEnabled(xCanPrint());
}

void TFormIKSerHis::closeEvent(QCloseEvent* event) {
  if (m_open) {
    m_open = false;
    runShowingFailure([this] { xSaveGridLayout(kFormKey, m_grid); });
    m_model->close();
    runShowingFailure([this] { m_table.close(); });
  }
  runShowingFailure([this] { xWritePosition(this, kFormKey, y(), x()); });
  QWidget::closeEvent(event);
}

void TFormIKSerHis::ShowOwnerHistory() {
  setWindowTitle(QStringLiteral(" 상담이력 ( ") + OwnerName.trimmed() + QStringLiteral(" )"));
  if (!m_open) return;
  runShowingFailure([this] {
    const QString filter = ownerHistoryFilter(OwnerKey);
    m_table.setFilter(filter);
    m_table.goBottom();
    if (m_model->filter() != filter) m_model->setFilter(filter);
    followDataSet();
  });
}

// --- Grid and data set in step --------------------------------------------------

void TFormIKSerHis::followDataSet() {
  const int row = m_table.eof() ? -1 : m_model->rowOf(m_table.recNo());
  {
    const QScopedValueRollback following(m_following, true);
    selectGridRow(m_grid, row);
  }
  m_counter->setText(QStringLiteral("%1 / %2").arg(m_table.eof() ? 0 : m_table.position()).arg(m_model->rowCount()));
}

void TFormIKSerHis::refreshGrid() {
  runShowingFailure([this] {
    m_model->refresh();
    followDataSet();
  });
}

void TFormIKSerHis::onRowChanged(const QModelIndex& current) {
  if (m_following || !current.isValid() || !m_open) return;
  runShowingFailure([&] {
    // A row the model could not read has no record; the model reports it.
    const qint64 recNo = m_model->recNo(current.row());
    if (recNo <= 0) return;
    m_table.go(recNo);
    followDataSet();
  });
}

void TFormIKSerHis::move(void (*step)(dbf::Table&)) {
  if (!m_open) return;
  runShowingFailure([&] {
    step(m_table);
    m_model->refresh();
    followDataSet();
  });
}

QString TFormIKSerHis::currentNumber() const { return m_table.isOpen() && !m_table.eof() ? m_table.text(u"ILH01") : QString(); }

// --- Commands ------------------------------------------------------------------------

void TFormIKSerHis::keyPressEvent(QKeyEvent* event) {
  for (const Command& command : kCommands)
    if (event->key() == command.key) {
      runCommand(QString::fromLatin1(command.name));
      return;
    }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFormIKSerHis::runCommand(const QString& buttonName) {
  if (QPushButton* pressed = button(buttonName); m_open && pressed->isEnabled()) pressed->click();
}

void TFormIKSerHis::NewHistory(dbf::Table&, const QString& ownerKey, const QString& ownerName, const QString& historyNo,
                               const QString& placementCode) {
  if (focusOpenEditor(kNewEditorName)) return;
  openEditor(kNewEditorName, QStringLiteral("N"), ownerKey, ownerName, historyNo, placementCode);
}

void TFormIKSerHis::EditHistory(dbf::Table& table, const QString& ownerKey, const QString& ownerName,
                                const QString& historyNo, const QString& placementCode) {
  runShowingFailure([&] {
    if (isEmpty(table)) {
      xShowMsg(kNothingToEditMessage);
      return;
    }
    if (!historyRowExists(table, historyNo)) return;
    const QString name = QStringLiteral("HisData") + historyNo.trimmed();
    if (focusOpenEditor(name)) return;
    openEditor(name, QStringLiteral("R"), ownerKey, ownerName, historyNo, placementCode);
  });
}

void TFormIKSerHis::DeleteHistory(dbf::Table& table, const QString&, const QString&, const QString& historyNo,
                                  const QString& placementCode) {
  runShowingFailure([&] {
    if (isEmpty(table)) {
      xShowMsg(kNothingToDeleteMessage);
      return;
    }
    if (!historyRowExists(table, historyNo)) return;
    if (!xAsk(table.text(u"ILH01") + u'\r' + table.text(u"ILH21") +
              QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r")))
      return;
    deleteHistoryRow(table);
    history_views::refreshAfterChange(placementCode);
  });
}

void TFormIKSerHis::openEditor(const QString& name, const QString& mode, const QString& ownerKey,
                               const QString& ownerName, const QString& historyNo, const QString& placementCode) {
  auto* editor = new TFormIKSerHisData(this);
  editor->setObjectName(name);
  editor->EditMode = mode;
  editor->OwnerKey = ownerKey;
  editor->OwnerName = ownerName;
  editor->HistoryNo = historyNo;
  editor->PlacementCode = placementCode;
  editor->show();
}

// --- Prints ----------------------------------------------------------------------------

void TFormIKSerHis::PrintCard() {
  if (!m_open) return;
  runShowingFailure([this] {
    TIKPrt3E card;
    card.Table = &m_table;
    card.ScopeMode = 1;
    card.OwnerName = OwnerName;
    card.OwnerPhone = OwnerPhone;
    card.OwnerPart = OwnerPart;
    card.Print(QStringLiteral("상담카드 인쇄"));
  });
  // The print walked the list's rows: the grid follows where it left them.
  refreshGrid();
}

void TFormIKSerHis::PrintQuickCard() {
  if (!m_open) return;
  runShowingFailure([this] {
    TFormIKPrtQuick77 card(this);
    card.OwnerName = OwnerName;
    card.OwnerPhone = OwnerPhone;
    card.OwnerPart = OwnerPart;
    card.Table = &m_table;
    card.Preview();
  });
}
