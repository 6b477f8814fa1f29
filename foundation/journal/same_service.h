#pragma once

#include <QList>
#include <QString>

// A money service's host that the office set anew: the documents went out
// to the host their identity's "H" part names (sent_under.h), and every
// later call about them goes only there. A host written as its address
// where it was a name, as a name where it was an address, or a name the
// service took anew is a new service until an administrator records once
// that it is the same one (on the request screen, or where a refusal
// offers it); from then on the calls of the documents that went out to the
// old host go to the new one. The act is kept in the folder's list
// (folder_identity.h), travels with every backup like it, and goes to the
// audit log with who and when. File errors throw Failure(IoError).

// A document's host and the host set now, for one service.
struct HostChange {
  QString service;  // "CARD", "CASH", "ETAX"
  QString setting;  // where the office sets the host: "SLETAX.INI의 SERVICE"
  QString wentTo;   // the "H" part the document went out under
  QString now;      // the host set now
};

// Whether kept, an identity's "H" part of service, names host for the data
// folder: the same host (namesSameHost), or one an administrator recorded as
// the same service.
bool servesHost(const QString& dataFolder, const QString& service, const QString& kept, const QString& host);

// The host the folder keeps whole for the "H" part kept of service (every
// request keeps its host: keepRequestHost); empty when it keeps none (a
// document of an earlier version).
QString hostOfPart(const QString& dataFolder, const QString& service, const QString& kept);

// Keeps host whole beside the folder's list, for the messages that name
// it, before a request of service goes out to it. A folder without its
// name keeps nothing yet.
void keepRequestHost(const QString& dataFolder, const QString& service, const QString& host);

// The refusal of a call about a document that went out to another host
// than the one set now, whole, in short lines: the service, the setting,
// both hosts (the one the document went to by name where the folder keeps
// it) and the way out.
QString hostRefusal(const QString& dataFolder, const HostChange& change);

// The hosts of service its documents went out to (their "H" parts, as the
// folder's list holds them) that neither name host nor are recorded as the
// same service: each a change the office may record.
QList<HostChange> hostChanges(const QString& dataFolder, const QString& service, const QString& setting,
                              const QString& host);

// changes named a line each, as the office reads them: "카드 서비스:
// 127.0.0.1 → localhost (이 PC의 LOG/SLUSER.INI [NH] CardHost)".
QString hostChangeLines(const QString& dataFolder, const QList<HostChange>& changes);

// Records, by who, that change.now is the same service as the host
// change.wentTo names: written to the folder's list, then to the audit log.
// Failure(NotFound) when the folder has no name yet.
void recordSameService(const QString& dataFolder, const HostChange& change, const QString& who);
