/*
 * Shows the two dialogs that ask for a new code, one for a single record and one for the first
 * code of a run. The caller runs prepare, then exec, and reads the results once the dialog was
 * accepted. The OK button and F12 both lead to confirm, which either puts a message into the
 * result label and stays open, or stores the padded code and accepts. Neither dialog writes to the
 * table; the single-record one only moves it for lookups and brings it back. The window position
 * is read on showing and saved in done, after a cancel as well.
 */
#include "foundation/records/renumbering_dialogs.h"

#include "foundation/records/record_code.h"
#include "platform/dbf/table.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/records/record_renumbering.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kBlankCode = QStringLiteral("변경후 고유번호가 공백이므로 작업이 불가능합니다.");
const QString kCodeExists = QStringLiteral("변경후 고유번호가 이미 존재하므로 작업이 불가능합니다.");
// Settings are kept under these names, one for each dialog, so the two windows remember their
// places separately.
const QString kChangeNoKey = QStringLiteral("xChangeNo");
const QString kChangeNoAutoKey = QStringLiteral("xChangeNoAuto");
constexpr int kRenumberingDialogsDefaultTop = 200;
constexpr int kRenumberingDialogsDefaultLeft = 200;

// The edit is created without a parent; it gets the dialog as its parent, and with it an owner,
// when the grid holding it joins the dialog's layout.
TxEdit* codeEdit(const QString& name, bool readOnly) {
  auto* edit = new TxEdit;
  edit->setObjectName(name);
  edit->setReadOnly(readOnly);
  return edit;
}

QLabel* resultLabel() {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("LabelResult"));
  return label;
}

// The OK and Cancel buttons, right-aligned, wired to confirm and reject.
QHBoxLayout* buttonRow(QDialog* dialog, const std::function<void()>& confirm) {
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a code field
  // would then press one. With this off on both buttons, Enter does not confirm a half-typed code.
  ok->setAutoDefault(false);
  QObject::connect(ok, &QPushButton::clicked, dialog, confirm);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"));
  cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

// --- TFormChangeNo -------------------------------------------------------------

TFormChangeNo::TFormChangeNo(QWidget* parent)
    : QDialog(parent),
      m_oldCodeEdit(codeEdit(QStringLiteral("xEditBNo"), true)),
      m_newCodeEdit(codeEdit(QStringLiteral("xEditANo"), false)),
      m_oldSecondEdit(codeEdit(QStringLiteral("xEditBName"), true)),
      m_newSecondEdit(codeEdit(QStringLiteral("xEditAName"), false)),
      m_result(resultLabel()),
      m_moveToNext(new QCheckBox(QStringLiteral("고유번호 변경후에 변경이전의 다음위치로 이동"))) {
  setWindowTitle(QStringLiteral(" 고유번호(관리번호,고객번호,접수번호)변경"));
  m_moveToNext->setObjectName(QStringLiteral("CheckBoxPos"));
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("변경전")), 0, 0);
  fields->addWidget(m_oldCodeEdit, 0, 1);
  fields->addWidget(m_oldSecondEdit, 0, 2);
  fields->addWidget(new QLabel(QStringLiteral("변경후")), 1, 0);
  fields->addWidget(m_newCodeEdit, 1, 1);
  fields->addWidget(m_newSecondEdit, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(m_result);
  layout->addWidget(new QLabel(QStringLiteral("현재위치 한건의 자료에 대해서만 변경작업을 합니다.")));
  layout->addWidget(m_moveToNext);
  layout->addLayout(buttonRow(this, [this] { confirm(); }));
  // A dialog of fixed content: the size of its layout, never the default
  // size of resizable windows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Call this before exec, with the table on the record to change. The table is only pointed to, and
// confirm uses it again, so it must stay alive and open while the dialog runs.
void TFormChangeNo::prepare(dbf::Table& table, const QString& keyField, const QString& oldCode, bool useSecond,
                            const QString& oldSecond) {
  m_table = &table;
  m_keyField = keyField;
  // Remembered by number, so the later write goes to this record wherever the table stands by
  // then.
  m_recordToChange = table.recNo();
  const std::optional<qint64> next = followingRecord(table);
  // On the last row there is no following record and the bottom one is taken instead. With rows 5,
  // 8, 2 in the current order and the table on 2, the next record is 2 again, so moving on stays
  // on the last row.
  if (next) {
    m_nextRecord = *next;
  } else {
    table.goBottom();
    m_nextRecord = table.recNo();
    table.go(m_recordToChange);
  }
  m_result->clear();
  // Restores the choice that done saved when the dialog was last closed; 0 means unchecked.
  m_moveToNext->setChecked(xFoundRead(kChangeNoKey) != 0);
  m_oldCodeEdit->setText(oldCode);
  m_newCodeEdit->setText(QString());
  // Without a second field both edits are hidden and emptied, so confirm then yields an empty
  // second value.
  m_oldSecondEdit->setVisible(useSecond);
  m_newSecondEdit->setVisible(useSecond);
  m_oldSecondEdit->setText(useSecond ? oldSecond : QString());
  // Starts from the trimmed old value, so a user who leaves it alone returns the same text and
  // ChangeOne sees no change.
  m_newSecondEdit->setText(useSecond ? oldSecond.trimmed() : QString());
}

bool TFormChangeNo::moveToNext() const { return m_moveToNext->isChecked(); }

void TFormChangeNo::showEvent(QShowEvent* event) {
  // The result is not looked at: when the colour or position cannot be read, the dialog still
  // opens.
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kChangeNoKey, kRenumberingDialogsDefaultTop, kRenumberingDialogsDefaultLeft);
  });
  m_newCodeEdit->setFocus();
  QDialog::showEvent(event);
}

