#pragma once

#include "foundation/edit/edit_format.h"
#include "foundation/edit/edit_mask.h"
#include "foundation/edit/masked_text.h"

#include <QColor>
#include <QLineEdit>

#include <optional>

// TxEdit: the single-line edit of nearly every form. A QLineEdit with
// - a text format: an edit mask such as "9999.99.99" (edit_mask.h), or a
//   number format such as "999,999,999" (edit_format.h), or none;
// - focus moves: with keyEnter() on, Enter moves the focus to the next
//   control; with keyArrow() on, Up and Down to the previous and next one;
// - a yellow background while it has the focus, when its colour is white or
//   the window colour (a field coloured otherwise, such as a read-only
//   amount, keeps its colour).
//
// Screens read and write the value only through text() and setText() of
// this class, which hide QLineEdit's; QLineEdit::text() is the display text.
//
// Widths are CP949 bytes (a Hangul letter is two). What the user types,
// pastes or composes with the input method is checked whole: text the field
// cannot hold (a letter in a digit position, more than the field takes, a
// character CP949 cannot hold) is refused with a beep, and the value stays
// as it was. Hangul composed with the input method is checked when the input
// method commits it; the text still being composed is shown at the caret
// but is not yet part of the value.
//
// Mask mode: the text always shows every position of the mask; the caret
// stands on one position with its character selected, so typing overwrites
// (the caret and key rules are MaskedText's). Escape undoes the changes made
// since the field got the focus (it is the field's, not the form's, while
// the field is changed). A changed field whose required positions are not
// all filled ("0", "L", "A", "C") does not let the focus go: it beeps, takes
// the focus back with the caret on the first unfilled position, and shows
// "Invalid input value.  Use escape key to abandon changes" (xShowMsg).
//
// Number mode: a plain edit that takes blanks, digits, "," and a leading
// "-" (acceptsNumberText); its text is formatted on every setText() and when
// the focus leaves; a value wider than the format is shown whole, wider. An
// amount box (setAmountLimit) keeps whatever whole amount is typed or pasted
// (never a decimal, never cut to its format), and the form's save refuses it
// with the limit named when it passes the field's limit (amountProblem,
// typing_box.h). A paste into an amount box takes an amount as people write
// it ("1,234원") as the import door reads it, and says why it takes none
// ("1234.5").
//
// Plain mode: at most maxLength() bytes (0: no limit), and, with a
// character rule, only the characters it allows.
//
// User-interface thread only. The edit checks input with a validator of its
// own: do not install another.
class TxEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(bool keyEnter READ keyEnter WRITE setKeyEnter)
  Q_PROPERTY(bool keyArrow READ keyArrow WRITE setKeyArrow)
  Q_PROPERTY(QString textFormat READ textFormat WRITE setTextFormat)
  Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
  Q_PROPERTY(QString text READ text WRITE setText USER true)
  Q_PROPERTY(QColor color READ color WRITE setColor)

 public:
  static inline const QString kInvalidInputMessage =
      QStringLiteral("Invalid input value.  Use escape key to abandon changes");
  // What a new record's mobile box starts with (textBeyond).
  static inline const QString kMobilePrefill = QStringLiteral("01");

  // White, "굴림체" 15 pixels high (a fixed-pitch Hangul face where it is
  // missing), 62 pixels wide, no text format, keyEnter and keyArrow on.
  explicit TxEdit(QWidget* parent = nullptr);

  bool keyEnter() const { return m_keyEnter; }
  void setKeyEnter(bool on) { m_keyEnter = on; }
  bool keyArrow() const { return m_keyArrow; }
  void setKeyArrow(bool on) { m_keyArrow = on; }

  EditMode mode() const { return m_mode; }
  QString textFormat() const { return m_mask.text(); }
  // Switches the format: the value shown is stripped of the old mask's
  // literals and laid into the new one (a number format counts as a mask
  // here, until the next setText()); maxLength() becomes the mask's
  // position count in mask mode, else 0.
  void setTextFormat(const QString& format);

  // The limit in CP949 bytes; 0 for none. In mask mode always the mask's
  // position count, and setMaxLength() changes nothing.
  int maxLength() const { return m_maxLength; }
  void setMaxLength(int bytes);

  // Number mode: makes the box an amount box of the field whose limit
  // (amount_limits.h; above 0) is limit, captioned caption in messages: its
  // format grows to the places of limit. negative false: the field takes no
  // amount below 0.
  void setAmountLimit(qint64 limit, const QString& caption = {}, bool negative = true);
  // The limit of an amount box; 0 for any other box.
  qint64 amountLimit() const { return m_amountLimit; }
  bool takesNegative() const { return m_takesNegative; }
  // Why an amount box's value cannot be kept (amountLimitProblem naming the
  // caption and the limit), or empty.
  QString amountProblem() const;

  // Plain mode: the characters the user may put in the field; null (the
  // default) lets every character CP949 holds in.
  using CharacterRule = bool (*)(QChar);
  // The rule of a key field whose key is a number: digits, and the blanks
  // that right-align it.
  static bool isNumberKeyCharacter(QChar c) { return (c >= u'0' && c <= u'9') || c == u' '; }
  void setCharacterRule(CharacterRule allowed) { m_characterRule = allowed; }

  // The value: in mask mode the display read through the mask
  // (EditMask::read); otherwise the display as it stands.
  QString text() const;
  // Shows value: fitted to the mask (EditMask::fit), formatted by the number
  // format, or unchanged. Never fails; clears the changed mark.
  void setText(const QString& value);
  // The width of text() in CP949 bytes.
  int textLength() const;
  // The value to store of a box the program pre-fills for typing (a
  // mobile's "01"): text(), or the value of the box emptied when its digits
  // are the pre-fill's alone, so a record saved without a number stores
  // none rather than the start of one.
  QString textBeyond(QStringView prefill) const;

  QColor color() const;
  void setColor(const QColor& color);

  // Hooks for descendants.
  // False refuses every edit by the user; true here.
  virtual bool canModify() const { return true; }
  // When the field is changed: shows again the text it had when it got the
  // focus or was last written by the program, and clears the changed mark.
  virtual void revert();
  // True when every required position of display is filled; otherwise false
  // with the first unfilled position (a byte position from 0).
  virtual bool checkComplete(const QString& display, int& position) const;
  // Beeps and shows kInvalidInputMessage.
  virtual void showInvalid();
  // In mask mode, for a changed field that checkComplete() refuses: takes
  // the focus back (at once, or as soon as the event loop runs when the
  // focus is leaving), puts the caret on the unfilled position and calls
  // showInvalid(). Returns false then, true when the field may be left.
  virtual bool validateOnExit();

 public slots:
  // setText("").
  void clear();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool accepts(const QString& display) const;
  bool movesFocus(const QKeyEvent* event);
  bool handleMaskKey(QKeyEvent* event);
  bool isEditable() const;
  // A change of the display made by the program.
  void showText(const QString& display);
  // The display and selection as MaskedText sees them, and back.
  MaskedText editState() const;
  void showState(const MaskedText& state);
  void correctCaret();
  void placeCaretAt(int position);
  void typeMasked(const QString& typed);
  void pasteMasked();
  // An amount box's paste: what the import door reads as an amount, or a
  // message saying why the clipboard holds none.
  void pasteAmount();
  void cutMasked();
  void eraseMasked();
  void endComposing();

  bool m_keyEnter = true;
  bool m_keyArrow = true;
  EditMode m_mode = EditMode::Plain;
  EditMask m_mask;        // the text format read as a mask
  int m_maxLength = 0;
  CharacterRule m_characterRule = nullptr;
  qint64 m_amountLimit = 0;
  QString m_amountCaption;
  bool m_takesNegative = true;
  QString m_oldText;      // what revert() shows again
  QString m_shownText;    // the display before the change being validated
  bool m_entered = false;     // between the entry into the field and the exit
  bool m_reentering = false;
  bool m_applying = false;  // a change the mask rules have already checked
  // The state at the caret while the input method composes.
  std::optional<MaskedText> m_composing;
};

// A new edit of parent: with a mask when mask is given, else a plain edit of
// at most maxLength bytes.
TxEdit* newTxEdit(QWidget* parent, int maxLength, const QString& mask = {});
