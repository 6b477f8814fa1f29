#pragma once

#include "office/backup/swap_journal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Puts staged files in the place of live ones, all or nothing. First every
// live file that will be replaced is moved aside, then every staged file is
// moved in; when a step fails, what was done is undone in reverse order, so
// the live files end either all replaced or exactly as they were. Files
// move by renaming; where a target's folder is on another file system (a
// linked IMAGE folder) they are copied and synced instead, the new file
// written beside its target and renamed over it, so a target is never half
// written. Folders made for new files are removed again when undone.
//
// With a journal (keepJournal), the swap is written down (swap_journal.h)
// before the first file moves and marked done once the last is in, so a
// swap cut short is settled by settleJournal at the next start: rolled back
// while files were moving, its leftovers removed once it was done.
// Never throws for the file system; user-interface thread only.
class FileSwap {
 public:
  struct Move {
    QString name;    // relative path, '/' separators: where the replaced file goes in the aside folder
    QString staged;  // the new file; empty: the target goes (aside until the swap is done, back when undone)
    QString target;  // the live file it replaces (it need not exist)
  };

  enum class Outcome {
    Done,            // every target holds its staged file
    RolledBack,      // a move failed; every target is as it was
    RollbackFailed,  // a move failed, and some targets could not be put back
  };

  struct Result {
    Outcome outcome = Outcome::Done;
    QString failedName;       // the move that failed
    QString reason;           // why, as the file system tells it
    QStringList notPutBack;   // names of the targets left changed (RollbackFailed)
  };

  // asideFolder: an empty folder on the file system of the staged files,
  // which receives the replaced files under their names. Its contents are
  // the caller's: to delete after Done and RolledBack, to keep after
  // RollbackFailed (the replaced files are there).
  explicit FileSwap(const QString& asideFolder);

  // Keeps the journal of the swap in root, the folder that holds every path
  // of it; workFolder (inside root) is the swap's own folder, which holds
  // the staged files and the aside folder, removed when a cut-short swap is
  // settled. The caller removes the journal (removeSwapJournal) after it has
  // removed workFolder, when run() ended Done or RolledBack.
  void keepJournal(const QString& root, const QString& workFolder);

  Result run(const QList<Move>& moves);

  // How settling a journal found in a folder ended.
  struct Settled {
    enum class Kind {
      NoJournal,    // no swap was cut short
      Finished,     // the swap was done: its work folder is removed
      RolledBack,   // every file is as it was before the swap
      Failed,       // some files could not be put back (notPutBack; the work folder stays)
    };
    Kind kind = Kind::NoJournal;
    QStringList notPutBack;  // targets, relative to root
    QString workFolder;      // absolute
  };

  // Settles the swap whose journal root holds, and removes the journal
  // unless some files could not be put back. REQUIRES: the caller holds the
  // SwapLock of root (swap_journal.h). Throws Failure(Corruption) for
  // a journal that is not ours (it is then left as it is), Failure(IoError)
  // when the journal cannot be read or removed.
  static Settled settleJournal(const QString& root);

  // For tests: called with 0, 1, 2 ... after the journal is written, after
  // each file moved aside or in, and after the journal is marked done.
  // Empty: no call. A test's hook ends the process to cut a swap short.
  static void setStepHook(std::function<void(int step)> hook);

 private:
  enum class Aside { None, Renamed, Copied };
  struct Step {
    Aside aside = Aside::None;
    bool movedIn = false;
  };

  QString asidePath(const Move& move) const;
  bool moveAside(const Move& move, Step& step, QString& reason);
  bool moveIn(const Move& move, Step& step, QString& reason);
  QStringList undo(const QList<Move>& moves, const QList<Step>& steps);
  bool makeFolderFor(const QString& path, QString& reason);

  bool writeJournal(const QList<Move>& moves, QString& reason);
  bool markJournalDone(QString& reason);
  bool saveJournal(QString& reason);
  void stepDone();

  QString m_asideFolder;
  QStringList m_madeFolders;  // in the order made, outer first
  QString m_root;             // empty: no journal
  std::optional<SwapJournal> m_journal;
  int m_step = 0;
};
