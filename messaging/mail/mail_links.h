#pragma once

#include "messaging/mail/mail_address_list.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// The mailto: links that hand a mail to the desktop's mail program.

// The most addresses one link carries.
constexpr int kMailtoAddressLimit = 90;

// "mailto:" + to, with the subject, body and bcc fields, every part
// percent-encoded, so any text (an "&" or "#" in the body included) comes
// back whole; line breaks of the body become CRLF, the addresses are
// joined with ",". Empty parts are left out.
QUrl mailtoLink(const QString& to, const QString& subject, const QString& body, const QStringList& bcc = {});

// The addresses of the sender's link: of rows 1 to kMailtoAddressLimit,
// each address that is not blank, trimmed.
QStringList mailtoAddresses(const QList<MailRow>& rows);
