// The member, balance and certificate pages of TFormSLTaxBaro.
#include "foundation/edit/postcode_mask.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "tax/etax/etax_account.h"
#include "tax/etax/etax_link_screen.h"
#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_service.h"
#include "tax/identity/office_identity.h"
#include "tax/invoices/tax_amounts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kReadOnlyGrey(0xEB, 0xEB, 0xEB);
const QString kNoCount = QStringLiteral("-------");

// One row of the member page. The key ties three things together: the text in EtaxSettings
// (memberValue), the entry in m_fields and the widget's object name.
struct MemberField {
  const char* key;
  const char16_t* caption;
  // Null means free text without an input mask.
  const char* mask;
  // The longest text in characters, not a size on screen; "999-99-99999" fills its 12 exactly.
  int width;
};
// The postcode box takes the mask of every postcode box (kPostcodeMask).
const MemberField kMemberFields[] = {
    {"NO", u"사업자등록번호", "999-99-99999", 12}, {"COMP", u"업체명", nullptr, 24},
    {"NAME", u"대표자명", nullptr, 10},            {"POST", u"우편번호", nullptr, 7},
    {"ADDR1", u"사업장주소1", nullptr, 32},        {"ADDR2", u"사업장주소2", nullptr, 32},
    {"UP", u"업태", nullptr, 40},                  {"JONG", u"종목", nullptr, 40},
    {"TEL1", u"전화번호1", nullptr, 14},           {"TEL2", u"전화번호2", nullptr, 14},
    {"CONTACT", u"담당자명", nullptr, 30},         {"JUMIN", u"담당자주민번호", "999999-9999999", 14},
    {"MOBILE", u"담당자휴대폰", nullptr, 20},      {"EMAIL", u"담당자이메일", nullptr, 40},
    {"ID", u"아이디", nullptr, 20},                {"PW", u"패스워드", nullptr, 20},
};

// The settings' member texts by key.
QString* memberValue(EtaxSettings& settings, const QString& key) {
  // Every key in kMemberFields needs an entry here. An unknown key would yield a null member
  // pointer, and dereferencing that is undefined, so a new field has to be added to both tables.
  static const QHash<QString, QString EtaxSettings::*> kFields{
      {QStringLiteral("NO"), &EtaxSettings::NO},       {QStringLiteral("COMP"), &EtaxSettings::COMP},
      {QStringLiteral("NAME"), &EtaxSettings::NAME},   {QStringLiteral("POST"), &EtaxSettings::POST},
      {QStringLiteral("ADDR1"), &EtaxSettings::ADDR1}, {QStringLiteral("ADDR2"), &EtaxSettings::ADDR2},
      {QStringLiteral("UP"), &EtaxSettings::UP},       {QStringLiteral("JONG"), &EtaxSettings::JONG},
      {QStringLiteral("TEL1"), &EtaxSettings::TEL1},   {QStringLiteral("TEL2"), &EtaxSettings::TEL2},
      {QStringLiteral("CONTACT"), &EtaxSettings::CONTACT}, {QStringLiteral("JUMIN"), &EtaxSettings::JUMIN},
      {QStringLiteral("MOBILE"), &EtaxSettings::MOBILE}, {QStringLiteral("EMAIL"), &EtaxSettings::EMAIL},
      {QStringLiteral("ID"), &EtaxSettings::ID},       {QStringLiteral("PW"), &EtaxSettings::PW},
  };
  return &(settings.*kFields.value(key));
}

void setEditable(QLineEdit* field, bool editable) {
  field->setReadOnly(!editable);
  // A locked field also leaves the tab order and takes no click, so the grey boxes are skipped
  // when moving through the page.
  field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : kReadOnlyGrey);
  field->setPalette(palette);
}

}  // namespace

