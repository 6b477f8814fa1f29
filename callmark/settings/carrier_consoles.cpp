/*
 * Drives the carriers' consoles on the settings window: clicks become commands to a KT control and
 * an LG console, which are made, used and destroyed through m_thread, and their events come back
 * through toOwner to change the window's controls. open() has to run before a command can have any
 * effect, hence the null tests in the handlers. User commands go through onControls, which admits
 * one at a time, while close() bypasses it to log out. Values from the controls are collected
 * before a command starts, and results are shown after it returns.
 */
#include "callmark/settings/carrier_consoles.h"

#include "platform/carrier/kt_pc_biz.h"
#include "platform/carrier/lg_open_api.h"
#include "callmark/carriers/kt_results.h"
#include "foundation/edit/masked_edit.h"
#include "callmark/settings/caller_settings_pages.h"
#include "callmark/settings/carrier_accounts.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kKind = 1;
constexpr int kLoggedIn = 200;

QString carrierConsolesTwoDigits(int line) { return QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0')); }

// What a password edit stands for: what was typed, else the stored one.
QString password(const TxEdit* edit, const QString& stored) { return edit->text().isEmpty() ? stored : edit->text(); }

}  // namespace

CarrierConsoles::CarrierConsoles(SettingsControls& controls, QWidget* window)
    : QObject(window), m_controls(controls), m_window(window) {
  const KtConsoleControls& kt = m_controls.ktConsole;
  // These buttons act on a login, so they start disabled. ktLoginEvent enables settings and
  // logout; kickOut waits for result 301 or 400.
  for (QPushButton* button : {kt.settings, kt.kickOut, kt.logout}) button->setEnabled(false);
  connectKt();
  connectLg();
}

// Both objects are released through m_thread, where open() made them, and the call blocks until
// that is done because the work uses members of this object.
CarrierConsoles::~CarrierConsoles() {
  m_thread.runBlocking([this] {
    m_kt.reset();
    m_lg.reset();
  });
}

// False means that work did not run, because another command is still waiting, and the caller must
// then leave the controls as they are. After true the work is finished: callers pass references to
// their locals and read the results from them straight away.
bool CarrierConsoles::onControls(const std::function<void()>& work) {
  if (m_waiting) return false;
  m_waiting = true;
  const WaitCursor hourglass;
  m_thread.run(work);
  m_waiting = false;
  return true;
}

// The controls' events come on their thread and are shown on the window's.
void CarrierConsoles::open(const CarrierAccounts& accounts) {
  m_thread.run([this, &accounts] {
    m_kt = makeKtBridgeControl(accounts.ktBridge);
    // The result is captured by value, as the inner function runs later on the window's thread,
    // when this handler may have returned.
    m_kt->events.connect = [this](int result) {
      m_thread.toOwner([this, result] {
        m_controls.ktConnection->setText(result == 1 ? QStringLiteral("서버 접속 성공")
                                                     : QStringLiteral("서버 접속 중"));
      });
    };
    m_kt->events.login = [this](int result) { m_thread.toOwner([this, result] { ktLoginEvent(result); }); };
    m_lg = std::make_unique<LgConsole>(&makeLgBridgeControl, accounts.lgBridge);
    // The views are collected here, on the console's side, and copied into the function handed
    // over. lgShow thus works on a snapshot and need not ask the console while it runs.
    m_lg->refreshed = [this] {
      std::array<LgConsole::LineView, kLgLineCount> views;
      for (int line = 1; line <= kLgLineCount; ++line) views[line - 1] = m_lg->view(line);
      const bool anyLoggedIn = m_lg->anyLoggedIn();
      m_thread.toOwner([this, views, anyLoggedIn] { lgShow(views, anyLoggedIn); });
    };
  });
  // Also puts the LG U+ buttons in their starting state: login enabled, logout disabled.
  lgLogout();
}

// Also while a command waits: the window is going.
void CarrierConsoles::close() {
  // The flag is copied and cleared before the work starts, so the work uses a copy of its own. KT
  // is logged out only after a reported login; the LG console is asked in either case.
  const bool ktLoggedIn = m_ktLoggedIn;
  m_ktLoggedIn = false;
  m_thread.run([this, ktLoggedIn] {
    if (m_kt && ktLoggedIn) m_kt->logout();
    if (m_lg) m_lg->logout();
  });
}

