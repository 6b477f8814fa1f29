/*
 * Builds the window for text messages once, from its constructor, and wires its buttons to the
 * screen's command methods. The provider link supplies a profile, and the profile decides the
 * captions, the length limits and which optional parts appear. buildParts creates the parts from
 * top to bottom, and the column builders it calls store the widgets in members that the filling
 * and the commands use later. Some optional parts are created but hidden, while others are not
 * created at all, so code that looks one up must know which kind it is. The left and right message
 * panes share one builder, told apart by a flag.
 */
#include "messaging/sms/sender/sms_sender_screen.h"

#include "messaging/sms/sender/recipient_list_model.h"
#include "messaging/sms/sender/sms_message_pane.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/help_pages.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

// Layout and wiring of the screen; its commands are in
// sms_sender_commands.cpp and its filling in sms_sender_fill.cpp.

namespace {

// The symbol pad, two rows of twelve.
const QStringList kSymbols = {
    QStringLiteral("→"), QStringLiteral("☎"), QStringLiteral("▲"), QStringLiteral("★"), QStringLiteral("◀"),
    QStringLiteral("●"), QStringLiteral("▶"), QStringLiteral("◆"), QStringLiteral("♣"), QStringLiteral("※"),
    QStringLiteral("☏"), QStringLiteral("△"), QStringLiteral("☆"), QStringLiteral("◁"), QStringLiteral("○"),
    QStringLiteral("▷"), QStringLiteral("◇"), QStringLiteral("♧"), QStringLiteral("♡"), QStringLiteral("♥"),
    QStringLiteral("◎"), QStringLiteral("◈"), QStringLiteral("♪"), QStringLiteral("♬")};
// Divides a symbol's index into row and column on the pad: index 13 lands in row 13 / 12 = 1,
// column 13 % 12 = 1.
constexpr int kSymbolsPerRow = 12;

// The panes and the list in a fixed-pitch face, so that a line of 16 bytes
// looks as it will on a phone and the list's columns line up.
QFont fixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The families are tried in order, and the system's own fixed face comes last for machines that
  // have neither Korean face. The size is in pixels, so it does not change with the screen's DPI.
  font.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"), font.family()});
  font.setPixelSize(15);
  return font;
}

// A message pane as wide as a phone's screen: 16 bytes of its face, the
// lines wrapped at that width as the phone will show them.
void shapeMessagePane(SmsMessagePane* pane) {
  // The font has to be set before the metrics below are taken, or the width would be worked out
  // for another face.
  pane->setFont(fixedPitchFont());
  pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The bar is shown even for short text, so the room for a line stays the same when the text
  // grows past the pane's height and the wrapping does not shift.
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const QFontMetrics metrics(pane->font());
  // Sixteen Latin letters and eight Hangul syllables both stand for 16 bytes. They should be
  // equally wide in a fixed-pitch face; if a substitute face makes them differ, the wider one
  // counts, so that neither kind of line wraps early.
  const int text = std::max(metrics.horizontalAdvance(QString(16, u'M')), metrics.horizontalAdvance(QString(8, u'가')));
  // Frame and document margin are counted on both sides, plus four spare pixels. A frame of 1 and
  // a margin of 4 give 2 * (1 + 4) + 4 = 14.
  const int margins = 2 * (pane->frameWidth() + int(pane->document()->documentMargin())) + 4;
  pane->setFixedWidth(text + margins + pane->verticalScrollBar()->sizeHint().width());
  pane->setMinimumHeight(190);
}

TxEdit* plainEdit(const QString& name, QWidget* parent) {
  auto* edit = new TxEdit(parent);
  edit->setObjectName(name);
  edit->setMinimumWidth(150);
  return edit;
}

QLabel* valueLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("0"), parent);
  label->setObjectName(name);
  label->setMinimumWidth(70);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFrameShape(QFrame::StyledPanel);
  return label;
}

// A small key under a pane ("PACK", "사진첨부").
QPushButton* paneKey(const QString& name, const QString& caption, QWidget* parent) {
  auto* key = new QPushButton(caption, parent);
  key->setObjectName(name);
  key->setFlat(true);
  key->setCursor(Qt::PointingHandCursor);
  // A click must not take the focus from the message pane, so the user can go on typing where the
  // cursor was.
  key->setFocusPolicy(Qt::NoFocus);
  return key;
}

}  // namespace

