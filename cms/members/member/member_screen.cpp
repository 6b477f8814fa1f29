/*
 * Shows one member, its collection data above and its event history in five tabs below, and takes
 * the edits to it. m_editing holds the mode: browsing, with the fields locked, or editing, entered
 * by UnlockFields and left by SaveClick or CancelClick. ShowMember starts from the public fields
 * that name the member; m_shown then is the entry as read, and typedEntry is that entry overlaid
 * with the fields. A save that passes the first check, like a cancel, ends in reading the row
 * again. The history is read through FillHistory, where m_filling keeps the window's own selection
 * changes apart from the user's.
 */
#include "cms/members/member/member_screen.h"

#include "foundation/routines/mask_routines.h"
#include "cms/members/approval/approval_grid.h"
#include "cms/members/approval/bank_picker.h"
#include "cms/members/link/bank_link_boxes.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/member/member_account_report.h"
#include "cms/members/member/member_opener.h"
#include "cms/members/notices/notice_history_screen.h"
#include "cms/members/notices/notice_sender.h"
#include "cms/members/member/member_pictures.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/member_amounts.h"
#include "cms/members/register/member_state_dialogs.h"
#include "companies/attachments/business_registration_dialog.h"
#include "foundation/forms/form_memory.h"
#include "foundation/journal/same_service_offer.h"
#include "foundation/routines/format_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kMemberScreenFormKey = u"SLCashData"_s;
const QColor kLocked(235, 235, 235);
const QColor kStateYellow(255, 255, 128);

// The fields, by object name, with their widths (0: the table's).
struct MemberField {
  const char* name;
  int width;
};
// field() looks these names up and its callers use the result unchecked, so a name used elsewhere
// in the class has to be listed here. The widths count the separators of a picture: 10 for a date,
// 7 for a month, 19 for a card number.
constexpr MemberField kFields[] = {
    {"xEditCMS11", 10}, {"xEditCMS07", 10}, {"xEditCMS06", 2},  {"xEditCMS15", 15}, {"xEditCMS16", 15},
    {"xEditCMS31", 7},  {"xEditCMS32", 7},  {"xEditCMS13", 15}, {"xEditCMS12", 10}, {"xEditCMS25", 10},
    {"xEditCMS24", 4},  {"xEditCMS52", 14}, {"xEditCMS53", 14}, {"xEditCMS54", 36}, {"xEditCMS42", 20},
    {"xEditCMS43", 20}, {"xEditCMS44", 20}, {"xEditCMS45", 14}, {"xEditCMS22", 10}, {"xEditCMS21", 8},
    {"xEditCMS02", 11}, {"xEditCMS63", 20}, {"xEditCMS65", 20}, {"xEditCMS64", 20}, {"xEditCMS62", 10},
    {"xEditCMS61", 8},  {"xEditCMS72", 20}, {"xEditCMS73", 19}, {"xEditCMS74", 7},  {"xEditCMS75", 14},
    {"xEditCMS76", 35}, {"xEditCMS71", 8},
};
// Typed in edit mode whatever the member's state.
constexpr const char* kAlwaysTyped[] = {"xEditCMS11", "xEditCMS06", "xEditCMS15", "xEditCMS12", "xEditCMS31",
                                        "xEditCMS32", "xEditCMS52", "xEditCMS53", "xEditCMS54", "xEditCMS72",
                                        "xEditCMS73", "xEditCMS74", "xEditCMS75", "xEditCMS76"};
// Typed only while no request and no withdrawal is under way.
constexpr const char* kAccountTyped[] = {"xEditCMS07", "xEditCMS42", "xEditCMS43", "xEditCMS44", "xEditCMS45"};
// Typed only while no virtual account is issued.
constexpr const char* kVirtualTyped[] = {"xEditCMS63", "xEditCMS65"};

// Runs parallel to m_buttons: the position of a key is the position of its button, with Escape for
// cancel and 0 for close. This order, the button list in the constructor and the fixed indexes in
// browseButtons and editButtons must change together.
constexpr int kKeys[] = {Qt::Key_F3, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F12, Qt::Key_Escape, 0};

QString amountShown(const QString& amount) {
  return amountInMask(amount.toLongLong(), u"99,999,999"_s).trimmed();
}

// Besides stopping input, the read-only flag decides whether fieldClicked and fieldLeft act on a
// field at all. Without a focus policy a locked field is also passed over by the Tab key.
void setLocked(QLineEdit* edit, bool locked) {
  edit->setReadOnly(locked);
  edit->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, locked ? kLocked : QColor(Qt::white));
  edit->setPalette(palette);
}

// The footer row of a view: "합계" and the total.
QStringList footerCells(HistoryView view, qint64 total) {
  const QStringList columns = historyColumns(view);
  QStringList footer(columns.size());
  footer[0] = u"합계"_s;
  // The title is searched with its leading blanks and has to match one of historyColumns exactly
  // in every view, as a miss gives -1, which is no valid index.
  footer[columns.indexOf(u"      금액"_s)] = historyAmount(total);
  return footer;
}

