/*
 * Builds the settings window from nine tabbed pages whose controls all sit in one struct, fills
 * them when the window is first shown and writes them back on save. The page builders must run
 * before anything else in the constructor that looks a control up, since the exclusions, the
 * consoles, loading and saving all go through m_controls. The first show event loads section SET
 * and then the carriers' accounts, which also opens the consoles. SaveSettings turns the controls
 * back into accounts, typed passwords and key values, and done() closes the consoles and keeps the
 * window's position.
 */
#include "callmark/settings/caller_settings_window.h"
#include "callmark/popup/window_frame.h"

#include "platform/failure.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "callmark/settings/caller_set_section.h"
#include "callmark/settings/caller_settings.h"
#include "callmark/settings/carrier_consoles.h"
#include "callmark/settings/line_names_window.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/callmark_font.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCallerSettingsWindowPositionKey = QStringLiteral("SLCallerSet2");
constexpr int kCallerSettingsWindowDefaultTop = 120;
constexpr int kCallerSettingsWindowDefaultLeft = 40;
// Lines 1 to 3 of the LG U+ lines are those F3 shows.
constexpr int kRevealedLgLines = 3;

// Counterpart of the test in loadSettings, where only "Y" checks a box.
QString flagText(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// The stored password itself does not enter the edit; only a hint that one exists is shown, as
// placeholder text. text() therefore stays empty until the user types, which is what typedPassword
// relies on.
void setStoredHint(TxEdit* password, const QString& stored) {
  password->clear();
  password->setPlaceholderText(stored.isEmpty() ? QString() : QStringLiteral("(설정됨)"));
}

// An empty edit becomes nullopt, which writeCarrierAccounts takes as "keep the stored one". The
// text is not trimmed, so a single space already counts as a typed password.
std::optional<QString> typedPassword(const TxEdit* password) {
  const QString typed = password->text();
  return typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
}

}  // namespace

TFormSLCallerSet::TFormSLCallerSet(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TFormSLCallerSet"));
  setWindowTitle(QStringLiteral(" 환경설정"));
  setFont(callmarkFont());

  m_pages = new QTabWidget(this);
  // The nine tabs side by side are wider than a small screen: on one they
  // scroll (Ctrl+Tab reaches each), and the window is as wide as its
  // widest page, not as its row of tabs.
  m_pages->setUsesScrollButtons(true);
  // Their arrows show no mark of the keyboard: Tab goes from the tabs to the
  // page, the arrows are the mouse's (the keys scroll the tabs themselves).
  for (QToolButton* arrow : m_pages->tabBar()->findChildren<QToolButton*>()) arrow->setFocusPolicy(Qt::NoFocus);
  // The order here is the order of the tabs, and the numbers in the captions follow it.
  const QList<std::pair<QString, QWidget* (*)(SettingsControls&, QWidget*)>> pages{
      {QStringLiteral(" 1.기본설정A "), &buildBasicPageA},      {QStringLiteral(" 2.기본설정B "), &buildBasicPageB},
      {QStringLiteral(" 3.단말기 모델 "), &buildDevicePage},    {QStringLiteral(" 4.통신포트 "), &buildPortPage},
      {QStringLiteral(" 5. KT OPEN API "), &buildKtPage},       {QStringLiteral(" 6.인터넷전화(070) "), &buildLgPage},
      {QStringLiteral(" 7.수신제한 "), &buildFilterPage},       {QStringLiteral(" 8.외출중 알림 "), &buildAwayPage},
      {QStringLiteral(" 9.화면표시 "), &buildDisplayPage}};
  // Each builder enters its controls into m_controls, so the struct is complete only after this
  // loop. The connections below take their pointers from it.
  for (const auto& [caption, build] : pages) m_pages->addTab(build(m_controls, m_pages), caption);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages, 1);
  layout->addLayout(saveCancelBar(this, QStringLiteral("   저장[F12]"), [this] { return SaveSettings(); }));
  layout->setSizeConstraint(QLayout::SetFixedSize);  // the size of its largest page, not the stored one

  connect(m_controls.moreLineNames, &QPushButton::clicked, this, &TFormSLCallerSet::editMoreLineNames);
  // Its constructor disables and connects the console buttons, so it needs the finished pages. The
  // carrier controls behind them are made later, by open() in loadAccounts.
  m_consoles = new CarrierConsoles(m_controls, this);
  connectExclusions();
}

