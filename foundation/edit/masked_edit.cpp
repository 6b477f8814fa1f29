#include "foundation/edit/masked_edit.h"

#include "foundation/excel/import_door.h"
#include "foundation/routines/amount_limits.h"
#include "foundation/routines/mask_routines.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>

#include <algorithm>

#include <functional>

namespace {

// Whether shown, an edit's display under mask, has no input position filled.
bool nothingTyped(const EditMask& mask, const QString& shown) {
  for (int position = 0; position < mask.positionCount() && position < shown.size(); ++position)
    if (!mask.isLiteral(position) && shown[position] != u' ') return false;
  return true;
}

const QColor kFocusColor(255, 255, 0);

// Hands every change of the text to the edit's own rules; a change it
// refuses is undone whole by QLineEdit.
class RuleValidator : public QValidator {
 public:
  RuleValidator(std::function<bool(const QString&)> accepts, QObject* parent)
      : QValidator(parent), m_accepts(std::move(accepts)) {}
  State validate(QString& input, int&) const override { return m_accepts(input) ? Acceptable : Invalid; }

 private:
  std::function<bool(const QString&)> m_accepts;
};

// Focus that goes to another window or a popup menu comes back to the field
// without leaving it.
bool isWindowSwitch(const QFocusEvent* event) {
  return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

TxEdit::TxEdit(QWidget* parent) : QLineEdit(parent) {
  QFont face;
  face.setFamilies({QStringLiteral("굴림체"), QStringLiteral("GulimChe"), QStringLiteral("NanumGothicCoding")});
  face.setPixelSize(15);
  setFont(face);
  setColor(Qt::white);
  resize(62, sizeHint().height());
  setValidator(new RuleValidator([this](const QString& display) { return accepts(display); }, this));
  connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
  connect(this, &QLineEdit::textChanged, this, [this](const QString& display) { m_shownText = display; });
}

// --- Format and value ----------------------------------------------------------

void TxEdit::setTextFormat(const QString& format) {
  if (format == m_mask.text()) return;
  const QString shown = QLineEdit::text();
  const int selectedFrom = bytePosition(shown, hasSelectedText() ? selectionStart() : cursorPosition());
  const QString raw = m_mask.isEmpty() ? shown : m_mask.strip(shown);
  m_mask = EditMask(format);
  m_mode = editModeOf(format);
  m_maxLength = m_mode == EditMode::Mask ? m_mask.positionCount() : 0;
  showText(format.isEmpty() ? raw : m_mask.format(raw, m_mask.blank()));
  if (hasFocus()) placeCaretAt(selectedFrom);
}

void TxEdit::setAmountLimit(qint64 limit, const QString& caption, bool negative) {
  if (m_mode != EditMode::Number || limit <= 0) return;
  m_amountLimit = limit;
  m_amountCaption = caption;
  m_takesNegative = negative;
  QString format = textFormat();
  const qsizetype places = QString::number(limit).size();
  // One place more at a time, a comma before each fourth.
  for (qsizetype nines = format.count(u'9'); nines < places; ++nines)
    format.prepend(nines % 3 == 0 ? QStringLiteral("9,") : QStringLiteral("9"));
  const QString value = text();
  m_mask = EditMask(format);
  showText(formatNumberText(value, format));
}

QString TxEdit::amountProblem() const {
  if (m_amountLimit <= 0) return QString();
  const qint64 value = readWholeAmount(text()).value_or(0);
  const QString what = m_amountCaption.isEmpty() ? QStringLiteral("금액") : m_amountCaption;
  if (!m_takesNegative && value < 0)
    return QStringLiteral("%1에는 0원부터 %2원까지 입력할 수 있습니다: %3원")
        .arg(what, wholeAmountText(m_amountLimit), wholeAmountText(value));
  return amountLimitProblem(what, value, m_amountLimit);
}

void TxEdit::setMaxLength(int bytes) {
  if (m_mode != EditMode::Mask) m_maxLength = std::max(bytes, 0);
}

QString TxEdit::text() const {
  return m_mode == EditMode::Mask ? m_mask.read(QLineEdit::text()) : QLineEdit::text();
}

void TxEdit::setText(const QString& value) {
  switch (m_mode) {
    case EditMode::Mask: return showText(m_mask.fit(value));
    case EditMode::Number: return showText(formatNumberText(value, m_mask.text()));
    case EditMode::Plain: return showText(value);
  }
}

int TxEdit::textLength() const { return int(cp949::byteWidth(text())); }

QString TxEdit::textBeyond(QStringView prefill) const {
  const QString value = text();
  QString digits;
  for (const QChar c : value)
    if (c.isDigit()) digits += c;
  if (digits != prefill) return value;
  return m_mode == EditMode::Mask ? m_mask.read(m_mask.fit({})) : QString();
}

void TxEdit::clear() { setText(QString()); }

QColor TxEdit::color() const { return palette().color(QPalette::Base); }

void TxEdit::setColor(const QColor& color) {
  QPalette colors = palette();
  colors.setColor(QPalette::Base, color);
  setPalette(colors);
}

void TxEdit::showText(const QString& display) {
  endComposing();
  m_shownText = display;  // what the program writes passes the validator
  QLineEdit::setText(display);
  m_oldText = display;
  if (m_mode != EditMode::Mask) return;
  // The caret's selection is made on entry; an unfocused field shows none.
  if (hasFocus()) placeCaretAt(0);
  else setCursorPosition(0);
}

bool TxEdit::accepts(const QString& display) const {
  if (m_applying || display == m_shownText) return true;
  // A text the program wrote wider than the limit may still be edited down.
  const int limit = m_maxLength > 0 ? std::max(m_maxLength, int(cp949::byteWidth(m_shownText))) : 0;
  switch (m_mode) {
    case EditMode::Mask: return m_mask.holds(display);
    case EditMode::Number:
      return m_amountLimit > 0 ? acceptsAmountText(display, limit) : acceptsNumberText(display, m_mask.text(), limit);
    case EditMode::Plain:
      return acceptsPlainText(display, limit) &&
             (!m_characterRule || std::all_of(display.cbegin(), display.cend(), m_characterRule));
  }
  return false;
}

// --- Hooks -------------------------------------------------------------------

void TxEdit::revert() {
  if (isModified()) showText(m_oldText);
}

bool TxEdit::checkComplete(const QString& display, int& position) const {
  position = m_mask.firstUnfilled(display);
  return position < 0;
}

void TxEdit::showInvalid() {
  QApplication::beep();
  xShowMsg(kInvalidInputMessage);
}

bool TxEdit::validateOnExit() {
  int position = 0;
  if (m_mode != EditMode::Mask || !isModified() || checkComplete(QLineEdit::text(), position)) return true;
  m_reentering = true;
  if (hasFocus()) {
    placeCaretAt(position);
    showInvalid();
  } else {
    // The focus is on its way to another control: take it back after.
    QTimer::singleShot(0, this, [this, position] {
      setFocus(Qt::OtherFocusReason);
      placeCaretAt(position);
      showInvalid();
    });
  }
  return false;
}

// --- Keys ----------------------------------------------------------------------

bool TxEdit::event(QEvent* event) {
  // Escape undoes a change here instead of closing the form.
  if (event->type() == QEvent::ShortcutOverride && m_mode == EditMode::Mask && isModified() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

bool TxEdit::movesFocus(const QKeyEvent* event) {
  const int key = event->key();
  if (m_keyArrow && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    key == Qt::Key_Up ? focusPreviousChild() : focusNextChild();
    return true;
  }
  if (m_keyEnter && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    focusNextChild();
    return true;
  }
  return false;
}

void TxEdit::keyPressEvent(QKeyEvent* event) {
  if (movesFocus(event)) return;
  if (m_amountLimit > 0 && event->matches(QKeySequence::Paste)) {
    pasteAmount();
    event->accept();
    return;
  }
  if (m_mode != EditMode::Mask || event->modifiers().testFlag(Qt::AltModifier)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (handleMaskKey(event)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
  correctCaret();
}

bool TxEdit::handleMaskKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cut)) {
    cutMasked();
    return true;
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteMasked();
    return true;
  }
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  const bool control = event->modifiers().testFlag(Qt::ControlModifier);
  MaskedText state = editState();
  switch (event->key()) {
    case Qt::Key_Escape:
      if (!isModified()) return false;  // the form's
      revert();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return !validateOnExit();
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (control) return false;  // by words; corrected when the key is released
      event->key() == Qt::Key_Left ? state.moveLeft(shift) : state.moveRight(shift);
      showState(state);
      return true;
    case Qt::Key_Home:
    case Qt::Key_End:
      event->key() == Qt::Key_Home ? state.moveHome(shift) : state.moveEnd(shift);
      showState(state);
      return true;
    case Qt::Key_Delete:
      if (shift || control) return false;
      eraseMasked();
      return true;
    case Qt::Key_Backspace:
      if (isEditable()) {
        state.backspace();
        showState(state);
      }
      return true;
    default:
      break;
  }
  const QString typed = event->text();
  if (control || typed.isEmpty() || !typed.front().isPrint()) return false;  // shortcuts go to QLineEdit
  typeMasked(typed);
  return true;
}

void TxEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  correctCaret();
}

// --- Input method --------------------------------------------------------------

void TxEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (m_mode != EditMode::Mask || isReadOnly()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // The mask takes what the input method commits, as typed keys. The text
  // being composed is shown at the caret with the caret's character left in
  // place, so the selection is set aside until the composing ends.
  MaskedText state = m_composing ? *m_composing : editState();
  endComposing();
  const QString commit = event->commitString();
  if (!commit.isEmpty() && !(isEditable() && state.type(commit))) QApplication::beep();
  showState(state);
  if (!event->preeditString().isEmpty()) {
    m_composing = state;
    setCursorPosition(charIndex(state.display(), state.selectionStart()));
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&preedit);
  }
  event->accept();
}

void TxEdit::endComposing() {
  if (!m_composing) return;
  m_composing.reset();
  QInputMethodEvent none;
  QLineEdit::inputMethodEvent(&none);
}

// --- Focus and mouse -------------------------------------------------------------

void TxEdit::focusInEvent(QFocusEvent* event) {
  if (m_entered) return QLineEdit::focusInEvent(event);  // back from another window
  // When a dialog closes and its owner moves the focus before its window is
  // active again (after an address lookup, say), the field that opened the
  // dialog is never told it was left: it is told now, so that it loses its
  // entry colour and checks its text as on any exit.
  for (TxEdit* other : window()->findChildren<TxEdit*>()) {
    if (other == this || !other->m_entered || other->window() != window()) continue;
    QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(other, &left);
  }
  m_entered = true;
  const bool nothingSelected = !hasSelectedText();
  if (m_mode == EditMode::Mask && !m_reentering) m_oldText = QLineEdit::text();
  QLineEdit::focusInEvent(event);
  m_reentering = false;
  correctCaret();
  const QColor colour = color();
  if (nothingSelected && (colour == Qt::white || colour == QApplication::palette().color(QPalette::Base)))
    setColor(kFocusColor);
}

void TxEdit::focusOutEvent(QFocusEvent* event) {
  if (isWindowSwitch(event)) return QLineEdit::focusOutEvent(event);
  m_entered = false;
  if (color() == kFocusColor) setColor(Qt::white);
  if (m_composing) {
    // The input method kept what it had not committed.
    const MaskedText state = *m_composing;
    endComposing();
    showState(state);
  }
  if (m_mode == EditMode::Mask) validateOnExit();
  if (m_mode == EditMode::Number) setText(text());
  // QLineEdit drops the selection; a masked field keeps its caret where the
  // selection started, for the next entry.
  const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
  QLineEdit::focusOutEvent(event);
  if (m_mode == EditMode::Mask) setCursorPosition(caret);
}

// A click into a box with nothing typed in it starts typing at its first
// position, wherever the click fell ("  :  " clicked on the right would
// otherwise take the minutes first).
void TxEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (m_mode == EditMode::Mask && !hasSelectedText() && nothingTyped(EditMask(textFormat()), editState().display())) {
    placeCaretAt(0);
    return;
  }
  correctCaret();
}


