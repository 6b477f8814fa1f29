/*
 * Turns the bytes a source hands over into start, end, text and end-of-input tokens, one per call
 * of next(). Bytes pass through fill() into one buffer; m_pos marks the first unread byte, and the
 * helpers look ahead with peek() or startsWith() before they consume. A start tag puts its
 * qualified name on a stack, and the matching end tag must repeat it. Flags carry unfinished work
 * to the next call: the end owed by a self-closing tag, or a CDATA section longer than one piece.
 * Malformed input leaves through damaged().
 */
#include "platform/sheet/xml_pull.h"

#include "platform/sheet/sheet_formats.h"

#include <cstring>

namespace sheet::detail {
namespace {

constexpr qsizetype kReadChunk = 64 * 1024;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameByte(int c) {
  return c >= 0 && !isSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'' &&
         c != '&' && c != '!' && c != '?';
}

// The local name of qualified, into `into`'s storage.
void setLocalName(QByteArray& into, QByteArrayView qualified) {
  const qsizetype colon = qualified.lastIndexOf(':');
  const QByteArrayView local = colon < 0 ? qualified : qualified.sliced(colon + 1);
  into.resize(local.size());
  std::memcpy(into.data(), local.data(), size_t(local.size()));
}

// U+20AC takes the three-byte branch and gives 0xE2, 0x82, 0xAC. The caller has already ruled out
// surrogates and values over 0x10FFFF.
void appendUtf8(QByteArray& into, char32_t code) {
  if (code < 0x80) {
    into += char(code);
  } else if (code < 0x800) {
    into += char(0xC0 | (code >> 6));
    into += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    into += char(0xE0 | (code >> 12));
    into += char(0x80 | ((code >> 6) & 0x3F));
    into += char(0x80 | (code & 0x3F));
  } else {
    into += char(0xF0 | (code >> 18));
    into += char(0x80 | ((code >> 12) & 0x3F));
    into += char(0x80 | ((code >> 6) & 0x3F));
    into += char(0x80 | (code & 0x3F));
  }
}

// The first byte in [from, end) that ends a plain run of text ("<", "&" or
// CR); end when there is none.
const char* plainRunEnd(const char* from, const char* end) {
  // Each hit pulls end in, so the next search covers less: in "ab&c<d" the '<' gives offset 4,
  // then the '&' gives 2.
  for (const char stop : {'<', '&', '\r'})
    if (const void* found = std::memchr(from, stop, size_t(end - from))) end = static_cast<const char*>(found);
  return end;
}

// The character of a reference's name ("amp", "#60", "#x3C"); 0 when it is
// none this reader knows.
char32_t referencedCharacter(QByteArrayView name) {
  if (name == "lt") return U'<';
  if (name == "gt") return U'>';
  if (name == "amp") return U'&';
  if (name == "quot") return U'"';
  if (name == "apos") return U'\'';
  if (name.size() < 2 || name[0] != '#') return 0;
  bool ok = false;
  const uint code = name[1] == 'x' ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
  // 0 doubles as the failure result, so a reference to U+0000 is refused along with the
  // surrogates, which UTF-8 cannot hold.
  if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return char32_t(code);
}

}  // namespace

XmlPull::XmlPull(Source source, QString path) : m_source(std::move(source)), m_path(std::move(path)) {
  if (startsWith("\xEF\xBB\xBF")) m_pos += 3;  // a byte-order mark
}

void XmlPull::damaged() const { throwDamaged(m_path); }

// Makes at least wanted unread bytes available, looping because a source may give less than asked.
// Dropping the consumed bytes moves the rest to the front: pointers and absolute positions into
// m_buffer do not survive a call, offsets from m_pos do.
bool XmlPull::fill(qsizetype wanted) {
  while (m_buffer.size() - m_pos < wanted && !m_sourceDone) {
    if (m_pos > 0) {
      m_buffer.remove(0, m_pos);
      m_pos = 0;
    }
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + kReadChunk);
    const qint64 got = m_source(m_buffer.data() + kept, kReadChunk);
    m_buffer.resize(kept + qsizetype(qMax<qint64>(got, 0)));
    if (got <= 0) m_sourceDone = true;
  }
  return m_buffer.size() - m_pos >= wanted;
}

