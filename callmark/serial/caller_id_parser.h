#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// A call as a device's frame gives it.
struct ParsedCall {
  int line = 0;
  QString number;
  QString dateTimeText;  // "YYYY.MM.DD HH:MM"
  QString bufferMark;    // "B": a call the device kept in its memory, logged only
  // What of the frame was left out to log it (characters of the number
  // that are no digits, a time that is none); empty for a sound frame.
  QString repaired;
};

// Where a parser's findings go, and the PC's clock it reads. Every slot may
// be left empty.
struct ParserContext {
  int port = 1;  // 1 to 5: COM1 to COM5
  std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
  std::function<void(const ParsedCall& call)> call;
  // Lines for the call window's left pane.
  std::function<void(const QStringList& lines)> note;
  // The device wants every frame answered on every port ("SIE").
  std::function<void()> acknowledge;
  // Bytes that looked like a frame but lack the device's structure (line
  // noise), and why. They never reach call.
  std::function<void(const QString& why)> dropped;
};

// The decoder of one port's byte stream from one kind of caller-ID device.
// It is fed every chunk the port reads, in order, and keeps its state
// between chunks, so a frame split over two reads gives the call one read
// would give. Plain object; one per port.
class CallerIdParser {
 public:
  explicit CallerIdParser(ParserContext context) : m_context(std::move(context)) {}
  virtual ~CallerIdParser() = default;
  CallerIdParser(const CallerIdParser&) = delete;
  CallerIdParser& operator=(const CallerIdParser&) = delete;

  // Takes the bytes of one read.
  virtual void feed(QByteArrayView chunk) = 0;

 protected:
  const ParserContext& context() const { return m_context; }
  QDateTime now() const { return m_context.clock(); }
  // "YYYY.MM.DD HH:MM" of the PC's clock.
  QString clockText() const;
  // Hands on the call of a frame that has the device's structure: its
  // number field, trimmed, keeps its ASCII digits ("?" and an empty field
  // stay: withheld), and a date-time text that is not a real date and time
  // gives way to the PC's clock. What was left out is told in
  // call.repaired.
  void report(ParsedCall call) const;
  // Drops bytes that lack the device's structure, telling why.
  void drop(const QString& why) const;
  // The device's answer to a status query, for the left pane: an empty
  // line, the time, deviceText + " 시리얼포트 COM" + port and " 에서 정상적으로
  // 동작하고 있습니다.".
  void noteStatus(const QString& deviceText) const;

 private:
  ParserContext m_context;
};

// The integer value of text, as the devices' line fields are read: the
// leading digits after blanks; 0 when there are none.
int leadingNumber(QStringView text);

// Whether text is ASCII digits only (an empty text is).
bool isAsciiDigits(QStringView text);

// A text of a frame as it may be shown: printable ASCII as it is, every
// other byte as "\xNN".
QString shownFrameText(const QString& text);
