// What the strip does for the call window: the start-up check and the
// routines it lends (caller_hooks.h).
#include "callmark/window/strip_window.h"

#include "office/agency/record_keys.h"
#include "callmark/calls/caller_memo.h"
#include "callmark/popup/auto_close_dialog.h"
#include "callmark/popup/big_caller_window.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/caller_window.h"
#include "foundation/widgets/news_windows.h"
#include "office/backup/folder_users.h"
#include "office/backup/restore_recovery.h"
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "organiser/front/front_log_screen.h"
#include "platform/failure.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

bool TFormMainCallmark::CallerStartUp() {
  QDir().mkpath(programFolder() + QStringLiteral("LOG"));
  TFormSLCallerMain* calls = callWindow();
  // The data folder's setting is this PC's own; the folder itself may be
  // away, and is reached by the call window once it is back.
  try {
    m_dataFolder = openerDataFolder();
  } catch (const Failure& failure) {
    calls->showStatus(failure.text());  // no folder to reach: the poll says so on
  }
  calls->setHooks(callerHooks());
  auto* big = qobject_cast<TFormSLCallerBig*>(m_screens.screen(QStringLiteral("TFormSLCallerBig")));
  calls->setCompanions(big, qobject_cast<TFormSLCallerYN*>(m_screens.screen(QStringLiteral("TFormSLCallerYN"))));
  calls->setShowLastCall([this](const CallPopup& call) { showLastCall(call); });
  calls->setAnnounceElsewhere([this](const CallPopup& call) { announceCall(call); });
  calls->setShowLineState([this](const QString& text) { showLineState(text); });
  calls->setShowFolderState([this](const QString& text) { showFolderState(text); });
  calls->setDataFolderOpener([this] { return openDataFolder(); });
  m_callerButton->setEnabled(true);
  // The receivers first, whatever the data folder's state; then the
  // folder, now or as the poll tries again.
  calls->InitReceivers(true);
  m_startTried = true;
  // Up without the keyboard: the program may start while the user types
  // elsewhere.
  if (m_callerButton->isEnabled()) showWithoutKeyboard(calls);
  return true;
}

bool TFormMainCallmark::openDataFolder() {
  TFormSLCallerMain* calls = callWindow();
  if (!m_restoreSettled && QFileInfo(m_dataFolder).isDir()) {
    // A restore cut short is settled before anything is written into the
    // folder; the start's own try could not while it was away.
    if (const QString settled = settleCutShortRestore(m_dataFolder); !settled.isEmpty())
      calls->showStatus(QString(settled).replace(u'\r', u' '));
    // A program started while the folder was away marks it now, so that a
    // restore names it. Not checked, as at start.
    markFolderUse(m_dataFolder, QApplication::applicationName());
    m_restoreSettled = true;
  }
  try {
    if (!checkDataVersion(m_dataFolder, m_tables)) {
      refuseDataFolder();
      return false;
    }
    openCallerTables(m_dataFolder, m_tables);
  } catch (const Failure&) {
    // Tried again with every table afresh.
    m_tables.close();
    throw;
  }
  calls->setCallLog(m_tables.callLog, m_dataFolder);
  if (auto* big = qobject_cast<TFormSLCallerBig*>(m_screens.screen(QStringLiteral("TFormSLCallerBig"))))
    big->setDataFolder(m_dataFolder);
  return true;
}

// A data folder of another version: caller display is off for the run.
// Found at the start, the user is told in a box, as the program comes up
// (the call window is not shown); found later, when the folder came back
// while the user works elsewhere, in the call window's panes and the
// status line, which take no keyboard.
void TFormMainCallmark::refuseDataFolder() {
  TFormSLCallerMain* calls = callWindow();
  calls->stopReceivers();
  m_callerButton->setEnabled(false);
  if (m_startTried)
    calls->showStatus(QString(dataVersionMessage()).replace(u'\r', u' '));
  else
    xShowMsg(dataVersionMessage());
}

CallerHooks TFormMainCallmark::callerHooks() {
  CallerHooks hooks;
  hooks.lookup = [this](const QString& number) {
    try {
      return m_lookup.LookupCaller(number);
    } catch (const Failure&) {
      // The files of a data folder that went away and came back (a share
      // reconnected) are reached afresh, once; a failure again is the
      // caller's.
      m_tables.reopenCustomers();
      return m_lookup.LookupCaller(number);
    }
  };
  hooks.letGoOfCustomers = [this] { m_tables.closeCustomers(); };
  hooks.recordExists = [this](const QString& customerNo, const QString& kind) {
    return m_lookup.CallerRecordExists(customerNo, kind);
  };
  hooks.loadMemo = [this](const QString& customerNo, const QString& kind) {
    return LoadCallerMemo(m_dataFolder, customerNo, kind);
  };
  hooks.saveMemo = [this](const QString& text, const QString& customerNo, const QString& kind) {
    return SaveCallerMemo(m_dataFolder, text, customerNo, kind);
  };
  if (m_screens.has(QStringLiteral("TFormSLImage")))
    hooks.editPicture = [this](const QString& pictureKey, const QString& ownerName, const QString& address) {
      m_attachments.showPicture({pictureKey, ownerName, address, QString()});
    };
  if (m_recordScreens.carriesAny())
    hooks.openRecord = [this](const QString& date, const QString& number, const QString& customerNo,
                              const QString& kind, const QString& lineLabel, const QString& callKey) {
      OpenCallerRecord(date, number, customerNo, kind, lineLabel, callKey);
    };
  if (m_screens.has(QStringLiteral("TFormIKCliMain")))
    hooks.newOffer = [this](const QString& number, const QString& lineLabel, const QString& callKey) {
      CallerNewOffer(number, lineLabel, callKey);
    };
  if (m_screens.has(QStringLiteral("TFormIKSupMain")))
    hooks.newSeeker = [this](const QString& number, const QString& lineLabel, const QString& callKey) {
      CallerNewSeeker(number, lineLabel, callKey);
    };
  if (m_screens.has(QStringLiteral("TFormSLFront")))
    hooks.consult = [this](const QString& customerNo, const QString& name, const QString& number) {
      CallerConsult(customerNo, name, number);
    };
  // The label print is lent by no program.
  return hooks;
}

