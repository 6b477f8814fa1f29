/*
 * Asks for one line of text and hands the answer back through public members. Title, Prompt and
 * Text are copied into the widgets when the dialog is shown, so they must be set before that.
 * confirm() stores Result before it closes, while a cancel goes straight to done().
 */
#include "tax/invoices/tax_text_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kTaxTextDialogPositionKey = QStringLiteral("SLStatGet");
constexpr int kTaxTextDialogDefaultTop = 200;
constexpr int kTaxTextDialogDefaultLeft = 200;
constexpr int kCancelled = 2;

}  // namespace

TFormSLStatGet::TFormSLStatGet(QWidget* parent) : QDialog(parent), m_prompt(new QLabel), m_text(new TxEdit) {
  setWindowTitle(QStringLiteral(" 자료입력"));
  setWindowFlag(Qt::Tool);
  m_text->setObjectName(QStringLiteral("xEditData"));
  m_text->setKeyEnter(false);
  auto* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("확인[F12]"), nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), nullptr);
  connect(ok, &QPushButton::clicked, this, &TFormSLStatGet::confirm);
  connect(cancel, &QPushButton::clicked, this, [this] { done(kCancelled); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_prompt);
  layout->addWidget(m_text);
  layout->addLayout(buttons);
}

void TFormSLStatGet::showEvent(QShowEvent* event) {
  if (!Title.isEmpty()) setWindowTitle(u' ' + Title);
  m_prompt->setText(Prompt);
  m_text->setText(Text);
  // A failure here is shown, but the dialog opens all the same, as its texts are already in place.
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kTaxTextDialogPositionKey, kTaxTextDialogDefaultTop, kTaxTextDialogDefaultLeft);
  });
  QDialog::showEvent(event);
  m_text->setFocus();
}

void TFormSLStatGet::confirm() {
  // Blanks alone give an empty Result with result 1, so the opener tells that from a cancel by the
  // result code.
  Result = m_text->text().trimmed();
  done(1);
}

void TFormSLStatGet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kTaxTextDialogPositionKey); });
  // QDialog::reject(), which Esc calls, passes 0; turning it into 2 gives Esc the same result as
  // the cancel button.
  QDialog::done(result == Rejected ? kCancelled : result);
}

void TFormSLStatGet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}
