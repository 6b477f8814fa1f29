/*
 * Holds the main window's menus, toolbar and commands as tables and carries out a chosen command
 * through a MainCommandHost. The tables are joined by component name: findMainCommand() turns a
 * name into a MainCommand, and runMainCommand() checks that its target exists, then the user's
 * right, and then acts. Menu tree and command list are separate, so a new item needs an entry in
 * each; a lookup-table editor needs only a row in kLookupTables, from which both are filled.
 * Screens, dialogs and routines are known here only by name, and the host does the actual opening.
 */
#include "shell/window/main_commands.h"

#include "foundation/settings/session_rights.h"

namespace {

MainMenuItem item(const char* component, const QString& caption) {
  return {QString::fromLatin1(component), caption};
}

// An item with neither name nor caption stands for a dividing line in the lists below.
const MainMenuItem kSeparator{};

// The lookup-table editors in menu order: item letter, table number, name.
struct LookupTableItem {
  char letter;
  int table;
  // A plain UTF-16 pointer lets the whole array be constexpr; dataMenuItems() makes the QString
  // when it builds the menu.
  const char16_t* name;
};
// The table number, not the letter, forms the names, and the numbers need not follow the menu's
// order. The row {'A', 3} gives the item "MenuIKTable03" with the caption "&A. 테이블:구인경로" and the
// dialog "TFormIKTable03". Changing a number therefore changes which dialog opens, while changing
// a letter changes only the caption and, for '8' and 'H', the dividing line.
constexpr LookupTableItem kLookupTables[] = {
    {'2', 1, u"국적"},          {'3', 5, u"최종학력"},      {'4', 6, u"운전여부"},
    {'5', 7, u"종교"},          {'6', 8, u"특기"},          {'7', 9, u"애완동물"},
    {'8', 10, u"결혼"},         {'A', 3, u"구인경로"},      {'B', 2, u"구인(구직)분류"},
    {'C', 15, u"알선상태(구직)"}, {'D', 16, u"알선상태(구인)"}, {'E', 13, u"회비관리"},
    {'F', 12, u"구인결과"},      {'G', 14, u"구직결과"},      {'H', 17, u"교통편"},
    {'I', 18, u"상담방법"},      {'J', 19, u"상담영역"},
};

// Pads to two digits: 3 gives "03", 15 stays "15". Menu items, commands and dialog names all go
// through here, which keeps them matching.
QString lookupTableNumber(int table) { return QStringLiteral("%1").arg(table, 2, 10, QLatin1Char('0')); }

// The letters in kLookupTables start at '2' because the fixed first item already has "&1.".
QList<MainMenuItem> dataMenuItems() {
  QList<MainMenuItem> items{item("MenuIKDriver", QStringLiteral("&1. 상담원 자료관리")), kSeparator};
  for (const LookupTableItem& table : kLookupTables) {
    items.append({QStringLiteral("MenuIKTable") + lookupTableNumber(table.table),
                  u'&' + QChar::fromLatin1(table.letter) + QStringLiteral(". 테이블:") +
                      QString::fromUtf16(table.name)});
    if (table.letter == '8' || table.letter == 'H') items.append(kSeparator);
  }
  return items;
}

// These captions are the starting ones; captionModes() returns replacements for some of them,
// addressed by the same component names. A name is compared letter for letter, so "MeuExit" has to
// be spelt alike here, in mainToolbar() and in buildCommands(), and a renamed item must be renamed
// in each place that uses it.
QList<MainMenu> buildMenuTree() {
  return {
      {QStringLiteral("CliMenu"),
       QStringLiteral("구인관리(&S)    "),
       {item("MenuIKCliMain", QStringLiteral("&1. 구인 원장관리")),
        item("MenuIKCliRep", QStringLiteral("&2. 구인 관리대장")),
        item("MenuIKCliDay", QStringLiteral("&3. 구인자 기념일관리")),
        item("MenuIKCliSer", QStringLiteral("&4. 구인/구직 알선"))}},
      {QStringLiteral("SupMenu"),
       QStringLiteral("구직관리(&T)    "),
       {item("MenuIKSupMain", QStringLiteral("&1. 구직자 원장관리")),
        item("MenuIKSupRep", QStringLiteral("&2. 구직자 관리대장")),
        item("MenuIKSupDay", QStringLiteral("&3. 구직자 기념일현황"))}},
      {QStringLiteral("DataMenu"), QStringLiteral(" 자료관리(&U)  "), dataMenuItems()},
      {QStringLiteral("CorpMenu"),
       QStringLiteral("업체관리(&V)    "),
       {item("MenuCorpMain", QStringLiteral("&1. 업체자료 고 객 관 리")),
        item("MenuCorpRep", QStringLiteral("&2. 업체자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송")),
        item("MenuSLTax", QStringLiteral("&3. 새로운 세금계산서/거래명세서 (문서번호별)")),
        item("MenuSLTaxHelp", QStringLiteral("&4. 전자세금계산서 회원가입 및 이용안내")),
        item("MenuSLECash", QStringLiteral("&5. 현금영수증 관리"))}},
      {QStringLiteral("CMSMenu"),
       QStringLiteral("CMS업무(&W)   "),
       {item("MenuSLCashGuest", QStringLiteral("&1. CMS 계좌관리")),
        item("MenuSLCashBill", QStringLiteral("&2. CMS 수납관리")),
        item("MenuSLCashBank", QStringLiteral("&3. CMS 거래은행 테이블관리")),
        item("MenuSLCashHelp", QStringLiteral("&4. CMS 회원가입 및 이용안내"))}},
      {QStringLiteral("TimeMenu"),
       QStringLiteral("일정/금전관리(&X)    "),
       {item("MenuYearMain", QStringLiteral("&1. 일정계획관리(Schedule)")),
        item("MenuYearData", QStringLiteral("&2. 연중행사(국경일,기념일)")),
        item("MenuCoinMain", QStringLiteral("&3. 금 전 관 리(Coin)")),
        item("MenuBankMain", QStringLiteral("&4. 예 금 관 리(Bank)")),
        item("MenuLentMain", QStringLiteral("&5. 대 출 관 리(Lent)")),
        item("MenuCardMain", QStringLiteral("&6. 카 드 관 리(Card)"))}},
      {QStringLiteral("BugaMenu"),
       QStringLiteral("부가서비스(&Y)    "),
       {item("MenuPostMain", QStringLiteral("&1. 전국우편번호관리(PostCode)")),
        item("MenuSLFront", QStringLiteral("&2. 상담관리 (Sales Information)")),
        item("MenuSLCaller", QStringLiteral("&3. 발신자 정보표시 (Caller ID)")),
        item("MenuSLArreo", QStringLiteral("&4. 휴대폰 문자메세지(SMS) 발송")),
        item("MenuSLSureHelp", QStringLiteral("&5. 문자메시지 회원가입 및 이용안내")),
        item("MenuMailSend", QStringLiteral("&6. 이메일(e-Mail) 보내기")),
        item("MenuRemote", QStringLiteral("&7. 원격접속 상담 A/S 요청")),
        item("MenuMyIP", QStringLiteral("&8. 내 컴퓨터 IP  알림이 서비스"))}},
      {QStringLiteral("SetMenu"),
       QStringLiteral("환경정보(&Z)  "),
       {item("MenuLogo", QStringLiteral("제작자 정보 (&About)")),
        item("MenuCalendar", QStringLiteral("달력보기 (Calen&Dar)")), kSeparator,
        item("MenuPassword", QStringLiteral("사용자 등록 (ID/&Password)")),
        item("MenuServer", QStringLiteral("서버지정 (&Server)")),
        item("MenuSystem", QStringLiteral("시스템 점검/모든자료삭제 (Sys&tem)")),
        item("MenuRequests", QStringLiteral("송신 요청 정리 (Re&quests)")),
        item("MenuDelete", QStringLiteral("모든자료삭제  (D&elete)")), kSeparator,
        item("MenuBackDiskette", QStringLiteral("자료를 외부로 압축보관(백업)하기 (&Backup)")),
        item("MenuBackHard", QStringLiteral("압축보관자료를 가져와서 복구하기 (&Restore)")), kSeparator,
        item("MeuExit", QStringLiteral("작 업 종 료     (E&xit)"))}},
  };
}

// The setup text goes to the host along with the screen name, which lets two items share one
// screen: "MenuIKCliDay" and "MenuIKSupDay" both show TFormDMMake, one with "offers", the other
// with "seekers". The after-step is fixed to Nothing, since runMainCommand() does not look at it
// for a screen.
MainCommand show(const char* component, const char* screen, CommandRight right = CommandRight::None,
                 const QString& setup = {}) {
  return {QString::fromLatin1(component), CommandAction::Show, QString::fromLatin1(screen), right,
          AfterCommand::Nothing, setup};
}

// Only commands made this way can have an after-step that takes effect. There is no setup
// parameter, because runDialog() is given the dialog name alone.
MainCommand modal(const char* component, const char* dialog, CommandRight right = CommandRight::None,
                  AfterCommand after = AfterCommand::Nothing) {
  return {QString::fromLatin1(component), CommandAction::Modal, QString::fromLatin1(dialog), right, after};
}

// The target is one of the routine:: names, which the host looks up with hasRoutine() and runs
// with runRoutine().
MainCommand call(const char* component, const QString& routineName) {
  return {QString::fromLatin1(component), CommandAction::Routine, routineName};
}

QList<MainCommand> buildCommands() {
  const CommandRight sup = CommandRight::Sup;
  const CommandRight cos = CommandRight::Cos;
  QList<MainCommand> commands{
      show("MenuIKCliMain", "TFormIKCliMain"),
      show("MenuIKCliRep", "TFormIKCliRep"),
      // Each anniversary item hands the list the records of its own menu.
      show("MenuIKCliDay", "TFormDMMake", CommandRight::None, QStringLiteral("offers")),
      show("MenuIKCliSer", "TFormIKSerMain"),
      show("MenuIKSupMain", "TFormIKSupMain"),
      show("MenuIKSupRep", "TFormIKSupRep"),
      show("MenuIKSupDay", "TFormDMMake", CommandRight::None, QStringLiteral("seekers")),
      modal("MenuIKDriver", "TFormIKDriver"),
  };
  // Uses the same array and number format as dataMenuItems(), so each editor's item finds its
  // command: "MenuIKTable15" opens "TFormIKTable15".
  for (const LookupTableItem& table : kLookupTables)
    commands.append({QStringLiteral("MenuIKTable") + lookupTableNumber(table.table), CommandAction::Modal,
                     QStringLiteral("TFormIKTable") + lookupTableNumber(table.table)});
  // The after-steps differ on purpose of outcome: MenuServer reloads the start-up settings only
  // when its dialog ends with OK, while MenuSystem, MenuBackDiskette and MenuBackHard reload
  // however the dialog ends.
  commands += {
      show("MenuCorpMain", "TFormCorpMain"),
      show("MenuCorpRep", "TFormCorpRep"),
      show("MenuSLTax", "TFormSLTaxMain"),
      show("MenuSLECash", "TFormSLECash"),
      show("MenuSLCashGuest", "TFormSLCashGuestRep"),
      show("MenuSLCashBill", "TFormSLCashBill"),
      modal("MenuSLCashBank", "TFormSLCashBankTable"),
      modal("MenuSLCashHelp", "TFormSLCashHelp"),
      show("MenuYearMain", "TFormYearMain"),
      show("MenuYearData", "TFormYearData"),
      show("MenuCoinMain", "TFormCoinMain", cos),
      show("MenuBankMain", "TFormBankMain", cos),
      show("MenuLentMain", "TFormLentMain", cos),
      show("MenuCardMain", "TFormCardMain", cos),
      modal("MenuPostMain", "TFormPostMain"),
      show("MenuSLFront", "TFormSLFront"),
      call("MenuSLCaller", routine::kStartCallmark),
      call("MenuSLArreo", routine::kSendSms),
      modal("MenuSLSureHelp", "TFormSLSmsHelp"),
      show("MenuMailSend", "TFormSLMailSend", CommandRight::None, QStringLiteral("N")),
      call("MenuRemote", routine::kRemoteSupport),
      show("MenuMyIP", "TFormSLMyIP"),
      call("MenuLogo", routine::kAbout),
      modal("MenuCalendar", "TFormSLCalendar"),
      modal("MenuPassword", "TFormSLPass21", sup),
      modal("MenuServer", "TFormSLServer", sup, AfterCommand::ReloadOnOk),
      modal("MenuSystem", "TFormSLSystem", sup, AfterCommand::Reload),
      // Anyone may look; settling needs the administrator right.
      modal("MenuRequests", "TFormSLRequests"),
      modal("MenuBackDiskette", "TFormSLBackDisk", sup, AfterCommand::Reload),
      // The restore itself takes away the index of every table it replaced.
      modal("MenuBackHard", "TFormSLBackHard", sup, AfterCommand::Reload),
      call("MeuExit", routine::kExit),
  };
  return commands;
}

// Asks the session each time a command is run. The command table stores only which right is
// needed, so it stays valid when the user's rights change.
bool hasRight(CommandRight right) {
  switch (right) {
    case CommandRight::None: return true;
    case CommandRight::Sup: return xCanSUP();
    case CommandRight::Cos: return xCanCOS();
  }
  // Reached only by a value outside the cases above, which is then refused rather than let
  // through.
  return false;
}

}  // namespace

