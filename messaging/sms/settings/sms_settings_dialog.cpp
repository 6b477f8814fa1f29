/*
 * Builds the two tabs in the constructor, loads the stored settings into them at the first
 * showing, and on OK or Esc gathers the controls back into one form to save. showForm() and form()
 * are each other's counterpart and must cover the same fields. Stored passwords never enter the
 * edits; a placeholder marks that one exists, and form() reads that mark back. The control arrays
 * are indexed by provider number, whereas the rows on screen follow the order of providerRows().
 */
#include "messaging/sms/settings/sms_settings_dialog.h"

#include "messaging/sms/web/sms_web_pages.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A provider's row on the first tab.
struct ProviderRow {
  // The number the settings use, which differs from the one in the caption: provider 4 is
  // captioned "2." and provider 2 is captioned "3.".
  int provider;
  const char* choice;
  QString caption;  // the captions carry their own numbering
  const char* id;
  const char* password;
  const char* signUp;
  // State at opening only; F3 can enable the button of provider 2 later.
  bool signUpEnabled;
  SmsSite site;
  QString signUpPath;
};

// In the order the captions number them.
const QList<ProviderRow>& providerRows() {
  // Built once, on the first call, and then shared. Rows may be reordered freely as long as each
  // keeps its provider number, but every provider needs one: the code that fills and reads the
  // controls goes through all the array entries.
  static const QList<ProviderRow> rows = {
      {1, "RadioButtonS1", QStringLiteral("1. 슈어엠 "), "xEditSMS_SID", "xEditSMS_SPW", "SpeedButtonSJoin1", true,
       SmsSite::Surem, QStringLiteral("/client/tarvisco/regist.asp")},
      {4, "RadioButtonS4", QStringLiteral("2. 엠소프트 "), "xEditSMS_4ID", "xEditSMS_4PW", "SpeedButton4Join", true,
       SmsSite::MSoft, QStringLiteral("/member/join.asp")},
      {2, "RadioButtonS2", QStringLiteral("3. 슈어엠2"), "xEditSMS_MID", "xEditSMS_MPW", "SpeedButtonSJoin2", false,
       SmsSite::Surem, QStringLiteral("/client/tarvisco1/regist.asp")},
      {3, "RadioButtonS3", QStringLiteral("4. 나무넷"), "xEditSMS_NID", "xEditSMS_NPW", "SpeedButtonNJoin", false,
       SmsSite::Namoonet, QStringLiteral("/gotoRedirect.asp?IDX=008&M=JOIN")},
      {5, "RadioButtonS5", QStringLiteral("5. 문자네2012 "), "xEditSMS_5ID", "xEditSMS_5PW", "SpeedButtonSJoin5", false,
       SmsSite::Munjane, QStringLiteral("/member/n_Agree.asp")},
  };
  return rows;
}

// Must not be empty, because form() takes a non-empty placeholder as the sign that a password is
// stored.
const QString kPasswordStored = QStringLiteral("(설정됨)");

TxEdit* accountEdit(const char* name, QWidget* parent) {
  TxEdit* edit = newTxEdit(parent, 0);
  edit->setObjectName(QLatin1String(name));
  edit->setMinimumWidth(140);
  return edit;
}