// The opener to reload: one that lists members and is still shown.
MemberScreenOpener* listingOpener(QWidget* opener) {
  if (!opener || !opener->isVisible()) return nullptr;
  // The opener is known only as a widget, so the cast looks for the second base class at run time
  // and gives null where it is not implemented.
  return dynamic_cast<MemberScreenOpener*>(opener);
}

}  // namespace

// Builds the window once; the member comes later through ShowMember. The two lists at the end hold
// one slot for each HistoryView: the remembered row, counted from 1 with 0 for none, and the list
// last read.
TFormSLCashData::TFormSLCashData(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_collection(new QGroupBox(u" 수납정보 "_s)),
      m_method(new QComboBox),
      m_receipt(new QComboBox),
      m_virtual(new QCheckBox(u"계좌발급"_s)),
      m_amountsOnly(new QCheckBox(u"출금내역"_s)),
      m_completedOnly(new QCheckBox(u"완료내역"_s)),
      m_approvalLabel(new QLabel(u"계좌승인"_s)),
      m_virtualMessage(new QLabel),
      m_tabs(new QTabWidget),
      m_remembered(5, 0),
      m_lists(5) {
  setObjectName(u"TFormSLCashData"_s);
  setWindowTitle(u" 자동이체CMS"_s);
  m_method->setObjectName(u"ComboBoxCMS51"_s);
  // Position and code go together: typedEntry stores the index plus 1 as the method and showEntry
  // selects the method minus 1, so the list must run from "1" to "4".
  for (const CmsCode& method : cmsMethods()) m_method->addItem(method.word);
  m_receipt->setObjectName(u"ComboBoxCMS23"_s);
  m_receipt->addItems({u"발행안함"_s, u"전자세금"_s, u"현금영수"_s});
  m_virtual->setObjectName(u"CheckBoxCMS61"_s);
  m_virtualMessage->setObjectName(u"LabelMsg2"_s);
  m_approvalLabel->setObjectName(u"LabelCMS22"_s);
  m_amountsOnly->setObjectName(u"CheckBoxOK05"_s);
  m_completedOnly->setObjectName(u"CheckBoxOK04"_s);

  // The fields are made as children of the window before the layouts below, because field() finds
  // them by object name among its children.
  for (const MemberField& member : kFields) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(member.name));
    // The limit also cuts texts put in by setText, not just typing.
    edit->setMaxLength(member.width);
    edit->installEventFilter(this);
    // Comes when the field loses the focus or Enter is pressed, so a text is laid into its picture
    // once finished and not at each key.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { fieldLeft(edit); });
  }
  // activated comes only from a choice by the user. The setCurrentIndex calls in showEntry and
  // methodChosen therefore do not start another check.
  connect(m_method, &QComboBox::activated, this, [this](int index) { methodChosen(index); });
  // clicked, unlike toggled, stays silent when showEvent restores the boxes with setChecked, so
  // that alone reads no history.
  connect(m_amountsOnly, &QCheckBox::clicked, this, [this] { FillHistory(); });
  connect(m_completedOnly, &QCheckBox::clicked, this, [this] { FillHistory(); });

  // The groups.
  const auto row = [this](QGridLayout* grid, int r, int c, const QString& label, const char* name, int span = 1) {
    grid->addWidget(new QLabel(label), r, c);
    grid->addWidget(field(name), r, c + 1, 1, span);
  };
  auto* collection = new QGridLayout(m_collection);
  collection->addWidget(new QLabel(u"수납방식"_s), 0, 0);
  collection->addWidget(m_method, 0, 1);
  row(collection, 0, 2, u"*계약일자"_s, "xEditCMS11");
  row(collection, 1, 0, u"월납입액"_s, "xEditCMS07");
  row(collection, 1, 2, u"약정일자"_s, "xEditCMS06");
  row(collection, 2, 0, u"만기금액"_s, "xEditCMS15");
  row(collection, 2, 2, u"납부총액"_s, "xEditCMS16");
  row(collection, 3, 0, u"출금시작"_s, "xEditCMS31");
  row(collection, 3, 2, u"출금종료"_s, "xEditCMS32");
  row(collection, 4, 0, u"미 수 금"_s, "xEditCMS13");
  row(collection, 4, 2, u"기타사항"_s, "xEditCMS12");
  row(collection, 5, 0, u"최근출금"_s, "xEditCMS25");
  collection->addWidget(field("xEditCMS24"), 5, 2, 1, 2);
  collection->addWidget(new QLabel(u"영 수 증"_s), 6, 0);
  collection->addWidget(m_receipt, 6, 1);
  collection->addWidget(new QLabel(u"전자세금서와 현금영수증 정보는\n사업자정보에서 관리합니다."_s), 6, 2, 1, 2);
  collection->addWidget(new QLabel(u"수납결과를 받을 정보입니다"_s), 7, 0, 1, 4);
  row(collection, 8, 0, u"수신자명"_s, "xEditCMS52");
  row(collection, 8, 2, u"휴대폰"_s, "xEditCMS53");
  row(collection, 9, 0, u"메일주소"_s, "xEditCMS54", 3);
  collection->setRowStretch(10, 1);

  auto* bankGroup = new QGroupBox(u" 1.자동이체CMS "_s);
  auto* bank = new QGridLayout(bankGroup);
  row(bank, 0, 0, u"*은 행 명"_s, "xEditCMS42");
  row(bank, 0, 2, u" 계좌번호"_s, "xEditCMS43");
  row(bank, 1, 0, u" 예 금 주"_s, "xEditCMS44");
  row(bank, 1, 2, u"생년월일"_s, "xEditCMS45");
  bank->addWidget(m_approvalLabel, 2, 0);
  bank->addWidget(field("xEditCMS22"), 2, 1);
  bank->addWidget(field("xEditCMS21"), 2, 2);
  row(bank, 3, 0, u"납부자번호"_s, "xEditCMS02");

  auto* virtGroup = new QGroupBox(u" 2.가상계좌 "_s);
  auto* virt = new QGridLayout(virtGroup);
  row(virt, 0, 0, u"*은 행 명"_s, "xEditCMS63");
  row(virt, 0, 2, u"예 금 주"_s, "xEditCMS65");
  row(virt, 1, 0, u"계좌번호"_s, "xEditCMS64");
  row(virt, 1, 2, u"발급일자"_s, "xEditCMS62");
  virt->addWidget(field("xEditCMS61"), 2, 1);
  virt->addWidget(m_virtual, 2, 2);
  virt->addWidget(m_virtualMessage, 2, 3);

  auto* cardGroup = new QGroupBox(u" 3.신용카드 "_s);
  auto* card = new QGridLayout(cardGroup);
  row(card, 0, 0, u"카드회원명"_s, "xEditCMS72");
  row(card, 0, 2, u"카드번호"_s, "xEditCMS73");
  row(card, 1, 0, u"유효기간"_s, "xEditCMS74");
  row(card, 1, 2, u"생년월일"_s, "xEditCMS75");
  row(card, 2, 0, u"전자동의Key"_s, "xEditCMS76");
  row(card, 2, 2, u"회원상태"_s, "xEditCMS71");

  // The history.
  const QStringList tabNames{u" 1.모아보기 "_s, u" 2.자동이체CMS "_s, u" 3.가상계좌 "_s, u" 4.신용카드 "_s,
                             u" 5.현금기타 "_s};
  // The tab number is the HistoryView value and also indexes m_grids, m_lists and m_remembered. A
  // tab moved here needs the enum moved with it.
  for (int tab = 0; tab < tabNames.size(); ++tab) {
    QTableWidget* grid = approvalGrid(u"AdvStringGrid"_s + QString::number(tab + 1), historyColumns(HistoryView(tab)));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { historyMenu(at); });
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { rememberRow(); });
    m_grids.append(grid);
    m_tabs->addTab(grid, tabNames[tab]);
  }
  // Connected after the tabs are added, since the first addTab already changes the current tab and
  // would read a history before a member is set.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
    if (!m_filling) FillHistory();
  });

  // The buttons.
  const QList<std::pair<const char*, QString>> buttons{
      {"BitBtnEdit", u" 수납정보수정[F3]"_s}, {"BitBtnState", u" 회원상태변경[F6]"_s},
      {"BitBtnSaup", u" 사업자정보[F7]"_s},    {"BitBtnNotice", u" 가상계좌 문자[F8]"_s},
      {"BitBtnSave", u" 저장[F12]"_s},         {"BitBtnCancel", u" 취소[Esc]"_s},
      {"BitBtnClose", u" 닫기[Esc]  "_s}};
  auto* bar = new QHBoxLayout;
  for (const auto& [name, caption] : buttons) {
    QPushButton* button = commandButton(QString::fromLatin1(name), caption, nullptr);
    m_buttons.append(button);
    bar->addWidget(button);
  }
  bar->addStretch(1);
  bar->addWidget(m_amountsOnly);
  bar->addWidget(m_completedOnly);
  connect(m_buttons[0], &QPushButton::clicked, this, [this] { UnlockFields(); });
  connect(m_buttons[1], &QPushButton::clicked, this, [this] { StateClick(); });
  connect(m_buttons[2], &QPushButton::clicked, this, [this] { BusinessClick(); });
  connect(m_buttons[3], &QPushButton::clicked, this, [this] { NoticeClick(); });
  connect(m_buttons[4], &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(m_buttons[5], &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(m_buttons[6], &QPushButton::clicked, this, &QWidget::close);

  auto* right = new QVBoxLayout;
  right->addWidget(bankGroup);
  right->addWidget(virtGroup);
  right->addWidget(cardGroup);
  auto* top = new QHBoxLayout;
  top->addWidget(m_collection, 1);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_tabs, 1);
  layout->addLayout(bar);
  resize(1022, 640);
}

