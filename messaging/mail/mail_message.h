#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The mails the system sends: one HTML part, the subject and the
// recipient's name as RFC 2047 encoded words, the body in base64, so any
// text of the character set travels whole over any server. Stateless.

enum class MailCharset {
  EucKr,  // "euc-kr": the Korean code page (CP949), as the sender screen sends
  Utf8,   // "UTF-8": the account dialog's test mail
};

struct MailMessage {
  QString fromAddress;
  QString toName;  // may be empty
  QString toAddress;
  QString subject;
  QString htmlBody;
  MailCharset charset = MailCharset::EucKr;
};

// The whole message (headers, an empty line, the body), lines ending in
// CRLF: Date (now), From, To, Subject, Message-ID, MIME-Version and
// "text/html" in the message's character set. Line breaks of the body
// become CRLF.
// Throws Failure(InvalidArgument) for a text that the character set cannot
// hold, naming the first character that does not fit.
QByteArray buildMailMessage(const MailMessage& message, const QDateTime& now);

// text as a header value of encoded words ("=?euc-kr?B?...?="), each at
// most 75 characters, folded onto lines of their own; a character is never
// split between two words. Empty for an empty text.
// Throws as buildMailMessage.
QByteArray encodedWords(const QString& text, MailCharset charset);

// Whether address can stand as a mail address in an envelope and a
// header: one "@" with text on both sides, printable ASCII only, without
// blanks, quotes, brackets, commas, colons or semicolons.
bool isMailAddress(const QString& address);

// The sample body the sender and the account dialog start with.
QString mailSampleBody();
