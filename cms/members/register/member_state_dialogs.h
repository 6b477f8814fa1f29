#pragma once

#include "cms/members/records/member_states.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TxEdit;

// The dialogs that change one member's state by hand and record why: the
// caller sets CustomerNo (SLCMS01), runs exec() and loads the member again
// when it returns QDialog::Accepted, which means the member row was written
// (or the member had gone meanwhile); Rejected means nothing was written.
//
// Shown, the dialog reads the member, shows the stored state's word, note
// and start month, and enables and selects the moves that state and note
// allow (member_states.h). Selecting a move proposes the note and the start
// month. " 저장[F12]" (or F12) writes the selected move and closes the
// billing side's collection screen when it is shown; it stays disabled
// while no move is selected, so a state is never blanked. A member not
// found is told ("계좌정보원장이 존재하지 않습니다") and offers nothing.
// Engine failures are shown and keep the dialog open. The place is kept
// under the dialog's own key. User-interface thread only.
class MemberStateDialog : public QDialog {
 public:
  QString CustomerNo;

  // The options as shown, top to bottom, and the selected one (-1: none).
  const QList<QRadioButton*>& options() const { return m_options; }
  int selectedOption() const;

  void save();
  void done(int result) override;

 protected:
  MemberStateDialog(MemberStateFamily family, const QString& caption, const QString& positionKey,
                    QWidget* parent);
  // Fixes the size: 530 by height, or what the layout needs.
  void fixSize(int height);
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void load();
  void select(int option);

  MemberStateFamily m_family;
  QString m_positionKey;
  QString m_storedStart;
  QList<QRadioButton*> m_options;
  QButtonGroup* m_group;
  QLineEdit* m_state;
  TxEdit* m_note;
  TxEdit* m_start;
  QPushButton* m_save;
};

// " CMS계좌관리 > 회원상태변경": auto-transfer members (SLCMS21; a new
// registration gets a new payer number of today).
class TFormSLCashBankChange : public MemberStateDialog {
 public:
  explicit TFormSLCashBankChange(QWidget* parent = nullptr);
};

// " 일반수납 > 회원상태변경": cash/other members (SLCMS81).
class TFormSLCashBaseChange : public MemberStateDialog {
 public:
  explicit TFormSLCashBaseChange(QWidget* parent = nullptr);
};

// " 신용카드 > 회원상태변경": credit-card members (SLCMS71).
class TFormSLCashCardChange : public MemberStateDialog {
 public:
  explicit TFormSLCashCardChange(QWidget* parent = nullptr);
};