void TFormSLCallerSet::connectExclusions() {
  // Both boxes are looked up once, by key; a page must have entered each key, as value() gives a
  // null pointer for an unknown one. The handler listens to clicked, which setChecked does not
  // emit, so clearing the other box or loading stored values sets off no further exclusion.
  const auto excludes = [this](const char* clicked, const char* other) {
    QCheckBox* box = m_controls.flags.value(QLatin1String(clicked));
    QCheckBox* cleared = m_controls.flags.value(QLatin1String(other));
    connect(box, &QCheckBox::clicked, this, [cleared](bool checked) {
      if (checked) cleared->setChecked(false);
    });
  };
  excludes("TopOn", "SCRON");
  excludes("SCRON", "TopOn");
  // One way only: checking OKCALL clears BIGON, but checking BIGON leaves OKCALL as it is.
  excludes("OKCALL", "BIGON");
}

void TFormSLCallerSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the window is shown again. Loading a second time would
  // overwrite what the user has typed so far.
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] {
    setFormColor(this, xColor());
    loadSettings();
    loadAccounts();
    m_pages->setCurrentIndex(0);
    xReadPosition(this, kCallerSettingsWindowPositionKey, kCallerSettingsWindowDefaultTop, kCallerSettingsWindowDefaultLeft);
    // Has to follow xReadPosition, as it works on the position just read.
    keepInsideWorkArea(this);
  });
}

void TFormSLCallerSet::loadSettings() {
  const CallerSetValues values = readCallerSet(settingsWindowKeys());
  // The hash decides which keys are loaded: a new box needs only an entry in flags to be loaded
  // here and saved in SaveSettings. Any value other than "Y" leaves the box unchecked.
  for (auto it = m_controls.flags.cbegin(); it != m_controls.flags.cend(); ++it)
    it.value()->setChecked(values.value(it.key()) == u"Y");
  for (auto it = m_controls.texts.cbegin(); it != m_controls.texts.cend(); ++it)
    it.value()->setText(values.value(it.key()));

  // Any other code leaves every device unchecked.
  m_controls.devices->setExclusive(false);
  // An exclusive group refuses to uncheck its checked button, so this loop works only while
  // exclusivity is off.
  for (QAbstractButton* button : m_controls.devices->buttons()) button->setChecked(false);
  bool isCode = false;
  // Text that is not a number leaves isCode false and no button is looked up; a number without a
  // button gives a null pointer. With "3", the button whose id is 3 is checked, if there is one.
  const int code = values.value(QStringLiteral("CIDIS")).toInt(&isCode);
  if (QAbstractButton* device = isCode ? m_controls.devices->button(code) : nullptr) device->setChecked(true);
  // From here on a click on one device unchecks the others again.
  m_controls.devices->setExclusive(true);

  (values.value(QStringLiteral("SCRIS")) == u"2" ? m_controls.narrowWindow : m_controls.standardWindow)
      ->setChecked(true);
  (values.value(QStringLiteral("LINIS")) == u"11" ? m_controls.tenRows : m_controls.sixRows)->setChecked(true);
}

void TFormSLCallerSet::loadAccounts() {
  // Comes before the password reads below: readCarrierAccounts moves passwords still held in the
  // file into the store, and ktPassword() and lgPassword() look only in the store.
  const CarrierAccounts accounts = readCarrierAccounts();
  m_consoles->open(accounts);
  m_controls.ktUsed->setChecked(accounts.kt.used);
  m_controls.ktId->setText(accounts.kt.userId);
  setStoredHint(m_controls.ktPassword, ktPassword());
  setStoredHint(m_controls.ktAuthKey, ktAuthKey());
  m_controls.ktConnection->clear();
  m_controls.lgUsed->setChecked(accounts.lgUsed);
  m_controls.lgOwnLine->setCurrentIndex(accounts.lgOwnLine);
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LgLine& lg = accounts.lg[line - 1];
    const LgLineControls& row = m_controls.lg[line - 1];
    row.used->setChecked(lg.used);
    row.number->setText(lg.number);
    setStoredHint(row.password, lgPassword(line));
    row.forwardTarget->setText(lg.forwardTarget);
    row.forwardStart->setText(lg.forwardStart);
    row.forwardKind->setCurrentIndex(lg.forwardKind);
  }
  // Masks the edits again in case F3 had shown them in clear.
  showPasswords(false);
}