// The profile is read through m_link because the parameter is already moved from. Members are
// initialised in the order the header declares them, whatever the order here, so m_link must be
// declared before m_profile, and m_profile before m_kept. The model must exist before buildParts,
// which hands it to the list.
SmsSenderScreen::SmsSenderScreen(std::unique_ptr<SmsProviderLink> link, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      m_link(std::move(link)),
      m_profile(m_link->profile()),
      m_kept(m_profile.kept),
      m_model(new RecipientListModel(this)) {
  setObjectName(m_profile.objectName);
  setWindowTitle(m_profile.caption);
  buildParts();
}

SmsSenderScreen::~SmsSenderScreen() = default;

// The table belongs to the model, and each fill replaces it through setTable. Ask for it again
// after a fill rather than holding on to the reference.
const RecipientTable& SmsSenderScreen::Recipients() const { return m_model->table(); }

// 0 gives the balance, 1 the price, and any other number the count, so a number out of range is
// not caught here.
QLabel* SmsSenderScreen::balanceLabel(int which) const {
  return which == 0 ? m_cost : which == 1 ? m_price : m_count;
}

// The column builders create the widgets that the last lines of this method use, so the wiring of
// the counters and the first setTwoPane call must stay after them.
void SmsSenderScreen::buildParts() {
  auto* layout = new QVBoxLayout(this);

  m_titleBox = new QGroupBox(m_profile.titleCaption, this);
  m_titleBox->setObjectName(QStringLiteral("GroupBox1"));
  auto* titleLine = new QHBoxLayout(m_titleBox);
  m_title = plainEdit(QStringLiteral("xEditHead"), m_titleBox);
  m_title->setMaxLength(m_profile.titleMaxLength);
  titleLine->addWidget(m_title);
  // A maximum length of 0 means the provider takes no title. The box is then hidden, but m_title
  // still exists and can be read without a null test.
  m_titleBox->setVisible(m_profile.titleMaxLength > 0);
  layout->addWidget(m_titleBox);

  m_accountBox = new QGroupBox(m_profile.accountCaption, this);
  m_accountBox->setObjectName(QStringLiteral("GroupBoxBase"));
  auto* account = new QGridLayout(m_accountBox);
  // The two radio buttons exclude each other because they share m_accountBox as parent. The SMS
  // and MMS pair has another parent, so the two choices do not disturb one another.
  m_immediate = new QRadioButton(QStringLiteral("즉시전송"), m_accountBox);
  m_immediate->setObjectName(QStringLiteral("RadioButtonS0"));
  m_immediate->setChecked(true);
  m_reserved = new QRadioButton(QStringLiteral("예약전송"), m_accountBox);
  m_reserved->setObjectName(QStringLiteral("RadioButtonS1"));
  m_date = newTxEdit(m_accountBox, 0, QStringLiteral("9999.99.99"));
  m_date->setObjectName(QStringLiteral("xEditDate"));
  m_date->setMinimumWidth(100);
  m_time = newTxEdit(m_accountBox, 0, QStringLiteral("99:99"));
  m_time->setObjectName(QStringLiteral("xEditTime"));
  m_cost = valueLabel(QStringLiteral("LabelCost"), m_accountBox);
  m_price = valueLabel(QStringLiteral("LabelDanga"), m_accountBox);
  // Replaces the "0" that valueLabel puts in, since a profile may start with its own text for the
  // price.
  m_price->setText(m_profile.priceStart);
  m_count = valueLabel(QStringLiteral("LabelCount"), m_accountBox);
  account->addWidget(m_immediate, 0, 0);
  account->addWidget(m_reserved, 0, 1);
  account->addWidget(m_date, 0, 2);
  account->addWidget(new QLabel(QStringLiteral("년.월.일"), m_accountBox), 0, 3);
  account->addWidget(m_time, 0, 4);
  account->addWidget(new QLabel(QStringLiteral("시:분"), m_accountBox), 0, 5);
  account->addWidget(new QLabel(QStringLiteral("현재잔액"), m_accountBox), 1, 0);
  account->addWidget(m_cost, 1, 1);
  account->addWidget(new QLabel(m_profile.priceCaption, m_accountBox), 1, 2, Qt::AlignRight);
  account->addWidget(m_price, 1, 3);
  account->addWidget(new QLabel(m_profile.countCaption, m_accountBox), 1, 4, Qt::AlignRight);
  account->addWidget(m_count, 1, 5);
  // The empty seventh column takes the spare width and keeps the six used ones together at the
  // left.
  account->setColumnStretch(6, 1);
  layout->addWidget(m_accountBox);

  auto* boxes = new QHBoxLayout;
  m_closeAfterSend = new QCheckBox(QStringLiteral("메시지전송 성공 후에 창을 자동으로 닫습니다"), this);
  m_closeAfterSend->setObjectName(QStringLiteral("CheckBoxDown"));
  m_keepMessage = new QCheckBox(QStringLiteral("문자메시지 내용을 계속 사용하도록 남겨둡니다"), this);
  m_keepMessage->setObjectName(QStringLiteral("CheckBoxSave"));
  m_skipRepeats = new QCheckBox(QStringLiteral("단체발송목록에서 중복된 전화번호는 제외합니다"), this);
  m_skipRepeats->setObjectName(QStringLiteral("CheckBoxDupe"));
  // Hidden rather than left out, so the member is valid for every profile; it starts unchecked.
  m_skipRepeats->setVisible(m_profile.hasDupeCheckBox);
  boxes->addWidget(m_closeAfterSend);
  boxes->addWidget(m_keepMessage);
  boxes->addWidget(m_skipRepeats);
  boxes->addStretch(1);
  layout->addLayout(boxes);

  auto* columns = new QHBoxLayout;
  // The list side alone has a stretch factor, so it takes the extra width when the window grows,
  // and the message columns beside it stay narrow.
  columns->addWidget(buildLeftColumn(), 1);
  columns->addWidget(buildMessageColumn());
  columns->addWidget(buildRightPane());
  layout->addLayout(columns, 1);
  layout->addWidget(buildCommandBar());

  for (SmsMessagePane* pane : {m_message, m_messageRight}) {
    // textChanged does not say which pane sent it, so each connection carries its side along.
    const bool right = pane == m_messageRight;
    connect(pane, &QPlainTextEdit::textChanged, this, [this, right] { updateCounter(right); });
  }
  // The screen starts with one pane; fillRecipients opens the second when a request names a second
  // person. The counters are set by hand here because no text has changed since they were
  // connected.
  setTwoPane(false);
  updateCounter(false);
  updateCounter(true);
}

// The list is added first and the picture second, which gives them the page numbers 0 and 1. A
// stacked widget shows the first page added, so the list is what the user sees at the start.
QWidget* SmsSenderScreen::buildLeftColumn() {
  m_pages = new QStackedWidget(this);
  m_pages->setObjectName(QStringLiteral("PageControl1"));
  m_list = new QListView(m_pages);
  m_list->setObjectName(QStringLiteral("ListBoxNames"));
  m_list->setModel(m_model);
  // Lets the view measure one row and use that height for the rest, which matters for group lists
  // of tens of thousands of rows. It holds as long as the rows are equally high.
  m_list->setUniformItemSizes(true);
  m_list->setFont(fixedPitchFont());
  m_list->setMinimumWidth(320);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (m_profile.hasExclusion) {
    auto* exclude = new QAction(QStringLiteral("발송대상에서 제외/제외취소"), m_list);
    exclude->setObjectName(QStringLiteral("PopUpDele"));
    exclude->setShortcut(Qt::Key_F4);
    // F4 works while the list itself has the focus, so pressing it in a message pane or an edit
    // does not exclude a recipient.
    exclude->setShortcutContext(Qt::WidgetShortcut);
    connect(exclude, &QAction::triggered, this, &SmsSenderScreen::ToggleExclusion);
    m_list->addAction(exclude);
    // The list's own actions become its right-click menu, so the menu and the F4 key trigger the
    // same action.
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  m_image = new QLabel(m_pages);
  m_image->setObjectName(QStringLiteral("Image1"));
  m_image->setAlignment(Qt::AlignCenter);
  m_image->setScaledContents(true);
  m_pages->addWidget(m_list);
  m_pages->addWidget(m_image);
  return m_pages;
}

// Fills rows 0 and 1 of a three-column grid and leaves the rest to the caller. The counter is in
// column 0 and PACK, if there is one, in column 1; the left side puts its picture key in column 2,
// and the right side goes on from row 2. The right-hand widgets have the same object names with an
// R added, as in MemoMessage and MemoMessageR.
void SmsSenderScreen::buildPane(QWidget* box, QGridLayout* layout, bool right) {
  const QString side = right ? QStringLiteral("R") : QString();
  auto* pane = new SmsMessagePane(box);
  pane->setObjectName(QStringLiteral("MemoMessage") + side);
  pane->setMaxLength(m_profile.messageMaxLength);
  shapeMessagePane(pane);
  auto* counter = new QLabel(box);
  counter->setObjectName(QStringLiteral("LabelMessage") + side);
  layout->addWidget(pane, 0, 0, 1, 3);
  layout->addWidget(counter, 1, 0);
  if (m_profile.hasPack) {
    QPushButton* pack = paneKey(QStringLiteral("StaticTextPack") + side, QStringLiteral("PACK"), box);
    // The side is captured by value, because the parameter is gone by the time the key is clicked.
    connect(pack, &QPushButton::clicked, this, [this, right] { Pack(right); });
    layout->addWidget(pack, 1, 1);
  }
  (right ? m_messageRight : m_message) = pane;
  (right ? m_counterRight : m_counter) = counter;
}

QWidget* SmsSenderScreen::buildMessageColumn() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* paneBox = new QGroupBox(column);
  paneBox->setObjectName(QStringLiteral("GroupBox3"));
  auto* pane = new QGridLayout(paneBox);
  buildPane(paneBox, pane, false);
  m_pictureKey = paneKey(QStringLiteral("StaticTextPic"), QStringLiteral("사진첨부"), paneBox);
  m_pictureKey->setToolTip(QStringLiteral("MMS전송시에 확장자 JPG로 된 사진을 첨부할 수 있습니다"));
  m_pictureKey->setVisible(m_profile.hasPicture);
  connect(m_pictureKey, &QPushButton::clicked, this, &SmsSenderScreen::ChoosePicture);
  pane->addWidget(m_pictureKey, 1, 2);
  layout->addWidget(paneBox);

  auto* fields = new QGridLayout;
  m_to = plainEdit(QStringLiteral("xEditTo"), column);
  m_from = plainEdit(QStringLiteral("xEditFrom"), column);
  fields->addWidget(new QLabel(QStringLiteral("  받을사람"), column), 0, 0);
  fields->addWidget(m_to, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("보내는사람"), column), 1, 0);
  fields->addWidget(m_from, 1, 1);
  layout->addLayout(fields);

  auto* kinds = new QHBoxLayout;
  m_sms = new QRadioButton(QStringLiteral("SMS전송"), column);
  m_sms->setObjectName(QStringLiteral("RadioButtonSMS"));
  m_sms->setToolTip(m_profile.smsHint);
  // SMS is the starting choice. Where the profile offers no choice both buttons are hidden, and
  // SMS stays checked unless code changes it.
  m_sms->setChecked(true);
  m_mms = new QRadioButton(QStringLiteral("MMS전송"), column);
  m_mms->setObjectName(QStringLiteral("RadioButtonMMS"));
  m_mms->setToolTip(m_profile.mmsHint);
  kinds->addWidget(m_sms);
  kinds->addWidget(m_mms);
  for (QRadioButton* kind : {m_sms, m_mms}) kind->setVisible(m_profile.hasKindChoice);
  layout->addLayout(kinds);

  auto* sendRow = new QHBoxLayout;
  m_send = new QPushButton(QStringLiteral("전송"), column);
  m_send->setObjectName(QStringLiteral("SpeedButtonSendOK"));
  m_send->setCursor(Qt::PointingHandCursor);
  // Send is not made by addCommand, since its click goes straight to its own slot. It is entered
  // here so that it can be found in m_commands like the provider's buttons.
  m_commands.insert(SmsCommand::Send, m_send);
  connect(m_send, &QPushButton::clicked, this, &SmsSenderScreen::Send);
  auto* clear = new QPushButton(QStringLiteral("취소"), column);
  clear->setObjectName(QStringLiteral("SpeedButtonSaveNo"));
  connect(clear, &QPushButton::clicked, this, &SmsSenderScreen::ClearMessage);
  sendRow->addWidget(m_send);
  sendRow->addWidget(clear);
  layout->addLayout(sendRow);

  auto* symbols = new QGroupBox(column);
  symbols->setObjectName(QStringLiteral("GroupBox2"));
  auto* pad = new QGridLayout(symbols);
  pad->setSpacing(1);
  for (int i = 0; i < kSymbols.size(); ++i) {
    auto* key = new QPushButton(kSymbols[i], symbols);
    // Names are numbered from 1 with two digits, so index 0 is xEditS01 and index 23 is xEditS24.
    key->setObjectName(QStringLiteral("xEditS%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    key->setFixedSize(22, 22);
    key->setFocusPolicy(Qt::NoFocus);
    // The symbol is copied into the handler, so the click does not depend on the loop's index.
    connect(key, &QPushButton::clicked, this, [this, symbol = kSymbols[i]] { AppendSymbol(symbol); });
    pad->addWidget(key, i / kSymbolsPerRow, i % kSymbolsPerRow);
  }
  layout->addWidget(symbols);
  layout->addStretch(1);
  return column;
}

QWidget* SmsSenderScreen::buildRightPane() {
  m_rightPane = new QGroupBox(this);
  m_rightPane->setObjectName(QStringLiteral("GroupBox4"));
  auto* layout = new QGridLayout(m_rightPane);
  // Takes rows 0 and 1, so the fields below start at row 2. Moving anything in buildPane to a
  // third row would collide with them.
  buildPane(m_rightPane, layout, true);
  m_toRight = plainEdit(QStringLiteral("xEditToR"), m_rightPane);
  m_fromRight = plainEdit(QStringLiteral("xEditFromR"), m_rightPane);
  layout->addWidget(new QLabel(QStringLiteral("  받을사람"), m_rightPane), 2, 0);
  layout->addWidget(m_toRight, 2, 1, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("보내는사람"), m_rightPane), 3, 0);
  layout->addWidget(m_fromRight, 3, 1, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("왼쪽의 문자를 전송시에"), m_rightPane), 4, 0, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("동시에 전송됩니다."), m_rightPane), 5, 0, 1, 3);
  if (m_profile.rightPanePhrases) {
    auto* load = new QPushButton(QStringLiteral("문장가져오기"), m_rightPane);
    load->setObjectName(QStringLiteral("SpeedButtonLoadR"));
    // True means the right pane; the buttons of the same caption in the command bar pass false for
    // the left one.
    connect(load, &QPushButton::clicked, this, [this] { LoadPhrase(true); });
    auto* keep = new QPushButton(QStringLiteral("문장저장하기"), m_rightPane);
    keep->setObjectName(QStringLiteral("SpeedButtonSaveR"));
    connect(keep, &QPushButton::clicked, this, [this] { KeepPhrase(true); });
    layout->addWidget(load, 6, 0);
    layout->addWidget(keep, 6, 1, 1, 2);
  }
  // Row 7 is empty and takes the spare height, which keeps the rows above from being pulled apart.
  layout->setRowStretch(7, 1);
  return m_rightPane;
}

