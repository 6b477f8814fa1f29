#pragma once

// The inside of dbf::Table, shared by the files that implement it.

#include "platform/dbf/data_file.h"
#include "platform/dbf/dbf_header.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/index_file.h"
#include "platform/dbf/index_tag.h"
#include "platform/dbf/index_tree.h"
#include "platform/dbf/memo_file.h"
#include "platform/dbf/ordinal_set.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dbf {

// Throws Failure(InvalidArgument): field is not of the kind a setter writes.
[[noreturn]] void refuseType(const FieldDef& field, const QString& kind);

// The file beside a table that shares its name: "SLC.DBF" -> "SLC.NSX",
// found on disk without regard to case.
QString siblingPath(const QString& tablePath, QStringView extension);

struct Table::State {
  // --- Settings --------------------------------------------------------
  QString folder;
  QString tableName;
  bool exclusive = false;
  CommitLevel commitLevel = CommitLevel::Normal;
  bool fastMode = false;

  // --- The open table --------------------------------------------------
  DataFile file;
  // Opened with the table, or at first use when a creator on another PC had
  // not yet put it in place.
  mutable MemoFile memo;
  QString memoPath;  // where the memo file belongs, empty without M fields
  QString name;      // the table's file name as on disk, for messages
  header::Layout layout;
  std::unordered_map<std::string, int> fieldByName;  // upper-cased name -> index
  QString recoveryNote;

  // --- The cursor ------------------------------------------------------
  qint64 recNo = 0;  // count + 1 at the end
  bool atEnd = true;  // the last move went past the last row
  bool bof = false;
  QByteArray row;    // the current row with this cursor's changes; blanks at the end
  std::vector<bool> changed;  // per field: set since the row was read
  bool flagChanged = false;
  bool dirty = false;
  QHash<int, QByteArray> pendingMemos;  // field index -> CP949 text
  qint64 cachedCount = -1;
  // While the table is held exclusively no one else changes its count: it
  // is read from the file once and then kept here; -1 until read.
  mutable qint64 heldCount = -1;
  // The whole rows the file held when its size was last looked at.
  mutable qint64 wholeRows = -1;
  // Held alone: the row append() added that is not in the file yet (the
  // cursor's row holds it), 0 for none.
  qint64 unwrittenRow = 0;
  qint64 headerCount = -1;   // the count the header holds, as last read or written
  QDate dateWritten;         // the header's date, once this cursor wrote it

  // --- Locks -----------------------------------------------------------
  qint64 lockedRow = 0;  // the row this cursor holds locked, 0 for none
  bool tableLocked = false;
  // The last row this cursor appended while it held the table locked (0:
  // none since it took the lock): no one else appends meanwhile, so the
  // next row comes after it whatever count a share shows.
  qint64 appendedUnderLock = 0;

  // --- The index -------------------------------------------------------
  QString indexPath;                     // the table's .NSX, there or not
  std::optional<nsx::IndexFile> index;   // open while the table has one
  std::vector<nsx::IndexTag> tags;       // in creation order
  // Held from before a row write until the tags are current with it.
  std::optional<nsx::IndexFile::Update> tagWrite;
  // A batch under way (Table::beginBatch()) and the rows it wrote, by row
  // number, to be made after its record; its update is tagWrite, held from
  // its first write to its commit.
  bool batching = false;
  std::map<qint64, nsx::TableWrite> batchRows;
  // The rows the table held when the batch began, and the last row it
  // appended (0: none): the rows past batchBase reach the file, and the
  // count, only when it commits. Under the table's lock no one else
  // appends, so the batch knows the count without reading it.
  qint64 batchBase = 0;
  qint64 batchTop = 0;
  // The row this cursor appended that is not in the tags yet, 0 for none.
  qint64 unindexedRow = 0;
  // The row this cursor appended and has not written since: the file holds
  // it blank, and no one else can write it while this cursor holds its lock.
  qint64 blankRow = 0;
  // The row this cursor appended whose first write failed, 0 for none.
  qint64 failedAppend = 0;

