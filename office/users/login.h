#pragma once

#include <QDialog>

class QLineEdit;

// The login of both programs. While rights are enforced (xPassNoUse() is
// false) the programs ask at start for a user ID and password, check them
// against the user registry (login_check.h) and make the user found the
// session's user, held by the running program (session_rights.h); with
// rights not enforced there is no login.

// Asks for the login when rights are enforced. Returns whether the program
// may go on: true without a login, or after a granted one (the session is
// then started: startSession); false when the user cancelled, or when the
// settings cannot be read (the reason is shown). Never throws.
// User-interface thread only; needs the application object.
bool logIn(QWidget* parent);

// The login dialog: user ID, password, "확인" and "취소". Accepted only
// after a granted login; a refused one is told in the OK box (xShowMsg),
// the password is cleared and the dialog stays.
class TFormLogin : public QDialog {
  Q_OBJECT

 public:
  explicit TFormLogin(QWidget* parent = nullptr);

  // Checks id and password against the registry of the data folder. On a
  // granted login starts the session, accepts the dialog and returns true;
  // otherwise tells the user why (a refusal, a stopped slot, a registry that
  // cannot be opened) and returns false.
  bool tryLogIn(const QString& id, const QString& password);

 private:
  QLineEdit* m_id;
  QLineEdit* m_password;
};
