#pragma once

#include "companies/attachments/attachment_dialogs.h"
#include "office/callbacks/record_callbacks.h"
#include "callmark/calls/call_popup.h"
#include "callmark/calls/caller_folder.h"
#include "callmark/calls/caller_hooks.h"
#include "callmark/registry/callmark_record_screens.h"
#include "callmark/registry/callmark_screen_registry.h"
#include "callmark/window/tray_balloons.h"
#include "messaging/sms/sms_router.h"

#include <QWidget>

#include <memory>

class QMenu;
class QPushButton;
class CallBalloon;
class QSystemTrayIcon;
class TFormSLCallerMain;

// The strip's title.
inline const QString kStripTitle = QStringLiteral(" 구인구직(CID)");

// The strip window TFormMainCallmark, callmark's main window: a small strip
// that stays on top in the top-right corner of the screen with one button,
// "발신자표시", and an icon in the notification area whose menu shows and
// hides the strip and ends the program. It creates the program's screens
// (callmark_screen_registry.h), keeps the caller folder of the run (the
// data folder's opening and the customer tables, on a lane of their own:
// caller_folder.h) and lends the call window the caller lookup and the
// routines that reach the record screens and memo files.
//
// At its first show it starts the call window (CallerStartUp), whose
// receivers keep the calls before anything reaches the data folder, and
// has the folder opened and checked. Closing or minimising the strip only hides it to the
// notification area: the program ends from the menu's "종료" or with the
// session, without asking. The same menu opens on the strip itself (its
// context menu), and where the desktop has no notification area the
// strip's close button ends the program too (minimising it only iconifies
// it). The tray icon stays for the program's life, whatever windows the
// auto-close question closes.
//
// User-interface thread only.
class TFormMainCallmark : public QWidget {
  Q_OBJECT

 public:
  // Places the strip, makes its tray icon and creates the screens.
  explicit TFormMainCallmark(QWidget* parent = nullptr);
  ~TFormMainCallmark() override;

  // The data folder, as the openers take it; read at the first show.
  QString DataPath() const { return m_dataFolder; }

  // Makes sure of the program's LOG folder, lends the call window its
  // hooks, starts its receivers and has it reach the data folder
  // (openDataFolder), then shows it without the keyboard. A data folder
  // that cannot be reached opens no box: the call window keeps the calls
  // and tries again as its poll does, its status line, the strip's title
  // and the notification area's tip saying the folder is away. Always
  // true.
  bool CallerStartUp();
  // Has the caller folder's lane open the data folder (CallerFolder::open):
  // its version checked, the customer tables opened, the first time a
  // restore cut short settled. Open, the call window is lent the call log
  // (and, while the office enforces rights, the login is asked for first:
  // cancelled, the program ends); of another version, caller display is
  // off for the run (the receivers stopped, the caller button disabled);
  // unreachable, the call window tries again as its poll does.
  void openDataFolder();

  // The routines lent to the call window; a routine whose screens are not
  // in the program stays empty (caller_hooks.h).
  CallerHooks callerHooks();
  // Shows the record of kind ("C", "M", "Y"; any other does nothing)
  // through the record callbacks, the strip as the calling form.
  void OpenCallerRecord(const QString& date, const QString& number, const QString& customerNo, const QString& kind,
                        const QString& lineLabel, const QString& callKey);
  // Show the job-offer or job-seeker screen and start a new record there
  // with the caller's number and the call key (NewRecordFromCall); the
  // line label is not used.
  void CallerNewOffer(const QString& number, const QString& lineLabel, const QString& callKey);
  void CallerNewSeeker(const QString& number, const QString& lineLabel, const QString& callKey);
  // Show the consultation log and hand it the caller for its next new
  // entry.
  void CallerConsult(const QString& customerNo, const QString& name, const QString& number);

  // The last announced call on the caller button: its displayed number and
  // the caller's name as the caption; a click then opens its record, or
  // starts a new job offer for a caller without one (the pop-up's seam).
  void showLastCall(const CallPopup& call);
  // A call that came while the call window was minimised (and the strip
  // with it): a sound and the caller in a balloon, at the icon where a
  // notification area shows one, else inside the screen at its top right
  // (call_balloon.h), never over the help balloon (tray_balloons.h);
  // neither takes the keyboard (the caller button shows the call as for
  // any other).
  void announceCall(const CallPopup& call);
  // A carrier line's lost connection (text), or its return (empty), and
  // the data folder out of reach (why), or back (empty): in the strip's
  // title and the tips of its button and tray icon.
  void showLineState(const QString& text);
  void showFolderState(const QString& text);
  // What the caller button does (SpeedButtonCaller): the call window while
  // it reads "발신자표시", else the last call.
  void callerButtonClicked();

  // The tray menu's commands: bring the strip back to the front ("화면
  // 보이기", also what a second start asks for), hide it ("화면 감추기",
  // the help balloon then saying that the program runs on), end the
  // program ("종료").
  void restoreStrip();
  void hideStrip();
  // The strip and the call window back on the screen with the keyboard:
  // the user clicked the balloon of a call.
  void restoreCallWindow();
  void exitProgram();

  QPushButton* callerButton() const { return m_callerButton; }
  TFormSLCallerMain* callWindow() const;
  CallmarkScreenRegistry& screens() { return m_screens; }
  CallerFolder& callerFolder() { return m_folder; }
  // The program's SMS hand-over: the sender screens it carries register
  // with it; the call window sends through it.
  SmsRouter& smsRouter() { return m_smsRouter; }
  QSystemTrayIcon* trayIcon() const { return m_tray; }
  CallBalloon* callBalloon() const { return m_balloons.call(); }
  // The attachment dialogs the record screens open, and the jumps between
  // them.
  RecordAttachments& recordAttachments() { return m_attachments; }
  RecordCallbacks& recordCallbacks() { return m_recordCallbacks; }
  // The menu of the tray icon and of the strip.
  QMenu* stripMenu() const { return m_menu; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildTrayIcon();
  void placeTopRight();
  bool hasNotificationArea() const;
  // Where the notification area shows the icon (null: nowhere).
  QRect trayIconPlace() const;
  void folderOpened(const CallerFolder::Opening& opening);
  void refuseDataFolder();
  // Asks for the login while the office enforces rights; false when the
  // user cancelled it.
  bool loggedIn();
  void showStates();
  // The data folder as the record screens take it: the one opened, else
  // the one this PC's settings name (a command the user gave waits).
  QString recordsFolder() const;

  CallerFolder m_folder;
  SmsRouter m_smsRouter;
  CallmarkScreenRegistry m_screens;
  CallmarkRecordScreens m_recordScreens{m_screens};
  RecordCallbacks m_recordCallbacks;
  AttachmentDialogs m_attachments;
  QString m_dataFolder;
  QPushButton* m_callerButton = nullptr;
  QSystemTrayIcon* m_tray = nullptr;
  QMenu* m_menu = nullptr;
  CallPopup m_lastCall;
  QString m_lineState;
  QString m_folderState;
  TrayBalloons m_balloons;
  bool m_startTried = false;      // the start's own reach of the data folder is over
  bool m_loginAsked = false;      // the login was asked for in this run
  bool m_shownOnce = false;
  bool m_ending = false;
};