// The two bridge addresses keep their defaults here, whatever the file says. That does no harm,
// because writeCarrierAccounts does not write them.
CarrierAccounts TFormSLCallerSet::typedAccounts() const {
  CarrierAccounts accounts;
  accounts.kt = {m_controls.ktUsed->isChecked(), m_controls.ktId->text()};
  accounts.lgUsed = m_controls.lgUsed->isChecked();
  accounts.lgOwnLine = m_controls.lgOwnLine->currentIndex();
  for (int line = 0; line < kLgLineCount; ++line) {
    const LgLineControls& row = m_controls.lg[line];
    // The values must stand in the order of LgLine's members. Number, target and start are all
    // strings, so swapping two of them would still compile.
    accounts.lg[line] = {row.used->isChecked(), row.number->text(), row.forwardTarget->text(),
                         row.forwardStart->text(), row.forwardKind->currentIndex()};
  }
  return accounts;
}

CarrierPasswords TFormSLCallerSet::typedPasswords() const {
  CarrierPasswords passwords;
  passwords.kt = typedPassword(m_controls.ktPassword);
  passwords.ktAuthKey = typedPassword(m_controls.ktAuthKey);
  for (int line = 0; line < kLgLineCount; ++line) passwords.lg[line] = typedPassword(m_controls.lg[line].password);
  return passwords;
}

// runShowingFailure turns a thrown Failure into a message box and false, so the window stays open.
// The mobile number is tested first, so a bad one ends the save before either write.
bool TFormSLCallerSet::SaveSettings() {
  return runShowingFailure([this] {
    const QString ownMobile = m_controls.texts.value(QStringLiteral("MYCALL"))->text().trimmed();
    // An empty number passes, because all_of holds for an empty range.
    if (!std::all_of(ownMobile.cbegin(), ownMobile.cend(), isAwayNumberCharacter))
      throw Failure(Failure::Kind::InvalidArgument,
                    QStringLiteral("알림이 휴대폰 번호에는 숫자와 '-'만 입력할 수 있습니다."));
    // The accounts first: an id that cannot be stored stops the save
    // before anything is written.
    writeCarrierAccounts(typedAccounts(), typedPasswords());
    CallerSetValues values;
    for (auto it = m_controls.flags.cbegin(); it != m_controls.flags.cend(); ++it)
      values.insert(it.key(), flagText(it.value()->isChecked()));
    for (auto it = m_controls.texts.cbegin(); it != m_controls.texts.cend(); ++it)
      values.insert(it.key(), it.value()->text());
    // checkedId() is -1 when no device is checked. CIDIS is then written empty, which loadSettings
    // reads back as no device.
    const int device = m_controls.devices->checkedId();
    values.insert(QStringLiteral("CIDIS"), device < 0 ? QString() : QString::number(device));
    // loadSettings compares with exactly "2" here and "11" below, so these texts must match its
    // tests.
    values.insert(QStringLiteral("SCRIS"), m_controls.narrowWindow->isChecked() ? QStringLiteral("2")
                                                                                : QStringLiteral("1"));
    values.insert(QStringLiteral("LINIS"), m_controls.tenRows->isChecked() ? QStringLiteral("11")
                                                                           : QStringLiteral("06"));
    writeCallerSet(settingsWindowKeys(), values);
  });
}

void TFormSLCallerSet::showPasswords(bool clear) {
  const QLineEdit::EchoMode mode = clear ? QLineEdit::Normal : QLineEdit::Password;
  m_controls.ktPassword->setEchoMode(mode);
  m_controls.ktAuthKey->setEchoMode(mode);
  for (int line = 0; line < kRevealedLgLines; ++line) m_controls.lg[line].password->setEchoMode(mode);
}

void TFormSLCallerSet::editMoreLineNames() {
  TFormSLCallerPortSet names(this);
  names.exec();
}

void TFormSLCallerSet::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F12:
      // Closes only after a successful save; otherwise the message has been shown and the typed
      // values remain.
      if (SaveSettings()) accept();
      return;
    case Qt::Key_F3:
      showPasswords(true);
      return;
    case Qt::Key_F4:
      showPasswords(false);
      return;
    default:
      // Esc reaches QDialog this way, which rejects the dialog and so ends in done().
      QDialog::keyPressEvent(event);
  }
}

// QDialog's accept() and reject() both come through here. The consoles log out first, and the
// position is taken while the window is still up. A failure to write the position is shown but
// does not keep the window from closing.
void TFormSLCallerSet::done(int result) {
  m_consoles->close();
  runShowingFailure([this] { xWritePosition(this, kCallerSettingsWindowPositionKey); });
  QDialog::done(result);
}
