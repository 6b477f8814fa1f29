#pragma once

#include <QDialog>

class QLineEdit;

// " 백업 암호": the administrator sets the office's own archive password
// (backup_settings.h), typed twice; both left empty put the built-in one
// back in force. Accepted only when the two agree and the password is
// stored; a refusal is told in the OK box and the dialog stays.
// User-interface thread only.
class BackupPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BackupPasswordDialog(QWidget* parent = nullptr);

  // Stores password when repeated is the same, and accepts the dialog;
  // otherwise tells why and returns false.
  bool store(const QString& password, const QString& repeated);

 private:
  QLineEdit* m_password;
  QLineEdit* m_repeated;
};
