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
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "organiser/front/front_log_screen.h"
#include "platform/failure.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSystemTrayIcon>

bool TFormMainCallmark::CallerStartUp() {
  QDir().mkpath(programFolder() + QStringLiteral("LOG"));
  TFormSLCallerMain* calls = callWindow();
  const bool started = runShowingFailure([&] {
    m_dataFolder = openerDataFolder();
    calls->setHooks(callerHooks());
    if (!checkDataVersion(m_dataFolder, m_tables)) {
      xShowMsg(dataVersionMessage());
      m_callerButton->setEnabled(false);
      return;
    }
    m_callerButton->setEnabled(true);
    openCallerTables(m_dataFolder, m_tables);
    calls->setCallLog(m_tables.callLog, m_dataFolder);
    auto* big = qobject_cast<TFormSLCallerBig*>(m_screens.screen(QStringLiteral("TFormSLCallerBig")));
    if (big) big->setDataFolder(m_dataFolder);
    calls->setCompanions(big, qobject_cast<TFormSLCallerYN*>(m_screens.screen(QStringLiteral("TFormSLCallerYN"))));
    calls->setShowLastCall([this](const CallPopup& call) { showLastCall(call); });
    calls->setAnnounceElsewhere([this](const CallPopup& call) { announceCall(call); });
    calls->setShowLineState([this](const QString& text) { showLineState(text); });
    m_screens.show(QStringLiteral("TFormSLCallerMain"));
    calls->InitReceivers(true);
  });
  if (!started) {
    // Without its tables the program can look nobody up: caller display
    // stays off for the run, as for a data folder of another version.
    m_tables.close();
    m_callerButton->setEnabled(false);
  }
  return true;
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
  setWindowTitle(text.isEmpty() ? kStripTitle : kStripTitle + QStringLiteral(" - 연결끊김"));
  m_callerButton->setToolTip(text);
  if (m_tray) m_tray->setToolTip(text.isEmpty() ? QStringLiteral("CID") : QStringLiteral("CID - ") + text);
}

void TFormMainCallmark::announceCall(const CallPopup& call) {
  QApplication::beep();
  if (m_tray && QSystemTrayIcon::supportsMessages())
    m_tray->showMessage(QStringLiteral("전화가 왔습니다"), (call.displayedNumber + u'\n' + call.name).trimmed(),
                        QSystemTrayIcon::Information, 10'000);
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