void CarrierConsoles::connectKt() {
  const KtConsoleControls& kt = m_controls.ktConsole;
  connect(kt.login, &QPushButton::clicked, this, &CarrierConsoles::ktLogin);
  connect(kt.logout, &QPushButton::clicked, this, &CarrierConsoles::ktLogout);
  connect(kt.settings, &QPushButton::clicked, this, [this] {
    if (m_kt) onControls([this] { m_kt->showSettings(); });
  });
  connect(kt.join, &QPushButton::clicked, this, [this] {
    QString key;
    // When the key cannot be read, the failure is shown and join is not called.
    if (m_kt && runShowingFailure([&key] { key = ktAuthKey(); })) onControls([this, &key] { m_kt->join(key); });
  });
  // What a forced logout of the other PC should ask the carrier is not
  // settled: the button only shows that one is possible.
}

// Tries the id as typed, even if it is not saved yet, and the typed password or else the stored
// one. The authentication key comes from the store only, so a newly typed key takes part after a
// save.
void CarrierConsoles::ktLogin() {
  if (!m_kt) return;
  const QString id = m_controls.ktId->text().trimmed();
  QString typed;
  QString key;
  if (!runShowingFailure([&] {
        typed = password(m_controls.ktPassword, ktPassword()).trimmed();
        key = ktAuthKey();
      }))
    return;
  if (id.isEmpty() || typed.isEmpty()) {
    m_controls.ktConnection->setText(QStringLiteral("로그인에 필요한 정보가 충분치 않습니다."));
    return;
  }
  // Starting from this code covers a missing key: no login is sent, and the text for
  // kKtKeyInactive is shown below.
  int code = kKtKeyInactive;
  if (!key.isEmpty() && !onControls([&] { code = m_kt->login(kKind, key, id, typed); })) return;
  // Shows only the answer to the request. The buttons for a logged-in state change in
  // ktLoginEvent, when the login event arrives.
  m_controls.ktConnection->setText(ktConsoleResult(code));
  if (code == 301) m_controls.ktConsole.kickOut->setEnabled(true);
}

void CarrierConsoles::ktLoginEvent(int result) {
  const KtConsoleControls& kt = m_controls.ktConsole;
  // Only kLoggedIn sets the flag again, so after any other result close() sends no KT logout.
  m_ktLoggedIn = false;
  switch (result) {
    case kLoggedIn:
      m_ktLoggedIn = true;
      kt.login->setEnabled(false);
      kt.settings->setEnabled(true);
      kt.logout->setEnabled(true);
      break;
    case 300:
      m_controls.ktConnection->setText(QStringLiteral("로그아웃"));
      break;
    case 400:
      m_controls.ktConnection->setText(QStringLiteral("다른곳에서 로그인함"));
      kt.kickOut->setEnabled(true);
      break;
    case 401:
      m_controls.ktConnection->setText(QStringLiteral("인증키 차단으로 인한 강제 로그아웃"));
      break;
    default:
      break;
  }
}

void CarrierConsoles::ktLogout() {
  const KtConsoleControls& kt = m_controls.ktConsole;
  // If another command is waiting, the logout is not sent and the buttons keep their state.
  // Without a control only the buttons are reset.
  if (m_kt && !onControls([this] { m_kt->logout(); })) return;
  m_ktLoggedIn = false;
  kt.login->setEnabled(true);
  for (QPushButton* button : {kt.kickOut, kt.settings, kt.logout}) button->setEnabled(false);
}

void CarrierConsoles::connectLg() {
  const LgConsoleControls& lg = m_controls.lgConsole;
  connect(lg.login, &QPushButton::clicked, this, &CarrierConsoles::lgLogin);
  connect(lg.logout, &QPushButton::clicked, this, &CarrierConsoles::lgLogout);
  connect(lg.call, &QPushButton::clicked, this, [this] {
    const int ownLine = m_controls.lgOwnLine->currentIndex() + 1;
    const QString number = m_controls.lgConsole.callNumber->text();
    if (m_lg) onControls([&] { m_lg->dial(ownLine, number); });
  });
  connect(lg.pickUp, &QPushButton::clicked, this, [this] {
    const int ownLine = m_controls.lgOwnLine->currentIndex() + 1;
    // Passed on as the bare index, unlike ownLine, which has one added.
    const int pickFrom = m_controls.lgConsole.pickUpFrom->currentIndex();
    if (m_lg) onControls([&] { m_lg->pickUp(ownLine, pickFrom); });
  });
  connect(lg.forward, &QPushButton::clicked, this, &CarrierConsoles::lgForward);
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LgLineControls& row = m_controls.lg[line - 1];
    // line is captured by value, since the loop is long over when the button is clicked.
    connect(row.reject, &QPushButton::clicked, this, [this, line] {
      if (m_lg) onControls([this, line] { m_lg->reject(line); });
    });
    connect(row.hold, &QPushButton::clicked, this, [this, line] {
      if (m_lg) onControls([this, line] { m_lg->toggleHold(line); });
    });
    connect(row.record, &QPushButton::clicked, this, [this, line] {
      if (m_lg) onControls([this, line] { m_lg->toggleRecording(line); });
    });
  }
}

