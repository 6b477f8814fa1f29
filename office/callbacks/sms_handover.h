#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The SMS request handed to the messaging screens: the caller fills one,
// hands it over and keeps ownership. Fields not set stay empty.
struct TxSMS {
  dbf::Table* SourceTable = nullptr;  // mode "A": the data set of the source rows
  // "N": no recipient, the sender screen starts empty;
  // "P": one recipient, given in NameText and PhoneText;
  // "A": every row of SourceTable from its first row.
  QString Mode;
  QString NameText;   // "P": the recipient's name; "A": the name field
  QString PhoneText;  // "P": the recipient's number; "A": the number field
  QString KeyField;   // "A": the key field of the source rows
  QString FlagField;  // "A": a row whose value of this field is "0" is left out
  QString Message;    // the text preset in the sender screen
  QString Sender;     // the sender number shown; blank: the provider's settings
  bool SendAtOnce = false;  // the sender screen sends by itself once filled
};

// The hand-over of an SMS request to the chosen provider's sender screen.
// The messaging subsystem implements it and its host installs it in the
// screens that send messages; a screen without one cannot send.
class SmsHandover {
 public:
  virtual ~SmsHandover() = default;
  // Fills the chosen provider's sender screen from request and shows it;
  // with SendAtOnce it sends at once. True when the request was handed
  // over (with SendAtOnce: sent). False, or a Failure, when it was not.
  virtual bool SmsPrepare(const TxSMS& request) = 0;
};
