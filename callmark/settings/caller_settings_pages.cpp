/*
 * Builds the pages of the caller settings window as widget trees, without loading or saving a
 * value. Each page builder makes a page with a vertical layout, fills it from top to bottom and
 * returns it to the caller. On the way it leaves pointers to the controls in SettingsControls:
 * check boxes and edits that belong to a key of section SET are filed under that key in flags and
 * texts, the others go into members of their own. The widgets belong to their Qt parents, so those
 * pointers are good only while the page lives.
 */
#include "callmark/settings/caller_settings_pages.h"

#include "callmark/settings/caller_settings.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/settings/device_ports.h"
#include "foundation/widgets/command_button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kNameBytes = 14;    // line names, numbers and passwords
constexpr int kAuthKeyDigits = 40;  // the KT authentication key
constexpr int kCaptionBytes = 8;  // the new-record buttons' captions
constexpr int kStartBytes = 10;   // "YYYYMMDDHH"
constexpr int kExtensionBytes = 6;

// One check box of a page: the key it is filed under in controls.flags, the Qt object name it can
// be found by, and the text beside it.
struct FlagItem {
  QString key;
  QString objectName;
  QString caption;
};

// Pads with a zero, so 1 gives "01" and 10 stays "10"; object names built from it keep one length.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Makes the box and files it under its key, so a page built through here needs no member for each
// flag. The parent owns the box.
QCheckBox* flagBox(SettingsControls& controls, const FlagItem& item, QWidget* parent) {
  auto* box = new QCheckBox(item.caption, parent);
  box->setObjectName(item.objectName);
  controls.flags.insert(item.key, box);
  return box;
}

// The counterpart of flagBox for text: the edit is filed in controls.texts under key, while
// objectName is a separate name for the widget (FLDNA and xEditFldNA, for example).
TxEdit* keyedEdit(SettingsControls& controls, const QString& key, const QString& objectName, int bytes,
                  QWidget* parent) {
  TxEdit* field = settingsEdit(objectName, bytes, parent);
  controls.texts.insert(key, field);
  return field;
}

// Takes no SettingsControls, because a password has no key in section SET: the caller has to keep
// the returned pointer itself.
TxEdit* passwordEdit(const QString& objectName, QWidget* parent) {
  TxEdit* field = settingsEdit(objectName, kNameBytes, parent);
  field->setEchoMode(QLineEdit::Password);
  return field;
}

// Installs the vertical layout at once, which is what lets column() work on the widget returned
// here.
QWidget* page(QWidget* parent) {
  auto* widget = new QWidget(parent);
  new QVBoxLayout(widget);
  return widget;
}

// The cast is unchecked, so widget must come from page(); with a layout of another class, or none,
// the result could not be used.
QVBoxLayout* column(QWidget* widget) { return static_cast<QVBoxLayout*>(widget->layout()); }

// Adds the boxes in the order of items, which is the order on screen. The stretch at the end takes
// the spare height, so the boxes stay packed at the top instead of spreading over the page.
QWidget* flagListPage(SettingsControls& controls, const QList<FlagItem>& items, QWidget* parent) {
  QWidget* widget = page(parent);
  for (const FlagItem& item : items) column(widget)->addWidget(flagBox(controls, item, widget));
  column(widget)->addStretch(1);
  return widget;
}

QLabel* note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Without wrapping, a long sentence would set the least width of the whole page.
  label->setWordWrap(true);
  return label;
}

}  // namespace

TxEdit* settingsEdit(const QString& objectName, int bytes, QWidget* parent) {
  TxEdit* field = newTxEdit(parent, bytes);
  field->setObjectName(objectName);
  // Room for as many zeros as the field takes bytes, plus 12 pixels for the frame and margins: a
  // field of 14 bytes is at least fourteen zeros and 12 pixels wide. It is a minimum only, so a
  // layout may still stretch the edit; the port page and the line table fix the width at this
  // value.
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(bytes, u'0')) + 12);
  return field;
}

