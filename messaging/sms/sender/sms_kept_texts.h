#pragma once

#include "messaging/sms/sender/sms_screen_profile.h"

#include <QString>
#include <QStringList>

#include <optional>

// The texts a sender screen keeps between showings (and runs), where its
// profile's SmsKeptTextKeys say. Message lines come back whole and in the
// case typed. Nothing is cached; failures to read or write a file throw
// Failure(IoError) (a value CP949 cannot hold: InvalidArgument).

struct SmsKeptCheckBoxes {
  bool save = false;  // CheckBoxSave: keep the message for the next showing
  bool down = false;  // CheckBoxDown: close after a successful single send
  bool dupe = false;  // CheckBoxDupe (a screen with its own repeat box)
};

// What a closing screen stores.
struct SmsKeptTexts {
  SmsKeptCheckBoxes boxes;
  QString message;  // the left pane, lines joined with CR LF or LF
  QString title;
  std::optional<QString> sender;       // nullopt: the left sender is not stored
  std::optional<QString> senderRight;  // nullopt: the right sender is not stored
  bool groupShown = false;             // the To field named a group
};

class SmsKeptTextStore {
 public:
  explicit SmsKeptTextStore(SmsKeptTextKeys keys);

  SmsKeptCheckBoxes readCheckBoxes() const;
  // The kept message, lines joined with LF; empty when none is kept.
  QString readMessage() const;
  // The kept title; empty when none is kept.
  QString readTitle() const;
  // The kept senders; empty when none are kept.
  QString readSender() const;
  QString readSenderRight() const;

  // Stores texts: the check boxes always; the message lines, except that
  // a screen keeping five lines stores none after a group request, and one
  // keeping a text file stores it only while "save" is ticked; the title;
  // the senders that texts holds.
  void write(const SmsKeptTexts& texts) const;

 private:
  QString readMessageValue(const QString& key) const;
  void writeMessageLines(const QStringList& lines) const;

  SmsKeptTextKeys m_keys;
};

// The lines of a pane's text: none for an empty text, and no empty last
// line for a text that ends with a line break.
QStringList paneLines(const QString& text);