int XmlPull::peek() {
  if (m_pos >= m_buffer.size() && !fill(1)) return -1;
  // Unsigned, so that a byte 0xFF is not taken for the -1 of the end.
  return static_cast<unsigned char>(m_buffer[m_pos]);
}

int XmlPull::get() {
  const int c = peek();
  if (c >= 0) ++m_pos;
  return c;
}

bool XmlPull::startsWith(const char* literal) {
  const auto length = qsizetype(std::strlen(literal));
  return fill(length) && QByteArrayView(m_buffer).sliced(m_pos, length) == QByteArrayView(literal, length);
}

void XmlPull::skipPast(const char* terminator) {
  while (!startsWith(terminator))
    if (get() < 0) damaged();
  m_pos += qsizetype(std::strlen(terminator));
}

void XmlPull::countTagByte() {
  if (++m_tagBytes > kMaxTagBytes) damaged();
}

void XmlPull::skipSpace() {
  while (isSpace(peek())) {
    countTagByte();
    ++m_pos;
  }
}

// Measures the name without consuming it, so readEndTag() can compare it in place. length counts
// from m_pos because fill() may move the bytes.
qsizetype XmlPull::scanName() {
  qsizetype length = 0;
  for (;;) {
    if (m_pos + length >= m_buffer.size() && !fill(length + 1)) break;
    if (!isNameByte(static_cast<unsigned char>(m_buffer[m_pos + length]))) break;
    countTagByte();
    ++length;
  }
  if (length == 0) damaged();
  return length;
}

void XmlPull::readName(QByteArray& into) {
  const qsizetype length = scanName();
  // Into the same storage tag after tag: a sheet has millions of them.
  into.resize(length);
  std::memcpy(into.data(), m_buffer.constData() + m_pos, size_t(length));
  m_pos += length;
}

void XmlPull::appendReference(QByteArray& into) {
  QByteArray name;
  for (int c = get(); c != ';'; c = get()) {
    // Keeps a '&' without its ';' from gathering the rest of the input; "#x10FFFF", the highest
    // code, needs only 8 characters.
    if (c < 0 || name.size() > 10) damaged();
    name += char(c);
  }
  const char32_t code = referencedCharacter(name);
  if (code == 0) damaged();
  appendUtf8(into, code);
}

void XmlPull::readStartTag() {
  m_tagBytes = 0;
  if (m_depth >= kMaxDepth) damaged();
  if (m_depth == 0) {
    if (m_sawRoot) damaged();
    m_sawRoot = true;
  }
  if (qsizetype(m_open.size()) <= m_depth) m_open.resize(m_depth + 1);
  QByteArray& qualified = m_open[m_depth];
  readName(qualified);
  setLocalName(m_name, qualified);
  m_attributeCount = 0;
  for (;;) {
    // Looked at before skipSpace() consumes the blanks: a="1"b="2" is refused for want of one
    // between the attributes.
    const bool spaced = isSpace(peek());
    skipSpace();
    const int c = peek();
    if (c == '>' || c == '/') break;
    if (!spaced) damaged();
    if (qsizetype(m_attributes.size()) <= m_attributeCount) m_attributes.resize(m_attributeCount + 1);
    auto& [attributeName, value] = m_attributes[m_attributeCount++];
    readName(m_scratch);
    setLocalName(attributeName, m_scratch);
    skipSpace();
    if (get() != '=') damaged();
    skipSpace();
    const int quote = get();
    if (quote != '"' && quote != '\'') damaged();
    value.resize(0);
    for (int v = get(); v != quote; v = get()) {
      countTagByte();
      if (v < 0 || v == '<') damaged();
      // A referenced character goes in as it is, so "&#10;" stays a line feed where a literal one
      // becomes a blank.
      if (v == '&')
        appendReference(value);
      else
        value += isSpace(v) ? ' ' : char(v);
    }
  }
  if (get() == '/') {
    if (get() != '>') damaged();
    // For "<a/>" the End comes from the following next() call, which also undoes the depth added
    // below.
    m_pendingEnd = true;
  }
  ++m_depth;
}

