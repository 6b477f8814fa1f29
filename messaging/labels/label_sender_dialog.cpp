/*
 * Edits the five sender lines that the label settings keep. The first show places the window and
 * loads the lines; the save button or F12 writes them, and only a write that worked closes the
 * dialog as accepted. Accepting and rejecting both pass through done(), which stores the window's
 * place.
 */
#include "messaging/labels/label_sender_dialog.h"

#include "messaging/labels/label_settings.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("DMSet");

}  // namespace

TFormSLDMSet::TFormSLDMSet(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TFormSLDMSet"));
  setWindowTitle(QStringLiteral(" D.M'출력-환경설정"));
  auto* box = new QGroupBox(QStringLiteral(" 우편발송라벨(D.M)인쇄시 사용할 주소를 입력하세요. "), this);
  auto* fields = new QGridLayout(box);
  const char* const kNames[5] = {"xEditUser_Addr1", "xEditUser_Addr2", "xEditUser_Addr3", "xEditUser_Call",
                                 "xEditUser_Tele"};
  const QString kCaptions[5] = {QStringLiteral("첫번째줄"), QStringLiteral("두번째줄"), QStringLiteral("세번째줄"),
                                QStringLiteral("우편번호"), QStringLiteral("전화번호")};
  for (int i = 0; i < 5; ++i) {
    m_edits[i] = new TxEdit(box);
    m_edits[i]->setObjectName(QString::fromLatin1(kNames[i]));
    // The first three edits are address lines and take 80 characters; postcode and telephone take
    // 20.
    m_edits[i]->setMaxLength(i < 3 ? 80 : 20);
    m_edits[i]->setMinimumWidth(i < 3 ? 380 : 140);
    fields->addWidget(new QLabel(kCaptions[i], box), i, 0);
    fields->addWidget(m_edits[i], i, 1, Qt::AlignLeft);
  }

  auto* ok = commandButton(QStringLiteral("BitBtnOk"), QStringLiteral("자료저장[F12]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnEdit"), QStringLiteral("저장취소[Esc]"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a small form: its place is kept, never its size
  layout->addWidget(box);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TFormSLDMSet::save);
  connect(cancel, &QPushButton::clicked, this, &TFormSLDMSet::reject);
}

void TFormSLDMSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loading happens once per dialog object. Without this a later show event, such as after hiding
  // the window, would replace typed text with the stored lines.
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, 250, 300);
    const LabelSender sender = readLabelSender();
    // The order here has to match kNames in the constructor and the list in save(), as the edits
    // are known by index alone.
    const QString lines[5] = {sender.UserAddr1, sender.UserAddr2, sender.UserAddr3, sender.UserCall, sender.UserTele};
    for (int i = 0; i < 5; ++i) m_edits[i]->setText(lines[i]);
  });
}

void TFormSLDMSet::save() {
  const bool saved = runShowingFailure([this] {
    // The values fill LabelSender by position, so they must follow its member order: edit 3 is the
    // postcode, edit 4 the telephone number.
    writeLabelSender({m_edits[0]->text(), m_edits[1]->text(), m_edits[2]->text(), m_edits[3]->text(),
                      m_edits[4]->text()});
  });
  // After a failed write the dialog stays open with the typed text, ready for another try.
  if (saved) accept();
}

void TFormSLDMSet::keyPressEvent(QKeyEvent* event) {
  // F12 ends here; other keys go on to QDialog, which turns Esc into reject().
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLDMSet::done(int result) {
  // The place is stored while the window is still open, and a failure to store it is shown but
  // does not stop the closing. A dialog that was never shown has no place worth keeping, so the
  // stored one stays.
  if (m_shown) runShowingFailure([this] { xWritePosition(this, kPositionKey); });
  QDialog::done(result);
}
