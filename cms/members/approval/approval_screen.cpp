/*
 * Shows the members waiting for account approval above the request history and starts the
 * exchanges with the CMS service from buttons or F5 to F8. Sending takes its date from the date
 * field, while results, cancel and receipt check take theirs from the selected history row. Send,
 * results and cancel share one course: disable the buttons, run a worker object with the callbacks
 * of hooks(), reload both grids and the register, then enable the buttons by the user's rights.
 * The receipt check runs in its own dialog instead. Both grids are filled anew each time the
 * window is opened.
 */
#include "cms/members/approval/approval_screen.h"

#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_grid.h"
#include "cms/members/approval/approval_hooks.h"
#include "cms/members/approval/approval_lists.h"
#include "cms/members/approval/approval_results.h"
#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/day_rows_viewer.h"
#include "cms/members/approval/receipt_check_dialog.h"
#include "cms/members/link/bank_link_boxes.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kApprovalScreenFormKey = QStringLiteral("SLCashBankQx2");
const QString kGroup = QStringLiteral(" 계좌승인관리 ");

QPushButton* exchangeButton(const char* name, const QString& caption, const QString& hint) {
  QPushButton* button = commandButton(QString::fromLatin1(name), caption, nullptr);
  button->setToolTip(hint);
  return button;
}

}  // namespace

