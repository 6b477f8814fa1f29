/*
 * Lets the administrator type a new archive password twice and saves it. OK passes both masked
 * texts to store(), which compares them, saves through setBackupArchivePassword() and only then
 * accepts; Cancel rejects without touching the setting.
 */
#include "office/backup/backup_password_dialog.h"

#include "office/backup/backup_settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

BackupPasswordDialog::BackupPasswordDialog(QWidget* parent)
    : QDialog(parent), m_password(new QLineEdit), m_repeated(new QLineEdit) {
  setWindowTitle(QStringLiteral(" 백업 암호"));
  m_password->setEchoMode(QLineEdit::Password);
  m_repeated->setEchoMode(QLineEdit::Password);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("새 암호"), m_password);
  fields->addRow(QStringLiteral("새 암호 확인"), m_repeated);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Goes to store() and not straight to accept(), so a mismatch or a failed save leaves the dialog
  // open.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { store(m_password->text(), m_repeated->text()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral(
      "백업파일은 이 암호로 만들어지고, 복구할 때 이 암호가 필요합니다.\n"
      "암호를 잊으면 그 백업파일은 복구할 수 없습니다.\n"
      "두 칸을 모두 비우면 프로그램에 들어 있는 기본 암호로 돌아갑니다.")));
  layout->addLayout(fields);
  layout->addWidget(buttons);
}

bool BackupPasswordDialog::store(const QString& password, const QString& repeated) {
  // The match is exact, letter case and spaces included; two empty fields match and are stored as
  // an empty password.
  if (password != repeated) {
    xShowMsg(QStringLiteral("두 번 입력한 암호가 서로 다릅니다."));
    m_password->clear();
    m_repeated->clear();
    return false;
  }
  // accept() must stay behind this check; after a failed save both fields keep their text, so OK
  // can be pressed again.
  if (!runShowingFailure([&] { setBackupArchivePassword(password); })) return false;
  accept();
  return true;
}