void TFormMainCallmark::CallerNewOffer(const QString& number, const QString&, const QString& callKey) {
  m_screens.show(QStringLiteral("TFormIKCliMain"));
  if (auto* offers = qobject_cast<TFormIKCliMain*>(m_screens.screen(QStringLiteral("TFormIKCliMain"))))
    offers->NewRecordFromCall(number, callKey);
}

void TFormMainCallmark::CallerNewSeeker(const QString& number, const QString&, const QString& callKey) {
  m_screens.show(QStringLiteral("TFormIKSupMain"));
  if (auto* seekers = qobject_cast<TFormIKSupMain*>(m_screens.screen(QStringLiteral("TFormIKSupMain"))))
    seekers->NewRecordFromCall(number, callKey);
}

void TFormMainCallmark::CallerConsult(const QString& customerNo, const QString& name, const QString& number) {
  m_screens.show(QStringLiteral("TFormSLFront"));
  if (auto* log = qobject_cast<TFormSLFront*>(m_screens.screen(QStringLiteral("TFormSLFront"))))
    log->SetCallerInfo(customerNo, name, number);
}

void TFormMainCallmark::OpenCallerRecord(const QString&, const QString& number, const QString& customerNo,
                                         const QString& kind, const QString&, const QString& callKey) {
  m_recordCallbacks.JumpToRecord(this, number, customerNo, kind, QString(), callKey);
}

void TFormMainCallmark::showLineState(const QString& text) {
  m_lineState = text;
  showStates();
}

void TFormMainCallmark::showFolderState(const QString& text) {
  m_folderState = text;
  showStates();
}

void TFormMainCallmark::showStates() {
  QStringList states;
  for (const QString* state : {&m_folderState, &m_lineState})
    if (!state->isEmpty()) states << *state;
  const QString text = states.join(u'\n');
  // The states first: the strip's narrow title bar shows its beginning.
  QString marks;
  if (!m_folderState.isEmpty()) marks += QStringLiteral("[폴더 연결안됨]");
  if (!m_lineState.isEmpty()) marks += QStringLiteral("[연결끊김]");
  setWindowTitle(marks.isEmpty() ? kStripTitle : marks + kStripTitle);
  m_callerButton->setToolTip(text);
  if (m_tray) m_tray->setToolTip(text.isEmpty() ? QStringLiteral("CID") : QStringLiteral("CID - ") + text);
}

void TFormMainCallmark::announceCall(const CallPopup& call) {
  QApplication::beep();
  const QString title = QStringLiteral("전화가 왔습니다");
  const QString text = (call.displayedNumber + u'\n' + call.name).trimmed();
  // The program's own balloon, beside the icon or inside the screen: the
  // notification area's own is placed from the icon alone, which may lie
  // off every screen (the strip is minimised with the call window, and
  // brought back it would take the keyboard), and it would cover the help
  // balloon or be covered by it.
  m_balloons.showCall(title, text, trayIconPlace());
}

void TFormMainCallmark::restoreCallWindow() {
  restoreStrip();
  TFormSLCallerMain* calls = callWindow();
  calls->showNormal();
  calls->raise();
  calls->activateWindow();
}

void TFormMainCallmark::showLastCall(const CallPopup& call) {
  m_lastCall = call;
  m_callerButton->setText(call.displayedNumber + u'\n' + call.name);
}

void TFormMainCallmark::callerButtonClicked() {
  if (m_callerButton->text().trimmed() == u"발신자표시") {
    m_screens.show(QStringLiteral("TFormSLCallerMain"));
    return;
  }
  const CallerHooks& hooks = callWindow()->hooks();
  if (!m_lastCall.customerNo.trimmed().isEmpty()) {
    if (hooks.openRecord)
      hooks.openRecord(QString(), m_lastCall.displayedNumber, storedCode(m_lastCall.customerNo.trimmed()),
                       m_lastCall.kind, m_lastCall.lineLabel, m_lastCall.callKey);
  } else if (hooks.newOffer) {
    hooks.newOffer(m_lastCall.displayedNumber, QString(), m_lastCall.callKey);
  }
}
