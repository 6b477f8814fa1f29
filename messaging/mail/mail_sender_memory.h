#pragma once

#include <QString>

#include <optional>

// What the mail sender remembers on this PC between showings: section
// SLMailSend of the per-PC SLSTRING.INI (MailSave and MailDown, "Y"/"N",
// default "N"; Title, default "제목은?", kept in its letter case) and, when
// MailSave is on, the body in SLMAIL.TXT of the per-PC settings folder
// (CP949, CRLF lines). Failures of the files throw Failure.

struct MailSenderMemory {
  bool MailSave = false;  // keep the mail being written when the sender closes
  bool MailDown = false;  // close the sender after a send without failures
  QString Title;
};

MailSenderMemory readMailSenderMemory();
// Writes MailSave and MailDown, and Title when MailSave is on.
void writeMailSenderMemory(const MailSenderMemory& memory);

// The body kept in SLMAIL.TXT; none when the file is missing.
std::optional<QString> readKeptMailBody();
// Rewrites SLMAIL.TXT with body; the file is replaced only when complete.
// Failure(InvalidArgument) for a character CP949 cannot hold.
void writeKeptMailBody(const QString& body);
