#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A money service's host that the office set anew: the documents went out
// to the host their identity's "H" part names (sent_under.h), and every
// later call about them goes only there. A host written as its address
// where it was a name, as a name where it was an address, or a name the
// service took anew is a new service until an administrator records once
// that it is the same one (on the request screen, or in the box of a
// refusal, which offers it); from then on the calls of the documents that went out to the
// old host go to the new one. The act is kept in the folder's list
// (folder_identity.h), travels with every backup like it, and goes to the
// audit log with who and when. File errors throw Failure(IoError).

// A document's host and the host set now, for one service.
struct HostChange {
  QString service;  // "CARD", "CASH", "ETAX", "VIRT"
  QString setting;  // where the office sets the host: "SLETAX.INI의 SERVICE"
  QString wentTo;   // the "H" part the document went out under
  QString now;      // the host set now
};

inline bool operator==(const HostChange& a, const HostChange& b) {
  return a.service == b.service && a.wentTo == b.wentTo && a.now == b.now;
}

// Where the office sets a service's host, and the host it sets now.
struct ServiceHost {
  QString setting;
  QString host;
};

// Registers how the host of service is read for a data folder (each money
// service that keeps its host registers it at the program's start).
void registerServiceHost(const QString& service, std::function<ServiceHost(const QString& dataFolder)> read);
// The host the registered service is set to now for the data folder; none
// for a service that registered none.
std::optional<ServiceHost> serviceHostNow(const QString& dataFolder, const QString& service);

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
// it) and the way out. The change is noted in the RefusedHosts that lives,
// for the box that shows the refusal to offer the act.
QString hostRefusal(const QString& dataFolder, const HostChange& change);

// While one lives, every change hostRefusal words (on any thread: a call
// may run on the thread that waits for its service) is noted in it, the
// innermost where they nest: a screen's command keeps one for its length
// and offers the administrator the act in the box that shows its refusals
// (same_service_offer.h). Not copyable; made and ended on one thread.
class RefusedHosts {
 public:
  RefusedHosts();
  ~RefusedHosts();
  RefusedHosts(const RefusedHosts&) = delete;
  RefusedHosts& operator=(const RefusedHosts&) = delete;

  // Every change noted since it began, each once, in the order first noted.
  QList<HostChange> changes() const;

 private:
  friend void noteRefusedHost(const HostChange& change);

  RefusedHosts* m_outer;
  QList<HostChange> m_changes;
};

// The hosts of service its documents went out to (their "H" parts, as the
// folder's list holds them) that neither name host nor are recorded as the
// same service: each a change the office may record.
QList<HostChange> hostChanges(const QString& dataFolder, const QString& service, const QString& setting,
                              const QString& host);

// The changes of every registered service (hostChanges with the host
// serviceHostNow reads), service by service.
QList<HostChange> listHostChanges(const QString& dataFolder);

// changes named a line each, as the office reads them: "카드 서비스:
// 127.0.0.1 → localhost (이 PC의 LOG/SLUSER.INI [NH] CardHost)".
QString hostChangeLines(const QString& dataFolder, const QList<HostChange>& changes);

// Records, by who, that change.now is the same service as the host
// change.wentTo names: written to the folder's list, then to the audit log.
// Failure(NotFound) when the folder has no name yet.
void recordSameService(const QString& dataFolder, const HostChange& change, const QString& who);
