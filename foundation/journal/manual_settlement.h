#pragma once

#include "foundation/journal/booking_place.h"

#include <QList>
#include <QString>

#include <functional>

class RequestJournal;
struct JournalEntry;

// Settling a request by hand, for the office, once a person has asked the
// service what became of it: the request screen lists every open and
// set-apart request and every document carrying a mark no request stands
// for; a person with the administrator right settles one as done at the
// service or not done. A service that can book a decision registers how:
// the answer its booking reads for "done" and "not done", and the places
// that booking writes, so that a request done at the service is booked as
// any other and its document is never sent again. A request of a service
// that registered nothing is closed with the decision, its mark taken off.
// Either way the row keeps who decided and when.
//
// Engine failures throw Failure.

struct ManualBooking {
  // What the person is asked for when the request was done (the service's
  // approval number, say); empty: nothing.
  QString reference;
  // The answer the service's booking reads for the decision, for entry,
  // with what the person gave.
  std::function<QString(const JournalEntry& entry, bool done, const QString& reference)> answer;
  // The places its booking writes for the answer entry keeps.
  std::function<QList<BookingPlace>(RequestJournal& journal, JournalEntry& entry)> places;
};

// Registers how service books a decision made by hand (the program does it
// at its start).
void registerManualBooking(const QString& service, ManualBooking booking);
// What a decision "done" on a request of service asks for, or empty.
QString manualBookingReference(const QString& service);

// The open requests and the marks without a request, as the screen lists
// them.
struct OpenRequest {
  qint64 row = 0;        // the journal row; 0 for a mark without a request
  QString service, kind, document, label, key;
  qint64 amount = 0;
  QString state;         // "보내는 중", "응답 받음", "기록 중", "작성만", "따로 둠", "표시만 있음"
  QString opened;        // "yyyy.MM.dd HH:mm:ss"
  QString note;
  QString mark;
};
QList<OpenRequest> listOpenRequests(const QString& dataFolder);

// Settles the request of journal row row as done (at the service) or not,
// by who; the text says what was done. A row whose message never left is
// closed as unsent, and a row that keeps the service's answer is booked
// from that answer, whatever the decision. Failure(NotFound) when the row
// is closed meanwhile, Failure(Busy) when a run holds its document.
QString settleRequestByHand(const QString& dataFolder, qint64 row, bool done, const QString& who,
                            const QString& reference = {});

// Takes off a mark no request stands for, from document.
void clearOrphanMark(const QString& dataFolder, const QString& document, const QString& mark);
