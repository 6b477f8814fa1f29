#pragma once

#include "platform/dbf/table.h"
#include "office/users/user_registry.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;

// " 로그인 - 사용자 등록(ID/Password)": the 30 slots of the user registry
// (user_registry.h) and the two shared switches. Opens SLPASS21.DBF of the
// data folder when created; a registry that cannot be opened is told in the
// OK box and the dialog cannot save. Saving ("확인[F12]") needs the
// administrator right (xCanSUP); the dialog is then accepted.
//
// Passwords are never shown: a slot's password edit starts empty (its hint
// says whether one is set), and a password typed there replaces the stored
// one when saved; an empty edit keeps it.
class TFormSLPass21 : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLPass21(QWidget* parent = nullptr);

  // Writes the slots and the switches and accepts the dialog. Refuses, with
  // a message and nothing written, a name wider than its field, and turning
  // the login on while the administrator (row 1) has no ID or password.
  bool saveUsers();

 protected:
  // Enter moves to the next edit, the up and down arrows to the edit above
  // and below.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QLineEdit* name;
    QLineEdit* id;
    QLineEdit* password;
    QList<QPushButton*> words;  // seven rights, then the active flag
  };

  QWidget* slotGrid();
  void showUsers();
  QList<tUserRec> collectUsers() const;
  QString refusal(const QList<tUserRec>& users) const;
  static void colorWord(QPushButton* label);

  dbf::Table m_registry;
  QList<tUserRec> m_users;
  QList<Row> m_rows;
  QCheckBox* m_noUse;
  QCheckBox* m_seekLog;
  QPushButton* m_ok;
};
