#pragma once

#include <QList>
#include <QString>

class QWidget;

// The main window's menu tree, toolbar and command table, and the dispatch
// of a command to its screen, dialog or routine. Plain data and one
// dispatch routine over a host interface, so that every command can be run
// without the screens.

// --- Menu tree and toolbar ---------------------------------------------------

// One item of a top-level menu; a separator has an empty component.
// component is also the object name of the item's action.
struct MainMenuItem {
  QString component;
  QString caption;
  bool isSeparator() const { return component.isEmpty(); }
};

struct MainMenu {
  QString component;  // "CliMenu"
  QString caption;    // the design caption, with its accelerator
  QList<MainMenuItem> items;
};

// A toolbar button: command is the menu item whose command it runs; empty
// for the button that carries none (shown disabled). An empty caption is the
// SMS button, which shows a picture.
struct MainToolbarButton {
  QString component;
  QString caption;
  QString command;
};

// The eight top-level menus with their items, in order.
const QList<MainMenu>& mainMenuTree();
// The toolbar buttons, left to right.
const QList<MainToolbarButton>& mainToolbar();

// --- Commands ------------------------------------------------------------------

// The right a command needs: the administrator right (xCanSUP) or the money
// right (xCanCOS).
enum class CommandRight { None, Sup, Cos };

enum class CommandAction {
  Show,     // show the screen target non-modally, brought to the front when open
  Modal,    // create the dialog target, show it modally, free it
  Routine,  // run the main window's routine target
};

// What follows a Modal command.
enum class AfterCommand {
  Nothing,
  Reload,         // run the start-up settings again, whatever the result
  ReloadOnOk,     // run them again when the dialog closed with kModalOk
};

// The modal result of a dialog closed with OK.
inline constexpr int kModalOk = 1;

// The main window's routines named by Routine commands.
namespace routine {
inline const QString kStartCallmark = QStringLiteral("StartCallmark");
inline const QString kSendSms = QStringLiteral("SendSms");
inline const QString kRemoteSupport = QStringLiteral("RemoteSupport");
inline const QString kAbout = QStringLiteral("About");
inline const QString kExit = QStringLiteral("Exit");
}  // namespace routine

struct MainCommand {
  QString component;  // the menu item ("MenuIKCliMain")
  CommandAction action;
  QString target;  // the screen, dialog or routine
  CommandRight right = CommandRight::None;
  AfterCommand after = AfterCommand::Nothing;
  // For Show: how the host configures the screen before showing it (empty:
  // as it stands). The anniversary list takes "seekers" or "offers".
  QString setup = {};
};

// Every command of the main window, in menu order.
const QList<MainCommand>& mainCommands();

// The command of menu item component, or nullptr for an item without one.
const MainCommand* findMainCommand(const QString& component);

// What a command acts on. The main window implements it with its screens;
// tests implement it with a record of the calls.
class MainCommandHost {
 public:
  virtual ~MainCommandHost() = default;

  // Whether the screen, dialog or routine is there (a screen of a subsystem
  // not yet in the program is not).
  virtual bool hasScreen(const QString& name) const = 0;
  virtual bool hasDialog(const QString& name) const = 0;
  virtual bool hasRoutine(const QString& name) const = 0;

  virtual void showScreen(const QString& name, const QString& setup) = 0;
  // The screen of name, or nullptr while it is not in the program (a host
  // without screens of its own has none).
  virtual QWidget* screenOf(const QString& name) const {
    Q_UNUSED(name);
    return nullptr;
  }
  // Returns the dialog's modal result.
  virtual int runDialog(const QString& name) = 0;
  virtual void runRoutine(const QString& name) = 0;

  // Tells the user that right is missing (xNoAdminMsg, xNoMoneyMsg).
  virtual void refuse(CommandRight right) = 0;
  virtual void LoadStartupSettings() = 0;
};

// Whether command's screen, dialog or routine is there: a command that is not
// is shown disabled.
bool isCommandAvailable(const MainCommand& command, const MainCommandHost& host);

// Runs command: checks its right (xCanSUP or xCanCOS; when missing, refuses
// and does nothing else), then shows, runs or calls its target and does what
// follows it. A command that is not available does nothing. Failures of the
// target pass to the caller.
void runMainCommand(const MainCommand& command, MainCommandHost& host);
