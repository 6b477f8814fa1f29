#pragma once

#include "messaging/sms/recipient_table.h"

#include <QtGlobal>

#include <functional>

struct TxSMS;

// The recipient lists a request gives its sender screen.

// What a group list came to.
struct GroupListOutcome {
  RecipientTable recipients;
  // Rows not looked at because the list was full: the row that found no
  // room and every row after it. 0 when every row was looked at (or the
  // walk was stopped).
  qint64 rowsLeftOut = 0;
};

// Called before each row with its number (from 1) and the number of rows;
// false stops the walk, and the rows taken so far make the list.
using ListWalkProgress = std::function<bool(qint64 row, qint64 rows)>;

// Mode "A": walks request.DataSet in its order and under its filter, from
// its first row, and takes each row whose number is a mobile number
// (smsMobileNumber, which gives the number the entry gets), unless the
// consent field (FlagField) holds exactly "0". A row that wants SMS and has
// a number that is not a mobile number counts in the list's RefusedCount. The number
// comes from the field Phone1, or from the fall-back field Phone2 when
// Phone1 trimmed is shorter than 10 characters. Each entry takes its key
// from KeyField (when set) and its name from the field Name1; a number that
// an earlier entry has is marked '*' (SmsMarkDuplicate). The walk stops at
// the first row taken when the list is full. The data set's cursor is put
// back on the row it stood on.
// Throws Failure(NotFound) naming a field the table lacks, and the
// engine's Failure while reading. REQUIRES: request.DataSet is open.
GroupListOutcome SmsBuildGroupList(const TxSMS& request, const ListWalkProgress& progress = {});

// Mode "P" with Phone3 set (the screen of providers 1 and 2): an entry for
// each of Phone1/Name1, Phone2/Name2, Phone3/Name3 whose phone, trimmed, is
// longer than 10 characters and a mobile number (smsMobileNumber), with the
// number as that gives it. Repeats are not marked.
RecipientTable SmsBuildPersonalList(const TxSMS& request);

// Mode "P" otherwise: Phone1/Name1, and PhoneR/NameR when the request has a
// second person (SmsHasSecondPerson).
RecipientTable SmsSingleRecipients(const TxSMS& request);

// Whether the request names a second person: PhoneR trimmed is longer than
// 10 characters.
bool SmsHasSecondPerson(const TxSMS& request);
