#include "foundation/widgets/typing_box.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"

#include <QCoreApplication>
#include <QFocusEvent>

TypingBoxLeaving::TypingBoxLeaving(QWidget* window) : m_typing(window ? window->focusWidget() : nullptr) {
  if (auto* box = qobject_cast<TxEdit*>(m_typing.data()); box && !box->validateOnExit()) {
    m_mayGoOn = false;
    return;
  }
  if (m_typing) {
    // A window not active at that moment (its owner still was) would not
    // tell the box it was left: it is told here.
    const bool told = m_typing->hasFocus();
    m_typing->clearFocus();
    if (!told) {
      QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
      QCoreApplication::sendEvent(m_typing, &left);
    }
  }
  if (!window) return;
  for (TxEdit* box : window->findChildren<TxEdit*>()) {
    const QString problem = box->window() == window->window() ? box->amountProblem() : QString();
    if (problem.isEmpty()) continue;
    m_mayGoOn = false;
    xShowMsg(problem + QStringLiteral("\r\r저장할 수 없습니다."));
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return;
  }
}

void TypingBoxLeaving::returnFocus() {
  if (m_typing && !m_typing->window()->focusWidget()) m_typing->setFocus(Qt::OtherFocusReason);
}