QWidget* TFormSLTaxBaro::buildMemberPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout;
  int i = 0;
  for (const MemberField& field : kMemberFields) {
    auto* edit = new QLineEdit(page);
    const QString key = QString::fromLatin1(field.key);
    // Gives names such as "EditNO" and "EditPOST".
    edit->setObjectName(QStringLiteral("Edit") + key);
    if (field.mask) edit->setInputMask(QString::fromLatin1(field.mask));
    if (key == u"POST") edit->setInputMask(QString::fromLatin1(kPostcodeMask));
    edit->setMaxLength(field.width);
    if (key == u"PW") edit->setEchoMode(QLineEdit::Password);
    // LoadEtaxSettings and memberPage walk this map to fill and read the page, so a field left out
    // of it would be neither shown nor sent.
    m_fields.insert(key, edit);
    auto* caption = new QLabel(QString::fromUtf16(field.caption), page);
    caption->setBuddy(edit);
    // Two fields share a row, each taking a caption and an edit column: the sixth field (i = 5)
    // lands in row 2, columns 2 and 3.
    grid->addWidget(caption, i / 2, (i % 2) * 2);
    grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  m_passwordChange = new QCheckBox(QStringLiteral("패스워드 변경"), page);
  m_passwordChange->setObjectName(QStringLiteral("CheckBoxPassword"));
  // Ticking the box is what unlocks the password of an existing member; updateMember later reads
  // the same box to decide whether the password is to be changed.
  connect(m_passwordChange, &QCheckBox::toggled, this, [this](bool on) { setPasswordEditable(on); });
  // After 16 fields i is 16, which puts the box in row 9 under the right-hand edits and leaves row
  // 8 empty.
  grid->addWidget(m_passwordChange, i / 2 + 1, 3);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(addButton(page, "BitBtnCheck", QStringLiteral("가입여부확인"), [this] { checkMembership(); }));
  buttons->addWidget(addButton(page, "BitBtnJoin", QStringLiteral("신규회원가입"), [this] { registerMember(); }));
  buttons->addWidget(addButton(page, "BitBtnUpdate", QStringLiteral("회원정보수정"), [this] { updateMember(); }));
  buttons->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addStretch();
  return page;
}

QWidget* TFormSLTaxBaro::buildBalancePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // These names are what showBalance looks the labels up by; until it runs they show the dashes.
  for (const char* name : {"LabelBalance", "LabelCost1", "LabelCost2", "LabelCount1", "LabelCount2", "LabelCount3"})
    layout->addWidget(addLabel(page, name, kNoCount));
  layout->addWidget(addButton(page, "BitBtnBalance", QStringLiteral("여기를 클릭하면 현재 잔액을 보여줍니다"),
                              [this] { showBalance(); }));
  layout->addWidget(addButton(page, "BitBtnCharge", QStringLiteral("여기를 클릭하면 잔액을 충전할 수 있습니다"),
                              [this] { openPage(EtaxPage::CashCharge); }));
  layout->addWidget(addButton(page, "BitBtnHome", QStringLiteral("여기를 클릭하면 회원전용 홈페이지에 연결합니다 "),
                              [this] { openPage(EtaxPage::MemberHome); }));
  layout->addStretch();
  return page;
}

QWidget* TFormSLTaxBaro::buildCertificatePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // Shows dashes until showCertificateExpiry puts in the service's answer.
  layout->addWidget(addLabel(page, "LabelExpiry", kNoCount));
  layout->addWidget(addButton(page, "BitBtnExpiry", QStringLiteral("여기를 클릭하면 만료일을 보여줍니다"),
                              [this] { showCertificateExpiry(); }));
  layout->addWidget(addButton(page, "BitBtnCert", QStringLiteral("여기를 클릭하면 공인인증서를 등록합니다"),
                              [this] { openPage(EtaxPage::Certificate); }));
  layout->addWidget(addButton(page, "BitBtnSeal", QStringLiteral("여기를 클릭하면 인감을 등록합니다"),
                              [this] { openPage(EtaxPage::Seal); }));
  layout->addStretch();
  return page;
}

// --- The member page ---------------------------------------------------------------

void TFormSLTaxBaro::LoadEtaxSettings() {
  // Unless the link holds its settings, this reads the data folder again, so whatever was typed
  // but not saved is replaced by the stored values.
  m_link->LoadEtaxSettings(m_dataFolder);
  EtaxSettings settings = m_link->settings();
  // The baseline for later: sendMemberPage passes it along with the page, so that what the person
  // changed can be told from what was merely shown.
  m_memberOpened = settings;
  // MODE "OK" marks an office that has signed up. It opens the member home page and the password
  // box, and closes the sign-up button.
  const bool member = settings.MODE == u"OK";
  button(QStringLiteral("BitBtnHome"))->setEnabled(member);
  for (const char* key : {"FILE", "ETC1", "ETC2"}) {
    const QString name = QString::fromLatin1(key);
    const QString& value = name == u"FILE" ? settings.FILE : (name == u"ETC1" ? settings.ETC1 : settings.ETC2);
    m_options.value(name)->setChecked(value == u"Y");
  }
  for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) it.value()->setText(*memberValue(settings, it.key()));
  button(QStringLiteral("BitBtnJoin"))->setEnabled(!member);
  m_passwordChange->setEnabled(member);
  // Unticking emits toggled only if the box was ticked, which is why the password is also locked
  // directly below.
  m_passwordChange->setChecked(false);
  // The ID stays locked after every load; checkMembership unlocks it when the service says the
  // office is not a member.
  setIdEditable(false);
  setPasswordEditable(false);
  // Sending invoices needs the session's right to change data, whatever the membership.
  button(QStringLiteral("BitBtnSend"))->setEnabled(xCanChange());
}

