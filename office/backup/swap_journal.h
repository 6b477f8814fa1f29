#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The on-disk record of a file swap (file_swap.h) while it runs, so that a
// swap cut short (the program killed, the power lost) is settled at the
// next start: rolled back while it was still moving files, finished (its
// leftovers removed) once every file was in. It lives in the folder the
// swap works in (the data folder), and every path in it is relative to that
// folder and checked to stay inside it, so a planted journal can move no
// file elsewhere.
//
// File format: UTF-8 lines; "PLACEON-SWAP 1", "state swapping|done",
// "work <folder>" (removed when the swap is settled), "aside <folder>",
// "made <folder>" per folder the swap may make, then one line per move:
// "move <0|1 target existed>\t<name>\t<target>". The journal is replaced
// whole (written beside, synced, renamed) at each change of state.
struct SwapJournal {
  enum class State { Swapping, Done };
  struct Move {
    QString name;     // where the replaced file goes in the aside folder
    QString target;   // the live file
    bool existed = false;
  };

  State state = State::Swapping;
  QString workFolder;     // the swap's own folder: staged files and aside folder
  QString asideFolder;
  QStringList madeFolders;  // outer first
  QList<Move> moves;
};

// The journal's name in the folder it guards.
QString swapJournalName();

// Writes journal as the journal of root. Throws Failure(IoError) when it
// cannot be written whole and synced.
void writeSwapJournal(const QString& root, const SwapJournal& journal);

// The journal of root; nullopt when there is none. Throws
// Failure(Corruption) when it is no journal of ours or a path in it would
// leave root, Failure(IoError) when it cannot be read.
std::optional<SwapJournal> readSwapJournal(const QString& root);

// Removes the journal of root. Throws Failure(IoError) when it stays.
void removeSwapJournal(const QString& root);

// The lock a restore holds on the folder root from before
// it settles an earlier journal until its own swap is settled, so that a
// start of either program, or a second restore, never settles a swap that
// is still running. The system releases it when the process ends, however
// it ends.
class SwapLock {
 public:
  // Tries to take the lock without waiting.
  explicit SwapLock(const QString& root);
  ~SwapLock();
  SwapLock(const SwapLock&) = delete;
  SwapLock& operator=(const SwapLock&) = delete;

  // False when another process (or another SwapLock) holds it, or root
  // cannot be opened.
  bool isHeld() const { return m_fd != -1; }

 private:
  int m_fd = -1;
};