TFormSLCashData::~TFormSLCashData() = default;

QLineEdit* TFormSLCashData::field(const char* objectName) const {
  return findChild<QLineEdit*>(QString::fromLatin1(objectName));
}

QTableWidget* TFormSLCashData::grid(int tab) const { return m_grids.value(tab); }

QPushButton* TFormSLCashData::button(int key) const {
  for (int i = 0; i < int(std::size(kKeys)); ++i)
    if (kKeys[i] == key) return m_buttons[i];
  return m_buttons.last();
}

HistoryView TFormSLCashData::view() const { return HistoryView(qMax(0, m_tabs->currentIndex())); }

QString TFormSLCashData::memberKey() const {
  // A member read from the table goes by its own id; before a read, or when that id is blank, the
  // one in UniqueId is used.
  return m_shown.uniqueId.trimmed().isEmpty() ? UniqueId : m_shown.uniqueId;
}

MemberCaller TFormSLCashData::caller() const {
  // Filled in the order of MemberCaller's fields. They are all texts, so a wrong order would
  // compile unnoticed.
  return {memberKey(), CustomerNo, MemberName, CustomerInfo, ManagerName, Address1, Address2, Mobile, Mail};
}

void TFormSLCashData::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore from minimized. Going on
  // would lock the fields again and end an edit under way.
  if (event->spontaneous()) return;
  setFormColor(this, xColor());
  runShowingFailure([this] { m_banks = readVirtualBanks(xDataPath()); });
  m_amountsOnly->setChecked(xIniRead(kMemberScreenFormKey, u"OK_05"_s, u"N"_s) == u"Y");
  m_completedOnly->setChecked(xIniRead(kMemberScreenFormKey, u"OK_04"_s, u"N"_s) == u"Y");
  browseButtons();
  LockFields();
  runShowingFailure([this] {
    const QString file = perPcSettingsFile(u"SLUSER.INI"_s);
    QDir().mkpath(QFileInfo(file).path());
    // LoadMember uses m_virtDefault and FillHistory the two boxes above, so a ShowMember called
    // before the window is shown works with what these held earlier.
    m_virtDefault.ok = ini::readValue(file, u"NH"_s, u"VirtBaseOk"_s, u"N"_s);
    m_virtDefault.bank = ini::readValue(file, u"NH"_s, u"VirtBase"_s, u"_"_s);
  });
  m_virtualMessage->clear();
  m_saved = false;
  xReadPosition(this, kMemberScreenFormKey, 120, 120);
}