// The bar is returned without a parent, so the caller must add it to a layout of the dialog. The
// two buttons already belong to the dialog.
QHBoxLayout* saveCancelBar(QDialog* dialog, const QString& saveCaption, const std::function<bool()>& save) {
  QPushButton* saveButton = commandButton(QStringLiteral("BitBtnSave"), saveCaption, dialog);
  QPushButton* cancelButton = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), dialog);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bar->addWidget(saveButton);
  bar->addWidget(cancelButton);
  // The dialog closes only when save returns true; after a false it stays open with what was
  // typed. save is captured by value because the connection outlives this call and the caller's
  // function object may not. With dialog as the context object, the connection ends when the
  // dialog is destroyed.
  QObject::connect(saveButton, &QPushButton::clicked, dialog, [dialog, save] {
    if (save()) dialog->accept();
  });
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
  return bar;
}

QWidget* buildBasicPageA(SettingsControls& controls, QWidget* parent) {
  // Keys are spelled as in settingsWindowKeys(), mixed case included: CallerSetValues is a QHash,
  // so "DDDNO" would not find the value held under "DDDNo". The numbers in the captions are part
  // of the text, and the note on the away page cites BIGON as number 5 of this page, so moving an
  // item means changing both.
  return flagListPage(
      controls,
      {{"CIDNO", "CheckBoxCIDNo", QStringLiteral("1. 발신자표시(CID) 기능을 사용하지 않습니다.")},
       {"CIDSH", "CheckBoxCIDSH", QStringLiteral("2. 다른 컴퓨터에서 수신된 전화도 함께 알려줍니다. (네트워크 공유)")},
       {"SCRON", "CheckBoxScrOn", QStringLiteral("3. 전화가 오면 발신자표시 창을 화면 앞으로 띄웁니다.")},
       {"AUTGO", "CheckBoxAutGo",
        QStringLiteral("4. 등록된 고객의 전화가 오면 작업중인 창을 닫고 고객정보로 이동할지 묻습니다.")},
       {"BIGON", "CheckBoxBigOn", QStringLiteral("5. 전화가 오면 발신자를 큰 화면으로 보여줍니다.")},
       {"DDDNo", "CheckBoxDDDNo", QStringLiteral("6. 고객을 찾을 때 지역번호는 무시합니다.")},
       {"CurGO", "CheckBoxCurGo", QStringLiteral("7. 같은 번호의 고객이 여럿이면 가장 최근에 등록된 고객을 보여줍니다.")},
       {"TopOn", "CheckBoxTopOn",
        QStringLiteral("8. 마지막 발신자의 번호와 이름을 화면 위의 [발신자표시] 단추에 보여줍니다.")}},
      parent);
}

QWidget* buildBasicPageB(SettingsControls& controls, QWidget* parent) {
  // The captions are numbered by hand from 1 to 11, so an item put in between means renumbering
  // those below it. Item 5 names the button [신규B], the default text of FLDNB; it is fixed text and
  // does not follow a caption typed on the display page.
  return flagListPage(
      controls,
      {{"PRTON", "CheckBoxPrtOn", QStringLiteral("1. 주문입력을 마치면 라벨을 인쇄합니다.")},
       {"ADDNO", "CheckBoxAddNo", QStringLiteral("2. 주소 대신 배달장소를 저장합니다.")},
       {"CLPON", "CheckBoxClpOn", QStringLiteral("3. 수신된 전화번호를 클립보드에 복사합니다.")},
       {"MOSON", "CheckBoxMosOn", QStringLiteral("4. 단말기가 보내는 시간 대신 컴퓨터의 시간으로 기록합니다.")},
       {"COPON", "CheckBoxCopOn", QStringLiteral("5. 등록 안된 고객은 [신규B] 단추로 새로 입력합니다.")},
       {"MEMON", "CheckBoxMemOn", QStringLiteral("6. 왼쪽 창을 고객의 메모장으로 사용합니다.")},
       {"MEMGO", "CheckBoxMemGo", QStringLiteral("7. 메모를 고칠 때 첫 줄에 빈 줄을 넣고 그곳에서 시작합니다.")},
       {"COLON", "CheckBoxColOn", QStringLiteral("8. 오른쪽 수신창의 색을 전화마다 번갈아 바꿉니다.")},
       {"ENTON", "CheckBoxEntOn", QStringLiteral("9. [Enter] 키로 고객정보를 열거나 새로 입력합니다.")},
       {"TIMON", "CheckBoxTimOn", QStringLiteral("10. 수신내역을 복사할 때 현재의 날짜와 시간으로 기록합니다.")},
       {"DAYON", "CheckBoxDayOn", QStringLiteral("11. 수신일자를 주문의 접수일자로 사용합니다.")}},
      parent);
}

