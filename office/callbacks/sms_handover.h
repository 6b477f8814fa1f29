#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The SMS request handed to the messaging screens: the caller fills one,
// hands it over and keeps ownership. Fields not set stay empty.
struct TxSMS {
  dbf::Table* DataSet = nullptr;  // mode "A": the data set of the source rows (the caller's, left open)
  // "N": no recipient, the sender screen starts empty;
  // "P": recipients given by value (Name1/Phone1, and Name2/Phone2 and
  //      Name3/Phone3 when Phone3 is set);
  // "A": every row of DataSet from its first row.
  QString Mode;
  QString FlagField;  // "A": a row whose value of this field is exactly "0" is left out
  QString KeyField;   // "A": the field copied into each recipient's key
  QString Name1;      // "P": the first recipient's name; "A": the name field
  QString Name2;      // "P": the second recipient's name
  QString Name3;      // "P": the third recipient's name
  QString Phone1;     // "P": the first recipient's number; "A": the number field
  // "P": the second number; "A": a fall-back number field, read when the
  // number field holds fewer than 10 characters after trimming.
  QString Phone2;
  QString Phone3;     // "P": the third number
  QString Message;    // the text preset in the sender screen
  QString Sender;     // the sender number shown; blank: the provider's settings
  bool SendNow = false;  // the sender screen sends by itself once filled
  // Set when a background task sends the request, not the user (a call's
  // notice while the office is away): the sender screen comes up without
  // taking the keyboard and asks nothing, the task's own setting being the
  // consent to send; what it would tell the user in a box goes here instead.
  std::function<void(const QString& text)> UnattendedReport;
  // The message for one recipient of a group, by its key and the message
  // typed; unset: every recipient gets the message typed.
  std::function<QString(const QString& key, const QString& message)> OnMessage;
  // A second person with a message of their own, sent beside the first.
  QString NameR;
  QString PhoneR;
  QString MessageR;
  QString SenderR;
};

// The hand-over of an SMS request to the chosen provider's sender screen.
// The messaging subsystem implements it and its host installs it in the
// screens that send messages; a screen without one cannot send.
class SmsHandover {
 public:
  virtual ~SmsHandover() = default;
  // Fills the chosen provider's sender screen from request and shows it
  // (without the keyboard when UnattendedReport is set); with SendNow it
  // sends at once. True when the screen was shown (with SendNow: and
  // everything sent). False when it was not: no provider is chosen, or the
  // chosen one has no screen (said in a message unless SendNow, and always
  // to UnattendedReport), or the send failed. A Failure of the engine
  // (reading the rows of mode "A") passes on.
  virtual bool SmsPrepare(const TxSMS& request) = 0;
  // Brings the chosen provider's sender screen to the front as it stands,
  // for a caller that changed its own rows after SmsPrepare. False when
  // there is none to show.
  virtual bool SmsShowProvider() = 0;
};