// The column order is relied on by number elsewhere: in the member grid 1 is the exclusion tick
// and 2 the customer number; in the history 1 is the date, 2 the state and 3 to 5 the counts.
// Moving a caption means changing those numbers too. Widgets made without a parent here get one
// when the layouts below take them in.
TFormSLCashBankQuery::TFormSLCashBankQuery(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_group(new QGroupBox(kGroup)),
      m_date(new QLineEdit),
      m_progress(new QProgressBar),
      m_members(approvalGrid(QStringLiteral("AdvStringGrid1"),
                             {QStringLiteral("순번"), QStringLiteral("제외"), QStringLiteral("고객번호"),
                              QStringLiteral("고객명"), QStringLiteral("회원상태"), QStringLiteral(" 월납입액"),
                              QStringLiteral("오류내용"), QStringLiteral("출금은행명"), QStringLiteral("출금계좌번호"),
                              QStringLiteral("예금주성명"), QStringLiteral("예금주생년월일"),
                              QStringLiteral("납부자번호"), QStringLiteral("위치")})),
      m_history(approvalGrid(QStringLiteral("AdvStringGrid2"),
                             {QStringLiteral("순번"), QStringLiteral("   접수일자"), QStringLiteral("  처리"),
                              QStringLiteral("    전 체  "), QStringLiteral("    성 공  "), QStringLiteral("    실 패  "),
                              QStringLiteral("      등록일시  "), QStringLiteral("      결과받기  ")})),
      m_results(exchangeButton("BitBtnResult", QStringLiteral(" 결과받기[F5]"),
                               QStringLiteral("아래의 선택된 접수일자에 대한 승인결과를 효성에 요청합니다"))),
      m_send(exchangeButton("BitBtnSend", QStringLiteral(" 접수하기[F6]"),
                            QStringLiteral("위의 미승인 계좌정보를 효성에 승인요청합니다"))),
      m_cancel(exchangeButton("BitBtnCancel", QStringLiteral(" 접수취소[F7]"),
                              QStringLiteral("아래의 선택된 접수일자에 대한 승인요청을 취소합니다"))),
      m_receipt(exchangeButton("BitBtnReceipt", QStringLiteral(" 접수확인[F8]"),
                               QStringLiteral("계좌접수에 대한 상태를 효성CMS에서 가져옵니다."))),
      m_close(commandButton(QStringLiteral("BitBtnClose"), QStringLiteral(" 닫기[Esc]  "), nullptr)),
      m_viewer(new TFormSLCashBankShow(this)) {
  setObjectName(QStringLiteral("TFormSLCashBankQuery"));
  setWindowTitle(QStringLiteral(" 효성CMS"));
  m_hints[0] = new QLabel(QStringLiteral("12시 이전은 금일로 접수가능하고 다음날 12시 이후에 결과받기가 됩니다."));
  m_hints[1] = new QLabel(QStringLiteral("12시 이후는 다음날로 접수가능하고 다다음날 결과받기가 됩니다."));
  m_date->setObjectName(QStringLiteral("EditDate"));
  // The mask keeps the dots in text(), so SendClick can pass the field on as a "yyyy.mm.dd" date
  // without converting it.
  m_date->setInputMask(QStringLiteral("9999.99.99"));
  m_progress->setObjectName(QStringLiteral("ProgressBar1"));
  m_members->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The viewer may outlast the showing of this window, so both callbacks do nothing while it is
  // hidden.
  m_viewer->ReloadHistory = [this] {
    if (isVisible()) ReloadHistory();
  };
  m_viewer->FocusOwner = [this] {
    if (isVisible()) activateWindow();
  };

  auto* pick = commandButton(QStringLiteral("ButtonCalendar"), QStringLiteral("달력"), nullptr);
  connect(pick, &QPushButton::clicked, this, [this] {
    QString date = m_date->text();
    if (xPickDate(date)) m_date->setText(date);
  });
  connect(m_send, &QPushButton::clicked, this, [this] { SendClick(); });
  connect(m_results, &QPushButton::clicked, this, [this] { ResultsClick(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(m_receipt, &QPushButton::clicked, this, [this] { ReceiptClick(); });
  connect(m_close, &QPushButton::clicked, this, &QWidget::close);
  connect(m_members, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { memberTicked(item); });
  connect(m_history, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    // Indexed by column less 3: a double click on column 3 (all) opens "SM", column 4 (success)
    // "CM", column 5 (failure) "EM". The range test below keeps the index inside the array.
    static const char* const kFilters[] = {"SM", "CM", "EM"};
    if (column >= 3 && column <= 5)
      ShowDayRows(cellText(m_history, row, 1), QString::fromLatin1(kFilters[column - 3]));
  });

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("접수일자")));
  top->addWidget(m_date);
  top->addWidget(pick);
  auto* hints = new QVBoxLayout;
  hints->addWidget(m_hints[0]);
  hints->addWidget(m_hints[1]);
  top->addLayout(hints, 1);
  top->addWidget(m_progress, 1);
  auto* inner = new QVBoxLayout(m_group);
  inner->addLayout(top);
  inner->addWidget(m_members, 3);
  inner->addWidget(m_history, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {m_results, m_send, m_cancel, m_receipt, m_close}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_group, 1);
  layout->addLayout(buttons);
  resize(1100, 700);
}

TFormSLCashBankQuery::~TFormSLCashBankQuery() = default;

QPushButton* TFormSLCashBankQuery::button(int key) const {
  switch (key) {
    case Qt::Key_F5: return m_results;
    case Qt::Key_F6: return m_send;
    case Qt::Key_F7: return m_cancel;
    case Qt::Key_F8: return m_receipt;
    default: return m_close;
  }
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Without the early return they would overwrite a typed date and reload both grids.
void TFormSLCashBankQuery::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  setFormColor(this, xColor());
  m_date->setText(approvalRequestDate(QDateTime::currentDateTime()));
  EnableButtons();
  xReadPosition(this, kApprovalScreenFormKey, 100, 280);
  LoadMembers();
  // Comes last because each load takes the focus: the window opens with the focus in the history
  // grid.
  LoadHistory();
}

// The position is stored while the window still stands where the user left it; the register gets
// the focus only after the base class has handled the event.
void TFormSLCashBankQuery::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kApprovalScreenFormKey);
  QWidget::closeEvent(event);
  if (FocusRegister) FocusRegister();
}

