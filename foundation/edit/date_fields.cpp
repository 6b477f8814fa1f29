/*
 * Finds masked date and time edits whose text may not be stored and sends the user back to the
 * first one. The kind of an edit is derived from its mask on each check, so a panel registers
 * nothing. checkDateFields drives the rest: it searches, moves the focus and picks the message.
 */
#include "foundation/edit/date_fields.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/date_routines.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/panel_fields.h"

#include <algorithm>

namespace {

// The masks of times of day: two positions, ":" kept in the value, two
// positions ("99:99", "##:##").
bool isTimeMask(const EditMask& mask) {
  // Five positions with the literal kept in the value mean that the text includes its ":", which
  // is the form isStorableTime expects.
  if (!mask.keepsLiterals() || mask.positionCount() != 5) return false;
  for (int position = 0; position < 5; ++position)
    if (mask.isLiteral(position) != (position == 2)) return false;
  return mask.literalAt(2) == u':';
}

bool holdsImpossibleDate(const TxEdit* edit) {
  if (edit->mode() != EditMode::Mask) return false;
  const EditMask mask(edit->textFormat());
  if (mask.isDate()) return !xIsStorableDate(edit->text());
  return isTimeMask(mask) && !isStorableTime(edit->text());
}

QString fieldPrefix(const QString& caption) {
  return caption.isEmpty() ? QString() : QStringLiteral("[%1] 에 ").arg(caption);
}

}  // namespace

bool isStorableTime(QStringView text) {
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  // An untouched edit holds blanks and ":" without a digit and counts as empty.
  if (std::none_of(text.begin(), text.end(), isDigit)) return true;
  if (text.size() != 5 || !isDigit(text[0]) || !isDigit(text[1]) || !isDigit(text[3]) || !isDigit(text[4]))
    return false;
  // "23:59" passes, while "24:00" fails on the hour and "12:60" on the minute; "12:3 " was already
  // refused above for its blank.
  return text.first(2).toInt() < 24 && text.sliced(3).toInt() < 60;
}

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
  return fieldPrefix(caption) + QStringLiteral("입력한 날짜 %1 는 없는 날짜입니다.\r\r날짜를 고치거나 지운 뒤에 다시 저장하십시오.").arg(text);
}

QString impossibleTimeMessage(const QString& caption, const QString& text) {
  return fieldPrefix(caption) +
         QStringLiteral("입력한 시각 %1 는 없는 시각입니다.\r\r시각을 고치거나 지운 뒤에 다시 저장하십시오.").arg(text);
}

bool checkDateFields(QWidget* container) {
  TxEdit* edit = firstImpossibleDate(container);
  if (!edit) return true;
  // Focus and selection are set before the message, so the wrong text is ready to be typed over
  // once the message is closed.
  edit->setFocus();
  edit->selectAll();
  const bool time = isTimeMask(EditMask(edit->textFormat()));
  xShowMsg(time ? impossibleTimeMessage(fieldCaption(edit), edit->text())
                : impossibleDateMessage(fieldCaption(edit), edit->text()));
  return false;
}
