/*
 * Sends TxEdit the keys, pastes, clicks and input method events a user would cause, and checks the
 * text, caret, colour and focus that result. Form supplies an active window with three edits, so
 * that leaving one for another can be tested; Input values describe user actions and give()
 * carries them out as events. Tests set a format before writing a text, since the format shapes
 * what is written. Where a message is expected, ScriptedMessageBoxes records it and the test reads
 * it back from shown().
 */
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/support/qstring_printing.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown, active window with three edits in a column.
struct Form {
  // Owns the edits too: the layout makes them children of the window, so the raw pointers in edits
  // last as long as the window and must not be deleted.
  std::unique_ptr<QWidget> window;
  TxEdit* edits[3];

  // Takes ownership of host, so a test may pass a QDialog and keep a plain pointer to it while the
  // Form lives. The wait matters because hasFocus() is true only in an active window.
  explicit Form(QWidget* host = new QWidget) : window(host) {
    auto* column = new QVBoxLayout(window.get());
    for (TxEdit*& edit : edits) {
      edit = new TxEdit;
      column->addWidget(edit);
    }
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  TxEdit& operator[](int i) { return *edits[i]; }
};

// What the user does: keys, a key, a paste with Ctrl+V, or a text the input
// method commits (how Hangul arrives).
struct Input {
  enum Kind { Keys, Key, Paste, Commit } kind;
  QString text = {};
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
Input keys(const QString& text) { return {Input::Keys, text}; }
Input press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {Input::Key, {}, key, modifiers}; }
Input paste(const QString& text) { return {Input::Paste, text}; }
Input commit(const QString& text) { return {Input::Commit, text}; }

// Sends one input method event: the commit string is finished text, preedit is what is still being
// composed. Both may be set, as when finishing 홍 already begins the next syllable, and both empty
// ends the composing without a result. sendEvent() delivers at once, so the edit can be checked on
// the next line.
void commitText(QWidget& edit, const QString& text, const QString& preedit = {}) {
  QInputMethodEvent event(preedit, {});
  event.setCommitString(text);
  QApplication::sendEvent(&edit, &event);
}

// Performs one input. A paste overwrites the application's clipboard, so no test may rely on what
// was there before.
void give(TxEdit& edit, const Input& input) {
  switch (input.kind) {
    case Input::Keys: return QTest::keyClicks(&edit, input.text);
    case Input::Key: return QTest::keyClick(&edit, input.key, input.modifiers);
    case Input::Paste:
      QGuiApplication::clipboard()->setText(input.text);
      return QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    case Input::Commit: return commitText(edit, input.text);
  }
}

const QString kDate = QStringLiteral("9999.99.99");
const QString kSomeDay = QStringLiteral("2024.01.05");
const QString kEmptyDate = QStringLiteral("    .  .  ");

// A refused input leaves the text as it was, and a commit or paste is taken whole or not at all.
// 홍길동 needs six bytes, so CCCC stays blank; committed syllable by syllable into CCCCC it gives 홍길
// and a blank, as the third finds one position and needs two. The mask checks characters, not the
// calendar, so month 13 is accepted.
TEST(MaskedEdit, TakesKeysPastesAndComposedHangulThroughTheMask) {
  struct Case {
    const char* what;
    // Empty for a plain edit, where maxLength counts bytes: of four, 홍 takes two, so a and b still
    // fit and c is refused.
    QString format;
    int maxLength;
    QString start;
    QList<Input> inputs;
    // Expected text(), with unfilled positions as blanks. Typing 9:30 into ##:## gives 9, a blank,
    // the colon and 30, because the typed separator skips the position left open.
    QString value;
  } cases[] = {
      {"date", kDate, 0, {}, {keys(QStringLiteral("20240105"))}, kSomeDay},
      {"month", QStringLiteral("9999.99"), 0, {}, {keys(QStringLiteral("202401"))}, QStringLiteral("2024.01")},
      {"business number", QStringLiteral("999-99-99999"), 0, {}, {keys(QStringLiteral("1234567890"))},
       QStringLiteral("123-45-67890")},
      {"telephone", QStringLiteral("####-#########"), 0, {}, {keys(QStringLiteral("0212345678"))},
       QStringLiteral("0212-345678   ")},
      {"mobile pasted", QStringLiteral("###-##########"), 0, {}, {paste(QStringLiteral("010-1234-5678"))},
       QStringLiteral("010-1234-5678 ")},
      {"time with its separator typed", QStringLiteral("##:##"), 0, {}, {keys(QStringLiteral("9:30"))},
       QStringLiteral("9 :30")},
      {"a letter in a postcode", QStringLiteral("999-999"), 0, {}, {keys(QStringLiteral("1a"))},
       QStringLiteral("1  -   ")},
      {"typing over a date", kDate, 0, kSomeDay, {keys(QStringLiteral("1999"))}, QStringLiteral("1999.01.05")},
      {"backspace at the end", kDate, 0, kSomeDay, {press(Qt::Key_End), press(Qt::Key_Backspace)},
       QStringLiteral("2024.01.0 ")},
      {"delete under the caret", kDate, 0, kSomeDay, {press(Qt::Key_Right), press(Qt::Key_Delete)},
       QStringLiteral("2 24.01.05")},
      {"undo one key at a time", kDate, 0, kSomeDay,
       {keys(QStringLiteral("19")), press(Qt::Key_Z, Qt::ControlModifier)}, QStringLiteral("1024.01.05")},
      {"digits pasted", kDate, 0, {}, {paste(QStringLiteral("20240105"))}, kSomeDay},
      {"a month 13 pasted", kDate, 0, {}, {paste(QStringLiteral("2024.13.45"))}, QStringLiteral("2024.13.45")},
      {"other separators pasted", kDate, 0, kSomeDay, {paste(QStringLiteral("1999-12-31"))}, kSomeDay},
      {"too long a paste", kDate, 0, kSomeDay, {paste(QStringLiteral("1999.12.311"))}, kSomeDay},
      {"Hangul into a date", kDate, 0, {}, {commit(QStringLiteral("가"))}, kEmptyDate},
      {"a name composed syllable by syllable", QStringLiteral("CCCCCC"), 0, {},
       {commit(QStringLiteral("홍")), commit(QStringLiteral("길")), commit(QStringLiteral("동"))},
       QStringLiteral("홍길동")},
      {"a composed word longer than the field", QStringLiteral("CCCC"), 0, {}, {commit(QStringLiteral("홍길동"))},
       QStringLiteral("    ")},
      {"the syllable that finds one position", QStringLiteral("CCCCC"), 0, {},
       {commit(QStringLiteral("홍")), commit(QStringLiteral("길")), commit(QStringLiteral("동"))},
       QStringLiteral("홍길 ")},
      {"Hangul and digits", QStringLiteral("CC-999"), 0, {}, {commit(QStringLiteral("갑")), keys(QStringLiteral("123"))},
       QStringLiteral("갑-123")},
      {"plain: width in bytes", {}, 4, {}, {commit(QStringLiteral("홍길")), commit(QStringLiteral("동"))},
       QStringLiteral("홍길")},
      {"plain: keys after Hangul", {}, 4, {}, {commit(QStringLiteral("홍")), keys(QStringLiteral("abc"))},
       QStringLiteral("홍ab")},
      {"plain: a paste wider than the field is refused whole", {}, 4, QStringLiteral("A"),
       {press(Qt::Key_End), paste(QStringLiteral("가나"))}, QStringLiteral("A")},
      {"plain: a character CP949 cannot hold", {}, 0, {}, {commit(QStringLiteral("aก"))}, QString()},
  };
  for (const Case& c : cases) {
    Form form;
    TxEdit& edit = form[0];
    edit.setTextFormat(c.format);
    edit.setMaxLength(c.maxLength);
    // Written after the format so that it passes through the mask, and before the focus. Keys then
    // begin at the first position: 1999 typed over 2024.01.05 changes just the year.
    edit.setText(c.start);
    edit.setFocus();
    for (const Input& input : c.inputs) give(edit, input);
    EXPECT_EQ(u8(edit.text()), u8(c.value)) << c.what;
  }
}

TEST(MaskedEdit, ShowsTheComposedSyllableWithoutMaskingIt) {
  Form form;
  TxEdit& name = form[0];
  name.setTextFormat(QStringLiteral("CCCCCC"));
  name.setFocus();

  commitText(name, {}, QStringLiteral("ㅎ"));
  commitText(name, {}, QStringLiteral("호"));
  EXPECT_EQ(u8(name.QLineEdit::text()), "      ");  // not yet part of the text
  // One event ends 홍 and starts the next syllable: the text gains 홍 while ㄱ stays outside it. 홍
  // uses two of the six positions, which leaves four blanks.
  commitText(name, QStringLiteral("홍"), QStringLiteral("ㄱ"));
  EXPECT_EQ(u8(name.text()), "홍    ");
  EXPECT_TRUE(name.isModified());
  commitText(name, {});  // the composing is abandoned
  EXPECT_EQ(u8(name.text()), "홍    ");
  // Counted in characters, not bytes: 홍 is one character, so the next open position is at 1
  // although two mask positions are used.
  EXPECT_EQ(name.selectionStart(), 1);
  EXPECT_EQ(u8(name.selectedText()), " ");

  // In digit positions the composing may run, but its result is refused.
  TxEdit& date = form[1];
  date.setTextFormat(kDate);
  date.setFocus();
  commitText(date, {}, QStringLiteral("ㄱ"));
  commitText(date, QStringLiteral("ㄱ"));
  EXPECT_EQ(u8(date.text()), u8(kEmptyDate));
  EXPECT_FALSE(date.isModified());
  EXPECT_EQ(date.selectionStart(), 0);
  EXPECT_EQ(date.selectedText().size(), 1);
}

TEST(MaskedEdit, FormatsNumbersOnWriteAndOnLeaving) {
  Form form;
  TxEdit& amount = form[0];
  amount.setTextFormat(QStringLiteral("999,999,999"));
  EXPECT_EQ(amount.mode(), EditMode::Number);
  EXPECT_EQ(u8(amount.text()), "   ,   ,   ");  // until the first write
  amount.setText(QStringLiteral("7654321"));
  // Grouped, then padded on the left to the eleven characters of the format: 7,654,321 has nine,
  // so two blanks precede it.
  EXPECT_EQ(u8(amount.text()), "  7,654,321");
  amount.setText(QStringLiteral("98765432101"));  // wider than the format: shown whole
  EXPECT_EQ(u8(amount.text()), "98,765,432,101");
  amount.setText(QStringLiteral("-999999999"));
  EXPECT_EQ(u8(amount.text()), "-999,999,999");

  amount.clear();
  // While it has the focus the edit holds bare digits; the commas come back when the focus leaves.
  // The format has nine digit positions, so of 67890 typed after 12345 the final 0 is refused.
  amount.setFocus();
  amount.selectAll();
  QTest::keyClicks(&amount, QStringLiteral("12a34.5"));  // the letter and the point are refused
  EXPECT_EQ(u8(amount.text()), "12345");
  QTest::keyClicks(&amount, QStringLiteral("67890"));  // the tenth digit would be lost
  EXPECT_EQ(u8(amount.text()), "123456789");
  form[1].setFocus();
  EXPECT_EQ(u8(amount.text()), "123,456,789");
}

// An amount box takes a pasted amount as the import door reads it, and says
// why it takes none; the box keeps what it held then.
TEST(MaskedEdit, AnAmountBoxTakesAPastedAmountOrSaysWhyNot) {
  const struct {
    const char* pasted;
    const char* value;   // the box's value after
    const char* reason;  // of the message, "" for none
  } cases[] = {
      {"1,234원", "1,234", ""},
      {" ₩5,000 ", "5,000", ""},
      {"-300", "-300", ""},
      {"1234.5", "7", "원 단위로 떨어지지 않는 금액입니다"},
      {"1,5", "7", "쉼표가 세 자리마다"},
      {"오천원", "7", "금액이 아닙니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    Form form;
    ScriptedMessageBoxes boxes;
    TxEdit& amount = form[0];
    amount.setTextFormat(QStringLiteral("999,999,999"));
    amount.setAmountLimit(999'999'999, QStringLiteral("입금액"));
    // The value that must survive a refused paste. It is selected before pasting, so an accepted
    // amount replaces it.
    amount.setText(QStringLiteral("7"));
    amount.setFocus();
    amount.selectAll();
    give(amount, paste(QString::fromUtf8(c.pasted)));
    form[1].setFocus();
    EXPECT_EQ(amount.text().trimmed(), QString::fromUtf8(c.value));
    if (*c.reason) {
      ASSERT_EQ(boxes.shown().size(), 1);
      EXPECT_TRUE(boxes.shown()[0].message.contains(QString::fromUtf8(c.reason))) << u8(boxes.shown()[0].message);
      EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("입금액"))) << u8(boxes.shown()[0].message);
    } else {
      EXPECT_TRUE(boxes.shown().isEmpty());
    }
  }
}