void TxEdit::contextMenuEvent(QContextMenuEvent* event) {
  const bool masked = m_mode == EditMode::Mask;
  if (!masked && m_amountLimit == 0) return QLineEdit::contextMenuEvent(event);
  // The standard menu's paste and delete would shift the text out of the
  // mask, and its paste would drop an amount as people write it; these go
  // through the mask rules and the amount rule.
  QMenu menu(this);
  const bool selected = hasSelectedText();
  const bool editable = isEditable();
  menu.addAction(QStringLiteral("실행 취소"), this, &QLineEdit::undo)->setEnabled(editable && isUndoAvailable());
  menu.addSeparator();
  menu.addAction(QStringLiteral("잘라내기"), this, masked ? &TxEdit::cutMasked : &QLineEdit::cut)
      ->setEnabled(editable && selected);
  menu.addAction(QStringLiteral("복사"), this, &QLineEdit::copy)->setEnabled(selected);
  menu.addAction(QStringLiteral("붙여넣기"), this, masked ? &TxEdit::pasteMasked : &TxEdit::pasteAmount)
      ->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
  menu.addAction(QStringLiteral("삭제"), this, masked ? &TxEdit::eraseMasked : &QLineEdit::del)
      ->setEnabled(editable && selected);
  menu.addSeparator();
  menu.addAction(QStringLiteral("모두 선택"), this, &QLineEdit::selectAll);
  menu.exec(event->globalPos());
}