void CarrierConsoles::lgLogin() {
  if (!m_lg) return;
  std::array<LgConsole::LineInput, kLgLineCount> inputs;
  // Collects the input of all nine lines before anything is sent. If a stored password cannot be
  // read, the failure is shown and no line is logged in.
  if (!runShowingFailure([&] {
        for (int line = 1; line <= kLgLineCount; ++line) {
          const LgLineControls& row = m_controls.lg[line - 1];
          inputs[line - 1] = {row.used->isChecked(), row.number->text(), row.extension->text(),
                              password(row.password, lgPassword(line))};
        }
      }))
    return;
  int asked = 0;
  // The buttons change only if the command ran and login returned something other than 0;
  // otherwise login stays available for another try.
  if (!onControls([&] { asked = m_lg->login(inputs); }) || asked == 0) return;
  m_controls.lgConsole.login->setEnabled(false);
  m_controls.lgConsole.logout->setEnabled(true);
}

void CarrierConsoles::lgLogout() {
  if (m_lg && !onControls([this] { m_lg->logout(); })) return;
  m_controls.lgConsole.login->setEnabled(true);
  m_controls.lgConsole.logout->setEnabled(false);
}

// Says the truth: the lines whose forwarding was not sent or not taken are
// named.
void CarrierConsoles::lgForward() {
  if (!m_lg) return;
  std::array<LgConsole::Forwarding, kLgLineCount> lines;
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LgLineControls& row = m_controls.lg[line - 1];
    // Takes the caption of the forwarding kind, not its index, which is what the accounts store.
    lines[line - 1] = {row.forwardTarget->text(), row.forwardKind->currentText(), row.forwardStart->text()};
  }
  QList<int> notDone;
  if (!onControls([&] { notDone = m_lg->forward(lines, QDateTime::currentDateTime()); })) return;
  // Written back from lines, so that a start the console changed during the call shows in the
  // window.
  for (int line = 1; line <= kLgLineCount; ++line) m_controls.lg[line - 1].forwardStart->setText(lines[line - 1].start);
  if (notDone.isEmpty()) {
    xShowMsg(QStringLiteral("착신전환 처리되었습니다"));
    return;
  }
  QStringList names;
  for (int line : notDone) names << QStringLiteral("회선") + carrierConsolesTwoDigits(line);
  xShowMsg(QStringLiteral("착신전환이 처리되지 않은 회선이 있습니다\r\r") + names.join(QStringLiteral(", ")) +
           QStringLiteral("\r\r착신전환 번호와 전환방식을 확인하세요"));
}

// Runs on the window's thread with the copies made in open(). Reject, hold and record follow their
// own line, while forward, call and pick-up need just one line logged in.
void CarrierConsoles::lgShow(const std::array<LgConsole::LineView, kLgLineCount>& views, bool anyLoggedIn) {
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LgLineControls& row = m_controls.lg[line - 1];
    const LgConsole::LineView& shown = views[line - 1];
    row.extension->setText(shown.extension);
    row.used->setToolTip(shown.hint);
    row.used->setText(shown.caption);
    // An empty optional means no news: the edit keeps the party it shows.
    if (shown.otherParty) row.otherParty->setText(*shown.otherParty);
    row.reject->setText(shown.rejectCaption);
    row.reject->setEnabled(shown.rejectEnabled);
    row.hold->setText(shown.holdCaption);
    row.hold->setEnabled(shown.holdEnabled);
    row.record->setText(shown.recordCaption);
    row.record->setEnabled(shown.recordEnabled);
  }
  const LgConsoleControls& lg = m_controls.lgConsole;
  for (QPushButton* button : {lg.forward, lg.call, lg.pickUp}) button->setEnabled(anyLoggedIn);
}
