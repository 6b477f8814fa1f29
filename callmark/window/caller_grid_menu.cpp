// The call grid's context menu and the commands only it offers.

#include "callmark/browser/bulk_delete_dialog.h"
#include "callmark/browser/call_log_browser.h"
#include "callmark/browser/customer_recheck_run.h"
#include "callmark/calls/call_key_repair.h"
#include "callmark/calls/call_log_cleanup.h"
#include "callmark/calls/caller_recheck.h"
#include "callmark/carriers/kt_call_receiver.h"
#include "callmark/carriers/lg_call_receiver.h"
#include "platform/dbf/table.h"
#include "foundation/excel/excel_export.h"
#include "foundation/excel/export_rows.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/session_rights.h"
#include "callmark/statistics/call_statistics_window.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QTableView>

namespace {

// The two captions of the same item; updateGridMenu() picks one by the setting each time the menu
// is about to show.
const QString kAwayOn = QStringLiteral("&2. 알림중지 - 부재시 알림이 서비스가 실행 상태입니다");
const QString kAwayOff = QStringLiteral("&2. 알림중지 - 부재시 알림이 서비스가 중지 상태입니다");

}  // namespace

void TFormSLCallerMain::buildGridMenu() {
  m_gridMenu = new QMenu(this);
  // Adds an item; with a key it also works in the window without the menu.
  const auto item = [this](const QString& caption, std::function<void()> work, QKeySequence key = {}) {
    QAction* action = m_gridMenu->addAction(caption);
    if (!work) {
      action->setEnabled(false);
      return action;
    }
    // The work is run through runPaused() whether it was chosen in the menu or by its key.
    connect(action, &QAction::triggered, this, [this, work = std::move(work)] { runPaused(work); });
    if (!key.isEmpty()) {
      action->setShortcut(key);
      // Added to the window as well as to the menu, the action hears its key while the menu is
      // closed, but only with the focus in this window or one of its children.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(action);
    }
    return action;
  };
  item(QStringLiteral("&1. 전화걸기 - 현재위치의 고객에게 전화를 겁니다 ( LG U+ 고객만 )"),
       [this] { DialSelectedCaller(); }, Qt::Key_F7);
  m_awayItem = item(kAwayOff, [this] { PopUpMyCallClick(); });
  item(QStringLiteral("&3. 전체보기 - 최근수신내역 이외에 전체수신내역을 확인합니다"), [this] { ShowCallLogBrowser(); });
  m_recheckItem = item(
      QStringLiteral("&4. 고객정보 재확인 - 등록 안된 곳에서 걸려온 전화번호의 고객정보를 다시 한번 확인합니다"),
      [this] { RecheckCustomers(); });
  item(QStringLiteral("&5. 통화량집계 - 년간 수신내역을 집계내어 보여줍니다."), [this] {
    TFormSLCallerSum statistics(this);
    statistics.exec();
    takeBackKeyboard();
  });
  // Kept in a list so that updateGridMenu() can enable them by the user's rights. That happens
  // only when the menu shows, while Ctrl+F4 works without it, so DeleteSelectedCall() asks for the
  // right again.
  m_deleteItems.append(item(QStringLiteral("&6. 자료삭제 - 현재 위치의 자료를 삭제합니다"),
                            [this] { DeleteSelectedCall(); }, QKeySequence(Qt::CTRL | Qt::Key_F4)));
  m_deleteItems.append(
      item(QStringLiteral("&7. 일괄삭제 - 기간을 지정하여 일괄삭제합니다"), [this] { BulkDeleteCalls(); }));
  item(QStringLiteral("&8. 크게보기 - 환경설정에서 최대한으로 크게보기를 테스트합니다"), [this] { TestBigWindow(); });
  item(QStringLiteral("&9. 자동닫기 - 다른 작업 중에 전화가 걸려오면 작업 중이던 창을 강제로 닫기 테스트합니다"),
       [this] { TestAutoClose(); });
  item(QStringLiteral("&a. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), [this] { ExportGrid(); });
  item(QStringLiteral("&b. 자료점검 - 구버전의 자료호환성문제를 점검합니다"), [this] { RepairCallKeys(); });
  item(QStringLiteral("&c. 부재중확인 - KT OPEN API의 부재중전화를 확인합니다 "), [this] { FetchMissedCalls(); });
  item(QStringLiteral("&d. 도 움 말 - 사용법을 간단하게 안내합니다"),
       [] { xOpenHelpPage(QStringLiteral("u_cow108"), QStringLiteral("u")); }, Qt::Key_F1);
  connect(m_gridMenu, &QMenu::aboutToShow, this, [this] { updateGridMenu(); });
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this point in its viewport's coordinates, so it is the viewport that
  // maps it to the screen; mapped by the grid itself, the menu would be off by the headers.
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_gridMenu->popup(m_grid->viewport()->mapToGlobal(at)); });
}

void TFormSLCallerMain::updateGridMenu() {
  m_awayItem->setEnabled(m_settings.awayNotifier);
  m_awayItem->setText(m_settings.awayNotifier ? kAwayOn : kAwayOff);
  // The rights may change with the user: read at each showing.
  for (QAction* action : m_deleteItems) action->setEnabled(xCanDelete());
  // The same conditions RecheckCustomers() returns on.
  m_recheckItem->setEnabled(m_callLogSet && m_hooks.lookup);
}

