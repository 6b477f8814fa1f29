#pragma once

#include <QString>

// Whether the call log of a data folder may be opened and written now: the
// one gate every use of the log passes (the recording and its carrier
// calls, the spool's slices, the grid, the poll), so that a restore of the
// folder never finds the log held and no call goes into a log that is
// being replaced.
//
// Shut while a restore holds its marker (RESTORE.RUN, folder_users.h), and
// while the journal of a file swap lies in the folder: a restore between
// its steps, or one cut short (killed, its marker's lock gone with it).
// With a journal and no restore running, the gate settles the swap itself,
// rolled back or finished as a start settles it (restore_recovery.h), and
// opens; a call kept meanwhile waits in the spool and goes into the
// settled log.
//
// Each question looks at the folder afresh (a marker's lock, a file's
// presence). User-interface thread only.
class CallLogGate {
 public:
  explicit CallLogGate(QString dataFolder);
  const QString& dataFolder() const { return m_dataFolder; }

  bool isOpen();
  // Throws Failure(Busy) naming the restore while the gate is shut.
  void pass();
  // What settling a swap cut short gave to tell the user, taken once
  // (empty: nothing was settled since).
  QString takeSettledText();

 private:
  QString m_dataFolder;
  QString m_settled;
};