  // --- Order and filter --------------------------------------------------
  int order = 0;  // 0: natural order
  // When a move that does not begin a walk next looks for rows to take in.
  std::chrono::steady_clock::time_point nextTakeInLook;
  // On the current row in the current tag, while the index's tree stamp is
  // orderStamp and orderKnown is set.
  nsx::TreeCursor orderCursor;
  quint64 orderStamp = 0;
  bool orderKnown = false;
  bool found = false;
  qint64 walkRows = 0;  // the table's rows, read when a move in a tag begins
  Expression filter;  // empty: none
  QByteArray probe;   // a row read to test it before the cursor lands on it
  qint64 probeRecNo = 0;

  // The rows of an order that the filter and the deleted rows leave, by
  // their ordinal in the order (natural order: record number; a tag: the
  // entry's rank in its tree), kept while nothing is written.
  struct Selection {
    bool valid = false;
    int order = 0;
    QString filter;
    bool deletedHidden = true;
    quint64 stamp = 0;
    qint64 count = 0;
    OrdinalSet ordinals;
  };
  Selection selection;
  // The selection a cursor of this thread made last, with the index it
  // counts in: a grid's cursor and its screen's count the same rows under
  // the same filter, and the second takes the first's.
  struct SharedSelection {
    QString indexPath;
    quint64 indexId = 0;
    Selection selection;
  };
  static SharedSelection& lastSelection();
  bool matches(const Selection& s, qint64 rows, bool hidden) const;

  // table_open.cpp
  void open(const QString& path);
  void closeFiles();
  void requireOpen() const;
  void requireWritable() const;
  // The memo file; Failure(NotFound) when the table has none on disk.
  MemoFile& memoFile() const;
  [[noreturn]] void fail(Failure::Kind kind, const QString& text) const;

  // table_fields.cpp
  int indexOf(QStringView fieldName) const;
  int requireField(QStringView fieldName) const;
  void requireIndex(int index) const;
  void requireRow() const;
  QString text(int index) const;
  void setBytes(int index, const QByteArray& bytes);
  void setMemo(int index, QStringView text);
  // Stores the bytes encode() returns into the field, or rethrows its
  // Failure(InvalidArgument) naming the table and field.
  template <typename Encode>
  void setEncoded(int index, Encode encode) {
    requireRow();
    requireWritable();
    QByteArray bytes;
    try {
      bytes = encode();
    } catch (const Failure& failure) {
      refuseValue(index, failure);
    }
    setBytes(index, bytes);
  }
  [[noreturn]] void refuseValue(int index, const Failure& failure) const;
  void clearChanges();
  void overlayChanges(QByteArray& target) const;  // this cursor's changes onto a row read now

  // table_cursor.cpp
  qint64 count();
  qint64 countFromFile() const;
  qint64 rowOffset(qint64 n) const { return layout.headerLength + (n - 1) * qint64(layout.recordLength); }
  void readRowInto(qint64 n, QByteArray& target) const;
  // Reads count rows from row first on into into, as this cursor sees
  // them (a batch's rows over the file's); Failure(Corruption) when the
  // file holds fewer.
  void readRowsInto(qint64 first, qint64 count, char* into) const;
  // Whether the environment and the filter let the cursor stop on a row.
  bool rowVisible(QByteArrayView bytes, qint64 n) const;
  bool hidesRows() const;
  bool readRow(qint64 n);  // into row; true when visible
  void toEnd(qint64 count);
  // The first visible row from from on toward to (step 1 or -1), made
  // current; 0 when there is none (the cursor is then left anywhere).
  qint64 findVisible(qint64 from, qint64 to, int step);
  qint64 scanForward(qint64 from, qint64 count);
  qint64 scanBackward(qint64 from);
  // Table::walk() in natural order.
  void naturalWalk(const std::function<bool()>& visit);
  void beginMove();  // writes the pending change first
  void endMove();    // releases the record lock of a row left behind
  // Calls visit(n, bytes) for the rows first to last, read in runs of about
  // a megabyte, so a scan of any table keeps little of it in memory.
  template <typename Visit>
  void scanRows(qint64 first, qint64 last, Visit visit) const {
    if (first > last) return;
    constexpr qint64 kRunBytes = 1 << 20;
    const qint64 perRun = std::max<qint64>(1, kRunBytes / layout.recordLength);
    QByteArray run;
    for (qint64 from = first; from <= last; from += perRun) {
      const qint64 n = std::min(perRun, last - from + 1);
      run.resize(n * layout.recordLength);
      readRowsInto(from, n, run.data());
      for (qint64 i = 0; i < n; ++i)
        visit(from + i, QByteArrayView(run.constData() + i * layout.recordLength, layout.recordLength));
    }
  }