// Runs work on the log's lane while the caller waits, which is why callers may capture their
// locals by reference. The table belongs to that lane: work must take out what it needs and not
// keep the reference. Opening the log is inside the try too, so a failure there is also reported
// to the shared log before it is thrown on.
void TFormSLCallerMain::onLog(const QString& what, const std::function<void(dbf::Table& log)>& work) {
  m_logLane->callAndWait(what, [&] {
    SharedCallLog& log = m_recorder->sharedLog();
    try {
      work(log.callLog());
    } catch (const Failure&) {
      log.callLogFailed();
      throw;
    }
  });
}

void TFormSLCallerMain::ShowCallLogBrowser() {
  TFormSLCallerAll browser(this);
  browser.OnOpenRecord = m_hooks.openRecord;
  browser.OnLookup = m_hooks.lookup;
  browser.exec();
  takeBackKeyboard();
}

void TFormSLCallerMain::RecheckCustomers() {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid() || !m_callLogSet || !m_hooks.lookup) return;
  // Begins at the selected row, with the grid's row count as the other bound. The callback returns
  // true only for a row whose record was changed.
  RunCustomerRecheck(current.row(), m_gridModel->rowCount(), [this](int row) {
    // A call still waiting on this PC has no row in the log to change yet.
    const qint64 recNo = m_gridModel->recNo(row);
    if (recNo == 0) return false;
    selectGridRow(m_grid, row, CallGridModel::kDateTime);
    std::optional<LoggedRow> changed;
    // The lookup hook is called within this work, so it runs on the log's lane. The changed row is
    // read there as well, with its memo, and put into the grid only after the lane is done.
    onLog(QStringLiteral("고객정보 재확인"), [&](dbf::Table& log) {
      log.go(recNo);
      // A record number past the end of the log, as after the log has become shorter, leaves the
      // row as it is.
      if (!log.eof() && RecheckCallCustomer(log, m_hooks.lookup)) changed = readLoggedRow(log, true);
    });
    if (!changed) return false;
    m_gridModel->refreshRow(*changed);
    return true;
  });
  takeBackKeyboard();
}

void TFormSLCallerMain::BulkDeleteCalls() {
  if (!m_callLogSet || !xCanDelete()) return;
  TFormSLCallerComp bulkDelete(this);
  bulkDelete.TableKind = QStringLiteral("T");
  bulkDelete.exec();
  // Reloaded however the dialog was closed, as its result is not looked at.
  runShowingFailure([this] { ReloadCallGrid(); });
  takeBackKeyboard();
}

void TFormSLCallerMain::DeleteSelectedCall() {
  const QModelIndex current = m_grid->currentIndex();
  const qint64 recNo = m_gridModel->recNo(current.row());
  // A call still waiting on this PC is not in the log yet.
  if (!current.isValid() || !m_callLogSet || !xCanDelete() || recNo == 0) return;
  // Two separate visits to the lane, with the question between them, so that the log's other work
  // does not wait for the user's answer. The second visit goes to the record again, because the
  // table may have been moved meanwhile.
  runShowingFailure([&] {
    QString question;
    onLog(QStringLiteral("수신내역(SLCIDT.DBF) 읽기"), [&](dbf::Table& log) {
      log.go(recNo);
      if (!log.eof()) question = callDeleteQuestion(log);
    });
    // The question stays empty when the record is past the log's end; then nothing is asked or
    // deleted, and the reload below brings the grid up to date.
    if (!question.isEmpty() && xAsk(question))
      onLog(QStringLiteral("수신내역(SLCIDT.DBF) 삭제"), [&](dbf::Table& log) {
        log.go(recNo);
        DeleteCall(log);
      });
    ReloadCallGrid();
  });
  takeBackKeyboard();
}

void TFormSLCallerMain::RepairCallKeys() {
  if (!m_callLogSet) return;
  if (xAsk(QStringLiteral("업그레이드 작업후에 CID일련번호가 중복된 경우 이 작업을 하시면 해결됩니다\r\r확실히 "
                          "진행하시겠습니까 ? "))) {
    int renumbered = 0;
    runShowingFailure([&] {
      // Lasts for the repair only; it is gone before the reload and the message.
      const WaitCursor hourglass;
      onLog(QStringLiteral("수신내역(SLCIDT.DBF) 점검"),
            [&](dbf::Table& log) { renumbered = RepairDuplicateCallKeys(log); });
    });
    // Kept apart from the repair, so the grid is reloaded even when the repair failed part way.
    runShowingFailure([this] { ReloadCallGrid(); });
    xShowMsg(QStringLiteral("작업을 완료하였습니다 ") + QString::number(renumbered));
  }
  takeBackKeyboard();
}

void TFormSLCallerMain::ExportGrid() {
  // Straight to the day's file of the program's DOC folder, with the
  // column choice of the call log's layout.
  const QString target = programFolder() + QStringLiteral("DOC/") +
                         defaultExportFileName(QStringLiteral("발신자"), QDate::currentDate());
  // The memos the grid has not shown yet go with it.
  if (!runShowingFailure([this] {
        // Fills the memos into the grid's model, which is what the export is given. If one cannot
        // be read, the failure is shown and the export is not started.
        const WaitCursor hourglass;
        readUnreadMemos();
      }))
    return;
  TFormDBF2Excel::exportGrid(this, m_gridModel, QStringLiteral("SLCID"), target);
  takeBackKeyboard();
}