// --- Mask mode edits -------------------------------------------------------------

bool TxEdit::isEditable() const { return !isReadOnly() && canModify(); }

MaskedText TxEdit::editState() const {
  const QString shown = QLineEdit::text();
  const int cursor = cursorPosition();
  int anchor = cursor;
  if (hasSelectedText()) anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
  MaskedText state(m_mask, shown);
  state.setSelection(bytePosition(shown, anchor), bytePosition(shown, cursor));
  return state;
}

void TxEdit::showState(const MaskedText& state) {
  const QString shown = state.display();
  if (shown != QLineEdit::text()) {
    // Through insert(), so the change is the user's: marked as changed,
    // undoable, and announced by textEdited().
    const QScopedValueRollback applying(m_applying, true);
    selectAll();
    insert(shown);
  }
  const int anchor = charIndex(shown, state.anchor());
  setSelection(anchor, charIndex(shown, state.active()) - anchor);
}

void TxEdit::correctCaret() {
  if (m_mode != EditMode::Mask || m_composing || hasSelectedText()) return;
  MaskedText state = editState();
  state.correctCaret();
  showState(state);
}

void TxEdit::placeCaretAt(int position) {
  MaskedText state = editState();
  state.placeCaret(state.nextEditPosition(position));
  showState(state);
}

