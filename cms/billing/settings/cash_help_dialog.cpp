/*
 * Builds a three-tab dialog that edits a CmsLinkSettings through two lists pairing each check box
 * or text box with its member. fill() and page() walk those lists, and the mode buttons and the
 * password are handled apart from them. Loading from this PC replaces everything, while fetching
 * the shared copy or importing old values starts from page(), reads over it and fills the boxes
 * again, so nothing is written before SaveSettings(). The password and manager code boxes are in
 * neither list, so no load can put a stored secret on the screen.
 */
#include "cms/billing/settings/cash_help_dialog.h"

#include "foundation/widgets/save_cancel_layout.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCashHelpDialogPositionKey = QStringLiteral("SLCashHelp");
constexpr int kCashHelpDialogDefaultTop = 120;
constexpr int kCashHelpDialogDefaultLeft = 200;

// Index i belongs to button id i + 1, which is the value stored as CMS, so the order of these
// texts must not change.
const char16_t* const kModes[] = {
    u"1. 정수기 프로그램에서 CMS 업무를 실시간으로 처리합니다",
    u"2. CMS 계약없이 다른 시스템과 엑셀파일로 자료를 주고받습니다",
    u"3. CMS 업무담당자가 아니며 단순하게 조회만 합니다",
};

// A box that holds only what is typed, masked until F3.
QLineEdit* secretEdit(int width) {
  // Made without edit(), so the box is not in m_edits and fill() cannot write to it.
  auto* edit = new TxEdit;
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(width);
  return edit;
}

}  // namespace

// The mode group and the two secret boxes are made in the initializer list because memberTab(),
// called in the body, already places them in its layout.
TFormSLCashHelp::TFormSLCashHelp(QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget),
      m_mode(new QButtonGroup(this)),
      m_password(secretEdit(20)),
      m_managerCode(secretEdit(10)) {
  setWindowTitle(QStringLiteral(" CMS 회원페이지 및 이용안내"));
  m_tabs->addTab(memberTab(), QStringLiteral(" 1.회원전용 "));
  m_tabs->addTab(cashTab(), QStringLiteral(" 2.자동이체 문자안내 "));
  m_tabs->addTab(virtualTab(), QStringLiteral(" 3.가상계좌 "));

  layOutAboveSaveAndCancel(*this, m_tabs, [this] { SaveSettings(); }, QStringLiteral(" 저장[F12]"), QStringLiteral(" 취소[Esc]"));
}

// Registers the box with its flag, so that fill() and page() cover it without code of their own.
QCheckBox* TFormSLCashHelp::check(const QString& caption, bool CmsLinkSettings::*field) {
  auto* box = new QCheckBox(caption);
  m_checks.append({box, field});
  return box;
}

QLineEdit* TFormSLCashHelp::edit(QString CmsLinkSettings::*field, int width) {
  auto* box = new TxEdit;
  // A width of 0 leaves the box's own limit in place.
  if (width > 0) box->setMaxLength(width);
  m_edits.append({box, field});
  return box;
}

