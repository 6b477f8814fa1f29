#pragma once

#include "foundation/journal/folder_identity.h"

#include <QList>
#include <QString>

#include <optional>

// What a money document went out under, kept with the document: the
// identity its request went out as (requestIdentity: the business number
// "N", the 종사업장 number "J", the merchant number "M", the user ID "U",
// the service's host "H"), the same text the request's journal row keeps.
// A document's row has no room for it, so the document keeps a short code
// of it at the end of its result field, where it keeps its mark
// (document_marks.h: "@" and four letters or digits). The code is made of
// the service and the identity alone, and the identity is found again in
// the data folder's one list of what its requests went out under
// (SLFOLDER.ID, folder_identity.h), which no restore takes and nothing but
// a request going out adds to. No other file keeps codes: none can be lost,
// put back older or planted. A document put back from an archive of this
// office names whom it went out as; one whose code the list does not hold
// went out under an identity this folder never used (another office's)
// and goes nowhere. Every later call about the document (a withdrawal, an
// update, a state check, a cancel, a query) goes under its own identity,
// and to a host that names what its "H" named.
//
// A folder of an earlier version kept the codes in LOG/SLSENT.INI ("<code>=
// <service> <identity>"); a code is read there only as the earlier
// version's record, and only where it is the identity's own code and the
// folder's list holds the identity (or the folder has no list yet). With
// that file gone or older, the code is found in the journal's row that
// keeps the identity whole (one the list holds by its earlier
// fingerprint), and the list keeps it whole from then on.
//
// File errors throw Failure(IoError).

// The "H" part of an identity for the service's host: the host by its name,
// case and a final dot aside; a host written as an address, or as a name of
// the PC's own loopback ("localhost"), by its address. Nothing is asked of a
// resolver: a service keeps its name while the addresses it resolves to
// change.
QString hostPart(const QString& host);
// Whether host is the host a kept "H" part names. A part an earlier version
// kept (a fingerprint of the first address the name resolved to) is held
// against every address host resolves to now.
bool namesSameHost(const QString& kept, const QString& host);
// Whether an "H" part is one an earlier version kept.
bool isEarlierHostPart(const QString& kept);

// The value of part name ("N", "J", "M", "U", "H") of identity; empty when
// it names none.
QString identityPart(const QString& identity, const QString& name);
// Whether identity names part name, with a value or an empty one ("J=": a
// document that went out with no 종사업장).
bool hasIdentityPart(const QString& identity, const QString& name);

// The code of identity of service ("@" and four letters or digits), the
// same on every PC.
QString sentUnderCode(const QString& service, const QString& identity);
// Notes identity of service in the data folder's list and returns its
// code. Failure(Corruption) when the list holds another identity of the
// service under the same code (never met: a code is a fingerprint).
QString keepSentUnder(const QString& dataFolder, const QString& service, const QString& identity);
// The identity of service the code stands for; none when the folder's
// list holds no identity of the service under it.
std::optional<QString> sentUnderOf(const QString& dataFolder, const QString& service, const QString& code);
// The codes the data folder's documents of service keep (document_marks.h)
// that the folder's list holds no identity under, each as "<service word>
// <code>" ("현금영수증 @K1AB"): documents put back from another office's
// backup, which go nowhere.
QStringList codesNeverUsed(const QString& dataFolder, const QString& service);
// What document (a journal name, document_marks.h) went out under by the
// code it keeps: none when it keeps none (a document of an earlier
// version). A code the folder's list does not hold is a document that went
// out under an identity this folder never used (put back from another
// office's backup): it goes nowhere, Failure(InvalidArgument) naming it.
std::optional<QString> documentSentUnder(const QString& dataFolder, const QString& service, const QString& code,
                                         const QString& document);
