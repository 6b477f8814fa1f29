/*
 * Runs the job-seeker register on one table cursor that the grid, the find edit and the commands
 * share. The first showing opens the tables, fills the state list and filters to its first state;
 * after that the state list, the multi-condition filter and the full view replace one another as
 * the query in force. Commands that add or delete rows finish by counting that query again, so the
 * selection and the count label agree with the table. Services lent by the host are looked up when
 * a command runs, and a missing one ends the command quietly.
 */
#include "placement/registers/seeker_register_screen.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/audit/audit_log.h"
#include "office/agency/record_keys.h"
#include "placement/browse/sort_order_dialogs.h"
#include "office/callbacks/group_handovers.h"
#include "office/callbacks/label_handover.h"
#include "office/callbacks/mail_handover.h"
#include "office/callbacks/record_attachments.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "foundation/excel/export_rows.h"
#include "placement/filters/scope_dialog.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "placement/imports/ledger_importers.h"
#include "placement/placements/placement_views.h"
#include "placement/prints/seeker_card_report.h"
#include "placement/prints/seeker_register_report.h"
#include "placement/records/key_renaming.h"
#include "placement/records/ledger.h"
#include "placement/records/record_delete.h"
#include "placement/registers/seeker_age_recount.h"
#include "placement/registers/seeker_quick_find.h"
#include "placement/registers/seeker_register_columns.h"
#include "placement/registers/register_state_colours.h"
#include "foundation/routines/mask_routines.h"
#include "placement/search/seek_routines.h"
#include "placement/seekers/seeker_settings.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

// The constructor, the grid menu, the register print and the export all pass this one key, so they
// have to keep using the same value.
const QString kSeekerRegisterScreenLayoutKey = QStringLiteral("iKSupRepX26");
const QString kMarkField = QStringLiteral("SLM99");
const QString kCodeField = QStringLiteral("ILM01");
const QString kStateField = QStringLiteral("ILM44");
constexpr int kAgeProgressStep = 97;  // rows between two repaints of the progress window

}  // namespace

// Builds the widgets only; the tables wait for openTables. The drop-down and the label are
// children of the screen, so Qt deletes them with it.
TFormIKSupRep::TFormIKSupRep(QWidget* parent)
    : RegisterScreen(kSeekerRegisterScreenLayoutKey, kMarkField, 100, 2, parent),
      m_events(std::make_unique<dbf::Table>()),
      m_states(new QComboBox(this)),
      m_stateCount(new QLabel(this)) {
  setObjectName(QStringLiteral("TFormIKSupRep"));
  setWindowTitle(QStringLiteral(" 구직 관리대장"));
  buildGrid();
  buildNavigation();
  buildCommands();
}

TFormIKSupRep::~TFormIKSupRep() = default;

void TFormIKSupRep::buildGrid() {
  // The first column reads the selection's mark through this callback rather than taking a copy of
  // it now.
  setColumns(seekerRegisterColumns([this] { return selection().mark(); }), 3);
  // m_stateColours is still empty here. The grid holds a reference to it, and fillStateList later
  // assigns into the same object.
  setCellColours(stateCellColours(m_stateColours));
  auto* menu = new QMenu(grid());
  QAction* ageAction = menu->addAction(
      QStringLiteral("&1. 나이 다시 계산 - 간병인의 나이를 생년월일로 다시 계산합니다"), this, [this] { recountAges(); });
  QAction* memoAction = menu->addAction(
      QStringLiteral("&2. 메 모 장 - 현재 고객의 메모장을 크게봅니다 ( ALT+'M'  )"), this, [this] { showMemo(); });
  QAction* deleteAction = menu->addAction(QStringLiteral("&3. 자료삭제 - 현재위치의 자료를 삭제합니다."), this,
                                          [this] { deleteSeeker(); });
  addGridMenuEntries(menu, grid(), kSeekerRegisterScreenLayoutKey);
  // The action pointers are captured by copy because these local variables are gone when the
  // callback runs. It reads rights, tables and services at that moment, not at construction.
  setGridMenu(menu, [=, this] {
    ageAction->setEnabled(isOpen() && xCanChange());
    memoAction->setEnabled(isOpen() && m_services.attachments && m_services.attachments());
    deleteAction->setEnabled(isOpen() && xCanDelete());
  });
}