QCheckBox* checkBox(const char* name, const QString& text, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

// m_tabs is created in the initializer list because the tabs are added to it below. The controls
// hold no stored values until showEvent() loads them.
TFormSLSmsHelp::TFormSLSmsHelp(QWidget* parent) : QDialog(parent, Qt::Tool), m_tabs(new QTabWidget(this)) {
  setObjectName(QStringLiteral("TFormSLSmsHelp"));
  setWindowTitle(QStringLiteral(" 문자메시지 회원가입 "));
  m_tabs->setObjectName(QStringLiteral("PageControl1"));
  m_tabs->addTab(accountsTab(), QStringLiteral(" 1.회원가입 및 로그인 "));
  m_tabs->addTab(optionsTab(), QStringLiteral(" 2. 기본설정 "));

  auto* help = new QPushButton(QStringLiteral("도움말[F1]"), this);
  help->setObjectName(QStringLiteral("SpeedButtonHelp"));
  auto* ok = new QPushButton(QStringLiteral("확인[Esc]"), this);
  ok->setObjectName(QStringLiteral("BitBtnOk"));
  const auto openHelp = [] { xOpenHelpPage(QStringLiteral("u_cow194"), QStringLiteral("u")); };
  connect(help, &QPushButton::clicked, this, openHelp);
  connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, openHelp);
  connect(ok, &QPushButton::clicked, this, &TFormSLSmsHelp::save);
  // Index 1 is provider 2, the row captioned "3."; the disabled buttons of providers 3 and 5 stay
  // as they are.
  connect(new QShortcut(Qt::Key_F3, this), &QShortcut::activated, this,
          [this] { m_signUps[1]->setEnabled(true); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
}

QWidget* TFormSLSmsHelp::accountsTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName(QStringLiteral("TabSheet1"));
  auto* layout = new QVBoxLayout(tab);
  for (const QString& note : {QStringLiteral("문자메시지를 보내려면 아래의 한곳을 선택하여 회원가입을 하셔야 합니다."),
                              QStringLiteral("홈페이지에서 직접 회원가입을 하면 안되고 반드시 아래의 [회원가입]버튼을 클릭하여"),
                              QStringLiteral("회원가입을 하셔야만 됩니다."),
                              QStringLiteral("회원가입을 하고 부여받은 아이디와 패스워드를 입력하고 [ 확인 ] 버튼을 클릭하면"),
                              QStringLiteral("정상적으로 문자메시지 기능을 사용할 수 있습니다.")})
    layout->addWidget(new QLabel(note, tab));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("아이디"), tab), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("패스워드"), tab), 0, 2);
  auto* choices = new QButtonGroup(tab);
  int line = 1;
  for (const ProviderRow& row : providerRows()) {
    // n places the controls in the arrays and line places them in the grid. The second row,
    // provider 4, goes to array index 3 but grid row 2.
    const int n = row.provider - 1;
    m_choices[n] = new QRadioButton(row.caption, tab);
    m_choices[n]->setObjectName(QLatin1String(row.choice));
    choices->addButton(m_choices[n]);
    m_ids[n] = accountEdit(row.id, tab);
    m_passwords[n] = accountEdit(row.password, tab);
    m_passwords[n]->setEchoMode(QLineEdit::Password);
    m_signUps[n] = new QPushButton(QStringLiteral("회원가입"), tab);
    m_signUps[n]->setObjectName(QLatin1String(row.signUp));
    m_signUps[n]->setToolTip(QStringLiteral("회원가입을 하면 아이디/패스워드가 발급됩니다."));
    m_signUps[n]->setEnabled(row.signUpEnabled);
    // The provider number is copied into the handler, so each button keeps its own after the loop
    // has moved on.
    connect(m_signUps[n], &QPushButton::clicked, this, [this, provider = row.provider] { openSignUp(provider); });
    grid->addWidget(m_choices[n], line, 0);
    grid->addWidget(m_ids[n], line, 1);
    grid->addWidget(m_passwords[n], line, 2);
    grid->addWidget(m_signUps[n], line, 3);
    ++line;
  }
  // The third provider's IDs are lower case.
  TxEdit* namoonetId = m_ids[2];
  // textEdited reports typing and pasting but not setText(), so the correction below does not
  // trigger this handler again. For the same reason an ID loaded by showForm() keeps its case
  // until the user edits it.
  connect(namoonetId, &QLineEdit::textEdited, this, [namoonetId](const QString& text) {
    if (text == text.toLower()) return;
    // setText() sends the caret to the end. Typing "B" between "a" and "c" leaves it at 2, and
    // restoring it lets the user go on typing there instead of after the "c".
    const int caret = namoonetId->cursorPosition();
    namoonetId->setText(text.toLower());
    namoonetId->setCursorPosition(caret);
  });
  // Provider 5 is checked before any settings are loaded, so form() finds a checked choice even if
  // it is called before the first showing.
  m_choices[4]->setChecked(true);
  layout->addSpacing(10);
  layout->addLayout(grid);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLSmsHelp::optionsTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName(QStringLiteral("TabSheet2"));
  m_useSender = checkBox("CheckBoxOKTele", QStringLiteral("1. 문자메시지 전송시에 보내는사람 전화번호를"), tab);
  m_sender = accountEdit("xEditUserTele", tab);
  m_askBeforeSend =
      checkBox("CheckBoxAnsw", QStringLiteral("2. 전송버튼 클릭시에 \"확실히 전송하겠습니까 ?\" 라고 재확인합니다"), tab);
  m_skipRepeats = checkBox("CheckBoxDupe", QStringLiteral("3. 단체발송목록에서 중복된 전화번호는 제외합니다"), tab);
  // The check box, the edit and the closing label read as one sentence with the number in the
  // middle, so they share a line.
  auto* senderLine = new QHBoxLayout;
  senderLine->addWidget(m_useSender);
  senderLine->addWidget(m_sender);
  senderLine->addWidget(new QLabel(QStringLiteral("로 지정합니다"), tab));
  senderLine->addStretch();
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(senderLine);
  layout->addWidget(m_askBeforeSend);
  layout->addWidget(m_skipRepeats);
  layout->addStretch();
  return tab;
}