// Keeps the place and the two filter boxes, then returns to the opener: one that lists members
// reloads if something was saved, and in the other cases a visible opener gets the focus. Texts
// typed but not saved are not kept.
void TFormSLCashData::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kMemberScreenFormKey);
  runShowingFailure([this] {
    xIniWrite(kMemberScreenFormKey, u"OK_05"_s, m_amountsOnly->isChecked() ? u"Y"_s : u"N"_s);
    xIniWrite(kMemberScreenFormKey, u"OK_04"_s, m_completedOnly->isChecked() ? u"Y"_s : u"N"_s);
  });
  QWidget::closeEvent(event);
  if (MemberScreenOpener* opener = listingOpener(OpenerForm); opener && m_saved)
    runShowingFailure([opener] { opener->reloadAfterMemberSave(); });
  else if (OpenerForm && OpenerForm->isVisible())
    OpenerForm->activateWindow();
}

void TFormSLCashData::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    // browseButtons and editButtons never enable cancel and close together, so Escape first
    // cancels an edit and closes the window only when pressed again.
    if (button(Qt::Key_Escape)->isEnabled())
      CancelClick();
    else if (button(0)->isEnabled())
      close();
    return;
  }
  for (int k : {Qt::Key_F3, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F12})
    if (key == k) {
      // The key does nothing in a mode where its button is disabled, yet it is used up here and
      // not passed on.
      if (button(k)->isEnabled()) button(k)->click();
      return;
    }
  QWidget::keyPressEvent(event);
}

bool TFormSLCashData::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && event->type() == QEvent::MouseButtonPress) {
    fieldClicked(edit);
  } else if (edit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter opens the picker only in an empty field; in a filled one it just finishes the entry.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && edit->text().trimmed().isEmpty()) fieldClicked(edit);
  }
  return QWidget::eventFilter(watched, event);
}

void TFormSLCashData::fieldClicked(QLineEdit* edit) {
  if (edit->isReadOnly()) return;
  const QString name = edit->objectName();
  if (name == u"xEditCMS11") {
    QString date = edit->text();
    if (xPickDate(date)) edit->setText(date);
  } else if (name == u"xEditCMS42" || name == u"xEditCMS63") {
    // The picker is asked for "CASH" for the auto-transfer bank and for "VIRT" for the virtual
    // account's. Without a choice the field keeps its text.
    if (const auto bank = pickCmsBank(this, name == u"xEditCMS42" ? u"CASH"_s : u"VIRT"_s)) edit->setText(*bank);
  } else if (name == u"xEditCMS07" || name == u"xEditCMS15") {
    edit->selectAll();
  }
}