void TFormChangeNo::keyPressEvent(QKeyEvent* event) {
  // F12 is used up here. Other keys go on to QDialog, where Esc rejects.
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormChangeNo::confirm() {
  // Padded before the check, since the lookup compares with the field as stored.
  const QString code = renumberingCode(m_newCodeEdit->text());
  NewCodeCheck check = NewCodeCheck::Blank;
  // When the lookup itself fails, the dialog stays open and nothing is accepted; the starting
  // value of check is then not used.
  if (!runShowingFailure([&] { check = checkNewCode(*m_table, m_keyField, code); })) return;
  switch (check) {
    case NewCodeCheck::Blank:
      m_result->setText(kBlankCode);
      return;
    case NewCodeCheck::Refused:
      m_result->setText(recordCodeRefusal(code));
      return;
    // Typing the record's own present code ends here as well, because the lookup does not leave
    // out the record being changed.
    case NewCodeCheck::Exists:
      m_result->setText(kCodeExists);
      return;
    case NewCodeCheck::Accepted:
      // Both results are set before accept, because accept ends exec and the caller reads them
      // right after.
      m_newCode = code;
      m_newSecond = m_newSecondEdit->text().trimmed();
      accept();
      return;
  }
}

// accept and reject both end here, so the check box and the position are saved after Esc too.
// QDialog::done stands outside the guarded part, so the dialog closes even when saving fails.
void TFormChangeNo::done(int result) {
  runShowingFailure([this] {
    xFoundWrite(kChangeNoKey, moveToNext() ? 1 : 0);
    xWritePosition(this, kChangeNoKey);
  });
  QDialog::done(result);
}

// --- TFormChangeNoAuto -----------------------------------------------------------

TFormChangeNoAuto::TFormChangeNoAuto(QWidget* parent)
    : QDialog(parent),
      m_oldCodeEdit(codeEdit(QStringLiteral("xEditBNo"), true)),
      m_newCodeEdit(codeEdit(QStringLiteral("xEditANo"), false)),
      m_result(resultLabel()) {
  setWindowTitle(QStringLiteral(" 고유번호 자동변경(관리번호,고객번호,접수번호)변경"));
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("변경전")), 0, 0);
  fields->addWidget(m_oldCodeEdit, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("변경후")), 1, 0);
  fields->addWidget(m_newCodeEdit, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(m_result);
  for (const QString& note :
       {QStringLiteral("1. 고유번호를 개별적으로 하나씩 변경하는 작업을 한꺼번에 \n변경하는 기능을 제공합니다."),
        QStringLiteral("2. 순차적으로 변경하다가 동일한 관리번호를 만나면 작업을\n"
                       "중단합니다. 중단위치부터 다시 작업을 진행하면 됩니다."),
        QStringLiteral("3. 처음부터가 아닌 현재위치부터 변경작업을 하는것에 유의하십시오."),
        QStringLiteral("4. 현재자료의 정렬순서로 순번이 부여되므로 원하는 정렬순서를\n     지정하고 작업을 하십시오."),
        QStringLiteral("작업전에 반드시 확인하십시오.")})
    layout->addWidget(new QLabel(note));
  layout->addLayout(buttonRow(this, [this] { confirm(); }));
  // As in the other dialog, the window takes the size of its content and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Takes only the old code to display. Without a table this dialog cannot tell whether a new code
// is already in use.
void TFormChangeNoAuto::prepare(const QString& oldCode) {
  m_oldCodeEdit->setText(oldCode);
  m_newCodeEdit->setText(QString());
  m_result->clear();
}

void TFormChangeNoAuto::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kChangeNoAutoKey, kRenumberingDialogsDefaultTop, kRenumberingDialogsDefaultLeft);
  });
  m_newCodeEdit->setFocus();
  QDialog::showEvent(event);
}

void TFormChangeNoAuto::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Checks only the form of the code. One that a record already holds is accepted here and found by
// renumberFrom, which ends as Duplicate before changing the record.
void TFormChangeNoAuto::confirm() {
  // Blank is tested apart because isRecordCode refuses it too, and the user would get the message
  // about permitted characters instead.
  if (m_newCodeEdit->text().trimmed().isEmpty()) {
    m_result->setText(kBlankCode);
    return;
  }
  if (!isRecordCode(m_newCodeEdit->text())) {
    m_result->setText(recordCodeRefusal(m_newCodeEdit->text()));
    return;
  }
  // renumberFrom expects its first code in the stored form, so the padding is added here.
  m_newCode = renumberingCode(m_newCodeEdit->text());
  accept();
}

// Runs after a cancel as well. Only the position is saved, as this dialog has no check box to
// remember.
void TFormChangeNoAuto::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kChangeNoAutoKey); });
  QDialog::done(result);
}