void TFormSLSmsHelp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event also comes when a minimized window is restored; loading again then would
  // overwrite what the user has typed. The flag is set before the load starts, so a show event
  // during it is ignored as well.
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] {
    setFormColor(this, xColor());
    showForm(loadSmsSettingsForm());
  });
}

void TFormSLSmsHelp::showForm(const SmsSettingsForm& form) {
  // The provider is used as an index unchecked, so the loaded form must name one from 1 to 5.
  m_choices[form.provider - 1]->setChecked(true);
  for (int n = 0; n < SmsSettings::kProviders; ++n) {
    m_ids[n]->setText(form.ids[n]);
    // The edit is emptied rather than filled, so that text in it on saving can only be a newly
    // typed password.
    m_passwords[n]->clear();
    m_passwords[n]->setPlaceholderText(form.passwordStored[n] ? kPasswordStored : QString());
  }
  m_sender->setText(form.options.senderNumber);
  m_useSender->setChecked(form.options.useSenderNumber);
  m_askBeforeSend->setChecked(form.options.askBeforeSend);
  m_skipRepeats->setChecked(form.options.skipRepeats);
  m_tabs->setCurrentIndex(0);
}

SmsSettingsForm TFormSLSmsHelp::form() const {
  SmsSettingsForm form;
  for (int n = 0; n < SmsSettings::kProviders; ++n) {
    // The checked button's index becomes the provider number again: index 3 gives provider 4.
    if (m_choices[n]->isChecked()) form.provider = n + 1;
    form.ids[n] = m_ids[n]->text();
    // Taken untrimmed. An empty text goes along with passwordStored and stands for "unchanged",
    // not for an empty password.
    form.passwords[n] = m_passwords[n]->text();
    form.passwordStored[n] = !m_passwords[n]->placeholderText().isEmpty();
  }
  form.options.senderNumber = m_sender->text();
  form.options.useSenderNumber = m_useSender->isChecked();
  form.options.askBeforeSend = m_askBeforeSend->isChecked();
  form.options.skipRepeats = m_skipRepeats->isChecked();
  return form;
}

bool TFormSLSmsHelp::save() {
  // One snapshot serves both the save and the notice, so the notice names exactly the provider and
  // ID that were saved.
  const SmsSettingsForm typed = form();
  // On failure the function ends here: no notice goes out for settings that were not stored, and
  // the typed values remain in the open dialog.
  if (!runShowingFailure([&] { saveSmsSettingsForm(typed); })) return false;
  {
    // The inner block ends the wait cursor before accept() closes the dialog.
    const WaitCursor wait;
    sendSmsUsageNotice(typed.provider, typed.ids[typed.provider - 1]);
  }
  accept();
  return true;
}

// QDialog answers Esc by rejecting, which would close without saving, so the key is handled here
// and not passed on. After a failed save the dialog therefore stays open on Esc too. Esc together
// with a modifier goes to QDialog like other keys.
void TFormSLSmsHelp::keyPressEvent(QKeyEvent* event) {
  // Esc is the OK key here: it saves like a click on it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLSmsHelp::openSignUp(int provider) {
  // A number without a row does nothing.
  for (const ProviderRow& row : providerRows())
    if (row.provider == provider)
      runShowingFailure([&] {
        // There are two ways to fail: a returned text is a refusal to open the page and is shown
        // here, while a thrown failure is shown by the surrounding runShowingFailure(). Either way
        // the dialog stays open.
        if (const std::optional<QString> refusal = openSmsPage(row.site, row.signUpPath)) xShowMsg(*refusal);
      });
}