QWidget* buildDevicePage(SettingsControls& controls, QWidget* parent) {
  QWidget* widget = page(parent);
  // The group lays nothing out; it gives each radio button a number, so that checkedId() answers
  // with a device code, or -1 when no button is chosen. As a child of the page it goes when the
  // page goes.
  controls.devices = new QButtonGroup(widget);
  // The first number of each pair is the device code and not the place in the list: the first
  // entry has code 7 and becomes RadioButtonF7. The default of CIDIS, "3", has no entry here, so
  // it matches no button.
  const QList<std::pair<int, QString>> devices{
      {7, QStringLiteral("1. USB전용 [ 콜스타 ]를 사용합니다. ( 4회선 버퍼기능 단말기 )")},
      {8, QStringLiteral("2. USB전용 [ 콜스타 ]를 사용합니다. ( 1회선,2회선 버퍼없는 단말기 )")},
      {5, QStringLiteral("3. [ 콜키퍼/Call Keeper ]를 사용합니다. ( 1회선 단말기 )")},
      {4, QStringLiteral("4. [ 부르미  고객관리 CID ]를 사용합니다. ( 2회선, 4회선 단말기 )")},
      {9, QStringLiteral("5. 디지털 키폰 [ LDK-50/100 ]을 사용합니다. ( 단말기 필요없음 )")}};
  for (const auto& [code, caption] : devices) {
    auto* button = new QRadioButton(caption, widget);
    button->setObjectName(QStringLiteral("RadioButtonF%1").arg(code));
    controls.devices->addButton(button, code);
    column(widget)->addWidget(button);
  }
  column(widget)->addSpacing(12);
  column(widget)->addWidget(
      note(QStringLiteral("단말기를 연결한 통신포트는 [4.통신포트]에서 선택합니다. "
                          "KT OPEN API와 인터넷전화(070)만 사용할 때는 단말기를 선택하지 않아도 됩니다."),
           widget));
  column(widget)->addStretch(1);
  return widget;
}

QWidget* buildPortPage(SettingsControls& controls, QWidget* parent) {
  QWidget* widget = page(parent);
  auto* ports = new QGroupBox(QStringLiteral("사용할 통신포트"), widget);
  auto* portGrid = new QGridLayout(ports);
  for (int port = 1; port <= 5; ++port) {
    // All three texts come from the port number: port 2 gives the key CIDP2, the object
    // CheckBoxCIDP2 and the caption COM2, in grid row 1.
    QCheckBox* box = flagBox(controls,
                             {QStringLiteral("CIDP%1").arg(port), QStringLiteral("CheckBoxCIDP%1").arg(port),
                              QStringLiteral("COM%1").arg(port)},
                             ports);
    // The path is looked up once, while the page is built, and shown beside the box so the user
    // can tell which device a COM name means on this PC.
    auto* path = new QLabel(devicePortPath(QStringLiteral("COM%1").arg(port)), ports);
    path->setObjectName(QStringLiteral("LabelPortPath%1").arg(port));
    portGrid->addWidget(box, port - 1, 0);
    portGrid->addWidget(path, port - 1, 1);
  }
  portGrid->setColumnStretch(1, 1);
  column(widget)->addWidget(ports);

  auto* names = new QGroupBox(QStringLiteral("회선 이름"), widget);
  auto* nameGrid = new QGridLayout(names);
  for (int line = 1; line <= 5; ++line)
    nameGrid->addWidget(new QLabel(QStringLiteral("회선(%1)").arg(line), names), 0, line, Qt::AlignCenter);
  for (int port = 1; port <= 5; ++port) {
    nameGrid->addWidget(new QLabel(QStringLiteral("COM%1").arg(port), names), port, 0);
    for (int line = 1; line <= 5; ++line) {
      const QString key = QStringLiteral("CIDN%1%2").arg(port).arg(line);
      TxEdit* name = keyedEdit(controls, key, QStringLiteral("xEdit") + key, kNameBytes, names);
      name->setFixedWidth(name->minimumWidth());  // five across fit a small screen
      nameGrid->addWidget(name, port, line);
    }
  }
  column(widget)->addWidget(names);
  controls.moreLineNames =
      commandButton(QStringLiteral("SpeedButtonPortSet"), QStringLiteral("회선정보추가(20회선)"), widget);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bar->addWidget(controls.moreLineNames);
  column(widget)->addLayout(bar);
  column(widget)->addStretch(1);
  return widget;
}

