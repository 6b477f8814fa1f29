#pragma once

#include "cms/members/member/virtual_account_steps.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TVirtComm;

// The register's bulk virtual-account jobs over the auto-transfer members
// of SLCMS.DBF, in natural order, one service exchange per member, each
// member row written under its own lock and committed at once. The
// service is reached through a TVirtComm made and initialised by the
// caller. Engine failures throw Failure and end the job; the rows written
// before stay. User-interface thread only.

// Called after each member row visited, skipped ones included, with the
// number visited and the table's row count; false stops the job.
using BulkJobStep = std::function<bool(qint64 visited, qint64 total)>;

// Section [NH] of the per-PC SLUSER.INI: VirtBankOk ("Y": a member's own
// withdrawal bank), VirtBaseOk ("Y": VirtBase is the default bank),
// VirtBase. Keys match without regard to letter case.
struct VirtualIssueSettings {
  bool ownBank = false;
  bool baseBank = false;
  QString base = QStringLiteral("11 농협");
  // The message when the default bank is on and blank; empty when usable.
  QString refusal() const;
};
VirtualIssueSettings readVirtualIssueSettings();

// The bank a member's account is asked at: the member's own bank (when
// that option is on), else the default bank (when on), else "11 농협";
// a choice that is no pool bank also gives "11 농협".
QString chooseIssueBank(const VirtualIssueSettings& settings, const QString& memberBank,
                        const QList<VirtualBank>& pool);

struct BulkJobResult {
  int done = 0;          // members issued or cancelled, earlier requests settled so included
  bool stopped = false;  // by step, or because the service could not be reached
  QStringList blankIds;  // "customer name" of each member left out for a blank unique id
  // "customer name: what happened" of each member settled from an earlier
  // job, left unsettled or skipped because another PC holds it.
  QStringList documents;
};

// Both bulk jobs leave out, and list in blankIds, the members whose
// unique id is blank. Every request goes through VirtualAccountRequests
// (virtual_account_requests.h): a job first settles the requests earlier
// jobs left open, and never asks twice for a member whose last request is
// unsettled or whom another PC is serving.
// Issues an account, named after the subscriber (empty depositor), to
// every approved auto-transfer member (SLCMS51 "1", SLCMS21 "11") without
// one (SLCMS61 not "1"); logs a "21" event for each. A refusal goes into the
// member's SLCMS79. When the service cannot be reached at all (the channel
// has shown why) the job ends there rather than failing member after member.
BulkJobResult bulkIssueVirtualAccounts(const QString& dataFolder, TVirtComm& comm, const VirtualIssueSettings& settings,
                                       const QList<VirtualBank>& pool, QDate today, const BulkJobStep& step);

// Cancels the account of every auto-transfer member holding one (SLCMS61
// "1"): SLCMS61 "2" and the date, and a "22" event, also when the service
// answers that it cancelled the account already ("MD08"); any other refusal
// goes into SLCMS79 and leaves the account. Ends like the issue.
BulkJobResult bulkCancelVirtualAccounts(const QString& dataFolder, TVirtComm& comm, QDate today,
                                        const BulkJobStep& step);

// The register's check of one row's account (bank code, depositor and
// account as the grid shows them) against the service: "정상입니다", the
// differences, or the service's error.
QString verifyVirtualAccount(TVirtComm& comm, const QString& uniqueId, const QString& bank, const QString& holder,
                             const QString& account);
