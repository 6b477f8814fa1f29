#pragma once

#include <QString>

#include <memory>

struct KeptCall;

// A call as a receiver hands it in.
struct IncomingCall {
  int port = 0;              // serial port 1 to 5; 0 for the carriers
  int line = 0;              // the line on the port; 0 when lineLabel names it
  QString lineLabel;         // the carriers' label of the line
  QString dateTimeText;      // "YYYY.MM.DD HH:MM"
  QString number;            // as received; empty or "?" when withheld
  QString bufferMark;        // "B": only logged, not announced (missed, replayed, fetched later)
  QString callKey;           // empty: a new key is made; else the carrier's key
  // The call as its receiver kept it the moment it arrived (call_intake.h);
  // null: it is kept when it is recorded.
  std::shared_ptr<const KeptCall> kept;
};

// A text message as the KT line hands it in.
struct IncomingSms {
  QString calledNumber;      // the line it came in on: logged as its label
  QString dateTimeText;      // "YYYY.MM.DD HH:MM"
  QString callKey;           // the carrier's key
  QString messageText;
  QString callerNumber;
  std::shared_ptr<const KeptCall> kept;  // as for IncomingCall
};
