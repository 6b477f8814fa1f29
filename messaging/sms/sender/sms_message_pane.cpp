/*
 * Lets user input into a plain-text editor only after a test of its characters and length. Typed
 * keys, input-method commits and mime data all pass through accepts() before the base class
 * inserts them, while setText() goes around it.
 */
#include "messaging/sms/sender/sms_message_pane.h"

#include "foundation/widgets/message_boxes.h"

#include "platform/text/unencodable_character.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

SmsMessagePane::SmsMessagePane(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
}

QString SmsMessagePane::text() const { return toPlainText().replace(u'\n', QStringLiteral("\r\n")); }

void SmsMessagePane::setText(const QString& text) {
  QString plain = text;
  // CR LF has to be replaced first; taking the lone CR first would turn one break into two.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  setPlainText(plain);
  moveCursor(QTextCursor::End);
}

bool SmsMessagePane::accepts(const QString& inserted) {
  if (inserted.isEmpty()) return true;
  const QString bad = cp949::firstUnencodableCharacter(inserted);
  if (!bad.isEmpty()) {
    QApplication::beep();
    xShowMsg(QStringLiteral("문자메시지에 쓸 수 없는 글자입니다: ") + bad);
    return false;
  }
  if (m_maxLength > 0) {
    // The selection will be replaced, so it does not count: with a limit of 90, a text of 88
    // characters with 3 selected has room for 5.
    const qsizetype after = toPlainText().size() - textCursor().selectedText().size() + inserted.size();
    if (after > m_maxLength) {
      QApplication::beep();
      return false;
    }
  }
  return true;
}

void SmsMessagePane::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QString typed = event->text();
  // Shortcuts and keys such as Backspace carry control characters or no text. Stripped, they are
  // empty, and accepts() lets them through to the base class.
  typed.removeIf([](QChar c) { return c < u' ' || c == u'\x7f'; });
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = QStringLiteral("\n");
  if (!accepts(typed)) return;
  QPlainTextEdit::keyPressEvent(event);
}

void SmsMessagePane::inputMethodEvent(QInputMethodEvent* event) {
  if (!accepts(event->commitString())) {
    // An empty event ends the composition still on display without committing its text.
    QInputMethodEvent cancelled;
    QPlainTextEdit::inputMethodEvent(&cancelled);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void SmsMessagePane::insertFromMimeData(const QMimeData* source) {
  if (source->hasText() && !accepts(source->text())) return;
  QPlainTextEdit::insertFromMimeData(source);
}