// Built at the first call and kept for the rest of the run, so the reference stays valid. Building
// it on demand also means that kSeparator is already set up, as long as no static initialiser
// calls this.
const QList<MainMenu>& mainMenuTree() {
  static const QList<MainMenu> tree = buildMenuTree();
  return tree;
}

// The third text is the menu component whose command the button shares, so target, right and
// after-step are stated once: "SpeedButtonExit" leads to "MeuExit". The blank button names no
// component and so has no command.
const QList<MainToolbarButton>& mainToolbar() {
  static const QList<MainToolbarButton> buttons{
      {QStringLiteral("SpeedButtonIKCliSer"), QStringLiteral("구인/구직알선"), QStringLiteral("MenuIKCliSer")},
      {QStringLiteral("SpeedButtonIKCliMain"), QStringLiteral("구인원장"), QStringLiteral("MenuIKCliMain")},
      {QStringLiteral("SpeedButtonIKCliRep"), QStringLiteral("구인관리대장"), QStringLiteral("MenuIKCliRep")},
      {QStringLiteral("SpeedButtonIKSupMain"), QStringLiteral("구직원장"), QStringLiteral("MenuIKSupMain")},
      {QStringLiteral("SpeedButtonIKSupRep"), QStringLiteral("구직관리대장"), QStringLiteral("MenuIKSupRep")},
      {QStringLiteral("SpeedButtonSLCaller"), QStringLiteral("발신자표시"), QStringLiteral("MenuSLCaller")},
      {QStringLiteral("SpeedButtonSLArreo"), QStringLiteral("문자발송"), QStringLiteral("MenuSLArreo")},
      {QStringLiteral("SpeedButtonBlank"), QString(), QString()},
      {QStringLiteral("SpeedButtonExit"), QStringLiteral("작업종료"), QStringLiteral("MeuExit")},
  };
  return buttons;
}