void TFormIKSupRep::buildNavigation() {
  auto* stateLabel = new QLabel(QStringLiteral("알선상태"), this);
  stateLabel->setObjectName(QStringLiteral("Label1"));
  addToNavigation(stateLabel);
  m_states->setObjectName(QStringLiteral("ComboBoxILM44"));
  m_states->setMaxVisibleItems(20);
  m_states->setMinimumContentsLength(18);
  addToNavigation(m_states);
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so code that
  // changes the index has to call ApplyStatusFilter itself.
  connect(m_states, &QComboBox::activated, this, [this] {
    runCommand([this] { ApplyStatusFilter(); });
    // Focus goes back to the grid, so the arrow keys move between rows again instead of changing
    // the state.
    grid()->setFocus();
  });
  m_stateCount->setObjectName(QStringLiteral("LabelCount"));
  // Room for the largest count from the start, so the window does not widen.
  m_stateCount->setMinimumWidth(m_stateCount->fontMetrics().horizontalAdvance(QStringLiteral("999,999명")));
  addToNavigation(m_stateCount);

  // The find edit reports "from the next row" while findSeeker expects "from the top", hence the
  // negation in the callback.
  addQuickFind({QStringLiteral("찾을 구직자+연락처+계좌번호+/관리번호 [F11]"),
                QStringLiteral("찾을 고객명을 입력하고 ENTER를 누르면 됩니다. 같은 고객으로 계속 찾으려면 [F11]을 누르세요."),
                "EditData", "SpeedButtonGO",
                [this](const QString& text, bool fromNext) { return findSeeker(table(), text, !fromNext); }});
}

void TFormIKSupRep::buildCommands() {
  // Binds a member function to this screen, so that the rows below can name their commands
  // directly.
  const auto run = [this](auto command) { return [this, command] { (this->*command)(); }; };
  addCommandRow({
      {Qt::Key_F2, "BitBtnSeq", QStringLiteral("관리번호변경[F2]"), xCanSUP, [this] { ChangeCodes(false); }},
      {Qt::Key_F3, "BitBtnAut", QStringLiteral("관리번호자동[F3]"), xCanSUP, [this] { ChangeCodes(true); }},
      {Qt::Key_F5, "BitBtnFnd", QStringLiteral("자료검색[F5]"), {}, run(&TFormIKSupRep::seekSeeker)},
      {Qt::Key_F6, "BitBtnSrt", QStringLiteral("정렬순서[F6]"), {}, run(&TFormIKSupRep::chooseOrder)},
      {Qt::Key_F7, "BitBtnInf", QStringLiteral("구직원장[F7]"), [this] { return bool(m_services.jumpToRecord); },
       run(&TFormIKSupRep::showSeeker)},
      {Qt::Key_F8, "BitBtnPrt", QStringLiteral("원장인쇄[F8]"), xCanPrint, run(&TFormIKSupRep::printCards)},
      {Qt::Key_F9, "BitBtnMul", QStringLiteral("다중선택[F9]"), {}, run(&TFormIKSupRep::chooseScope)},
      {Qt::Key_F10, "BitBtnCls", QStringLiteral("전체자료[F10]"), {}, run(&TFormIKSupRep::showAllSeekers)},
  });
  // The service is captured by reference to the member, so the condition sees one that the host
  // lends after this row is built.
  const auto printing = [](const auto& host) { return [&host] { return xCanPrint() && lentHandover(host); }; };
  addCommandRow({
      {0, "BitBtnRep", QStringLiteral("관리대장"), xCanPrint, run(&TFormIKSupRep::printRegister)},
      {0, "BitBtnMai", QStringLiteral(" e-메일전송"), printing(m_services.mail), run(&TFormIKSupRep::sendMail)},
      {0, "BitBtnEXP", QStringLiteral("엑셀로 저장하기"), xCanPrint, run(&TFormIKSupRep::exportSheet)},
      {0, "BitBtnIMP", QStringLiteral("엑셀을 붙여넣기"), xCanDelete, run(&TFormIKSupRep::importSheet)},
      {0, "BitBtnDMP", QStringLiteral("우편라벨(D.M)"), printing(m_services.labels),
       run(&TFormIKSupRep::printLabels)},
      {0, "BitBtnSMS", QStringLiteral("단체문자(SMS)"), printing(m_services.sms), run(&TFormIKSupRep::sendSms)},
      {0, nullptr, {}, {}, {}},
      {Qt::Key_Escape, "BitBtnClose", QStringLiteral("완료[Esc]"), {}, [this] { reject(); }},
  });
}

