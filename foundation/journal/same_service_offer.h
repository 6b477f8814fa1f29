#pragma once

#include "foundation/journal/same_service.h"

#include <QList>
#include <QString>

#include <functional>

// The administrator's one act for a host the office set anew, "this host is
// the same service as that one" (same_service.h), as the program asks it:
// on the request screen (같은 서비스[F8]) and in the box of every refusal of
// a call to another host. Both ask through askToRecordSameService.
// User-interface thread only.

// The person acting, as the journal and the audit log keep them: the
// user's name, else the user's ID.
QString personActing();

// Asks twice whether changes are the same service (shown: what the first
// question opens with, such as the refusal; may be empty) and records each
// by the person acting; the box after says it is recorded, or why not.
// True when every change was recorded. REQUIRES: the user has the
// administrator right (the caller offers nothing to others).
bool askToRecordSameService(const QString& dataFolder, const QList<HostChange>& changes, const QString& shown);

// The box a screen's command shows its outcome in, while the command calls
// money services: every change of host refused since the offer began
// (RefusedHosts) is offered there. Made on the stack of one command.
class SameServiceOffer {
 public:
  explicit SameServiceOffer(QString dataFolder);
  SameServiceOffer(const SameServiceOffer&) = delete;
  SameServiceOffer& operator=(const SameServiceOffer&) = delete;

  // Shows text in the program's OK box (xShowMsg; nothing for an empty
  // text with nothing to offer). Where calls were refused
  // for a change of host since the offer began that no earlier box offered
  // and none has recorded since, the box also names each change (the
  // service, both hosts, the setting) and asks an administrator whether
  // it is the same service (askToRecordSameService); anyone else is told
  // that only an administrator records it, here or on the request screen.
  void show(const QString& text);
  // Whether one of its boxes recorded the act: the command may go again.
  bool recorded() const { return m_recorded; }

 private:
  QString m_dataFolder;
  RefusedHosts m_refused;
  qsizetype m_offered = 0;  // changes an earlier box offered
  bool m_recorded = false;
};

// Runs command, a screen's command that calls money services, with an
// offer it shows its outcome through; a Failure it throws is shown through
// the offer as runShowingFailure shows it, and a refusal no box showed is
// offered in a box of its own at the end. When a box recorded the act,
// command runs once more, on the host now the same service. Returns
// whether the last run went through.
bool runOfferingSameService(const QString& dataFolder, const std::function<void(SameServiceOffer& offer)>& command);
