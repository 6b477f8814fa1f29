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
#include "office/users/login.h"
#include "foundation/widgets/news_windows.h"
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "organiser/front/front_log_screen.h"
#include "platform/failure.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTimer>

bool TFormMainCallmark::CallerStartUp() {
  QDir().mkpath(programFolder() + QStringLiteral("LOG"));
  TFormSLCallerMain* calls = callWindow();
  calls->setCallerFolder(&m_folder);
  calls->setHooks(callerHooks());
  auto* big = qobject_cast<TFormSLCallerBig*>(m_screens.screen(QStringLiteral("TFormSLCallerBig")));
  if (big) big->setFolderLane(&m_folder.lane());
  calls->setCompanions(big, qobject_cast<TFormSLCallerYN*>(m_screens.screen(QStringLiteral("TFormSLCallerYN"))));
  calls->setShowLastCall([this](const CallPopup& call) { showLastCall(call); });
  calls->setAnnounceElsewhere([this](const CallPopup& call) { announceCall(call); });
  calls->setShowLineState([this](const QString& text) { showLineState(text); });
  calls->setShowFolderState([this](const QString& text) { showFolderState(text); });
  calls->setDataFolderOpener([this] { openDataFolder(); });
  m_callerButton->setEnabled(true);
  // The receivers first, whatever the data folder's state; then the
  // folder, on its lane, now and as the poll tries again.
  calls->InitReceivers(true);
  // Up without the keyboard: the program may start while the user types
  // elsewhere.
  if (m_callerButton->isEnabled()) showWithoutKeyboard(calls);
  return true;
}

void TFormMainCallmark::openDataFolder() {
  m_folder.lane().post<CallerFolder::Opening>(
      QStringLiteral("열기"),
      [this, program = QApplication::applicationName()] { return m_folder.open(program); },
      [this](CallerFolder::Opening opening) { folderOpened(opening); });
}

void TFormMainCallmark::folderOpened(const CallerFolder::Opening& opening) {
  TFormSLCallerMain* calls = callWindow();
  if (!opening.settled.isEmpty()) calls->showStatus(QString(opening.settled).replace(u'\r', u' '));
  if (!opening.dataFolder.isEmpty()) m_dataFolder = opening.dataFolder;
  // Only the start's own try tells of another version in a box.
  const auto tried = qScopeGuard([this] { m_startTried = true; });
  switch (opening.state) {
    case CallerFolder::Opening::State::Unreachable:
      calls->dataFolderNotOpened(opening.failure);
      return;
    case CallerFolder::Opening::State::OtherVersion:
      calls->dataFolderRefused();
      refuseDataFolder();
      return;
    case CallerFolder::Opening::State::Open:
      break;
  }
  if (opening.rightsEnforced && !loggedIn()) {
    exitProgram();
    return;
  }
  if (auto* big = qobject_cast<TFormSLCallerBig*>(m_screens.screen(QStringLiteral("TFormSLCallerBig"))))
    big->setDataFolder(m_dataFolder);
  calls->dataFolderOpened(m_dataFolder);
}

bool TFormMainCallmark::loggedIn() {
  if (m_loginAsked) return true;
  m_loginAsked = true;
  TFormLogin login(this);
  return login.exec() == QDialog::Accepted;
}

QString TFormMainCallmark::recordsFolder() const {
  if (!m_dataFolder.isEmpty()) return m_dataFolder;
  try {
    return openerDataFolder();
  } catch (const Failure&) {
    return QString();  // the record screen says the folder is missing
  }
}

// A data folder of another version: caller display is off for the run.
// Found by the start's own opening, the user is told in a box, as the
// program comes up (the call window goes); found later, when the folder
// came back while the user works elsewhere, in the call window's panes and
// the status line, which take no keyboard.
void TFormMainCallmark::refuseDataFolder() {
  TFormSLCallerMain* calls = callWindow();
  calls->stopReceivers();
  m_callerButton->setEnabled(false);
  if (m_startTried) {
    calls->showStatus(QString(dataVersionMessage()).replace(u'\r', u' '));
    return;
  }
  calls->hide();
  xShowMsg(dataVersionMessage());
}

CallerHooks TFormMainCallmark::callerHooks() {
  CallerHooks hooks;
  // For the commands the user gives, which wait for the data folder: on
  // the caller folder's lane, where the customer tables are.
  hooks.lookup = [this](const QString& number) {
    return m_folder.lane().callAndWait<TCallerData>(QStringLiteral("발신자 조회"),
                                                    [this, number] { return m_folder.lookup(number); });
  };
  hooks.recordExists = [this](const QString& customerNo, const QString& kind) {
    return m_folder.lane().callAndWait<bool>(QStringLiteral("고객 확인"), [this, customerNo, kind] {
      return m_folder.recordExists(customerNo, kind);
    });
  };
  // Run on the caller folder's lane, whose data folder they take.
  hooks.loadMemo = [this](const QString& customerNo, const QString& kind) {
    return LoadCallerMemo(m_folder.dataFolder(), customerNo, kind);
  };
  hooks.saveMemo = [this](const QString& text, const QString& customerNo, const QString& kind) {
    return SaveCallerMemo(m_folder.dataFolder(), text, customerNo, kind);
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