EtaxSettings TFormSLTaxBaro::memberPage() const {
  // Starts from the loaded settings so that values without a box on this page, such as SERVICE or
  // CERTKEY, are carried along unchanged. A masked field keeps its separators in text(), so an
  // empty business number reads as "--".
  EtaxSettings page = m_link->settings();
  for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) *memberValue(page, it.key()) = it.value()->text();
  return page;
}

void TFormSLTaxBaro::setPasswordEditable(bool editable) { setEditable(m_fields.value(QStringLiteral("PW")), editable); }
void TFormSLTaxBaro::setIdEditable(bool editable) { setEditable(m_fields.value(QStringLiteral("ID")), editable); }

bool TFormSLTaxBaro::CheckMemberInput() {
  // Checks the page as typed. On false the person has already seen the reason, so callers simply
  // return.
  const QString problem = memberInputProblem(memberPage());
  if (problem.isEmpty()) return true;
  xShowMsg(problem);
  return false;
}

// The membership is asked for the number as it stands now: the one the
// person typed, or, left as it was shown, the one the data folder holds
// (another PC may have saved another since the page was filled), which the
// page then shows.
void TFormSLTaxBaro::checkMembership() {
  runShowingFailure([this] {
    EtaxSettings page = memberPage();
    // Equal to the number first shown means the person did not edit it, so the stored one may
    // replace it. A number that was typed is kept and asked about as it is.
    if (page.NO.trimmed() == m_memberOpened.NO.trimmed()) {
      m_link->LoadEtaxSettings(m_dataFolder);
      page.NO = m_link->settings().NO;
      // The baseline moves with the field; otherwise a number refreshed from the folder would look
      // like the person's own change at the next send.
      m_memberOpened.NO = page.NO;
      m_fields.value(QStringLiteral("NO"))->setText(page.NO);
    }
    MembershipCheck check;
    // The leading :: picks the free function in etax_account.h; without it the name would find
    // this member function.
    awaitService(QStringLiteral("가입여부를 확인하는 중입니다..."),
                 [&](const EtaxService& service) { check = ::checkMembership(service, page); });
    // Sign-up needs an ID and a password of the person's choosing, so both are unlocked together
    // with the button. Any other answer leaves the page's locks as they are.
    if (check.notMember) {
      button(QStringLiteral("BitBtnJoin"))->setEnabled(true);
      setIdEditable(true);
      setPasswordEditable(true);
    }
    xShowMsg(check.message);
  });
}

// A sign-up the service refused keeps nothing: the office's identity stays
// as it was for every PC, and the page keeps what was typed for another try.
void TFormSLTaxBaro::registerMember() {
  runShowingFailure([this] {
    if (!CheckMemberInput()) return;
    // Taken by value before any question or wait, so the service gets the values that were just
    // checked.
    const EtaxSettings page = memberPage();
    const bool taken = sendMemberPage(QStringLiteral("이 화면의 값으로 서비스에 회원가입하고 저장할까요?"),
                                      QStringLiteral("회원가입을 신청하는 중입니다..."),
                                      [&](const EtaxService& service) { return ::registerMember(service, page); });
    // Covers both a refusal by the service and a "no" to the question. In the second case
    // sendMemberPage has already reloaded the page.
    if (!taken) {
      setIdEditable(false);
      setPasswordEditable(false);
      return;
    }
    xShowMsg(QStringLiteral("정상적으로 회원가입이 되었습니다"));
    // Reloads what was kept, which locks the ID and password again and sets the buttons by the
    // stored MODE.
    LoadEtaxSettings();
  });
}

bool TFormSLTaxBaro::sendMemberPage(const QString& doing, const QString& waiting,
                                    const std::function<qint64(const EtaxService&)>& call) {
  // Puts the changed identity values before the person; a "no" sends nothing and ends in the
  // Declined case below.
  const auto ask = [&](const QList<IdentityChange>& changes) {
    return xAsk(identityChangeQuestion(changes, doing + QStringLiteral("\n(아니오: 보내지 않고 바뀐 값을 화면에 불러옵니다)")));
  };
  // Filled during the wait and shown after it. It doubles as the outcome: an empty text means the
  // service took the page.
  QString refusal;
  const auto send = [&] {
    awaitService(waiting, [&](const EtaxService& service) {
      const qint64 answer = call(service);
      // The text is fetched here, while the service client is at hand, because it exists only
      // inside this call.
      if (answer < 0) refusal = errorText(service, answer);
    });
    return refusal.isEmpty();
  };
  // The link does the whole sequence under the lock of the settings file: question, send, save.
  // The three cases tell how far it got.
  switch (m_link->SendMemberPage(m_dataFolder, memberPage(), m_memberOpened, true, ask, send)) {
    case IdentitySend::Kept:
      return true;
    case IdentitySend::NotTaken:
      xShowMsg(refusal);
      return false;
    case IdentitySend::Declined:
      // The page goes back to the stored values, as the question announced.
      LoadEtaxSettings();
      return false;
  }
  // Not reached for the three outcomes above; it gives every path a return value.
  return false;
}