QWidget* buildKtPage(SettingsControls& controls, QWidget* parent) {
  QWidget* widget = page(parent);
  // The KT controls go into members of their own and not into flags or texts, because
  // settingsWindowKeys() has no keys for them. Code that walks the two maps therefore does not
  // meet them.
  controls.ktUsed = new QCheckBox(QStringLiteral("KT OPEN API로 걸려온 전화를 받습니다."), widget);
  controls.ktUsed->setObjectName(QStringLiteral("CheckBoxQookOK"));
  column(widget)->addWidget(controls.ktUsed);

  auto* account = new QGroupBox(QStringLiteral("KT OPEN API 회원정보"), widget);
  auto* grid = new QGridLayout(account);
  controls.ktId = settingsEdit(QStringLiteral("xEditKTID"), kNameBytes, account);
  controls.ktPassword = passwordEdit(QStringLiteral("xEditKTPW"), account);
  grid->addWidget(new QLabel(QStringLiteral("아 이 디"), account), 0, 0);
  grid->addWidget(controls.ktId, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("비밀번호"), account), 1, 0);
  grid->addWidget(controls.ktPassword, 1, 1);
  controls.ktAuthKey = settingsEdit(QStringLiteral("xEditKTKey"), kAuthKeyDigits, account);
  // Masked here by hand, since passwordEdit makes fields of kNameBytes and this key needs 40
  // characters.
  controls.ktAuthKey->setEchoMode(QLineEdit::Password);
  grid->addWidget(new QLabel(QStringLiteral("인 증 키"), account), 2, 0);
  // Spans columns 1 and 2, so the long field does not widen column 1, where the ID and password
  // edits stand. Column 2 also takes the spare width through the stretch set next.
  grid->addWidget(controls.ktAuthKey, 2, 1, 1, 2);
  grid->setColumnStretch(2, 1);
  KtConsoleControls& console = controls.ktConsole;
  console.login = commandButton(QStringLiteral("SpeedButtonQookLogin"), QStringLiteral("로그인"), account);
  console.settings = commandButton(QStringLiteral("SpeedButtonQookSetMyInfo"), QStringLiteral("환경설정"), account);
  console.kickOut = commandButton(QStringLiteral("SpeedButtonQookLoginKickOut"), QStringLiteral("강제아웃"), account);
  console.logout = commandButton(QStringLiteral("SpeedButtonQookLogOut"), QStringLiteral("로그아웃"), account);
  console.join = commandButton(QStringLiteral("SpeedButtonJoin"), QStringLiteral("신규회원가입"), account);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {console.login, console.settings, console.kickOut, console.logout, console.join})
    buttons->addWidget(button);
  buttons->addStretch(1);
  grid->addLayout(buttons, 3, 0, 1, 3);
  column(widget)->addWidget(account);
  // Starts without text, so the line under the account box is blank until a connection state is
  // set on it.
  controls.ktConnection = new QLabel(widget);
  controls.ktConnection->setObjectName(QStringLiteral("LabelConnectQook"));
  column(widget)->addWidget(controls.ktConnection);
  column(widget)->addWidget(note(QStringLiteral("저장된 비밀번호와 인증키는 보이지 않으며, 새로 입력하면 바뀝니다. "
                                                "인증키는 통신사에서 받은 16진수 40자리입니다. "
                                                "[F3] 입력한 비밀번호 보기, [F4] 감추기"),
                                 widget));
  column(widget)->addStretch(1);
  return widget;
}

