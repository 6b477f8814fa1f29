#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Puts staged files in the place of live ones, all or nothing. First every
// live file that will be replaced is moved aside, then every staged file is
// moved in; when a step fails, what was done is undone in reverse order, so
// the live files end either all replaced or exactly as they were. Files
// move by renaming; where a target's folder is on another file system (a
// linked IMAGE folder) they are copied and synced instead, the new file
// written beside its target and renamed over it, so a target is never half
// written. Folders made for new files are removed again when undone.
// Never throws for the file system; user-interface thread only.
class FileSwap {
 public:
  struct Move {
    QString name;    // relative path, '/' separators: where the replaced file goes in the aside folder
    QString staged;  // the new file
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

  Result run(const QList<Move>& moves);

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

  QString m_asideFolder;
  QStringList m_madeFolders;  // in the order made, outer first
};