// --- Showing and closing ---------------------------------------------------------

void TFormIKSupRep::openTables() {
  // Kept for later use: the state table, the renumbering and the memo paths all start from this
  // folder.
  m_dataFolder = xDataPath();
  xOpenSLEVENT(m_dataFolder, *m_events, true, false);
  xOpenILM(m_dataFolder, table(), true, false);
  // Read once per opening, so a changed setting takes effect when the tables are next opened.
  m_memoAtTop = readSeekerSettings().goMemo;
}

void TFormIKSupRep::closeTables() {
  RegisterScreen::closeTables();
  // The check covers a close after an opening that failed before the event table was open.
  if (m_events->isOpen()) m_events->close();
}

void TFormIKSupRep::showEvent(QShowEvent* event) {
  // Has to be read before the base class handles the event, since the tables may be open
  // afterwards. Showing a register that is already open keeps its state and filter.
  const bool opening = !isOpen();
  RegisterScreen::showEvent(event);
  if (!opening || !isOpen()) return;
  runCommand([this] {
    fillStateList();
    // With no states at all the index is -1, the text is blank and every seeker is shown.
    m_states->setCurrentIndex(m_states->count() > 0 ? 0 : -1);
    ApplyStatusFilter();
  });
}

// Every state of ILTABLE15.DBF in SEQ order; those with colours show them.
void TFormIKSupRep::fillStateList() {
  m_states->clear();
  const QList<StatusColour> colours = readStatusColours(xOpenILTABLE15, m_dataFolder);
  dbf::Table states;
  xOpenILTABLE15(m_dataFolder, states, false, false);
  selectTag(states, QStringLiteral("SEQ"));
  for (states.goTop(); !states.eof(); states.skip()) m_states->addItem(states.text(u"DATA"));
  states.close();
  // Comes after the items are added, because each is matched to its colours by its text.
  paintStateItems(*m_states, colours);
  // Looks a column up by field, so rearranging seekerRegisterColumns does not shift the colours;
  // an unknown field gives -1.
  const auto columnOf = [this](const QString& field) {
    const QList<dbf::GridColumn>& columns = model()->columns();
    for (int i = 0; i < columns.size(); ++i)
      if (columns[i].field == field) return i;
    return -1;
  };
  const int stateColumn = columnOf(kStateField);
  // Only the name and the state cells are coloured. With the present column list ILM03 is column 5
  // and ILM44 column 11, counted from 0.
  m_stateColours = {colours, stateColumn, {columnOf(QStringLiteral("ILM03")), stateColumn}};
}

// The grid shows the seekers of the state in the drop-down (every seeker
// when it is empty), counted by the engine; the marks stay.
void TFormIKSupRep::ApplyStatusFilter() {
  const QString state = m_states->currentText().trimmed();
  // The state goes in as a quoted literal, so its characters are read as text and not as part of
  // the expression.
  const QString filter = state.isEmpty() ? QString() : kStateField + QStringLiteral(" = ") + dbf::quoteLiteral(state);
  table().setFilter(filter);
  // Follows the filter, so the cursor lands on the last row the new filter admits.
  table().goBottom();
  countRows(filter);
}

// Makes filter the query the grid shows, counted by the engine (again
// after rows came or went), and shows the count beside the drop-down.
void TFormIKSupRep::countRows(const QString& filter) {
  // Counts under the filter the table has now, so the caller must have set filter on the table
  // beforehand.
  const qint64 count = table().visibleCount();
  // Without a filter the selection is given 0, while the label still shows the full count.
  selection().setQuery(filter, filter.isEmpty() ? 0 : int(count));
  showStateCount(count);
}

// The picture holds six digits: a register of 100,000 seekers counts whole.
void TFormIKSupRep::showStateCount(qint64 count) {
  m_stateCount->setText(xFormatMask(QString::number(count), u",999,999").trimmed() + QStringLiteral("명"));
}