QWidget* buildLgPage(SettingsControls& controls, QWidget* parent) {
  QWidget* widget = page(parent);
  auto* top = new QHBoxLayout;
  controls.lgUsed = new QCheckBox(QStringLiteral("인터넷전화(070)로 걸려온 전화를 받습니다."), widget);
  controls.lgUsed->setObjectName(QStringLiteral("CheckBoxLGCenOK"));
  controls.lgOwnLine = new QComboBox(widget);
  controls.lgOwnLine->setObjectName(QStringLiteral("ComboBoxLGCenLine"));
  for (int line = 1; line <= kLgLineCount; ++line) controls.lgOwnLine->addItem(QStringLiteral("회선") + twoDigits(line));
  top->addWidget(controls.lgUsed);
  top->addStretch(1);
  top->addWidget(new QLabel(QStringLiteral("이 컴퓨터의 회선"), widget));
  top->addWidget(controls.lgOwnLine);
  column(widget)->addLayout(top);

  auto* lines = new QGroupBox(QStringLiteral("회선별 계정과 착신전환"), widget);
  auto* grid = new QGridLayout(lines);
  // The order must match that of cells below, as the two lists are joined only by column number:
  // the fourth heading, "내선", stands over row.extension, the fourth cell.
  const QStringList headers{QStringLiteral("사용"),          QStringLiteral("전화번호(아이디)"),
                            QStringLiteral("비밀번호"),      QStringLiteral("내선"),
                            QStringLiteral("상대방"),        QStringLiteral("수신"),
                            QStringLiteral("보류"),          QStringLiteral("녹음"),
                            QStringLiteral("착신전환 번호"), QStringLiteral("전환방식"),
                            QStringLiteral("전환시작(YYYYMMDDHH)")};
  for (int c = 0; c < headers.size(); ++c) grid->addWidget(new QLabel(headers[c], lines), 0, c);
  for (int line = 1; line <= kLgLineCount; ++line) {
    LgLineControls& row = controls.lg[line - 1];
    const QString nn = twoDigits(line);
    row.used = new QCheckBox(QStringLiteral("회선") + nn, lines);
    row.used->setObjectName(QStringLiteral("CheckBoxLGCenU") + nn);
    row.number = settingsEdit(QStringLiteral("xEditLGCenID") + nn, kNameBytes, lines);
    row.password = passwordEdit(QStringLiteral("xEditLGCenPW") + nn, lines);
    row.forwardTarget = settingsEdit(QStringLiteral("xEditLGCenFT") + nn, kNameBytes, lines);
    row.forwardKind = new QComboBox(lines);
    row.forwardKind->setObjectName(QStringLiteral("ComboBoxLGCenFW") + nn);
    // The entries carry no data of their own, so a choice is known only by its index or text: 0 is
    // "해제", 4 is "동시링". A new kind put in between would shift the indexes after it.
    row.forwardKind->addItems({QStringLiteral("해제"), QStringLiteral("무조건"), QStringLiteral("무응답"),
                               QStringLiteral("통화중"), QStringLiteral("동시링")});
    row.forwardStart = settingsEdit(QStringLiteral("xEditLGCenFD") + nn, kStartBytes, lines);
    row.extension = settingsEdit(QStringLiteral("xEditLGCenNE") + nn, kExtensionBytes, lines);
    // Read-only stops typing, while the program can still set the text; the same holds for the
    // other party's field below.
    row.extension->setReadOnly(true);
    row.otherParty = settingsEdit(QStringLiteral("xEditLGCenTE") + nn, kNameBytes, lines);
    row.otherParty->setReadOnly(true);
    row.reject = commandButton(QStringLiteral("SpeedButtonLGCenTE") + nn, QStringLiteral("거부"), lines);
    row.hold = commandButton(QStringLiteral("SpeedButtonLGCenHG") + nn, QStringLiteral("보류"), lines);
    row.record = commandButton(QStringLiteral("SpeedButtonLGCenRC") + nn, QStringLiteral("시작"), lines);
    // The three start disabled, so a row offers no call action until something enables them. Their
    // width is measured from one text for all, "해지" plus 24 pixels, and not from their own
    // captions, so the buttons are equally wide and a changed caption does not move the columns.
    for (QPushButton* button : {row.reject, row.hold, row.record}) {
      button->setEnabled(false);
      button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("해지")) + 24);
    }
    // The row of nine lines fits the screen: each edit as wide as its text.
    for (TxEdit* edit : {row.number, row.password, row.extension, row.otherParty, row.forwardTarget, row.forwardStart})
      edit->setFixedWidth(edit->minimumWidth());
    const QList<QWidget*> cells{row.used,   row.number, row.password,      row.extension,   row.otherParty,
                                row.reject, row.hold,   row.record,        row.forwardTarget, row.forwardKind,
                                row.forwardStart};
    for (int c = 0; c < cells.size(); ++c) grid->addWidget(cells[c], line, c);
  }
  // Eleven columns of nine lines are wider and taller than a small screen
  // leaves: the table scrolls in its page (following the keyboard), and the
  // window stays the size of its other pages, which then show whole.
  auto* linesView = new QScrollArea(widget);
  linesView->setFrameShape(QFrame::NoFrame);
  // Lets the table grow with the view when there is room; scroll bars appear only once the view is
  // smaller than the table's least size.
  linesView->setWidgetResizable(true);
  // The scroll area becomes the owner of lines here. The grid is already installed by then, which
  // Qt asks for: a layout added after setWidget would leave the table invisible.
  linesView->setWidget(lines);
  column(widget)->addWidget(linesView, 1);

  LgConsoleControls& console = controls.lgConsole;
  console.login = commandButton(QStringLiteral("SpeedButtonLGCenLogin"), QStringLiteral("로그인"), widget);
  console.logout = commandButton(QStringLiteral("SpeedButtonLGCenLogout"), QStringLiteral("로그아웃"), widget);
  console.callNumber = settingsEdit(QStringLiteral("xEditLGCenCall"), kNameBytes, widget);
  console.call = commandButton(QStringLiteral("SpeedButtonLGCenCall"), QStringLiteral("걸기"), widget);
  console.pickUpFrom = new QComboBox(widget);
  console.pickUpFrom->setObjectName(QStringLiteral("ComboBoxLGCenPickUp"));
  // This first entry shifts the others by one, so here the index equals the line number: index 1
  // is "회선01", and index 0 names no line.
  console.pickUpFrom->addItem(QStringLiteral("임의로"));
  for (int line = 1; line <= kLgLineCount; ++line) console.pickUpFrom->addItem(QStringLiteral("회선") + twoDigits(line));
  console.pickUp = commandButton(QStringLiteral("SpeedButtonLGCenPickUp"), QStringLiteral("당겨받기"), widget);
  console.forward = commandButton(QStringLiteral("SpeedButtonLGCenFW"), QStringLiteral("진행"), widget);
  // Login stays out of this list and is the one console button that can be pressed at first. The
  // edit for the number and the pick-up list stay enabled too.
  for (QPushButton* button : {console.logout, console.call, console.pickUp, console.forward}) button->setEnabled(false);
  // In two rows, so the page fits a small screen.
  auto* bar = new QHBoxLayout;
  bar->addWidget(console.login);
  bar->addWidget(console.logout);
  bar->addSpacing(12);
  bar->addWidget(new QLabel(QStringLiteral("전화번호"), widget));
  bar->addWidget(console.callNumber);
  bar->addWidget(console.call);
  bar->addStretch(1);
  column(widget)->addLayout(bar);
  auto* secondBar = new QHBoxLayout;
  secondBar->addWidget(console.pickUpFrom);
  secondBar->addWidget(console.pickUp);
  secondBar->addStretch(1);
  secondBar->addWidget(new QLabel(QStringLiteral("착신전환"), widget));
  secondBar->addWidget(console.forward);
  column(widget)->addLayout(secondBar);
  column(widget)->addWidget(note(QStringLiteral("저장된 비밀번호는 보이지 않으며, 새로 입력하면 바뀝니다. "
                                                "[F3] 회선01~03에 입력한 비밀번호 보기, [F4] 감추기"),
                                 widget));
  column(widget)->addStretch(1);
  return widget;
}