QWidget* TFormSLCashHelp::memberTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  auto* login = new QFormLayout;
  login->addRow(QStringLiteral("CMS 아이디"), edit(&CmsLinkSettings::UserID, 20));
  login->addRow(QStringLiteral("CMS 비밀번호"), m_password);
  layout->addLayout(login);
  layout->addWidget(new QLabel(QStringLiteral("비밀번호는 입력한 때에만 바뀝니다. [F3] 보이기, [F4] 감추기")));

  auto* modes = new QGroupBox(QStringLiteral("CMS 업무방식"));
  auto* modeLayout = new QVBoxLayout(modes);
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromUtf16(kModes[i]));
    m_mode->addButton(button, i + 1);
    modeLayout->addWidget(button);
  }
  layout->addWidget(modes);

  auto* links = new QHBoxLayout;
  auto* memberPage = commandButton(QStringLiteral("MemberPage"), QStringLiteral(" 1.회원전용 "), nullptr);
  auto* joinPage = commandButton(QStringLiteral("JoinPage"), QStringLiteral(" 2.회원가입안내 "), nullptr);
  // The address is looked up at the click, so a change in the settings file counts without
  // reopening the dialog. A failure of the lookup is shown rather than thrown out of the slot,
  // which Qt does not support.
  connect(memberPage, &QPushButton::clicked, this,
          [] { runShowingFailure([] { xOpenInBrowser(cmsMemberPage(xHelpSite())); }); });
  connect(joinPage, &QPushButton::clicked, this,
          [] { runShowingFailure([] { xOpenInBrowser(cmsJoinPage(xHelpSite())); }); });
  auto* shared = commandButton(QStringLiteral("FetchShared"), QStringLiteral(" 서버에서 환경설정 가져오기"), nullptr);
  connect(shared, &QPushButton::clicked, this, &TFormSLCashHelp::fetchSharedSettings);
  links->addWidget(memberPage);
  links->addWidget(joinPage);
  links->addStretch();
  links->addWidget(shared);
  layout->addLayout(links);

  auto* manager = new QFormLayout;
  manager->addRow(QStringLiteral("수납관리 관리자코드"), m_managerCode);
  auto* managerBox = new QWidget;
  // showEvent() finds this box by its object name and dereferences the result, so the two names
  // must stay equal. The box wraps label and edit so that both are hidden together.
  managerBox->setObjectName(QStringLiteral("ManagerCode"));
  managerBox->setLayout(manager);
  layout->addWidget(managerBox);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLCashHelp::cashTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  // Pairs and captions run in parallel: entry i of both describes the same notice, its flag first
  // and its text second.
  const std::pair<bool CmsLinkSettings::*, QString CmsLinkSettings::*> notices[] = {
      {&CmsLinkSettings::CashMsgOk1, &CmsLinkSettings::CashMsg1},
      {&CmsLinkSettings::CashMsgOk2, &CmsLinkSettings::CashMsg2},
      {&CmsLinkSettings::CashMsgOk3, &CmsLinkSettings::CashMsg3}};
  const char16_t* const captions[] = {u"1. 출금요청시 문자전송", u"2. 출금완료시 문자전송", u"3. 출금실패시 문자전송"};
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(check(QString::fromUtf16(captions[i]), notices[i].first));
    layout->addWidget(edit(notices[i].second, 80));
  }
  auto* sender = new QFormLayout;
  sender->addRow(QStringLiteral("회신번호"), edit(&CmsLinkSettings::CashMobile, 14));
  layout->addLayout(sender);
  layout->addWidget(new QLabel(QStringLiteral("변수) .고객명 .예금주 .출금일 .출금액 .출금은행 .출금계좌")));
  m_importOld = new QCheckBox(QStringLiteral("구버전에서의 저장값 가져오기"));
  // Only ticking imports. Unticking does not bring the former texts back, and since the box is not
  // in m_checks, fill() leaves it ticked; a second import needs it unticked first.
  connect(m_importOld, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ImportOldSettings();
  });
  layout->addWidget(m_importOld);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLCashHelp::virtualTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(check(QStringLiteral("자동이체 회원은 출금은행을 가상계좌 은행으로 합니다"), &CmsLinkSettings::VirtBankOK));
  auto* bank = new QHBoxLayout;
  bank->addWidget(check(QStringLiteral("기본 가상계좌 은행"), &CmsLinkSettings::VirtBaseOK));
  // The box is both registered through edit() and kept in a member, because chooseBank() writes
  // the chosen bank into it.
  m_virtBase = edit(&CmsLinkSettings::VirtBase, 24);
  bank->addWidget(m_virtBase);
  m_bankButton = commandButton(QStringLiteral("BankButton"), QStringLiteral("..."), nullptr);
  connect(m_bankButton, &QPushButton::clicked, this, &TFormSLCashHelp::chooseBank);
  bank->addWidget(m_bankButton);
  layout->addLayout(bank);
  const std::pair<bool CmsLinkSettings::*, QString CmsLinkSettings::*> notices[] = {
      {&CmsLinkSettings::VirtMsgOk1, &CmsLinkSettings::VirtMsg1},
      {&CmsLinkSettings::VirtMsgOk2, &CmsLinkSettings::VirtMsg2},
      {&CmsLinkSettings::VirtMsgOk3, &CmsLinkSettings::VirtMsg3}};
  const char16_t* const captions[] = {u"1. 가상계좌 발급시 문자전송", u"2. 입금확인시 문자전송", u"3. 입금요청시 문자전송"};
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(check(QString::fromUtf16(captions[i]), notices[i].first));
    layout->addWidget(edit(notices[i].second, 80));
  }
  auto* sender = new QFormLayout;
  sender->addRow(QStringLiteral("회신번호"), edit(&CmsLinkSettings::VirtMobile, 14));
  layout->addLayout(sender);
  layout->addWidget(
      new QLabel(QStringLiteral("변수) .고객명 .고객정보 .입금일자 .입금액 .은행명 .계좌번호 .예금주 .약정")));
  layout->addStretch();
  return tab;
}

void TFormSLCashHelp::showEvent(QShowEvent* event) {
  const bool filled = runShowingFailure([this] {
    setFormColor(this, xColor());
    LoadSettings(false);
    xReadPosition(this, kCashHelpDialogPositionKey, kCashHelpDialogDefaultTop, kCashHelpDialogDefaultLeft);
  });
  // Taken at each show, not in the constructor: chooseVirtualBank is a public member that the host
  // can set only after construction, and it has to be set before showing for the button to be
  // enabled.
  m_bankButton->setEnabled(static_cast<bool>(chooseVirtualBank));
  findChild<QWidget*>(QStringLiteral("ManagerCode"))->setVisible(xCanSUP());
  QDialog::showEvent(event);
  if (!filled) reject();
}

