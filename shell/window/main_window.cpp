/*
 * Builds the menu bar and toolbar from their tables and turns each click into a command. Menu
 * items and buttons share one path: runCommand finds the command by name, and runMainCommand calls
 * back into this class as its host, which answers from the screen registry and the table of
 * routines. Whether a command is enabled depends on the same two sources, so the constructor fills
 * them before it sets the states. The start-up settings are not read until the window is first
 * shown.
 */
#include "shell/window/main_window.h"

#include "companies/attachments/record_picture_window.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/environment.h"
#include "office/public_ip/public_ip_screen.h"
#include "foundation/settings/maker_contacts.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "messaging/sms/sms_router.h"
#include "shell/start/caption_modes.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "shell/window/about_box.h"
#include "shell/window/callmark_launch.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QToolBar>

#include <chrono>

namespace {

constexpr int kBarWidth = 1006;
constexpr int kToolbarHeight = 35;

// Sets static values of the table engine, not of one window. The constructor calls this before
// createScreens, so that no screen starts under other values.
void setEngineEnvironment() {
  dbf::Environment::setDeletedHidden(true);
  dbf::Environment::setSoftSeek(true);
  dbf::Environment::setLockTimeout(std::chrono::seconds(60));
}

}  // namespace

// The callbacks and attachments get functions, not values, because at this point the settings are
// not read and no screen exists. Each call therefore sees the data folder as last loaded and the
// picture window as the registry then holds it.
TFormMainIK::TFormMainIK(QWidget* parent)
    : QMainWindow(parent),
      m_recordCallbacks(
          m_recordScreens, [this] { return DataPath(); }, [](const QString& text) { xShowMsg(text); }),
      m_attachments([this] { return qobject_cast<TFormSLImage*>(m_screens.screen(QStringLiteral("TFormSLImage"))); }) {
  setObjectName(QStringLiteral("TFormMainIK"));
  setWindowTitle(kProgramTitle);
  setEngineEnvironment();
  buildMenus();
  buildToolbar();
  installRoutines();
  resize(kBarWidth, menuBar()->sizeHint().height() + kToolbarHeight);
  move(0, 0);
  // Must exist before createScreens: the sender screens register through smsRouter(), which
  // dereferences this pointer.
  m_smsRouter = std::make_unique<SmsRouter>();
  m_screens.createScreens(*this);
  // Comes last because it looks up TFormSLMyIP and then sets the command states, and both need the
  // actions built and the registry filled.
  setSmsHandover(m_smsRouter.get());
}

// Defined here, where SmsRouter is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
TFormMainIK::~TFormMainIK() = default;

void TFormMainIK::buildMenus() {
  for (const MainMenu& menuSpec : mainMenuTree()) {
    QMenu* menu = menuBar()->addMenu(menuSpec.caption);
    menu->setObjectName(menuSpec.component);
    for (const MainMenuItem& item : menuSpec.items) {
      if (item.isSeparator()) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(item.caption);
      action->setObjectName(item.component);
      const QString component = item.component;
      connect(action, &QAction::triggered, this, [this, component] { runCommand(component); });
    }
  }
}

// A button's action bears the button's own component name but runs the command of the menu item it
// points to. A button with an empty command finds none, so it stays disabled.
void TFormMainIK::buildToolbar() {
  QToolBar* toolbar = addToolBar(QStringLiteral("Toolbar"));
  toolbar->setObjectName(QStringLiteral("ToolBar"));
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const MainToolbarButton& button : mainToolbar()) {
    QAction* action = toolbar->addAction(button.caption);
    action->setObjectName(button.component);
    if (QWidget* widget = toolbar->widgetForAction(action)) widget->setFixedSize(100, 30);
    const QString component = button.command;
    connect(action, &QAction::triggered, this, [this, component] { runCommand(component); });
  }
}

// A name's presence in this table is what makes its command available (hasRoutine). SendSms is
// left out here because setSmsHandover adds and removes it.
void TFormMainIK::installRoutines() {
  m_routines.insert(routine::kStartCallmark, [this] { startCallmarkProgram(); });
  m_routines.insert(routine::kRemoteSupport,
                    [] { xOpenInBrowser(kRemoteSupportSite + QStringLiteral("/RemoteUser.htm")); });
  m_routines.insert(routine::kAbout, [this] {
    TFormLogoVer about(QStringLiteral("구인/구직 회원관리를 위한"), QStringLiteral("펠노르 구인구직관리"),
                       QStringLiteral("Version 2.16"), this);
    about.exec();
  });
  m_routines.insert(routine::kExit, [this] { close(); });
}

// Uses componentAction without a null test, so buildMenus and buildToolbar must have run and each
// table entry must have its action. Whatever changes the table of routines or the screens must
// call this again, or the enabled states go stale.
void TFormMainIK::updateCommandStates() {
  for (const MainMenu& menu : mainMenuTree())
    for (const MainMenuItem& item : menu.items) {
      if (item.isSeparator()) continue;
      const MainCommand* command = findMainCommand(item.component);
      componentAction(item.component)->setEnabled(command && isCommandAvailable(*command, *this));
    }
  for (const MainToolbarButton& button : mainToolbar()) {
    const MainCommand* command = findMainCommand(button.command);
    componentAction(button.component)->setEnabled(command && isCommandAvailable(*command, *this));
  }
}

