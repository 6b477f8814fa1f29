#pragma once

#include "platform/dbf/table.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringEncoder>
#include <QString>
#include <QStringList>

#include <optional>

// What the imports of a data folder have brought in, so that a sheet brought
// in once is not brought in again unasked. A batch is one sheet given to one
// import: its name, its scope (the layout and the book or month its rows go
// to) and the digest of every cell of the sheet. The log is the table
// IMPBATCH.DBF of the data folder, shared by every PC: it outlives whatever
// happens to the books in between (edits, recalculations, another PC's work).
//
// A running batch holds the record lock of its entry until it finishes, so a
// batch left running by a process that died is told apart from one another
// PC is running now. The entry says when a row is being written and, once
// it is done, which row that was: a batch that died between two rows goes
// on after its last applied row, one that died while writing a row names
// that row, which may or may not have reached the books.
//
// Engine failures throw Failure. Not thread-safe; one log serves one import.

// The digest of a sheet's rows, fed in order as they are read.
class SheetDigest {
 public:
  SheetDigest() : m_hash(QCryptographicHash::Sha256) {}
  void addRow(int row, const QStringList& cells);
  // Hexadecimal, 64 characters.
  QString result() const;

 private:
  QCryptographicHash m_hash;
  QStringEncoder m_utf8{QStringEncoder::Utf8};
  QByteArray m_row;
};

struct ImportBatchKey {
  QString import;  // the import's name
  QString scope;   // layout and book or month
  QString digest;  // SheetDigest::result()
};

// An entry of the log.
struct ImportBatchEntry {
  qint64 recNo = 0;
  QString started;  // "yyyy.MM.dd hh:mm:ss"
  QString pc;
  QString user;
  int lastRow = 0;  // the sheet row number of the last row applied
  // The run stopped while writing row lastRow + 1.
  bool rowUncertain = false;
  bool finished = false;
  bool runningElsewhere = false;  // its runner still holds it
};

class ImportBatchLog {
 public:
  // Opens (and creates when missing) IMPBATCH.DBF in dataFolder.
  explicit ImportBatchLog(const QString& dataFolder);
  ~ImportBatchLog();
  ImportBatchLog(const ImportBatchLog&) = delete;
  ImportBatchLog& operator=(const ImportBatchLog&) = delete;

  // The newest entry of key, or none.
  std::optional<ImportBatchEntry> last(const ImportBatchKey& key);
  // The newest batch into the table named tableName ("ILM.DBF") that
  // another run (on another PC, or in another window) is running now, or
  // none.
  std::optional<ImportBatchEntry> runningInto(const QString& tableName);

  // Starts a batch of key: appends its entry and holds it. seen is the
  // entry last() gave when the user was asked (none when there was none);
  // false, with nothing written, when another entry of key was started
  // since: another PC took the same sheet meanwhile. startAfter is the last
  // sheet row already applied by an interrupted batch this one goes on from.
  bool begin(const ImportBatchKey& key, const std::optional<ImportBatchEntry>& seen, const QString& user,
             int startAfter = 0);
  // The row of sheet row number row is being written.
  void rowStarting(int row);
  // The row of sheet row number row was applied (or refused for good).
  void rowDone(int row);
  // The batch ran through: its entry is finished and released.
  void finish();
  // The batch stopped, the row being written not written (its importer
  // failed): its entry stays unfinished, with its last row, and is
  // released.
  void release();
  // The batch changed nothing after all (an "init" import put back): its
  // entry is taken out of the log.
  void cancel();

  // Removes the journal files (importJournalPath) in dataFolder that no
  // batch can go on with: all but those of the keys whose newest entry is
  // unfinished (stopped, or running now). A journal is made after its
  // entry, so one made meanwhile is kept.
  void removeSpentJournals(const QString& dataFolder);

 private:
  // The entry the log stands on, and whether its runner still holds it.
  ImportBatchEntry entryHere();

  dbf::Table m_log;
  dbf::Table m_guard;
  bool m_running = false;
};

// What an import does with rows its books hold already in mode "skip".
enum class SkipMode {
  Skips,          // records and book rows: left as they are, only new rows come in
  AppliesAgain,   // payments of a result sheet: applied once more
  ReplacesWhole,  // a list written whole: replaced by the sheet again
};

// The message that names an earlier batch for the question before a sheet
// is applied again, saying what applying it again in mode ("skip", "over"
// or "init") does: adding rows does what skip says, overwriting brings back
// the sheet's values, replacing empties the books first. Of a batch that
// stopped: a replacing run, and a run that had stored no row, start again
// from the first row (a replacing run stopped midway changed nothing);
// any other goes on after its last row.
QString importBatchQuestion(const ImportBatchEntry& before, const QString& mode, SkipMode skip = SkipMode::Skips);
// The journal file of the batches of key in dataFolder, beside the log: what
// an importer keeps of a batch while it runs, for the batch's part that goes
// on after a stop (SheetImport::begin).
QString importJournalPath(const QString& dataFolder, const ImportBatchKey& key);

// What another run bringing a sheet into a table is doing, for a refusal
// that names it: "PC 'X'에서 Y 사용자가 2024.03.05 10:00:00부터 엑셀 자료를
// 가져오고 있습니다."
QString importRunningText(const ImportBatchEntry& running);

// The question, when an interrupted batch goes on, whether to hand again
// the row it was writing (yes: from it; no: it reached the books, go on
// after it). Yes, the box's default, never leaves out a row that did not
// get in.
QString importUncertainRowQuestion(const ImportBatchEntry& before);