void TFormSLCashData::fieldLeft(QLineEdit* edit) {
  // Locked fields keep the text as stored, even where it does not fit the picture. For the others,
  // setText does not raise editingFinished, so reshaping cannot call this again.
  if (edit->isReadOnly()) return;
  const QString name = edit->objectName();
  if (name == u"xEditCMS06")
    edit->setText(normalizedDay(edit->text()));
  else if (name == u"xEditCMS11")
    edit->setText(appliedPicture(edit->text(), kMemberDatePicture));
  else if (name == u"xEditCMS31" || name == u"xEditCMS32" || name == u"xEditCMS74")
    edit->setText(appliedPicture(edit->text(), kMemberMonthPicture));
  else if (name == u"xEditCMS73")
    edit->setText(appliedPicture(edit->text(), kMemberCardPicture));
  else if (name == u"xEditCMS53")
    edit->setText(xFormatPhone(edit->text()));
  else if (name == u"xEditCMS65")
    edit->setText(edit->text().replace(u',', u'.'));
  else if (name == u"xEditCMS72")
    edit->setText(edit->text().remove(u'\'').remove(u'"').remove(u'\\'));
}

// The public fields naming the member must be set before. The history is filled before the member
// is read because the view of all events stores the total paid in SLCMS16, which LoadMember then
// shows.
void TFormSLCashData::ShowMember() {
  m_remembered = QList<int>(5, 0);
  m_collection->setTitle(u" 수납정보("_s + MemberName.trimmed() + u')');
  // Without the flag a change to the first tab would fill the history, and the call below would
  // fill it again.
  m_filling = true;
  m_tabs->setCurrentIndex(0);
  m_filling = false;
  FillHistory();
  LoadMember();
}

void TFormSLCashData::LoadMember() {
  // The member read decides the id; nothing of the one shown before stays.
  m_shown = MemberEntry{};
  // m_shown is blank by now, so caller() hands over UniqueId and not the id of the member shown
  // before.
  runShowingFailure([this] { showEntry(loadMemberEntry(xDataPath(), caller(), m_virtDefault)); });
}

void TFormSLCashData::showEntry(const MemberEntry& e) {
  m_shown = e;
  const QList<std::pair<const char*, QString>> texts{
      {"xEditCMS11", e.contractDate},  {"xEditCMS07", amountShown(e.monthly)}, {"xEditCMS06", e.agreedDay},
      {"xEditCMS15", amountShown(e.maturity)}, {"xEditCMS16", amountShown(e.totalPaid)},
      {"xEditCMS31", e.startMonth},    {"xEditCMS32", e.endMonth},  {"xEditCMS13", amountShown(e.arrears)},
      {"xEditCMS12", e.remark},        {"xEditCMS25", e.latestDate}, {"xEditCMS24", e.latestWord},
      {"xEditCMS52", e.noticeName},    {"xEditCMS53", e.noticeMobile}, {"xEditCMS54", e.noticeMail},
      {"xEditCMS42", e.bank},          {"xEditCMS43", e.account},   {"xEditCMS44", e.holder},
      {"xEditCMS45", e.birth},         {"xEditCMS22", e.approvalDate}, {"xEditCMS21", e.bankStateWord},
      {"xEditCMS02", e.payerNumber},   {"xEditCMS63", e.virtBank},  {"xEditCMS65", e.virtHolder},
      {"xEditCMS64", e.virtAccount},   {"xEditCMS62", e.virtDate},  {"xEditCMS61", e.virtStateWord},
      {"xEditCMS72", e.cardHolder},    {"xEditCMS73", e.cardNumber}, {"xEditCMS74", e.cardExpiry},
      {"xEditCMS75", e.cardBirth},     {"xEditCMS76", e.cardConsent}, {"xEditCMS71", e.cardStateWord}};
  for (const auto& [name, text] : texts) field(name)->setText(text);
  QPalette palette = field("xEditCMS21")->palette();
  palette.setColor(QPalette::Base, e.bankStateAlert ? QColor(Qt::red) : kStateYellow);
  field("xEditCMS21")->setPalette(palette);
  m_approvalLabel->setText(e.approvalCaption);
  m_method->setCurrentIndex(e.method.toInt() - 1);
  m_receipt->setCurrentIndex(e.receipt.toInt());
  // Cleared at each load, so an issue or a cancellation is not repeated by the next save.
  m_virtual->setChecked(false);
  // The caption is more than a label: SaveClick reads it to decide between issuing and cancelling.
  m_virtual->setText(e.virtStateWord == u"승인완료" ? u"계좌해지"_s : u"계좌발급"_s);
}

MemberEntry TFormSLCashData::typedEntry() const {
  // Starts from m_shown so that what cannot be edited here comes along unchanged, such as the id,
  // the stored flag, the word of the bank state and the latest result. accountEditable and the
  // payer number rule depend on these.
  MemberEntry e = m_shown;
  const auto text = [this](const char* name) { return field(name)->text().trimmed(); };
  e.method = QString::number(m_method->currentIndex() + 1);
  e.receipt = QString::number(m_receipt->currentIndex());
  e.contractDate = text("xEditCMS11");
  e.monthly = text("xEditCMS07");
  e.agreedDay = text("xEditCMS06");
  e.maturity = text("xEditCMS15");
  e.totalPaid = text("xEditCMS16");
  e.startMonth = text("xEditCMS31");
  e.endMonth = text("xEditCMS32");
  e.remark = text("xEditCMS12");
  e.noticeName = text("xEditCMS52");
  e.noticeMobile = text("xEditCMS53");
  e.noticeMail = text("xEditCMS54");
  e.bank = text("xEditCMS42");
  e.account = text("xEditCMS43");
  e.holder = text("xEditCMS44");
  e.birth = text("xEditCMS45");
  e.payerNumber = text("xEditCMS02");
  e.virtBank = text("xEditCMS63");
  e.virtHolder = text("xEditCMS65");
  e.virtAccount = text("xEditCMS64");
  e.virtDate = text("xEditCMS62");
  e.virtStateWord = text("xEditCMS61");
  e.cardHolder = text("xEditCMS72");
  e.cardNumber = text("xEditCMS73");
  e.cardExpiry = text("xEditCMS74");
  e.cardBirth = text("xEditCMS75");
  e.cardConsent = text("xEditCMS76");
  return e;
}

