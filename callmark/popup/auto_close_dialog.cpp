/*
 * Builds a question window from a read-only text and two buttons. The pop-up sets the text, the
 * public fields and OnOpenRecord; a click or the Y or N key then runs yesClick or noClick, and
 * yesClick reads the fields at that moment. Closing only hides the window, so it can be filled
 * again for a later call.
 */
#include "callmark/popup/auto_close_dialog.h"

#include "office/agency/record_keys.h"
#include "foundation/forms/form_memory.h"
#include "callmark/popup/open_work.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSLCallerYN::TFormSLCallerYN(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TFormSLCallerYN"));
  setWindowTitle(QStringLiteral(" 자동닫기-확인"));
  setModal(false);
  m_callText = new QPlainTextEdit(this);
  m_callText->setObjectName(QStringLiteral("MemoCID2"));
  m_callText->setReadOnly(true);
  m_yes = new QPushButton(QStringLiteral("    작업중이던 창들을 닫고 전화가 걸려온 고객정보로 이동합니다. ( &Y )"), this);
  m_yes->setToolTip(QStringLiteral("작업중이던 창들을 강제로 닫고 전화가 걸려온 고객정보로 이동합니다.   "
                                   "작업중이던 내용은 저장하지만 일부 내용은 저장이 안될 수 도 있습니다."));
  m_no = new QPushButton(QStringLiteral("  아니오( &N )"), this);
  m_no->setToolTip(QStringLiteral("작업중이던 창들을 그대로 둔채 수신내역만 보여줍니다.  "
                                  "작업중이던 내용은 수작업으로 마감하고 고객정보로 이동해야만 문제가 발생하지 않습니다."));
  for (QPushButton* button : {m_yes, m_no}) button->setMinimumHeight(40);
  connect(m_yes, &QPushButton::clicked, this, &TFormSLCallerYN::yesClick);
  connect(m_no, &QPushButton::clicked, this, &TFormSLCallerYN::noClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_callText, 1);
  layout->addWidget(m_yes);
  layout->addWidget(m_no);
  resize(520, 300);
}

void TFormSLCallerYN::setCallText(const QString& text) { m_callText->setPlainText(text); }

QString TFormSLCallerYN::callText() const { return m_callText->toPlainText(); }

void TFormSLCallerYN::showEvent(QShowEvent* event) {
  // Asked for on each show, since the one window serves many calls.
  setFormColor(this, xColor());
  QDialog::showEvent(event);
}

void TFormSLCallerYN::yesClick() {
  // Done first, so that the record opened next is not among the windows closed.
  closeWorkWindows();
  // Date and number go empty: the record is named by its code and mode.
  if (OnOpenRecord)
    OnOpenRecord(QString(), QString(), storedCode(CustomerCode.trimmed()), CustomerMode, LineLabel, CallSerial);
  close();
}

void TFormSLCallerYN::noClick() { close(); }

void TFormSLCallerYN::keyPressEvent(QKeyEvent* event) {
  // Plain Y and N answer without Alt. Other keys go to QDialog, where Escape closes the window.
  if (event->key() == Qt::Key_Y) {
    yesClick();
    return;
  }
  if (event->key() == Qt::Key_N) {
    noClick();
    return;
  }
  QDialog::keyPressEvent(event);
}
