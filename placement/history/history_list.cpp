/*
 * Shows one owner's consultations in a grid and carries out the commands on them: new, edit,
 * delete and two printed cards. The owner fields select the rows through a filter and also travel
 * into each editor opened here. NewHistory, EditHistory and DeleteHistory work on the table and
 * owner passed to them, so other screens can call them with their own cursor; the buttons pass the
 * list's own. Edit and delete first seek the row again, because another user may have removed it
 * since the grid was drawn. Saves and deletions come back to the grid through history_views.
 */
#include "placement/history/history_list.h"

#include "foundation/widgets/dialog_owner.h"
#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "placement/history/history_editor.h"
#include "placement/history/history_records.h"
#include "placement/history/history_views.h"
#include "placement/prints/history_card_report.h"
#include "placement/prints/history_quick_card.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"

#include <QPushButton>

namespace {

const QString kHistoryListFormKey = QStringLiteral("IKSerHis2");
const QString kNewEditorName = QStringLiteral("HisDataNew");

// The list constructed last; its destructor clears the pointer, while destroying an earlier list
// leaves it alone.
TFormIKSerHis* g_instance = nullptr;

// The number leads and the owner key ILH02 closes the row. Numbers are stored right-justified,
// hence the right alignment.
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

struct CommandText {
  const char* name;
  const char* caption;
  Qt::Key key;
  const char* hint;
};

// The name ties each entry to its action in the constructor and to its button in applyRights. A
// name without an action there would get an empty function, so all three places must change
// together.
const CommandText kCommands[] = {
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
  // At the end of the table there is no row to return to; 0 marks that.
  const qint64 shown = table.eof() ? 0 : table.recNo();
  const bool found = seekHistoryNumber(table, historyNo);
  // Only a failed seek moves the cursor back. After a successful one it stays on the row found,
  // and DeleteHistory relies on this: it reads the question's text from that row and deletes it.
  if (shown > 0 && !found) table.go(shown);
  if (!found) xDbErrorMsg(false);
  return found;
}

}  // namespace

TFormIKSerHis::TFormIKSerHis(QWidget* owner) : RowListWindow(owner, kHistoryListFormKey, 100, 2, false) {
  setObjectName(history_views::kHistoryList);
  setWindowTitle(QStringLiteral(" 상담이력"));
  setColumns(historyColumns());
  installGridMenu(grid(), kHistoryListFormKey);
  // The lambdas read the owner fields and the current number when the command runs, so they follow
  // a later change of owner or row. The last argument is empty because no placement editor takes
  // part here.
  const QHash<QString, std::function<void()>> actions = {
      {QStringLiteral("BitBtnAdd"), [this] { NewHistory(dataSet(), OwnerKey, OwnerName, QString(), QString()); }},
      {QStringLiteral("BitBtnEdit"),
       [this] { EditHistory(dataSet(), OwnerKey, OwnerName, currentNumber(), QString()); }},
      {QStringLiteral("BitBtnDel"),
       [this] { DeleteHistory(dataSet(), OwnerKey, OwnerName, currentNumber(), QString()); }},
      {QStringLiteral("BitBtnPrt"), [this] { PrintCard(); }},
      {QStringLiteral("BitBtnQuick"), [this] { PrintQuickCard(); }},
  };
  QList<Command> commands;
  for (const CommandText& command : kCommands) {
    const QString name = QString::fromLatin1(command.name);
    commands.append({name, QString::fromUtf8(command.caption), command.key, QString::fromUtf8(command.hint),
                     actions.value(name)});
  }
  addCommands(commands, QStringLiteral("BitBtnEdit"));
  resize(900, 360);
  // Registers the grid with the history views, so that the refresh after a save or deletion
  // reaches it too.
  history_views::enlist(history_views::kHistoryList, this, &dataSet(), [this] { refreshRows(false); });
  g_instance = this;
}

TFormIKSerHis::~TFormIKSerHis() {
  if (g_instance == this) g_instance = nullptr;
}

TFormIKSerHis* TFormIKSerHis::instance() { return g_instance; }

// --- Showing ------------------------------------------------------------------------