TEST(MaskedEdit, SwitchesFormatsAndKeepsTheLimitOfTheMask) {
  Form form;
  TxEdit& postcode = form[0];
  postcode.setTextFormat(QStringLiteral("###-###"));
  postcode.setText(QStringLiteral("123456"));
  EXPECT_EQ(u8(postcode.text()), "123-   ");  // the literal is missing: all goes to the first field
  postcode.setText(QStringLiteral("123-456"));
  EXPECT_EQ(u8(postcode.text()), "123-456");
  EXPECT_EQ(postcode.maxLength(), 7);
  // A mask fixes the limit at its own seven characters, literal included. This call changes
  // nothing, and the 3 does not come back when the format is removed.
  postcode.setMaxLength(3);
  EXPECT_EQ(postcode.maxLength(), 7);

  postcode.setTextFormat(QString());
  EXPECT_EQ(u8(postcode.text()), "123456");
  EXPECT_EQ(postcode.maxLength(), 0);
  postcode.setMaxLength(5);
  EXPECT_EQ(postcode.maxLength(), 5);

  // Switching the format spreads 123456 over both fields, unlike setText() above, which put the
  // same digits into the first field and lost the rest.
  postcode.setTextFormat(QStringLiteral("###-###"));
  EXPECT_EQ(u8(postcode.text()), "123-456");
  EXPECT_EQ(postcode.textLength(), 7);
}