// Every seeker in the grid and counted beside the drop-down, which stands
// empty: no state is in force, and a new selection is narrowed by nothing
// but its marks.
void TFormIKSupRep::showEverySeeker() {
  // Index -1 blanks the list's text, from which ApplyStatusFilter then builds an empty filter; the
  // other order would leave the old state in force.
  m_states->setCurrentIndex(-1);
  ApplyStatusFilter();
  showAllRows();
}

// --- Keys ------------------------------------------------------------------------------

void TFormIKSupRep::keyPressEvent(QKeyEvent* event) {
  // The modifiers must be exactly Alt; Ctrl+Alt+M, for example, goes on to the base class.
  if (event->key() == Qt::Key_M && event->modifiers() == Qt::AltModifier) {
    showMemo();
    return;
  }
  RegisterScreen::keyPressEvent(event);
}

// --- Commands ----------------------------------------------------------------------------

void TFormIKSupRep::ChangeCodes(bool all) {
  // F2 arrives here with all false and F3 with all true; both share the same renaming rules for
  // seekers.
  renumberRows<SeekerKeyRenaming>(all, *m_events, kCodeField, m_dataFolder);
}

void TFormIKSupRep::seekSeeker() {
  // The search is given the query in force along with the table.
  runCommand([this] { seekAndGo(SeekJobSeeker, selection().query(), table()); });
}

void TFormIKSupRep::chooseOrder() { chooseOrderWith<TFormIkSupSort>(); }

void TFormIKSupRep::showSeeker() {
  // Without a current row there is no code to hand over, so the command ends before the other
  // screen is asked about.
  if (!isOpen() || !m_services.jumpToRecord || table().eof()) return;
  if (!mayJumpTo(placement_views::kSeekerScreen, kSeekerScreenInUseMessage)) return;
  runShowingFailure([this] {
    m_services.jumpToRecord(this, QString(), table().text(kCodeField), QStringLiteral("M"), QString(), QString());
  });
}

void TFormIKSupRep::printCards() {
  runOnSelection([this] {
    TIKPrt3C card;
    // The card reads the register's own table, not a second one. With no marked rows FromStartOnly
    // is false; with one or more it is true.
    card.DataSet = &table();
    card.ScopeChoosable = true;
    card.FromStartOnly = selection().markedCount() > 0;
    card.Print(QStringLiteral("신상카드 인쇄"));
  });
}

void TFormIKSupRep::printRegister() {
  runOnSelection([this] {
    PrintSeekerRegister(kSeekerRegisterScreenLayoutKey, windowTitle(), QString(), true, selection().markedCount() > 0, table());
  });
}

void TFormIKSupRep::chooseScope() {
  runCommand([this] {
    const std::optional<QString> filter = askScope<TFormIKSupScope>();
    // A cancelled dialog returns no value, and the state list and filter stay as they were.
    if (!filter) return;
    // The state is cleared before the conditions are applied, so the new selection is not narrowed
    // by the previous state as well.
    m_states->setCurrentIndex(-1);
    ApplyStatusFilter();
    selectByConditions(*filter);
    // ApplyStatusFilter has just put the count of all seekers in the label; this replaces it with
    // the count of the chosen rows.
    showStateCount(selection().queryCount());
  });
}

void TFormIKSupRep::showAllSeekers() {
  runCommand([this] { showEverySeeker(); });
}

void TFormIKSupRep::printLabels() {
  LabelHandover* labels = lentHandover(m_services.labels);
  if (!labels) return;
  LabelRequest request;
  request.DataSet = &table();
  request.MarkFilter = selection().markFilter();
  // SLM39 is the field whose "0" the grid shows as "제외" under "우편".
  request.AddrChoice = QStringLiteral("SLM39");
  request.WorkZip = QStringLiteral("ILM09");
  request.WorkAddr1 = QStringLiteral("ILM10");
  request.WorkAddr2 = QStringLiteral("ILM11");
  request.NameField = QStringLiteral("ILM03");
  request.InfoField = QStringLiteral("ILM03");
  request.KeyField = kCodeField;
  runCommand([&] { labels->PrintLabels(request); });
}

