/*
 * Stands between program start and the session: logIn first reads whether rights are enforced and
 * runs the modal dialog just when they are. The dialog's confirm button hands both texts to
 * tryLogIn, which opens the registry, checks the login and starts the session before it accepts
 * the dialog.
 */
#include "office/users/login.h"

#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "office/users/login_check.h"
#include "foundation/widgets/message_boxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int kFieldWidth = 14;

QLineEdit* loginAlphanumericEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(kFieldWidth);
  // Without "$" among the typed characters, a password entered here cannot look like a stored
  // hash, which begins with that marker.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), edit));
  return edit;
}

}  // namespace

bool logIn(QWidget* parent) {
  bool passNoUse = false;
  // The switch comes back through the captured variable, because the return value tells just
  // whether the read went through; a failed read ends the login instead of passing for a switch
  // that is off.
  if (!runShowingFailure([&passNoUse] { passNoUse = xPassNoUse(); })) return false;
  if (passNoUse) return true;
  TFormLogin dialog(parent);
  return dialog.exec() == QDialog::Accepted;
}

TFormLogin::TFormLogin(QWidget* parent) : QDialog(parent), m_id(loginAlphanumericEdit(this)), m_password(loginAlphanumericEdit(this)) {
  setWindowTitle(QStringLiteral(" 로그인"));
  m_id->setObjectName(QStringLiteral("xEditUserID"));
  m_password->setObjectName(QStringLiteral("xEditUserPass"));
  m_password->setEchoMode(QLineEdit::Password);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("아이디"), m_id);
  form->addRow(QStringLiteral("패스워드"), m_password);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
  // Leads to tryLogIn and not straight to accept(), so a refused attempt leaves the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { tryLogIn(m_id->text(), m_password->text()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

bool TFormLogin::tryLogIn(const QString& id, const QString& password) {
  LoginResult result;
  const bool checked = runShowingFailure([&] {
    // Local to the lambda, so the table object is gone before a message box waits for the user.
    dbf::Table registry;
    openUserRegistry(openerDataFolder(), registry);
    result = checkLogin(registry, id, password);
    // Runs while the registry is still open, since it may store the password again in the slot's
    // row.
    if (result.outcome == LoginOutcome::Granted) startSession(registry, result, password);
  });
  if (!checked) return false;
  if (result.outcome != LoginOutcome::Granted) {
    xShowMsg(result.outcome == LoginOutcome::Stopped ? loginStoppedMessage() : loginRefusedMessage());
    m_password->clear();
    m_password->setFocus();
    return false;
  }
  accept();
  return true;
}
