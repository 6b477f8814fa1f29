#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Which programs of the system use a data folder, seen from any PC that
// shares it, and a restore's call to let go of it.
//
// Each program, once started, keeps a marker file in the data folder's
// LOG/INUSE folder naming itself, its PC and when it started, and holds a
// byte-range lock on it for as long as it runs. Over a network share the
// lock is the file server's, so every PC sees it; a program that dies
// leaves a marker whose lock is free, which counts for nothing and is
// cleared by the next look. A restore that finds a table it must replace
// held names these programs.
//
// While a restore takes the tables it replaces, it keeps LOG/RESTORE.RUN
// locked the same way. Callmark, which holds its tables open for its whole
// run, lets go of them while it sees that, and opens them again after.
//
// Files are found without regard to letter case. User-interface thread only.

struct FolderUser {
  QString program;   // the program's title ("구인구직관리")
  QString computer;  // the PC's name
  QDateTime since;

  // "PC1의 구인구직관리 (2024.05.01 09:00 시작)", for a message.
  QString shown() const;
};

// Marks this process as program using dataFolder until the process ends;
// a later call for the same folder keeps the mark, one for another folder
// moves it. Returns false when the
// folder's LOG cannot be written (the program still runs; a restore then
// cannot name it).
bool markFolderUse(const QString& dataFolder, const QString& program);

// The programs whose markers in dataFolder live, this process's own left
// out, oldest first; markers no program holds are removed.
QList<FolderUser> folderUsers(const QString& dataFolder);

// A restore of dataFolder under way, told to every PC for as long as the
// object lives.
class RestoreUnderway {
 public:
  // Never throws: where the marker cannot be written, nobody is told (the
  // restore then waits for programs that do not know to let go).
  explicit RestoreUnderway(const QString& dataFolder);
  ~RestoreUnderway();
  RestoreUnderway(const RestoreUnderway&) = delete;
  RestoreUnderway& operator=(const RestoreUnderway&) = delete;

 private:
  QString m_path;
  int m_fd = -1;
};

// Whether a restore of dataFolder is under way now, on any PC.
bool restoreUnderway(const QString& dataFolder);

// Removes the marker a restore cut short left (its lock went with its
// process). REQUIRES: the caller holds the folder's SwapLock
// (swap_journal.h), so no restore is starting meanwhile.
void clearLeftRestoreMarker(const QString& dataFolder);