// Login and balance have methods of their own, and the other commands go through RunCommand with
// their own value. The button first belongs to the screen and moves to the bar when its row is
// added to the bar's layout.
QPushButton* SmsSenderScreen::addCommand(SmsCommand command, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, this);
  button->setToolTip(hint);
  connect(button, &QPushButton::clicked, this, [this, command] {
    if (command == SmsCommand::Login)
      Login();
    else if (command == SmsCommand::Balance)
      ShowBalance();
    else
      RunCommand(command);
  });
  // One button is kept for each command; adding the same command twice would replace the earlier
  // entry.
  m_commands.insert(command, button);
  return button;
}

QWidget* SmsSenderScreen::buildCommandBar() {
  struct CommandFace {
    SmsCommand command;
    const char* name;
    QString caption;
    QString hint;
  };
  // This order is the order of the buttons from left to right. The profile chooses which of them
  // appear but cannot rearrange them. The captions and hints here are defaults.
  const QList<CommandFace> faces = {
      {SmsCommand::Login, "SpeedButtonLogin", QStringLiteral("로 그 인"),
       QStringLiteral("회원가입하신 아이디/패스워드를 입력하시고 클릭하세요")},
      {SmsCommand::Balance, "SpeedButtonCashRefer", QStringLiteral("잔액조회"),
       QStringLiteral("사용가능한 잔액을 조회합니다")},
      {SmsCommand::Payment, "SpeedButtonPayMent", QStringLiteral("잔액충전"),
       QStringLiteral("문자메시지를 보내기 위한 금액을 충전합니다.")},
      {SmsCommand::Result, "SpeedButtonResult", QStringLiteral("전송결과조회"),
       QStringLiteral("지정된 기간내의 전송내역을 조회합니다.")},
      {SmsCommand::Manage, "SpeedButtonManage", QStringLiteral("예약취소 및 관리메뉴"),
       QStringLiteral("예약전송한 내용을 취소하는 관리자메뉴로 이동합니다")},
      {SmsCommand::System, "SpeedButtonSystem", QStringLiteral("레지스터등록"),
       QStringLiteral("문자전송단계에서 시스템오류가 발생하면 이 작업을 하셔야 합니다.")},
      {SmsCommand::Home, "SpeedButtonHome", QStringLiteral("고객지원"),
       QStringLiteral("문의사항이 있으시거나 장애가 발생하면 이 버튼을 눌러 홈페이지로 접속하세요.")},
  };
  auto* bar = new QWidget(this);
  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* providerRow = new QHBoxLayout;
  for (const CommandFace& face : faces) {
    // A command the profile does not list gets no button and no entry in m_commands, unlike the
    // parts that are merely hidden, so a lookup must allow for its absence.
    if (!m_profile.commands.contains(face.command)) continue;
    // The profile's wording wins where it has an entry for the command; caption and hint are
    // looked up separately, so one may be replaced without the other.
    QPushButton* button = addCommand(face.command, m_profile.commandCaptions.value(face.command, face.caption),
                                     m_profile.commandHints.value(face.command, face.hint));
    button->setObjectName(QString::fromLatin1(face.name));
    providerRow->addWidget(button);
  }
  providerRow->addStretch(1);
  rows->addLayout(providerRow);

  auto* ownRow = new QHBoxLayout;
  // Captures the local bar and row by reference, which is fine because it is called within this
  // method alone. The slots passed to it outlive the method and therefore capture just the screen.
  const auto addButton = [&](const char* name, const QString& caption, const QString& hint, auto slot) {
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    connect(button, &QPushButton::clicked, this, slot);
    ownRow->addWidget(button);
  };
  addButton("SpeedButtonLoad", QStringLiteral("문장가져오기"), QStringLiteral("자주사용하는 문자메시지 내용을 가져옵니다"),
            [this] { LoadPhrase(false); });
  addButton("SpeedButtonSave", QStringLiteral("문장저장하기"),
            QStringLiteral("현재 화면에 있는 문자메시지 내용을 보관합니다"), [this] { KeepPhrase(false); });
  if (m_profile.hasSpreadsheetList)
    addButton("SpeedButtonExcel", QStringLiteral("엑셀불러오기"),
              QStringLiteral("휴대폰번호,고객명으로 되어있는 엑셀주소록을 불러옵니다"), [this] { LoadSpreadsheet(); });
  // The stretch goes between the message buttons and the last two, pushing help and close to the
  // right edge. A button added after this line lands on that side.
  ownRow->addStretch(1);
  addButton("SpeedButtonHelp", QStringLiteral("도 움 말"), QString(), [this] {
    // With no help page in the profile the button stays visible, and a click does nothing.
    if (!m_profile.helpPage.isEmpty()) guarded([this] { xOpenHelpPage(m_profile.helpPage, QStringLiteral("u")); });
  });
  addButton("SpeedButtonClose", QStringLiteral("닫기[Esc]"), QStringLiteral("작업종료"), [this] { close(); });
  rows->addLayout(ownRow);
  return bar;
}