void TFormSLCashData::browseButtons() {
  // Cleared together with the buttons, because the edit handlers test the flag and not the button:
  // a second save or cancel then returns at once.
  m_editing = false;
  const bool change = xCanChange();
  for (int i : {0, 1, 2}) m_buttons[i]->setEnabled(change);
  m_buttons[3]->setEnabled(true);
  m_buttons[4]->setEnabled(false);
  m_buttons[5]->setEnabled(false);
  m_buttons[6]->setEnabled(true);
}

void TFormSLCashData::editButtons() {
  m_editing = true;
  // Only save and cancel stay enabled, so the state dialog cannot change the member's row under an
  // open edit.
  for (int i : {0, 1, 2, 3, 6}) m_buttons[i]->setEnabled(false);
  m_buttons[4]->setEnabled(true);
  m_buttons[5]->setEnabled(true);
}

void TFormSLCashData::LockFields() {
  for (const MemberField& member : kFields) setLocked(field(member.name), true);
  m_method->setEnabled(false);
  m_receipt->setEnabled(false);
  m_virtual->setEnabled(false);
}

// Opens the fields by group, after the states shown. Fields in none of the three lists, such as
// the total paid, the payer number and the virtual account's number, stay locked in edit mode too.
void TFormSLCashData::UnlockFields() {
  if (!xCanChange()) return;
  editButtons();
  const MemberEntry shown = typedEntry();
  for (const char* name : kAlwaysTyped) setLocked(field(name), false);
  for (const char* name : kAccountTyped) setLocked(field(name), !accountEditable(shown));
  for (const char* name : kVirtualTyped) setLocked(field(name), !virtualBankEditable(shown));
  m_method->setEnabled(true);
  m_receipt->setEnabled(true);
  m_virtual->setEnabled(true);
  field("xEditCMS11")->setFocus();
}

void TFormSLCashData::methodChosen(int index) {
  if (!m_editing) return;
  runShowingFailure([&] {
    // Asked of the stored row and not of m_shown, so a change made elsewhere since the load
    // counts.
    const QString refusal = methodChangeRefusal(xDataPath(), CustomerNo, QString::number(index + 1));
    if (refusal.isEmpty()) return;
    xShowMsg(refusal);
    // Only a stored auto-transfer or card method is refused, so the opening word of the text tells
    // which one to put back: position 0 or 2.
    m_method->setCurrentIndex(refusal.startsWith(u"자동이체") ? 0 : 2);
  });
}

// Ends the edit mode, asks the bank about the virtual account if the box is ticked, and writes the
// row last, so that a number just issued goes into the same save.
void TFormSLCashData::SaveClick() {
  if (!m_editing) return;
  // Refused before anything goes to the bank; the fields stay open to mend.
  if (const QString refusal = memberEntryRefusal(typedEntry(), m_shown.stored ? &m_shown : nullptr);
      !refusal.isEmpty()) {
    xShowMsg(refusal);
    return;
  }
  browseButtons();
  MemberEntry entry = typedEntry();
  if (m_virtual->isChecked()) {
    if (m_virtual->text() == u"계좌발급")
      IssueVirtAccount();
    else
      CancelVirtAccount();
    // runVirtual has put the new number, date and state into the fields; the entry taken before
    // lacks them.
    entry = typedEntry();
  }
  runShowingFailure([&] {
    // Checks the entry again and may still refuse, for a request in flight or a payer number; such
    // a refusal is not counted as a save.
    const MemberSave saved = saveMemberEntry(xDataPath(), caller(), entry);
    if (!saved.ok()) xShowMsg(saved.refusal);
    else m_saved = true;
  });
  // Runs whatever the outcome: the screen goes back to what the table holds, and typed texts that
  // were not written are dropped.
  LockFields();
  LoadMember();
  FillHistory();
}

void TFormSLCashData::CancelClick() {
  if (!m_editing) return;
  browseButtons();
  LockFields();
  LoadMember();
}

// Touches the five fields of the virtual account only, so other texts typed in the same edit stay.
void TFormSLCashData::showVirtual(const MemberEntry& entry) {
  field("xEditCMS63")->setText(entry.virtBank);
  field("xEditCMS65")->setText(entry.virtHolder);
  field("xEditCMS64")->setText(entry.virtAccount);
  field("xEditCMS62")->setText(entry.virtDate);
  field("xEditCMS61")->setText(entry.virtStateWord);
}