QWidget* buildFilterPage(SettingsControls& controls, QWidget* parent) {
  // The limits in the captions overlap: a number of three digits such as 112 is not dropped by the
  // second rule, which starts below 3, but falls under the third, which covers up to 7 digits.
  return flagListPage(
      controls,
      {{"NOBAL", "CheckBoxNoBal", QStringLiteral("1. 발신번호가 표시되지 않는 전화(발신자표시제한)는 기록하지 않습니다.")},
       {"NOLEN", "CheckBoxNoLen", QStringLiteral("2. 3자리 미만의 전화번호는 기록하지 않습니다.")},
       {"SpmOn", "CheckBoxSpmOn", QStringLiteral("3. 7자리 이하의 전화번호는 스팸으로 표시합니다.")}},
      parent);
}

QWidget* buildAwayPage(SettingsControls& controls, QWidget* parent) {
  QWidget* widget = page(parent);
  column(widget)->addWidget(flagBox(
      controls, {"OKCALL", "CheckBoxMyCall", QStringLiteral("외출중 알림: 걸려온 전화를 휴대폰 문자메시지로 알려줍니다.")},
      widget));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("알림 받을 휴대폰 번호"), widget));
  // With hyphens a mobile number has 3 + 1 + 4 + 1 + 4 = 13 characters, which fits the 14 bytes of
  // kNameBytes.
  TxEdit* mobile = keyedEdit(controls, QStringLiteral("MYCALL"), QStringLiteral("xEditMyCall"), kNameBytes, widget);
  // The rule accepts digits and hyphens, so the default "010-" passes while a space or "+" does
  // not.
  mobile->setCharacterRule(isAwayNumberCharacter);
  row->addWidget(mobile);
  row->addStretch(1);
  column(widget)->addLayout(row);
  column(widget)->addWidget(
      note(QStringLiteral("외출중 알림을 켜면 큰 화면으로 보기(1.기본설정A의 5번)는 꺼집니다."), widget));
  column(widget)->addStretch(1);
  return widget;
}

