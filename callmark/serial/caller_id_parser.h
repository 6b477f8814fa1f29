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
  // A frame that was dropped, and why: its number is not digits, or its
  // date and time are not a real date and time (line noise, a damaged
  // frame). It never reaches call.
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
  // Hands call on when it is one: its number, trimmed, is ASCII digits or
  // withheld (empty or "?"), and its date-time text a real date and time;
  // otherwise the frame is dropped.
  void report(const ParsedCall& call) const;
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