// The empty name is turned away first: findChild with a null name matches any action.
QAction* TFormMainIK::componentAction(const QString& component) const {
  return component.isEmpty() ? nullptr : findChild<QAction*>(component);
}

// The SendSms routine exists exactly while a hand-over is set, which lets sendEmptySms use the
// pointer untested. Passing nullptr also takes the old hand-over from the notifier screen and
// disables the command.
void TFormMainIK::setSmsHandover(SmsHandover* handover) {
  m_smsHandover = handover;
  if (auto* notifier = dynamic_cast<TFormSLMyIP*>(m_screens.screen(QStringLiteral("TFormSLMyIP"))))
    notifier->setSmsHandover(handover);
  if (handover)
    m_routines.insert(routine::kSendSms, [this] { sendEmptySms(); });
  else
    m_routines.remove(routine::kSendSms);
  updateCommandStates();
}

void TFormMainIK::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_shownOnce) return;
  // Set before loading, so that a show event arising meanwhile, for example around a message box,
  // does not start a second load.
  m_shownOnce = true;
  LoadStartupSettings();
}

// Each step is guarded by itself, so one failure does not stop the rest. When the settings cannot
// be read, values of an earlier load are dropped for the defaults and the data folder is asked for
// alone; when the user name fails, the general word for a user stays.
void TFormMainIK::LoadStartupSettings() {
  if (!runShowingFailure([this] { m_settings = readStartupSettings(); })) {
    m_settings = StartupSettings{};
    runShowingFailure([this] { m_settings.dataPath = xDataPath(); });
  }
  QString userName = QStringLiteral("사용자");
  runShowingFailure([&userName] { userName = xUserName(); });
  setWindowTitle(mainCaption(m_settings, QDate::currentDate(), userName));
  QCoreApplication::setApplicationName(m_settings.title());
  setWindowState(m_settings.maximised() ? Qt::WindowMaximized : Qt::WindowNoState);
  ApplyCaptionModes();
}

// One guard covers the whole loop: a failure while reading the words leaves all captions as they
// were.
void TFormMainIK::ApplyCaptionModes() {
  runShowingFailure([this] {
    for (const CaptionChange& change : captionModes(perPcSettingsFolder()))
      setComponentCaption(change.component, change.caption);
  });
}

// Tries a menu, then an action, then a screen, and renames the first match; a name that fits none
// is ignored.
void TFormMainIK::setComponentCaption(const QString& component, const QString& caption) {
  if (auto* menu = findChild<QMenu*>(component))
    menu->setTitle(caption);
  else if (QAction* action = componentAction(component))
    action->setText(caption);
  else if (QWidget* screen = m_screens.screen(component))
    screen->setWindowTitle(caption);
}

// Failures of a command end here, so a click never throws into Qt's event loop.
void TFormMainIK::runCommand(const QString& component) {
  if (const MainCommand* command = findMainCommand(component))
    runShowingFailure([this, command] { runMainCommand(*command, *this); });
}

void TFormMainIK::startCallmarkProgram() {
  switch (startCallmark(QCoreApplication::applicationDirPath())) {
    case CallmarkStart::Started:
      return;
    case CallmarkStart::Missing:
      xShowMsg(callmarkMissingMessage());
      return;
    case CallmarkStart::Failed:
      xShowMsg(QStringLiteral("발신자표시 프로그램을 실행할 수 없습니다.\r") +
               callmarkProgram(QCoreApplication::applicationDirPath()));
      return;
  }
}

void TFormMainIK::sendEmptySms() {
  TxSMS request;
  request.Mode = QStringLiteral("N");
  m_smsHandover->SmsPrepare(request);
}

bool TFormMainIK::hasScreen(const QString& name) const { return m_screens.screen(name) != nullptr; }

bool TFormMainIK::hasDialog(const QString& name) const { return m_screens.hasDialog(name); }

bool TFormMainIK::hasRoutine(const QString& name) const { return m_routines.contains(name); }

void TFormMainIK::showScreen(const QString& name, const QString& setup) { m_screens.show(name, setup, *this); }

int TFormMainIK::runDialog(const QString& name) { return m_screens.exec(name, *this); }

void TFormMainIK::runRoutine(const QString& name) {
  // A copy: the routine may change the table of routines.
  const std::function<void()> routine = m_routines.value(name);
  // An unknown name yields an empty function, and calling one would throw.
  if (routine) routine();
}

void TFormMainIK::refuse(CommandRight right) {
  if (right == CommandRight::Sup) xNoAdminMsg();
  if (right == CommandRight::Cos) xNoMoneyMsg();
}