const QList<MainCommand>& mainCommands() {
  static const QList<MainCommand> commands = buildCommands();
  return commands;
}

// Gives nullptr for a name without a command, the empty name of a dividing line included, so
// callers must check. A found pointer stays valid for the whole run, because it points into the
// static list, which is never changed.
const MainCommand* findMainCommand(const QString& component) {
  for (const MainCommand& command : mainCommands())
    if (command.component == component) return &command;
  return nullptr;
}

// Looks only at whether the host has the target, not at rights: a command the user may not run
// still counts as available, and the refusal comes when it is run.
bool isCommandAvailable(const MainCommand& command, const MainCommandHost& host) {
  switch (command.action) {
    case CommandAction::Show: return host.hasScreen(command.target);
    case CommandAction::Modal: return host.hasDialog(command.target);
    case CommandAction::Routine: return host.hasRoutine(command.target);
  }
  return false;
}

// The order of the checks matters: a command whose target the host lacks ends silently, and
// refuse() is called only for one that could otherwise have run.
void runMainCommand(const MainCommand& command, MainCommandHost& host) {
  if (!isCommandAvailable(command, host)) return;
  if (!hasRight(command.right)) {
    host.refuse(command.right);
    return;
  }
  switch (command.action) {
    case CommandAction::Show:
      host.showScreen(command.target, command.setup);
      return;
    case CommandAction::Routine:
      host.runRoutine(command.target);
      return;
    // Leaves the switch instead of returning, as only a dialog has a result and an after-step to
    // deal with below.
    case CommandAction::Modal:
      break;
  }
  // The after-step has to wait for the dialog's result, so that a reload reads the settings as
  // they stand once the dialog has ended.
  const bool ok = host.runDialog(command.target) == kModalOk;
  switch (command.after) {
    case AfterCommand::Nothing:
      return;
    case AfterCommand::ReloadOnOk:
      if (ok) host.LoadStartupSettings();
      return;
    case AfterCommand::Reload:
      host.LoadStartupSettings();
      return;
  }
}
