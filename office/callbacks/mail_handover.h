#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The e-mail request handed to the mail sender screen: the caller fills
// one, hands it over and keeps ownership.
struct MailRequest {
  // "A": every row of DataSet whose address field holds "@"; "P": one
  // person; anything else ("N"): an empty list.
  QString Mode;
  dbf::Table* DataSet = nullptr;  // mode "A": the caller's open table, read while it is handed over
  QString MailName;  // "A": the name field; "P": the person's name
  QString MailAddr;  // "A": the address field; "P": the person's address
};

// The hand-over of an e-mail request to the mail sender screen. The
// messaging subsystem implements it and its host installs it in the
// screens that send mail; a screen without one cannot send mail.
class MailHandover {
 public:
  virtual ~MailHandover() = default;
  // Fills the sender's address list from request and shows the sender
  // (brought to the front when it is open). Rows of mode "A" are read
  // before it returns, so the caller may change its table afterwards.
  // False when the list was not filled (the user stopped the reading).
  // Failures of the engine while reading the rows pass on.
  virtual bool MailPrepare(const MailRequest& request) = 0;
};