void TFormIKSupRep::sendSms() {
  SmsHandover* sms = lentHandover(m_services.sms);
  if (!sms) return;
  TxSMS request;
  request.DataSet = &table();
  // SLM49 plays the same part for text messages, and ILM14 below is the mobile number.
  request.FlagField = QStringLiteral("SLM49");
  request.KeyField = kCodeField;
  request.Name1 = QStringLiteral("ILM03");
  request.Phone1 = QStringLiteral("ILM14");
  runCommand([&] { handOverGroupSms(*sms, request, narrowedToSelection()); });
}

void TFormIKSupRep::sendMail() {
  MailHandover* mail = lentHandover(m_services.mail);
  if (!mail) return;
  MailRequest request;
  request.DataSet = &table();
  request.MailName = QStringLiteral("ILM03");
  request.MailAddr = QStringLiteral("SLM18");
  runCommand([&] { handOverGroupMail(*mail, request, narrowedToSelection()); });
}

void TFormIKSupRep::exportSheet() {
  // The sheet follows the export list and not the grid, so an SLM39 of "0" goes out as "0" and not
  // as "제외".
  exportSelection(seekerExportFields(), kSeekerRegisterScreenLayoutKey);
}

void TFormIKSupRep::importSheet() {
  if (!isOpen() || !xCanDelete()) return;
  // The import changes the table under the grid, so the grid is detached until it has ended.
  withGridClosed([this] {
    TILMimport import;
    import.Table = &table();
    import.Run(this);
    // The query stays the same, but the rows that meet it may have changed.
    countRows(selection().query());
  });
}

void TFormIKSupRep::recountAges() {
  // The question stands last in the condition, so it is asked only when the recount could go
  // ahead.
  if (!isOpen() || !xCanChange() || !xAsk(kAgeQuestion)) return;
  runCommand([this] {
    // The recount puts back the filter it finds, so clearing it first leaves the grid showing
    // every seeker afterwards.
    showEverySeeker();
    // Modal while it runs: its events must not reach the register, whose
    // table the recount walks.
    TFormProgressTerm progress;
    progress.SetTitle(QStringLiteral("나이 다시 계산"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    // The date is taken once, so a run that passes midnight still reckons all ages on the same
    // day.
    const AgeRecountOutcome outcome =
        recountSeekerAges(table(), QDate::currentDate(), [&progress](qint64 seen, qint64 rows) {
          if (seen % kAgeProgressStep == 0) {
            // The first call comes with seen at 0 and sets the maximum at once; the next updates
            // are at 97 and 194.
            progress.SetMax(int(rows));
            progress.SetPosition(int(seen));
          }
          // Asked before every row, not just at the repaints, so a stop takes effect at the next
          // row.
          return !progress.Stopped();
        });
    progress.close();
    // A stopped run ends without a message, and the ages already rewritten remain.
    if (outcome.end == AgeRecountEnd::Finished) xShowMsg(QStringLiteral("정상적으로 완료하였습니다."));
  });
}

void TFormIKSupRep::showMemo() {
  // Both the function and what it returns may be empty. Alt+M gets here without the menu, so its
  // enabled state cannot be relied on.
  RecordAttachments* attachments = m_services.attachments ? m_services.attachments() : nullptr;
  if (!isOpen() || !attachments || table().eof()) return;
  // The memo is a file whose path is made from the data folder and the current row's code.
  const QString memoFile = jobSeekerLedger().memoPath(m_dataFolder, table().text(kCodeField));
  attachments->editMemo(this, {memoFile, 500, 0, m_memoAtTop});
}

// Without a current row there is nothing to delete, and nothing is asked.
void TFormIKSupRep::deleteSeeker() {
  if (!isOpen() || !xCanDelete() || table().eof()) return;
  runCommand([this] {
    if (!xAsk(table().text(u"ILM03").trimmed() + kDeleteQuestion)) return;
    // Created after the question, so the hourglass does not show while the user is deciding.
    const WaitCursor hourglass;
    // When this returns false, the cursor and the count stay as they are.
    if (deleteLedgerRecord(jobSeekerLedger(), table(), *m_events)) {
      // The cursor leaves the deleted row before the remaining rows are counted.
      leaveDeletedRow();
      countRows(selection().query());
    }
  });
}