void XmlPull::readEndTag() {
  m_tagBytes = 0;
  const qsizetype length = scanName();
  const QByteArrayView qualified(m_buffer.constData() + m_pos, length);
  if (m_depth == 0 || m_open[m_depth - 1] != qualified) damaged();
  // Done while qualified still views the buffer: skipSpace() may refill it and move the bytes.
  setLocalName(m_name, qualified);
  m_pos += length;
  skipSpace();
  if (get() != '>') damaged();
  --m_depth;
}

void XmlPull::readText() {
  while (m_text.size() < kTextPiece) {
    // The plain run up to the next byte that needs a look, taken at once.
    const char* data = m_buffer.constData();
    // The byte cap can fall inside a multi-byte character, so pieces must be joined before they
    // are decoded.
    const qsizetype end = qMin(m_buffer.size(), m_pos + (kTextPiece - m_text.size()));
    const qsizetype plain = plainRunEnd(data + m_pos, data + end) - data;
    if (plain > m_pos) {
      m_text.append(m_buffer.constData() + m_pos, plain - m_pos);
      m_pos = plain;
      continue;
    }
    const int c = peek();
    if (c < 0 || c == '<') return;
    ++m_pos;
    if (c == '&') {
      appendReference(m_text);
    } else if (c == '\r') {
      // peek() refills when needed, so a CR LF split between two chunks still gives one line feed.
      if (peek() == '\n') ++m_pos;
      m_text += '\n';
    } else {
      m_text += char(c);
    }
  }
}

void XmlPull::readCData() {
  while (m_text.size() < kTextPiece) {
    if (startsWith("]]>")) {
      m_pos += 3;
      // A piece that fills up first leaves m_inCData set, and next() goes on from there.
      m_inCData = false;
      return;
    }
    const int c = get();
    if (c < 0) damaged();
    m_text += char(c);
  }
}

XmlPull::Token XmlPull::next() {
  if (m_pendingEnd) {
    m_pendingEnd = false;
    --m_depth;
    return m_token = Token::End;
  }
  m_text.resize(0);  // keeps its storage for the next piece
  for (;;) {
    if (m_inCData) {
      readCData();
      return m_token = Token::Text;
    }
    const int c = peek();
    if (c < 0) {
      if (m_depth > 0 || !m_sawRoot) damaged();
      return m_token = Token::Eof;
    }
    if (c != '<') {
      readText();
      if (m_depth == 0) {
        for (const char t : std::as_const(m_text))
          if (!isSpace(t)) damaged();
        m_text.resize(0);
        continue;
      }
      return m_token = Token::Text;
    }
    ++m_pos;
    const int kind = peek();
    if (kind == '?') {
      skipPast("?>");
    } else if (kind == '!') {
      // A skipped comment yields no token but still ends the text before it: "a<!-- -->b" arrives
      // as two Texts.
      if (startsWith("!--")) {
        skipPast("-->");
      } else if (startsWith("![CDATA[")) {
        if (m_depth == 0) damaged();
        m_pos += 8;
        m_inCData = true;
      } else {
        damaged();  // a document type, and with it entities of its own
      }
    } else if (kind == '/') {
      ++m_pos;
      readEndTag();
      return m_token = Token::End;
    } else {
      readStartTag();
      return m_token = Token::Start;
    }
  }
}

// The first of two attributes with the same local name wins; a missing one and an empty one both
// come back empty.
QByteArray XmlPull::attribute(const char* localName) const {
  for (qsizetype i = 0; i < m_attributeCount; ++i)
    if (m_attributes[i].first == localName) return m_attributes[i].second;
  return {};
}

}  // namespace sheet::detail