void TFormIKSerHis::openDataSet() {
  // The filter is built from OwnerKey at this moment, so the host sets the owner fields before the
  // list opens. Key "M123" gives ( ILH02 = "M123" ) .and. !deleted().
  xOpenILH(xDataPath(), dataSet(), true, false);
  selectTag(dataSet(), QStringLiteral("ILH01"));
  dataSet().setFilter(ownerHistoryFilter(OwnerKey));
}

void TFormIKSerHis::applyRights() {
  button(QStringLiteral("BitBtnAdd"))->setEnabled(xCanAdd());
  button(QStringLiteral("BitBtnEdit"))->setEnabled(xCanChange());
  button(QStringLiteral("BitBtnDel"))->setEnabled(xCanDelete());
  // Both cards are prints: the print right decides.
  button(QStringLiteral("BitBtnPrt"))->setEnabled(xCanPrint());
  button(QStringLiteral("BitBtnQuick"))->setEnabled(xCanPrint());
}

void TFormIKSerHis::ShowOwnerHistory() {
  setWindowTitle(QStringLiteral(" 상담이력 ( ") + OwnerName.trimmed() + QStringLiteral(" )"));
  // While the list is closed only the caption changes; openDataSet applies the filter for OwnerKey
  // when it opens.
  if (!isListOpen()) return;
  // A key that cannot be quoted is told when the filter is built.
  runShowingFailure([this] { showRows(ownerHistoryFilter(OwnerKey)); });
}

QString TFormIKSerHis::currentNumber() {
  // Empty when the table is closed or past its last row. For a table without rows, EditHistory and
  // DeleteHistory stop at their isEmpty test before they use the number.
  return dataSet().isOpen() && !dataSet().eof() ? dataSet().text(u"ILH01") : QString();
}

// --- Commands ------------------------------------------------------------------------

void TFormIKSerHis::NewHistory(dbf::Table&, const QString& ownerKey, const QString& ownerName, const QString& historyNo,
                               const QString& placementCode) {
  // A new consultation has no number to tell editors apart, so they share one fixed name and only
  // one is open at a time.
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
    // Checked even when the editor is already open: a deleted row is told at once and not only at
    // the save.
    if (!historyRowExists(table, historyNo)) return;
    // The stored number is padded with blanks; trimmed, seven blanks and "123" give "HisData123".
    // The same name must be built on every call, or the open editor would not be found.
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
    // The text comes from the row just sought, so the user confirms the row that deleteHistoryRow
    // will mark. Any answer but yes leaves without a deletion or a refresh.
    if (!xAsk(table.text(u"ILH01") + u'\r' + table.text(u"ILH21") +
              QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r")))
      return;
    deleteHistoryRow(table);
    history_views::refreshAfterChange(placementCode);
  });
}

void TFormIKSerHis::openEditor(const QString& name, const QString& mode, const QString& ownerKey,
                               const QString& ownerName, const QString& historyNo, const QString& placementCode) {
  // The editor deletes itself when closed, so no pointer to it is kept.
  auto* editor = new TFormIKSerHisData(this);
  editor->setObjectName(name);
  editor->EditMode = mode;
  editor->OwnerKey = ownerKey;
  editor->OwnerName = ownerName;
  editor->HistoryNo = historyNo;
  editor->PlacementCode = placementCode;
  // Comes last: showing makes the editor open its table and read the fields set above.
  showInFront(editor);
}

// --- Prints ----------------------------------------------------------------------------

void TFormIKSerHis::PrintCard() {
  if (!isListOpen()) return;
  runShowingFailure([this] {
    TIKPrt3E card;
    // The card works on the list's own cursor, not on a copy, so printing moves the row the grid
    // stands on.
    card.Table = &dataSet();
    card.ScopeMode = 1;
    card.OwnerName = OwnerName;
    card.OwnerPhone = OwnerPhone;
    card.OwnerPart = OwnerPart;
    card.Print(QStringLiteral("상담카드 인쇄"));
  });
  // The print walked the list's rows: the grid follows where it left them.
  refreshRows(false);
}

void TFormIKSerHis::PrintQuickCard() {
  // The card reads the list's cursor, so there is nothing to print from while the list is closed.
  if (!isListOpen()) return;
  runShowingFailure([this] {
    TFormIKPrtQuick77 card(this);
    card.OwnerName = OwnerName;
    card.OwnerPhone = OwnerPhone;
    card.OwnerPart = OwnerPart;
    card.Table = &dataSet();
    card.Preview();
  });
}