void TFormSLCashHelp::fill(const CmsLinkSettings& settings) {
  for (const auto& [box, field] : m_checks) box->setChecked(settings.*field);
  for (const auto& [box, field] : m_edits) box->setText(settings.*field);
  // "1" and "2" select their own buttons and any other value, an empty one included, selects 3, so
  // one button is checked after every fill.
  const int mode = settings.CMS == u"1" ? 1 : settings.CMS == u"2" ? 2 : 3;
  m_mode->button(mode)->setChecked(true);
}

void TFormSLCashHelp::LoadSettings(bool fromShared) {
  if (!fromShared) {
    // The password and the manager code stay in the store: their boxes
    // start empty.
    fill(loadCmsLinkSettings());
    m_password->clear();
    m_managerCode->clear();
    m_password->setEchoMode(QLineEdit::Password);
    // The echo mode is reset as well, since F3 may have left the box readable when the dialog was
    // last used.
    m_tabs->setCurrentIndex(0);
    return;
  }
  const QString shared = cmsSharedSettingsFile();
  if (!QFileInfo::exists(shared)) {
    xShowMsg(QStringLiteral("정보를 가져올 수 없습니다"));
    return;
  }
  // Starting from page() keeps what the boxes hold for each text the shared file lacks. Flags
  // differ: one that is absent there reads as off, so a ticked notice is unticked. The boxes
  // change only after the read has succeeded, because it works on a local copy.
  CmsLinkSettings settings = page();
  readCmsLinkSettings(shared, settings);
  fill(settings);
  m_tabs->setCurrentIndex(0);
}

void TFormSLCashHelp::fetchSharedSettings() {
  if (xAsk(QStringLiteral("가상계좌 관련하여 서버위치의 환경설정을 가져오겠습니까 ?")))
    runShowingFailure([this] { LoadSettings(true); });
}

void TFormSLCashHelp::ImportOldSettings() {
  runShowingFailure([this] {
    // The import touches only the three auto-transfer notices and their sender number; going
    // through page() carries all other unsaved input across the refill.
    CmsLinkSettings settings = page();
    importOldCashSettings(settings);
    fill(settings);
  });
}

void TFormSLCashHelp::chooseBank() {
  // The button is disabled without a chooser, but this method is public, and calling an empty
  // std::function would throw.
  if (!chooseVirtualBank) return;
  // A cancelled choice returns no value and leaves the box as it was.
  if (const std::optional<QString> bank = chooseVirtualBank()) m_virtBase->setText(*bank);
}

CmsLinkSettings TFormSLCashHelp::page() const {
  CmsLinkSettings settings;
  for (const auto& [box, field] : m_checks) settings.*field = box->isChecked();
  for (const auto& [box, field] : m_edits) settings.*field = box->text();
  const int mode = m_mode->checkedId();
  // Before the first fill no button is checked and checkedId() is -1, which is taken as mode 1;
  // otherwise the id 1 to 3 is stored as it is.
  settings.CMS = QString::number(mode < 1 ? 1 : mode);
  settings.UserPW = m_password->text();
  return settings;
}

void TFormSLCashHelp::SaveSettings() {
  const bool saved = runShowingFailure([this] {
    CmsLinkSettings settings = page();
    // saveCmsLinkSettings() always writes UserPW, so an empty box has to be replaced by the stored
    // password here, or saving any other setting would blank it.
    if (settings.UserPW.isEmpty()) settings.UserPW = loadCmsLinkSettings().UserPW;
    saveCmsLinkSettings(settings);
    // The right is asked again here, not inferred from the box being visible. An empty box leaves
    // the stored code alone. This comes after the settings are written, so a failure there leaves
    // the code unchanged too.
    if (xCanSUP() && !m_managerCode->text().isEmpty()) setCmsManagerCode(m_managerCode->text());
  });
  if (saved) done(QDialog::Accepted);
}

// Runs for saving and cancelling alike; a position that cannot be written is reported, and the
// dialog still closes.
void TFormSLCashHelp::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kCashHelpDialogPositionKey); });
  QDialog::done(result);
}

void TFormSLCashHelp::keyPressEvent(QKeyEvent* event) {
  // F3 and F4 change only how the password box displays its text, not the text itself. Esc falls
  // to the default branch, where QDialog rejects.
  switch (event->key()) {
    case Qt::Key_F12:
      SaveSettings();
      return;
    case Qt::Key_F3:
      m_password->setEchoMode(QLineEdit::Normal);
      return;
    case Qt::Key_F4:
      m_password->setEchoMode(QLineEdit::Password);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
