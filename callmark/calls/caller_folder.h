#pragma once

#include "callmark/calls/caller_data.h"
#include "callmark/calls/caller_lookup.h"
#include "callmark/calls/caller_tables.h"
#include "callmark/calls/share_lane.h"

#include <QString>
#include <QStringList>

// The data folder as callmark reaches it for its callers: found and opened
// at the start (a restore cut short settled, the folder marked as in use,
// its version checked, the rights read) and the customer tables the caller
// lookup searches. All of it reads the data folder, so it runs on a lane
// of its own (share_lane.h): the window hands work in and takes the answer
// later, and a folder that stalls or hangs holds nothing it shows. The
// lookup's lane is this one.
//
// The routines below but lane() run on the lane only (post or callAndWait
// them there). Not thread-safe otherwise.
class CallerFolder {
 public:
  explicit CallerFolder(ShareLane::Mode mode = ShareLane::Mode::Thread);
  CallerFolder(const CallerFolder&) = delete;
  CallerFolder& operator=(const CallerFolder&) = delete;

  ShareLane& lane() { return m_lane; }

  // What opening the data folder found.
  struct Opening {
    enum class State {
      Open,          // checked, its customer tables open
      OtherVersion,  // made by another version: caller display off for the run
      Unreachable,   // away, or held: tried again later (failure says why)
    };
    State state = State::Unreachable;
    QString dataFolder;    // as the openers take it
    QString failure;       // the engine's words, when Unreachable
    QString settled;       // what settling a restore cut short gave to tell
    bool rightsEnforced = false;  // the office enforces the login (xPassNoUse)
  };
  // Finds the data folder this PC's settings name and opens it: the first
  // time it is there, a restore cut short is settled and the folder marked
  // as in use by program (not checked: a folder that cannot be marked is
  // used all the same); then the version check (checkDataVersion) and the
  // customer tables. Never throws.
  Opening open(const QString& program);
  const QString& dataFolder() const { return m_dataFolder; }

  // The caller of number (CallerLookup), the customer tables opened afresh
  // once when a use fails (a share that went away and came back).
  // Failure(NotFound) before open() succeeded; else the engine's.
  TCallerData lookup(const QString& number);
  // CallerLookup::CallerRecordExists.
  bool recordExists(const QString& customerNo, const QString& kind);
  // Closes the customer tables (a restore is to replace them); the next
  // lookup opens them again.
  void letGoOfCustomers() { m_tables.closeCustomers(); }
  void close() { m_tables.close(); }

 private:
  void requireOpened() const;

  CallerTables m_tables;
  CallerLookup m_lookup{m_tables.seekers, m_tables.offers, m_tables.companies};
  QString m_dataFolder;
  bool m_opened = false;
  bool m_restoreSettled = false;
  // Last, so stopped first: its jobs reach the members above.
  ShareLane m_lane;
};