  // table_upkeep.cpp: keeping the tags in line with the rows.
  // Takes the index's write lock when the table has an index that can be
  // kept, and takes in the rows the index has not taken in yet (those whose
  // appender is gone, as they stand). False when there is no index to keep:
  // none, or one found stale or damaged (marked so and left alone).
  bool beginTagWrite();
  // An index may be behind its table by a few rows (not yet taken in: its
  // next writer takes them in), never ahead of it (a program that does not
  // keep it removed rows) nor behind by a great many (another program
  // added them): then it is built again.
  static bool outOfStep(const nsx::IndexFile& indexFile, qint64 rows);
  bool rowHeldElsewhere(qint64 n) const;
  void takeInRows(qint64 rows);
  // Whether a writer would take rows in now: for readers, who then do.
  bool rowsToTakeIn(qint64 rows) const;
  // Whether row n is in the tags, as the index says under its lock.
  bool rowInTags(qint64 n) const;
  // Brings the tags in line with row n, which was before (null: not in the
  // tags yet) and is now after; between beginTagWrite() and endTagWrite().
  void updateTags(qint64 n, const QByteArray* before, const QByteArray& after);
  // Journals the tags' changes with writes to the table, or makes the
  // writes alone when there are no tags to keep.
  void endTagWrite(const QList<nsx::TableWrite>& writes);
  // Puts the row this cursor appended, unchanged since, into the tags.
  void indexAppendedRow();
  // The index was found stale or damaged under a write and marked so: the
  // write goes on without the tags.
  void loseTags();

  // table_batch.cpp: several writes of rows as one update (Table::beginBatch()).
  void beginBatch();
  void commitBatch();
  // Drops the batch unmade: its tags' changes and its rows go, and the
  // table stays as the file holds it.
  void dropBatch() noexcept;
  // Drops a batch that failed, with the change of the current row it held,
  // and puts the cursor at the end of the table: the row it stood on may be
  // one the batch appended, which never reached the table.
  void dropFailedBatch() noexcept;
  // Keeps writes, which a batch's row write made, until the batch commits.
  void keepBatched(const QList<nsx::TableWrite>& writes);
  // Lays the batch's rows over count rows from row first read from the file.
  void overlayBatchRows(qint64 first, qint64 count, char* rows) const;

  // table_index.cpp
  // The rows of this table, which its index's journal writes.
  nsx::TableRows indexedRows();
  void openIndex(const QString& tablePath);
  // Builds added (new tags, records in the same order) from every row in
  // one pass and adds them to target.
  void buildTags(nsx::IndexFile& target, const std::vector<nsx::IndexTag>& added,
                 std::vector<nsx::TagRecord>& records) const;
  void closeIndex();
  // Replaces the index file with one built from the table's rows for defs.
  void rebuildIndex(const QList<TagDef>& defs);
  void createTags(const QList<TagDef>& defs);
  QList<TagDef> tagDefs() const;

  // Runs op, a move or a count that reads the index; an index found
  // damaged on the way is marked for rebuilding (noteIndexFailure) before
  // the Failure goes on, so that the next open refuses it and the openers
  // rebuild it.
  template <typename Op>
  auto readingIndex(Op op) -> decltype(op()) {
    try {
      return op();
    } catch (const Failure& failure) {
      noteIndexFailure(failure);
      throw;
    }
  }
  // The same for a move that depends on nothing the cursor held before (a
  // seek): first without the index's lock, as a glance (IndexFile), where
  // one may be had; again under the lock when a writer began meanwhile.
  template <typename Op>
  auto glancingIndex(Op op) -> decltype(op()) {
    if (beginGlance()) {
      try {
        auto result = op();
        if (index->endGlance()) return result;
      } catch (const Failure& failure) {
        // Met with no writer between: as it would be met under the lock.
        if (index->endGlance()) {
          noteIndexFailure(failure);
          throw;
        }
      } catch (...) {
        index->endGlance();
        throw;
      }
    }
    return readingIndex(op);
  }
  // Without a filter, whose selection the move might build, and between
  // looks for rows to take in, which a glance cannot take.
  bool beginGlance();
  void noteIndexFailure(const Failure& failure);

