#pragma once

#include "callmark/serial/caller_id_parser.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The serial caller-ID devices the settings choose from, by their code
// (CIDIS): how the port is set for each, the name the left pane gives it,
// and how it is checked. A code that names none of them opens the ports
// all the same and drops what they read.
struct CallerIdDevice {
  QString code;
  QString nameText;       // as the left pane names it, "" for no device
  qint32 baudRate = 19200;
  bool dropsNul = true;   // NUL bytes never reach the parser
  bool dtr = true;
  bool rts = false;
  // What the check sends to every port in use; empty: none.
  QByteArray statusQuery;
  // The query sent to a port as soon as it opens; empty: none.
  QByteArray openingQuery;
};

// The device of code; the entry of no device for any other code.
const CallerIdDevice& callerIdDevice(const QString& code);

// Whether code names one of the five devices.
bool isCallerIdDevice(const QString& code);

// What a device's parser needs beyond the port.
struct ParserOptions {
  bool deviceClock = false;  // MOSON
  QByteArray callKeeperKey;  // five bytes
  bool* callKeeperCheck = nullptr;  // the one check flag of the one-line box
};

// The parser of device, none for no device.
std::unique_ptr<CallerIdParser> makeCallerIdParser(const CallerIdDevice& device, ParserContext context,
                                                   const ParserOptions& options);

// The CallStar answer after every frame.
inline const QByteArray kCallStarAcknowledge = QByteArrayLiteral("SIE");