// Clicked anywhere, an empty box takes what is typed from its first
// position; one holding a text keeps the caret where the click fell.
TEST(MaskedEdit, AClickIntoAnEmptyBoxStartsAtItsFirstPosition) {
  Form form;
  form[0].setTextFormat(QStringLiteral("99:99"));
  form[0].setText(QString());
  const QPoint right(form[0].width() - 4, form[0].height() / 2);
  QTest::mouseClick(&form[0], Qt::LeftButton, {}, right);
  QTest::keyClicks(&form[0], QStringLiteral("1045"));
  EXPECT_EQ(u8(form[0].text()), "10:45");

  form[1].setTextFormat(QStringLiteral("99:99"));
  form[1].setText(QStringLiteral("10:45"));
  QTest::mouseClick(&form[1], Qt::LeftButton, {}, QPoint(form[1].width() - 4, form[1].height() / 2));
  QTest::keyClick(&form[1], Qt::Key_Backspace);
  EXPECT_EQ(u8(form[1].text()), "10:4 ");
}

TEST(MaskedEdit, MovesTheFocusWithEnterAndArrows) {
  Form form;
  form[1].setFocus();
  QTest::keyClick(&form[1], Qt::Key_Down);
  EXPECT_TRUE(form[2].hasFocus());
  QTest::keyClick(&form[2], Qt::Key_Up);
  EXPECT_TRUE(form[1].hasFocus());
  QTest::keyClick(&form[1], Qt::Key_Return);
  EXPECT_TRUE(form[2].hasFocus());

  // Both switches are set on this edit alone. Up would have led to form[0] and Enter to form[2],
  // so the focus staying here shows that neither key moved it.
  form[1].setKeyArrow(false);
  form[1].setKeyEnter(false);
  form[1].setFocus();
  QTest::keyClick(&form[1], Qt::Key_Up);
  QTest::keyClick(&form[1], Qt::Key_Enter);
  EXPECT_TRUE(form[1].hasFocus());
}