// Runs one request to the bank and shows its outcome. step works on a copy of the typed entry and
// returns the message to show; what it changes in the copy reaches the fields only through
// showVirtual at the end.
void TFormSLCashData::runVirtual(const std::function<QString(TVirtComm&, MemberEntry&)>& step) {
  MemberEntry entry = typedEntry();
  m_virtualMessage->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  runOfferingSameService(xDataPath(), [&](SameServiceOffer&) {
    TVirtComm comm(bankLinkBoxes());
    comm.Init();
    m_virtualMessage->setText(step(comm, entry));
  });
  QApplication::restoreOverrideCursor();
  showVirtual(entry);
}

void TFormSLCashData::IssueVirtAccount() {
  runVirtual([this](TVirtComm& comm, MemberEntry& entry) {
    return issueVirtualAccount(comm, caller(), entry, m_banks);
  });
}

void TFormSLCashData::CancelVirtAccount() {
  runVirtual([this](TVirtComm& comm, MemberEntry& entry) { return cancelVirtualAccount(comm, caller(), entry); });
}

void TFormSLCashData::CheckVirtAccount() {
  QString message;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Asks about the account shown and changes no field. ran is false when a failure has already
  // been reported, so no second message follows.
  const bool ran = runShowingFailure([&] {
    TVirtComm comm(bankLinkBoxes());
    comm.Init();
    message = checkVirtualAccount(comm, caller(), typedEntry());
  });
  QApplication::restoreOverrideCursor();
  // No text: the connection failed and the channel has said so.
  if (ran && !message.isEmpty()) xShowMsg(message);
}

// Reads the current view anew and fills its grid, with a footer row under the events. When the
// read fails, the list stays empty and the grid shows the footer alone, with a total of 0.
void TFormSLCashData::FillHistory() {
  const HistoryView shown = view();
  QTableWidget* grid = m_grids[int(shown)];
  HistoryList list;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  runShowingFailure([&] {
    list = readMemberHistory(xDataPath(), CustomerNo, shown, {m_amountsOnly->isChecked(), m_completedOnly->isChecked()});
    // The total paid is stored only when this view is filled; filling one of the other four does
    // not bring SLCMS16 up to date here.
    if (shown == HistoryView::All) storeTotalPaid(xDataPath(), CustomerNo);
  });
  m_lists[int(shown)] = list;
  QList<QStringList> rows;
  for (int i = 0; i < list.rows.size(); ++i) rows.append(historyCells(shown, list.rows[i], i + 1));
  rows.append(footerCells(shown, list.total));
  const int remembered = m_remembered[int(shown)];
  // Filling and selecting can raise selection changes; the flag keeps rememberRow from taking them
  // for the user's and overwriting the remembered row.
  m_filling = true;
  fillApprovalGrid(grid, rows);
  grid->resizeColumnsToContents();
  for (int column = 0; column < grid->columnCount(); ++column)
    grid->setColumnWidth(column, grid->columnWidth(column) + 4);
  const int listed = int(list.rows.size());
  // The remembered row counts from 1. With 5 events, 3 selects index 2, while 0, or a 6 left by a
  // longer list, selects the last event, index 4. The footer is not selected here.
  if (listed > 0) grid->selectRow(remembered > 0 && remembered <= listed ? remembered - 1 : listed - 1);
  m_filling = false;
  QApplication::restoreOverrideCursor();
}

void TFormSLCashData::rememberRow() {
  if (m_filling) return;
  QTableWidget* grid = m_grids[int(view())];
  // Kept for each view on its own, so leaving a tab and coming back returns to the same row.
  if (!grid->selectedItems().isEmpty()) m_remembered[int(view())] = grid->currentRow() + 1;
}

void TFormSLCashData::historyMenu(const QPoint& at) {
  // Without the menu no event can be deleted and no history refilled from it while an edit is
  // open.
  if (m_editing) return;
  QMenu menu(this);
  menu.addAction(u"&1. 자료삭제 - 현재 위치의 출금내역을 지웁니다"_s, this, [this] { DeleteHistoryRow(); })
      ->setEnabled(xCanDelete());
  menu.addAction(u"&2. 엑셀저장 - 화면에 보이는 자료를 엑셀파일로 저장합니다"_s, this, [this] { ExportHistory(); })
      ->setEnabled(xCanPrint());
  menu.addAction(u"&3. 계좌조회 - 가상계좌 발급정보가 정확한지 조회합니다"_s, this, [this] { CheckVirtAccount(); });
  menu.addAction(u"&4. 문자전송이력 - 현재 고객의 문자전송이력을 조회합니다"_s, this, [this] { SmsHistoryClick(); });
  menu.addAction(u"&5. 보고서출력 - 계좌정보와 현재위치의 출금이력을 인쇄합니다"_s, this, [this] { ReportClick(); })
      ->setEnabled(xCanPrint());
  menu.exec(m_grids[int(view())]->viewport()->mapToGlobal(at));
}