void TFormSLCashBankQuery::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // A function key whose button is disabled is still swallowed here and does not reach the base
  // class.
  if (key >= Qt::Key_F5 && key <= Qt::Key_F8) {
    if (button(key)->isEnabled()) button(key)->click();
    return;
  }
  if (key == Qt::Key_Escape) {
    // Close is disabled during an exchange, so Escape does nothing then.
    if (m_close->isEnabled()) close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The hints and the progress bar take turns: one is shown while the other is hidden. Sending,
// results and cancel return only for a user who may change data; closing is given back to
// everyone.
void TFormSLCashBankQuery::EnableButtons() {
  for (QLabel* hint : m_hints) hint->show();
  m_progress->hide();
  const bool change = xCanChange();
  m_send->setEnabled(change);
  m_results->setEnabled(change);
  m_cancel->setEnabled(change);
  m_close->setEnabled(true);
}

void TFormSLCashBankQuery::DisableButtons() {
  for (QLabel* hint : m_hints) hint->hide();
  // Set back before the bar is shown, so it does not appear with the last position of an earlier
  // run.
  m_progress->setValue(0);
  m_progress->show();
  for (QPushButton* button : {m_send, m_results, m_cancel, m_close}) button->setEnabled(false);
}

void TFormSLCashBankQuery::LoadMembers() {
  // Filling the grid and setting the check states raise itemChanged as a user's tick does. While
  // this flag is set memberTicked ignores them; without it, loading would write every member's
  // exclusion back to the table.
  m_loading = true;
  runShowingFailure([this] {
    const PendingMembers list = loadPendingMembers(xDataPath());
    // The title counts all waiting members, the grid stops at its row limit: with 2300 waiting the
    // title says 2300 over 2000 rows.
    m_group->setTitle(QStringLiteral(" 계좌승인관리 ( ") + QString::number(list.matching) + QStringLiteral(" 건 )"));
    QList<QStringList> rows;
    for (const PendingMember& member : list.rows) rows.append(member.cells);
    fillApprovalGrid(m_members, rows);
    const bool change = xCanChange();
    for (int row = 0; row < list.rows.size(); ++row) {
      QTableWidgetItem* tick = m_members->item(row, 1);
      // With the right to change, the cell gains a check box the user can click. Without it the
      // cell is disabled, and the state set below still shows whether the member is excluded.
      tick->setFlags(change ? tick->flags() | Qt::ItemIsUserCheckable : tick->flags() & ~Qt::ItemIsEnabled);
      tick->setCheckState(list.rows[row].excluded ? Qt::Checked : Qt::Unchecked);
    }
  });
  m_loading = false;
  if (m_members->rowCount() > 0) m_members->selectRow(m_members->rowCount() - 1);
  m_members->setFocus();
}

// Stores a tick at once, under the customer number read from column 2 of the same row. Changes
// made by loading, changes in other columns and users without the right to change are passed over.
void TFormSLCashBankQuery::memberTicked(QTableWidgetItem* item) {
  if (m_loading || item->column() != 1 || !xCanChange()) return;
  const int row = item->row();
  runShowingFailure([&] {
    setMemberExcluded(xDataPath(), cellText(m_members, row, 2), item->checkState() == Qt::Checked);
  });
  // Moves on to the next member so a list can be ticked downwards; on the last row the selection
  // stays.
  if (row + 1 < m_members->rowCount()) m_members->selectRow(row + 1);
}

void TFormSLCashBankQuery::LoadHistory() {
  runShowingFailure([this] { fillApprovalGrid(m_history, loadRequestHistory(xDataPath()), 2, {"접수", "오류"}); });
  // The newest date comes first, so after each reload the latest request day is the one that F5,
  // F7 and F8 act on until the user picks another row.
  if (m_history->rowCount() > 0) m_history->selectRow(0);
  m_history->setFocus();
}

void TFormSLCashBankQuery::ReloadHistory() { LoadHistory(); }

void TFormSLCashBankQuery::ShowDayRows(const QString& date, const QString& filter) {
  m_viewer->Date = date;
  // Handed over at every call, so the viewer follows a callback that was set or replaced after
  // this window was built.
  m_viewer->JumpToRecord = JumpToRecord;
  m_viewer->show();
  m_viewer->ShowDay(filter);
  m_viewer->raise();
  m_viewer->activateWindow();
}

// The callbacks capture this window, so the objects they are given to must not outlive it; the
// click handlers keep theirs as locals.
ApprovalHooks TFormSLCashBankQuery::hooks() {
  ApprovalHooks given;
  given.message = bankLinkBoxes();
  given.progress = [this](int maximum, int position) {
    // The maximum goes first because QProgressBar ignores a value outside its range. A call with 5
    // and 3 sets the bar to 60 percent.
    m_progress->setMaximum(maximum);
    m_progress->setValue(position);
  };
  given.reloadRegister = ReloadRegister;
  given.reloadHistory = [this] { ReloadHistory(); };
  return given;
}

// A table can keep a current row while nothing is selected, hence both tests. On false, date and
// state are left as they were and the caller must stop.
bool TFormSLCashBankQuery::selectedDay(QString& date, QString& state) const {
  const int row = m_history->currentRow();
  if (row < 0 || m_history->selectedItems().isEmpty()) return false;
  date = cellText(m_history, row, 1);
  state = cellText(m_history, row, 2);
  return true;
}

// Runs after an exchange whatever its outcome, since a run that stopped midway may already have
// changed rows.
void TFormSLCashBankQuery::reloadAll() {
  LoadMembers();
  LoadHistory();
  if (ReloadRegister) ReloadRegister();
}

void TFormSLCashBankQuery::SendClick() {
  if (!xCanChange()) return;
  DisableButtons();
  TSLCashBankSend send(hooks());
  send.date = m_date->text();
  // A Failure is shown inside this call and does not leave the handler, so the reload and
  // EnableButtons below still follow. Otherwise the window would stay locked.
  runShowingFailure([&] { send.Run(); });
  reloadAll();
  EnableButtons();
}

void TFormSLCashBankQuery::ResultsClick() {
  QString date;
  QString state;
  if (!xCanChange() || !selectedDay(date, state)) return;
  // Only a completed day is turned away; any other state, such as "접수", may ask for results again.
  if (state == u"완료") {
    xShowMsg(QStringLiteral("완료된 작업에 대해서는 결과받기를 할 수 없습니다.\r"));
    return;
  }
  DisableButtons();
  TSLCashBankRQuery results(hooks());
  results.date = date;
  // Lets the run tell the user that the service is not ready yet and, at the end, how many members
  // were refused.
  results.showMessages = true;
  runShowingFailure([&] { results.Run(); });
  reloadAll();
  EnableButtons();
}

void TFormSLCashBankQuery::CancelClick() {
  QString date;
  QString state;
  if (!xCanChange() || !selectedDay(date, state)) return;
  // Stricter than ResultsClick: only the state "접수" passes, and any other state is named in the
  // message.
  if (state != u"접수") {
    xShowMsg(u'"' + state + QStringLiteral("\" 에 대해서는 이 작업을 할 수 없습니다.\r\"접수\"인 자료에 대해서만 접수취소가 가능합니다."));
    return;
  }
  // Asked before the buttons are disabled, so a "no" can simply return with nothing to restore.
  if (!xAsk(date + QStringLiteral(" 확실히 접수취소를 하겠습니까 ?"))) return;
  DisableButtons();
  TSLCashBankCancel cancel(hooks());
  cancel.date = date;
  runShowingFailure([&] { cancel.Run(); });
  reloadAll();
  EnableButtons();
}

void TFormSLCashBankQuery::ReceiptClick() {
  QString date;
  QString state;
  if (!selectedDay(date, state)) return;
  TFormSLCashBankCQuery dialog(this);
  dialog.Date = date;
  dialog.exec();
  // Zero and positive counts are handled apart, and a negative one matches neither test: the
  // dialog then closes without a message or a reload. After a positive count the viewer opens on
  // the rows not refused, for the date the dialog reports back.
  if (dialog.ResultCount == 0) {
    xShowMsg(QStringLiteral("접수된 자료가 없습니다"));
  } else if (dialog.ResultCount > 0) {
    ReloadHistory();
    ShowDayRows(dialog.ResultDate, QStringLiteral("CM"));
  }
}
