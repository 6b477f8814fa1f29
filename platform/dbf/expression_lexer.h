#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The tokens of an xBase expression.
namespace dbf::expr {

enum class TokenKind {
  End,
  Name,     // a field or function name, upper-cased in Token::name
  Text,     // a string literal, its CP949 bytes in Token::bytes
  Number,   // Token::number
  Logical,  // .T. .F. .Y. .N.: Token::logical
  And,
  Or,
  Not,      // .NOT. and !
  Plus,
  Minus,
  Star,
  Slash,
  Dollar,
  Equal,       // =
  ExactEqual,  // ==
  NotEqual,    // <> # !=
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  LeftParen,
  RightParen,
  Comma,
};

struct Token {
  TokenKind kind = TokenKind::End;
  qsizetype position = 0;  // 0-based index of its first character in the text
  QString spelling;        // as written
  QString name;
  QByteArray bytes;
  double number = 0;
  bool logical = false;
};

// The tokens of text, ending with one End token positioned after the last
// character. Operators and the dot words (.AND., .t.) are read without
// regard to case; a string runs from its opening quote or "[" to the next
// matching quote or "]", with no escapes.
// Throws CompileError (expression_program.h) for a character that starts no
// token, an unknown dot word, a string left open, and a character of a
// string that CP949 cannot hold.
QList<Token> tokenize(QStringView text);

}  // namespace dbf::expr