QWidget* buildDisplayPage(SettingsControls& controls, QWidget* parent) {
  QWidget* widget = page(parent);
  auto* buttons = new QGroupBox(QStringLiteral("신규입력 단추의 이름"), widget);
  auto* grid = new QGridLayout(buttons);
  // Box and edit are independent: the edit is not disabled while its box is off.
  // loadCallerSettings() then gives an empty caption whatever text is stored, so a name can be
  // kept for later use. The default "신규A" takes 5 bytes in CP949, within the 8 of kCaptionBytes.
  grid->addWidget(flagBox(controls, {"CHKNA", "CheckBoxChkNA", QStringLiteral("[F2] 단추의 이름을 바꿉니다.")}, buttons),
                  0, 0);
  grid->addWidget(keyedEdit(controls, QStringLiteral("FLDNA"), QStringLiteral("xEditFldNA"), kCaptionBytes, buttons),
                  0, 1);
  grid->addWidget(flagBox(controls, {"CHKNB", "CheckBoxChkNB", QStringLiteral("[F3] 단추의 이름을 바꿉니다.")}, buttons),
                  1, 0);
  grid->addWidget(keyedEdit(controls, QStringLiteral("FLDNB"), QStringLiteral("xEditFldNB"), kCaptionBytes, buttons),
                  1, 1);
  grid->setColumnStretch(2, 1);
  column(widget)->addWidget(buttons);

  // Takes the two pointers by reference, so the members of controls passed in are set directly.
  // Each pair gets a group box of its own because radio buttons with the same parent exclude each
  // other: with the page as common parent, choosing a row count would clear the window size.
  const auto radioPair = [widget](const QString& title, QRadioButton*& first, const char* firstName,
                                  const QString& firstCaption, QRadioButton*& second, const char* secondName,
                                  const QString& secondCaption) {
    auto* group = new QGroupBox(title, widget);
    auto* layout = new QHBoxLayout(group);
    first = new QRadioButton(firstCaption, group);
    first->setObjectName(QLatin1String(firstName));
    second = new QRadioButton(secondCaption, group);
    second->setObjectName(QLatin1String(secondName));
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    return group;
  };
  // These buttons stand for a value and not for a "Y" or "N", so they are not filed in flags.
  // loadCallerSettings() takes SCRIS "2" as narrow and anything else as standard.
  column(widget)->addWidget(radioPair(QStringLiteral("발신자표시 창의 크기"), controls.standardWindow,
                                      "RadioButtonS1", QStringLiteral("표준 (가로 922)"), controls.narrowWindow,
                                      "RadioButtonS2", QStringLiteral("좁게 (가로 477)")));
  // The object names end in the stored values of LINIS, "11" and "06". The captions show 10 and 6
  // rows, so the number on screen is not the text to store.
  column(widget)->addWidget(radioPair(QStringLiteral("수신내역에 보일 줄 수"), controls.tenRows, "RadioButtonL11",
                                      QStringLiteral("10개"), controls.sixRows, "RadioButtonL06",
                                      QStringLiteral(" 6개")));
  column(widget)->addWidget(
      flagBox(controls, {"MEMOFF", "CheckBoxMemOff", QStringLiteral("메모창을 감춥니다. (창의 높이가 줄어듭니다)")},
              widget));
  column(widget)->addStretch(1);
  return widget;
}