// Deletes the selected event after a question. Its row is remembered first, so that after the
// refill the selection stands on the event that moved up, or on the last one.
void TFormSLCashData::DeleteHistoryRow() {
  QTableWidget* grid = m_grids[int(view())];
  if (grid->selectedItems().isEmpty()) return;
  const int row = grid->currentRow();
  m_remembered[int(view())] = row + 1;
  const QTableWidgetItem* number = grid->item(row, 0);
  if (!xAsk(u"확실히 삭제하겠습니까 ? ("_s + (number ? number->text() : QString()) + u')')) return;
  // The last column holds the row number in SLCMSP.DBF. In the footer it is blank and reads as 0,
  // so a delete asked for there removes nothing.
  const qint64 place = cellText(grid, row, grid->columnCount() - 1).toLongLong();
  if (place > 0) {
    runShowingFailure([&] {
      // Only a missing right is reported; an event already gone just drops out of the list with
      // the refill.
      if (deleteHistoryRow(xDataPath(), place) == HistoryDelete::NoRight) xShowMsg(u"사용권한이 없습니다."_s);
    });
  }
  FillHistory();
}

void TFormSLCashData::ExportHistory() {
  if (!xCanPrint()) return;
  const HistoryView shown = view();
  const HistoryList& list = m_lists[int(shown)];
  // The rows shown, their numbers masked as every export masks them.
  QTableWidget rows(0, int(historyColumns(shown).size()));
  rows.setHorizontalHeaderLabels(historyColumns(shown));
  QList<QStringList> cells;
  // Built from the list FillHistory kept and not from the grid, whose cells hold the full numbers.
  for (int i = 0; i < list.rows.size(); ++i) cells.append(historyCells(shown, list.rows[i], i + 1, true));
  cells.append(footerCells(shown, list.total));
  fillApprovalGrid(&rows, cells);
  const QString file =
      programFolder() + u"DOC/PELNOR-자동이체"_s + QDate::currentDate().toString(u"-yy-MM-dd"_s) + u".XLS"_s;
  exportApprovalGrid(this, &rows, kMemberScreenFormKey, file);
}

void TFormSLCashData::StateClick() {
  if (!xCanChange()) return;
  std::unique_ptr<MemberStateDialog> dialog;
  // The dialog follows the method shown: position 2 is the card, 3 is cash and other;
  // auto-transfer and virtual account share the bank dialog.
  if (m_method->currentIndex() == 2)
    dialog = std::make_unique<TFormSLCashCardChange>(this);
  else if (m_method->currentIndex() == 3)
    dialog = std::make_unique<TFormSLCashBaseChange>(this);
  else
    dialog = std::make_unique<TFormSLCashBankChange>(this);
  dialog->CustomerNo = CustomerNo;
  if (dialog->exec() == QDialog::Accepted) LoadMember();
}

void TFormSLCashData::BusinessClick() {
  if (!xCanChange()) return;
  TFormSLSaup dialog(this);
  dialog.OwnerNo = CustomerNo;
  dialog.OwnerKind = u"M"_s;
  dialog.DefName = CustomerInfo;
  dialog.DefRep = MemberName;
  dialog.DefAddr1 = Address1;
  dialog.DefAddr2 = Address2;
  dialog.DefContact = MemberName;
  dialog.DefMobile = Mobile;
  dialog.DefMail = Mail;
  dialog.exec();
}

void TFormSLCashData::NoticeClick() {
  runShowingFailure([this] {
    TTransComm notice(Sms ? Sms() : nullptr);
    notice.MemberKey = memberKey();
    notice.CustomerCode = CustomerNo;
    notice.CustomerInfo = CustomerInfo;
    // Taken from the fields as shown. The button is off while editing, so no half-typed text goes
    // out.
    notice.CustomerName = field("xEditCMS52")->text();
    notice.Mobile = field("xEditCMS53")->text();
    notice.Contract = field("xEditCMS06")->text();
    // Drops the two characters of the bank code: "04 국민은행" gives "국민은행".
    notice.BankName = field("xEditCMS63")->text().mid(2).trimmed();
    notice.AccountNo = field("xEditCMS64")->text();
    notice.Holder = field("xEditCMS65")->text();
    notice.LoadSettings();
    // Logged only when sent, and with the same two codes as the sending; the pairs have to stay
    // equal.
    if (notice.SendNotice(false, u"21"_s, u"2"_s) == TTransComm::Notice::Sent) notice.LogSend(u"21"_s, u"2"_s);
  });
}

void TFormSLCashData::SmsHistoryClick() {
  TFormSLTrans dialog(this);
  dialog.MemberTitle = MemberName;
  // The same key NoticeClick gives its notices.
  dialog.MemberKey = memberKey();
  dialog.exec();
}

void TFormSLCashData::ReportClick() {
  if (!xCanPrint()) return;
  TSLPrt61 report;
  report.CustomerNo = CustomerNo;
  report.Mode = 0;
  // The report is given the customer number and the two filters rather than the rows listed on the
  // screen.
  report.AmountsOnly = m_amountsOnly->isChecked();
  report.CompletedOnly = m_completedOnly->isChecked();
  runShowingFailure([&] { report.Print(); });
}