void TFormSLTaxBaro::updateMember() {
  runShowingFailure([this] {
    if (!CheckMemberInput()) return;
    const EtaxSettings page = memberPage();
    // Read before sending, since the LoadEtaxSettings that follows a success or a "no" clears the
    // box.
    const bool changePassword = m_passwordChange->isChecked();
    const bool taken = sendMemberPage(
        QStringLiteral("이 화면의 값으로 서비스의 회원정보를 바꾸고 저장할까요?"), QStringLiteral("회원정보를 변경하는 중입니다..."),
        [&](const EtaxService& service) { return ::updateMember(service, page, changePassword); });
    // After a refusal the typed values stay in place for correction and another try.
    if (!taken) return;
    xShowMsg(QStringLiteral("정상적으로 회원정보가 변경되었습니다"));
    setIdEditable(false);
    setPasswordEditable(false);
    LoadEtaxSettings();
  });
}

// --- Balance, certificate and the service's pages ----------------------------------

void TFormSLTaxBaro::showBalance() {
  runShowingFailure([this] {
    const WaitCursor hourglass;
    EtaxBalance balance;
    QString balanceText, invoiceCostText, messageCostText;
    // The number comes from the loaded settings, so an unsaved edit on the member page does not
    // affect which office is asked about.
    const QString corpNum = m_link->settings().corpNum();
    awaitService(QStringLiteral("잔액을 조회하는 중입니다..."), [&](const EtaxService& service) {
      balance = readBalance(service, corpNum);
      // Each of the three answers is judged on its own: a negative one shows the service's text in
      // its label while the others still show their amounts. The texts are made here because
      // errorText needs the client.
      const auto shown = [&](qint64 answer, const QString& unit) {
        return answer < 0 ? errorText(service, answer) : taxAmountText(answer, QStringLiteral("9,999,999")) + unit;
      };
      balanceText = shown(balance.balance, QStringLiteral(" ( 원 )"));
      invoiceCostText = shown(balance.invoiceCost, QStringLiteral(" ( 세금계산서 )"));
      messageCostText = shown(balance.messageCost, QStringLiteral(" ( 문자메시지 )"));
    });
    // The labels are touched only after the wait has ended; the call itself fills plain strings.
    label(QStringLiteral("LabelBalance"))->setText(balanceText);
    label(QStringLiteral("LabelCost1"))->setText(invoiceCostText);
    label(QStringLiteral("LabelCost2"))->setText(messageCostText);
    // Works from the raw answers, not the label texts, to tell how many sends the balance covers.
    // Each count is optional, and a label is written only when its count has a value.
    const EtaxSendCounts counts = etaxSendCounts(balance.balance, balance.invoiceCost, balance.messageCost);
    const auto count = [this](const char* name, const std::optional<qint64>& value, const char16_t* unit) {
      if (value) label(QString::fromLatin1(name))->setText(QString::number(*value) + QString::fromUtf16(unit));
    };
    count("LabelCount1", counts.invoices, u" ( 세금계산서만 전송시 )");
    count("LabelCount2", counts.messages, u" ( 문자메시지만 전송시 )");
    count("LabelCount3", counts.both, u" ( 세금계산서+문자메시지 동시전송시 )");
  });
}

void TFormSLTaxBaro::showCertificateExpiry() {
  runShowingFailure([this] {
    QString expiry;
    // As with the balance, the office asked about is the one in the loaded settings, not the
    // number typed on the page.
    const QString corpNum = m_link->settings().corpNum();
    awaitService(QStringLiteral("인증서 만료일을 조회하는 중입니다..."),
                 [&](const EtaxService& service) { expiry = certificateExpiry(service, corpNum); });
    label(QStringLiteral("LabelExpiry"))->setText(expiry);
  });
}

void TFormSLTaxBaro::openPage(EtaxPage page) {
  // The page is captured by value, and the settings are copied below, so the address is asked for
  // with the values current at the click.
  runShowingFailure([this, page] {
    QString address;
    const EtaxSettings settings = m_link->settings();
    awaitService(QStringLiteral("전자세금계산서 서비스의 주소를 받는 중입니다..."),
                 [&](const EtaxService& service) { address = pageAddress(service, settings, page); });
    // The browser opens only once the address has come back; an exception during the wait skips
    // this step.
    xOpenInBrowser(address);
  });
}
