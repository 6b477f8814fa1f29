/*
 * Splits the text of an expression into tokens in one left-to-right pass without backtracking. The
 * loop in run() skips blanks and calls next(), which picks a reader from the first character and
 * at most one more. All readers share the cursor m_at: each remembers where it started, moves the
 * cursor past its token, then builds the token from the span between. Faults leave through fail()
 * as an exception, so no partial list is returned.
 */
#include "platform/dbf/expression_lexer.h"

#include "platform/dbf/expression_program.h"
#include "platform/text/cp949.h"

#include <QLocale>

#include <cmath>

namespace dbf::expr {
namespace {

// Only ASCII letters count, so a Hangul letter outside a string starts no token and ends in the
// fail() of next().
bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNameChar(QChar c) { return isAsciiLetter(c) || isDigit(c) || c == u'_'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

class Lexer {
 public:
  explicit Lexer(QStringView text) : m_text(text) {}

  QList<Token> run() {
    QList<Token> tokens;
    for (;;) {
      while (m_at < m_text.size() && isBlank(m_text[m_at])) ++m_at;
      if (m_at >= m_text.size()) break;
      tokens.append(next());
    }
    // The parser stops on this token instead of testing for the end of the list, so it must be
    // appended even for empty text.
    Token end;
    end.position = m_text.size();
    tokens.append(end);
    return tokens;
  }

 private:
  // Past the end this gives a null QChar, which matches no letter, digit or symbol, so callers can
  // look ahead without checking bounds.
  QChar peek(qsizetype ahead = 0) const {
    return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar();
  }

  // The spelling is cut from start up to m_at, so the cursor must already be past the token.
  Token make(TokenKind kind, qsizetype start) const {
    Token token;
    token.kind = kind;
    token.position = start;
    token.spelling = m_text.sliced(start, m_at - start).toString();
    return token;
  }

  Token symbol(TokenKind kind, int length) {
    const qsizetype start = m_at;
    m_at += length;
    return make(kind, start);
  }

  // Needs the cursor on a non-blank character, which run() ensures. The number test comes before
  // the dot word test: ".5" is a number, ".T." a dot word.
  Token next() {
    const QChar c = peek();
    if (isAsciiLetter(c) || c == u'_') return name();
    if (isDigit(c) || (c == u'.' && isDigit(peek(1)))) return number();
    if (c == u'.') return dotWord();
    if (c == u'"' || c == u'\'') return text(c);
    if (c == u'[') return text(u']');
    switch (c.unicode()) {
      case u'+': return symbol(TokenKind::Plus, 1);
      case u'-': return symbol(TokenKind::Minus, 1);
      case u'*': return symbol(TokenKind::Star, 1);
      case u'/': return symbol(TokenKind::Slash, 1);
      case u'$': return symbol(TokenKind::Dollar, 1);
      case u'#': return symbol(TokenKind::NotEqual, 1);
      case u'(': return symbol(TokenKind::LeftParen, 1);
      case u')': return symbol(TokenKind::RightParen, 1);
      case u',': return symbol(TokenKind::Comma, 1);
      case u'=': return peek(1) == u'=' ? symbol(TokenKind::ExactEqual, 2) : symbol(TokenKind::Equal, 1);
      case u'!': return peek(1) == u'=' ? symbol(TokenKind::NotEqual, 2) : symbol(TokenKind::Not, 1);
      case u'<':
        if (peek(1) == u'=') return symbol(TokenKind::LessEqual, 2);
        if (peek(1) == u'>') return symbol(TokenKind::NotEqual, 2);
        return symbol(TokenKind::Less, 1);
      case u'>': return peek(1) == u'=' ? symbol(TokenKind::GreaterEqual, 2) : symbol(TokenKind::Greater, 1);
      default: break;
    }
    fail(m_at, QStringLiteral("'%1'은(는) 식에 쓸 수 없는 글자입니다.").arg(characterAt(m_text, m_at)));
  }

  Token name() {
    const qsizetype start = m_at;
    while (m_at < m_text.size() && isNameChar(m_text[m_at])) ++m_at;
    Token token = make(TokenKind::Name, start);
    token.name = token.spelling.toUpper();
    return token;
  }

  // A dot is taken only when a digit follows, so "1.AND." gives the number 1 and then .AND. as its
  // own token. There is no exponent form: "1E5" reads as the number 1 and the name E5.
  Token number() {
    const qsizetype start = m_at;
    while (isDigit(peek())) ++m_at;
    if (peek() == u'.' && isDigit(peek(1))) {
      ++m_at;
      while (isDigit(peek())) ++m_at;
    }
    Token token = make(TokenKind::Number, start);
    bool ok = false;
    token.number = QLocale::c().toDouble(token.spelling, &ok);
    if (!ok || !std::isfinite(token.number)) fail(start, QStringLiteral("숫자가 너무 큽니다."));
    return token;
  }

  // The second half of the test rejects "..", a word with no letters. The token starts as Logical
  // and changes kind when the word turns out to be an operator.
  Token dotWord() {
    const qsizetype start = m_at++;
    while (isAsciiLetter(peek())) ++m_at;
    if (peek() != u'.' || m_at == start + 1)
      fail(start, QStringLiteral("'.' 뒤에는 .AND. .OR. .NOT. .T. .F. 가운데 하나가 와야 합니다."));
    ++m_at;
    Token token = make(TokenKind::Logical, start);
    const QString word = token.spelling.toUpper();
    if (word == u".T." || word == u".Y.") {
      token.logical = true;
    } else if (word == u".F." || word == u".N.") {
      token.logical = false;
    } else if (word == u".AND.") {
      token.kind = TokenKind::And;
    } else if (word == u".OR.") {
      token.kind = TokenKind::Or;
    } else if (word == u".NOT.") {
      token.kind = TokenKind::Not;
    } else {
      fail(start, QStringLiteral("'%1'은(는) 알 수 없는 연산자입니다.").arg(token.spelling));
    }
    return token;
  }

  Token text(QChar close) {
    const qsizetype start = m_at++;
    const qsizetype end = m_text.indexOf(close, m_at);
    if (end < 0) fail(start, QStringLiteral("문자열을 닫는 %1 기호가 없습니다.").arg(close));
    const QStringView content = m_text.sliced(m_at, end - m_at);
    // bad counts from the start of content, where m_at still stands, so the cursor may move past
    // the closing quote only after this check.
    if (const qsizetype bad = cp949::firstUnencodable(content); bad >= 0)
      fail(m_at + bad, QStringLiteral("'%1' 글자는 CP949로 나타낼 수 없습니다.").arg(characterAt(content, bad)));
    m_at = end + 1;
    Token token = make(TokenKind::Text, start);
    token.bytes = cp949::encode(content);
    return token;
  }

  QStringView m_text;
  qsizetype m_at = 0;
};

}  // namespace

QList<Token> tokenize(QStringView text) { return Lexer(text).run(); }

}  // namespace dbf::expr