TEST(MaskedEdit, MarksTheFocusedFieldYellow) {
  Form form;
  const QColor yellow(255, 255, 0), buttonFace(212, 208, 200);
  // An edit given a colour of its own keeps it even with the focus, as the last check shows; the
  // white ones turn yellow and go back to white.
  form[2].setColor(buttonFace);
  form[0].setFocus();
  EXPECT_EQ(form[0].color(), yellow);
  form[1].setFocus();
  EXPECT_EQ(form[0].color(), QColor(Qt::white));
  EXPECT_EQ(form[1].color(), yellow);
  form[2].setFocus();
  EXPECT_EQ(form[2].color(), buttonFace);
}

TEST(MaskedEdit, EscapeUndoesTheChangeBeforeItClosesTheForm) {
  // Form takes this pointer over and deletes the dialog. Escape merely hides it, so isVisible()
  // and result() can still be read afterwards.
  auto* dialog = new QDialog;
  Form form(dialog);
  TxEdit& date = form[0];
  date.setTextFormat(kDate);
  date.setText(kSomeDay);
  date.setFocus();
  QTest::keyClicks(&date, QStringLiteral("1999"));
  EXPECT_EQ(u8(date.text()), "1999.01.05");

  // With a change pending the edit uses up Escape itself, restoring the text and clearing the
  // modified flag. The second Escape finds nothing to undo and reaches the dialog, which rejects.
  QTest::keyClick(&date, Qt::Key_Escape);
  EXPECT_EQ(u8(date.text()), u8(kSomeDay));
  EXPECT_FALSE(date.isModified());
  EXPECT_TRUE(dialog->isVisible());
  QTest::keyClick(&date, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST(MaskedEdit, KeepsTheFocusUntilRequiredPositionsAreFilled) {
  ScriptedMessageBoxes boxes;
  Form form;
  TxEdit& code = form[0];
  code.setTextFormat(QStringLiteral("0000"));
  code.setFocus();
  QTest::keyClicks(&code, QStringLiteral("12"));
  form[1].setFocus();
  // Lets pending events run first, so that a focus change still in the queue has taken effect
  // before the checks.
  QCoreApplication::processEvents();
  EXPECT_TRUE(code.hasFocus());
  EXPECT_EQ(code.selectionStart(), 2);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, TxEdit::kInvalidInputMessage);

  // Enter (here not a focus move) checks the same way.
  code.setKeyEnter(false);
  QTest::keyClick(&code, Qt::Key_Enter);
  EXPECT_EQ(boxes.shown().size(), 2);

  // Escape gives the old text back and the field may be left.
  QTest::keyClick(&code, Qt::Key_Escape);
  // The four blanks from before the typing are back. No required position is filled, yet the edit
  // may now be left without another message.
  EXPECT_EQ(u8(code.text()), "    ");
  form[1].setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form[1].hasFocus());
  EXPECT_EQ(boxes.shown().size(), 2);

  code.setFocus();
  QTest::keyClicks(&code, QStringLiteral("1234"));
  form[2].setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form[2].hasFocus());
}

// Set PLACEON_SCREENSHOT_DIR to keep a picture of the edits with Korean text.
TEST(MaskedEdit, ShowsKoreanText) {
  Form form;
  form[0].setTextFormat(QStringLiteral("CCCCCCCCCC"));
  form[0].setText(QStringLiteral("홍길동"));
  form[1].setText(QStringLiteral("서울시 강남구 테헤란로 1"));
  form[2].setTextFormat(kDate);
  form[2].setText(kSomeDay);
  form.window->resize(260, form.window->sizeHint().height());
  form[0].setFocus();
  const QImage picture = form.window->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  const QString folder = qEnvironmentVariable("PLACEON_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    // save() does not create folders, so naming a folder that does not exist makes the test fail.
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("masked_edit.png"))));
  }
}

}  // namespace
