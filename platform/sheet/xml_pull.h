#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// A pull reader of the XML parts of a ".xlsx" package, reading its source in
// pieces so that no part is ever held whole. It knows what those parts use:
// elements, attributes, text, CDATA, comments and processing instructions,
// the five predefined entities and character references. A document type
// declaration (and with it every entity of its own) is refused, as are tags
// over kMaxTagBytes, nesting over kMaxDepth and anything malformed: each
// throws the damaged-file failure naming the file.
//
// Text comes in pieces of at most kTextPiece bytes (UTF-8, entities and line
// ends resolved); the caller joins the pieces it needs, under its own
// ceiling. Names are local names (a prefix such as "x:" is dropped).
namespace sheet::detail {

class XmlPull {
 public:
  enum class Token { Start, End, Text, Eof };

  // Fills buffer with up to size bytes; returns how many, 0 at the end.
  // Throws on a read error.
  using Source = std::function<qint64(char* buffer, qint64 size)>;

  static constexpr qsizetype kMaxTagBytes = 64 * 1024;
  static constexpr int kMaxDepth = 256;
  static constexpr qsizetype kTextPiece = 64 * 1024;

  XmlPull(Source source, QString path);

  Token next();

  // The local name of the element of the last Start or End.
  const QByteArray& name() const { return m_name; }
  bool isStart(const char* localName) const { return m_token == Token::Start && m_name == localName; }
  bool isEnd(const char* localName) const { return m_token == Token::End && m_name == localName; }
  // The value of the last Start's attribute of that local name (UTF-8); empty
  // when it has none.
  QByteArray attribute(const char* localName) const;
  // The piece of the last Text.
  const QByteArray& text() const { return m_text; }
  // Depth of open elements (1 inside the root).
  int depth() const { return int(m_depth); }

 private:
  bool fill(qsizetype wanted);
  int peek();
  int get();
  bool startsWith(const char* literal);
  void skipPast(const char* terminator);
  void skipSpace();
  qsizetype scanName();
  void readName(QByteArray& into);
  void readStartTag();
  void readEndTag();
  void readText();
  void readCData();
  void appendReference(QByteArray& into);
  void countTagByte();
  [[noreturn]] void damaged() const;

  Source m_source;
  QString m_path;
  QByteArray m_buffer;
  qsizetype m_pos = 0;
  bool m_sourceDone = false;
  bool m_inCData = false;
  bool m_pendingEnd = false;
  bool m_sawRoot = false;
  qsizetype m_tagBytes = 0;
  Token m_token = Token::Eof;
  QByteArray m_name;
  // The last Start's attributes are the first m_attributeCount; the rest
  // keep their storage for the next tag's.
  std::vector<std::pair<QByteArray, QByteArray>> m_attributes;
  qsizetype m_attributeCount = 0;
  QByteArray m_text;
  QByteArray m_scratch;
  // The qualified names of the open elements are the first m_depth.
  std::vector<QByteArray> m_open;
  qsizetype m_depth = 0;
};

}  // namespace sheet::detail
