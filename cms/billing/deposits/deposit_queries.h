#pragma once

#include <QList>
#include <QString>

#include <optional>

class TVirtComm;
class TTransComm;
struct DepositRow;

// The deposit screen's exchanges with the virtual-account service and its
// confirmation notices, without a window. The service is reached through
// a TVirtComm made and initialised by the caller, which also shows the wait
// cursor. Engine failures throw Failure. User-interface thread only.

struct DepositQueryOutcome {
  QString message;       // what to show; empty: nothing
  bool changed = false;  // deposits were stored: the lists are to be reloaded
};

// Fetches every pending deposit, stores the new ones and applies every
// unapplied deposit to this or last month's bill. The message counts the
// fetched and the applied deposits, and the stored cancellations whose
// deposit had already been applied (those need settling by hand).
DepositQueryOutcome queryPendingDeposits(TVirtComm& comm);

// The date typed in the date dialog as the service takes it ("yyyymmdd"),
// or none with the format message in message.
std::optional<QString> depositQueryDate(const QString& typed, QString& message);

// Fetches and stores the deposits of date ("yyyymmdd") without applying
// them; no deposit gives no message.
DepositQueryOutcome queryDepositsOfDate(TVirtComm& comm, const QString& date);

// Sends the confirmation notice (kind "11", method "2", as a group) of
// each of rows, in order, whose mobile is longer than 9 characters, and
// logs each one that went out. The first is confirmed through notices'
// Confirm; a refusal ends the run. notices has loaded its settings.
// Returns how many went out.
int sendDepositNotices(TTransComm& notices, const QList<DepositRow>& rows);