void TxEdit::typeMasked(const QString& typed) {
  if (!isEditable()) return;
  MaskedText state = editState();
  if (state.type(typed)) showState(state);
  else QApplication::beep();
}

void TxEdit::pasteMasked() {
  if (!isEditable()) return;
  MaskedText state = editState();
  if (state.paste(QGuiApplication::clipboard()->text())) showState(state);
  else QApplication::beep();
}

void TxEdit::pasteAmount() {
  if (!isEditable()) return;
  // An amount as people write it ("1,234원", "₩5,000") is taken as the import
  // door reads it; anything else is refused, saying why.
  const QString pasted = QGuiApplication::clipboard()->text().trimmed();
  const DoorField door{m_takesNegative ? DoorKind::SignedAmount : DoorKind::Amount,
                       m_amountCaption.isEmpty() ? QStringLiteral("금액") : m_amountCaption};
  const DoorValue amount = throughDoor(door, pasted);
  if (!amount.ok() || pasted.isEmpty()) {
    QApplication::beep();
    xShowMsg(QStringLiteral("붙여넣을 수 없습니다.\r\r") +
             doorRefusal(door, pasted, pasted.isEmpty() ? QStringLiteral("금액이 비어 있습니다") : amount.reason));
    return;
  }
  const QString before = QLineEdit::text();
  insert(amount.value);
  if (QLineEdit::text() == before && !amount.value.isEmpty()) QApplication::beep();
}

void TxEdit::cutMasked() {
  if (!hasSelectedText() || echoMode() != QLineEdit::Normal) return;
  QGuiApplication::clipboard()->setText(editState().selectedText());
  eraseMasked();
}

void TxEdit::eraseMasked() {
  if (!isEditable()) return;
  MaskedText state = editState();
  state.erase();
  showState(state);
}

TxEdit* newTxEdit(QWidget* parent, int maxLength, const QString& mask) {
  auto* edit = new TxEdit(parent);
  if (mask.isEmpty())
    edit->setMaxLength(maxLength);
  else
    edit->setTextFormat(mask);
  return edit;
}
