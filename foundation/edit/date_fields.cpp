#include "foundation/edit/date_fields.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/date_routines.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/panel_fields.h"

namespace {

bool holdsImpossibleDate(const TxEdit* edit) {
  return edit->mode() == EditMode::Mask && EditMask(edit->textFormat()).isDate() && !xIsStorableDate(edit->text());
}

}  // namespace

TxEdit* firstImpossibleDate(const QWidget* container) {
  const QList<TxEdit*> edits = container->findChildren<TxEdit*>();
  // The focus chain is a ring through the whole window: walked once round
  // from the container.
  for (QWidget* widget = container->nextInFocusChain(); widget != container; widget = widget->nextInFocusChain())
    if (auto* edit = qobject_cast<TxEdit*>(widget); edit && edits.contains(edit) && holdsImpossibleDate(edit))
      return edit;
  return nullptr;
}

QString impossibleDateMessage(const QString& caption, const QString& text) {
  const QString field = caption.isEmpty() ? QString() : QStringLiteral("[%1] 에 ").arg(caption);
  return field + QStringLiteral("입력한 날짜 %1 는 없는 날짜입니다.\r\r날짜를 고치거나 지운 뒤에 다시 저장하십시오.").arg(text);
}

bool checkDateFields(QWidget* container) {
  TxEdit* edit = firstImpossibleDate(container);
  if (!edit) return true;
  edit->setFocus();
  edit->selectAll();
  xShowMsg(impossibleDateMessage(fieldCaption(edit), edit->text()));
  return false;
}
