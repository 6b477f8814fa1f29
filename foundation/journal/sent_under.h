#pragma once

#include <QList>
#include <QString>

#include <optional>

// What a money document went out under, kept with the document: the
// identity its request went out as (requestIdentity: the business number
// "N", the 종사업장 number "J", the merchant number "M", the user ID "U",
// the service's host "H"),
// the same text the request's journal row keeps. A document's row has no
// room for it, so the data folder keeps each identity once, under a short
// code (LOG/SLSENT.INI, section SENT: "<code>=<service> <identity>"), and
// the document keeps the code at the end of its result field, where it
// keeps its mark (document_marks.h: "@" and four letters or digits). A
// backup carries the file with the documents, and a restore keeps every
// identity of the office's and the archive's (office/backup), so a
// document put back on a new PC, its journal empty, still names whom it
// went out as; so does one whose office changed its number since. Every
// later call about the document (a withdrawal, an update, a state check, a
// cancel, a query) goes under its own identity, and to a host that names
// what its "H" named.
//
// File errors throw Failure(IoError).

// The "H" part of an identity for the service's host: a fingerprint of the
// first address host names (net::namedAddresses), so that two spellings of
// one host ("localhost", 127.0.0.1) give one.
QString hostPart(const QString& host);
// Whether host names now an address whose fingerprint is kept (an "H").
bool namesSameHost(const QString& kept, const QString& host);

// The value of part name ("N", "J", "M", "U", "H") of identity; empty when
// it names none.
QString identityPart(const QString& identity, const QString& name);
// Whether identity names part name, with a value or an empty one ("J=": a
// document that went out with no 종사업장).
bool hasIdentityPart(const QString& identity, const QString& name);

// Keeps identity of service in the data folder's file and returns its
// code ("@" and four letters or digits), the same for the same identity on
// every PC. Failure(Corruption) when the code stands for another identity
// there already (never met: a code is a fingerprint).
QString keepSentUnder(const QString& dataFolder, const QString& service, const QString& identity);
// The identity of service the code stands for; none when the file keeps
// no such code, or keeps it for another service.
std::optional<QString> sentUnderOf(const QString& dataFolder, const QString& service, const QString& code);
// Every service and identity the data folder's file keeps: what its
// documents and journal rows went out under, and what a restore kept of an
// archive's.
QList<std::pair<QString, QString>> keptSentIdentities(const QString& dataFolder);