  // table_order.cpp: moving in the order of a tag.
  const nsx::IndexTag& orderTag() const { return tags[size_t(order - 1)]; }
  nsx::Tree walkTree() { return orderTag().walkTree(*index); }
  // Reads the index's state under its lock for the length of one move.
  // Rows whose appenders died are taken in first when the move begins a
  // walk or a count (takingIn), which must find every row of the table in
  // the tags, and at the first move after open() or a while since.
  std::optional<nsx::IndexFile::Reading> readIndex(bool takingIn);
  // The current tag's cursor at the current row: on its entry (*exact), or
  // on the entry after where it would be.
  nsx::TreeCursor cursorAtRow(bool* exact);
  bool entryVisible(const nsx::TreeCursor& cursor);
  // Steps over entries the cursor may not stop on; false at either end.
  bool passHidden(nsx::TreeCursor& cursor, bool forward);
  // From a hidden entry to the next visible one that way, by the rows the
  // current selection keeps; false at either end.
  bool jumpToVisible(nsx::TreeCursor& cursor, bool forward);
  // Reads the row of the cursor's entry into target and checks it against
  // the entry; its number.
  qint64 readLanding(const nsx::TreeCursor& cursor, QByteArray& target);
  void land(const nsx::TreeCursor& cursor);
  QList<qint64> lastOrderNumbers(qint64 limit);
  void visitRows(const QList<qint64>& numbers, const std::function<void()>& visit);
  void orderTop();
  void orderBottom();
  void orderSkip(qint64 steps);
  bool orderSeek(QStringView key);
  void orderWalk(const std::function<bool()>& visit);

  // table_position.cpp
  // Whether counts and positions come without a pass over the rows.
  bool countsFromTree() const;
  bool countsFromRecNo() const;
  qint64 position();
  void goPosition(qint64 position);
  qint64 visibleCount();
  const Selection& currentSelection();
  void setFilter(const QString& expression);

  // table_write.cpp
  // Every change of a row reaches the file whole, in one write, and the
  // tags with it.
  void flush();
  void writeRow(qint64 n, bool& written);
  // Takes back rows first to last, appended by this cursor and never
  // written, after a failure (append()'s own, a batch's commit, or when the
  // cursor ends after a row's first write failed): while this cursor holds
  // them, they are still the last rows and no tag holds them, the index
  // stops waiting for them and the count steps back (under the append
  // lock, which appendLockHeld says this cursor holds already), so that the
  // table holds rows whole or not at all. Otherwise, or when a step fails
  // too, they stay, blank, as any appended rows whose writer ended before
  // writing them. Shared tables only; never throws.
  void withdrawAppended(qint64 first, qint64 last, bool appendLockHeld) noexcept;
  // The table's rows as this cursor knows them now (appends included).
  qint64 rowsNow() const;
  void touchDate();
  void syncForCommit(bool memoChanged);
  void append();
  void appendHeld();
  void appendBatched();
  // Rows a batch appended, from row first on, then the header's count that
  // shows them.
  void writeAppendedRows(qint64 first, const QByteArray& rows);
  void becomeAppended(qint64 n);
  void writeUnwrittenRow();
  // Held alone at the normal commit level (or in fast mode), the header's
  // count and date are written at commit() and close() only, not with
  // every row.
  bool headerDeferred() const;
  // Writes the header's date and count when they are not what they should be.
  void writeHeader();
  bool holdsRow(qint64 n) const { return tableLocked || (n != 0 && lockedRow == n); }
  bool takeLock(qint64 offset, qint64 length);
  void dropLock(qint64 offset, qint64 length);
  void lockRow(qint64 n);
  void releaseRow();
  void lockTable();
  void unlockTable();
  void unlockAll();

  // table_maintenance.cpp
  void pack();
  void zap();
  void widenField(int fieldIndex, int width);
  // The header as the file holds it.
  QByteArray headerBytes() const;
  // Writes the table anew from head (its count and date set here) and the
  // rows rowOf makes of each row (an empty one is left out), and puts the
  // new file in the old one's place; the rows written. The index is the
  // caller's to rebuild.
  qint64 rewrite(QByteArray head, const std::function<QByteArray(QByteArrayView)>& rowOf);
  void requireExclusive(const QString& what) const;

  // table_replace.cpp
  // Finishes a replacement of the table at path that a crash cut short.
  void finishReplacement(const QString& path);
  void replaceWith(const QString& builtPath);
};

}  // namespace dbf
