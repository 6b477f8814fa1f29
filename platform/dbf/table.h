#pragma once

#include "platform/dbf/field.h"
#include "platform/dbf/tag.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace dbf {

enum class CommitLevel {
  Normal,  // a write reaches the file (and every other process) when the call returns
  Full,    // ... and is on disk (fsync'd) when the call returns
};

// A cursor over one dBASE III+ table (.DBF) and its memo file (.SMT), shared
// with other processes on this PC and on other PCs through a network share.
//
// Set the folder, the table file name, the exclusive flag and the commit
// level, then open(). Every failure of the engine or of I/O throws Failure
// with a message for the user naming the table; expected outcomes (no such
// record, at the end) are return values.
//
// What another process writes is seen at this cursor's next read: the
// record count is read from the file at each call, and moving to a row
// reads it from the file.
//
// Changes to fields are buffered in the current row until commit(), until
// the cursor moves, or until close(); then the whole row is written at
// once, under its record lock, so no reader ever sees half a row. When the
// row is not locked by this cursor, the write takes the lock for itself and
// releases it after. Only the fields this cursor changed are written over
// the row as it then stands in the file, so changes another PC made to
// other fields of the row meanwhile are kept.
//
// A cursor holds at most one record lock, that of its current row: moving
// to another row releases it (after writing the pending change).
//
// Not thread-safe: one cursor belongs to one thread.
class Table {
 public:
  Table();
  // Closes the table. A change not yet written is discarded (a destructor
  // cannot report a failure): commit before.
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Creates an empty table at path from fields, and its memo file (same
  // name, extension .SMT) when a field is of type M. The file takes the
  // spelling of path; its folder is found without regard to case.
  // Throws Failure(InvalidArgument) for a bad field list (no fields, a
  // duplicate or over-long name, an unknown type, a bad width) and
  // Failure(IoError) when the file exists or cannot be written; nothing is
  // left behind on failure.
  static void create(const QString& path, const QList<FieldDef>& fields);

  // --- Opening ---------------------------------------------------------

  void setFolder(const QString& folder);
  QString folder() const;
  void setTableName(const QString& fileName);  // "SLC.DBF"
  QString tableName() const;
  // The file this cursor opens: folder and table name, with each component
  // found on disk without regard to letter case.
  QString path() const;

  void setExclusive(bool exclusive);
  bool isExclusive() const;
  // Takes effect at once, open or not.
  void setCommitLevel(CommitLevel level);
  CommitLevel commitLevel() const;

  // Opens the table and goes to the first row.
  // Throws Failure(NotFound) when the file does not exist,
  // Failure(Corruption) when it is not a DBF table or its header is cut
  // short, and Failure(Busy), at once, when another cursor (in this or any
  // process) holds it exclusively, or when this cursor asks for exclusive
  // use while another holds it open.
  void open();
  // Writes a pending change, releases every lock and closes. A table that
  // is not open is left as it is.
  void close();
  bool isOpen() const;

  // Non-empty after open() when the header counted more rows than the file
  // holds whole (a table cut short by a crash): says how many rows are
  // readable. The table opens with those rows.
  QString recoveryNote() const;

  // --- Fields ----------------------------------------------------------

  const QList<FieldDef>& fields() const;
  // The index of the field named name without regard to case, or -1.
  int fieldIndex(QStringView name) const;

  // The value of a field of the current row. C: the whole field, trailing
  // blanks included; N: the stored digits, as right-aligned in the field;
  // D: "YYYYMMDD" or blanks; L: "T", "F" or "?"; M: the memo text.
  // Throws Failure(NotFound) for a field the table lacks.
  QString text(QStringView field) const;
  // The same by the field's index in fields(), without a name lookup;
  // Failure(NotFound) for an index out of range.
  QString text(int index) const;
  // N: the number (0 for blanks); C: the text read as a number, 0 when it
  // is not one.
  double number(QStringView field) const;
  QDate date(QStringView field) const;  // D; a null date for blanks
  bool logical(QStringView field) const;  // L; true for T, t, Y, y

  // Sets a field of the current row (buffered; see the class comment).
  // C: padded with blanks, or cut to the field's width without splitting a
  // two-byte character; N: a number, right-aligned with the field's
  // decimals; D: "YYYYMMDD" or empty; L: "T"/"F"/"Y"/"N"/"?"; M: memo text.
  // Throws Failure(InvalidArgument) for a character CP949 cannot hold, a
  // number that does not fit its field or text that is not a number or date
  // of the field's type. A failed set changes nothing.
  void setText(QStringView field, QStringView value);
  void setText(int index, QStringView value);
  void setNumber(QStringView field, double value);
  void setDate(QStringView field, QDate value);
  void setLogical(QStringView field, bool value);

  // The raw bytes of the current row: the deleted flag, then the fields at
  // their offsets (for the expression evaluator and the grids).
  QByteArrayView recordBytes() const;
  int fieldOffset(int index) const;

  // --- Position --------------------------------------------------------

  // 1-based number of the current row; recordCount() + 1 at the end.
  qint64 recNo() const;
  // Rows in the file, deleted rows included, read from the file now.
  qint64 recordCount() const;

  // Moves in natural order; rows with the deleted flag are passed over
  // while the environment hides them. Each move first writes a pending
  // change.
  void goTop();
  void goBottom();
  // Goes to the row by number, deleted or not; a number past the end goes
  // to the end.
  void go(qint64 recNo);
  void skip(qint64 count = 1);
  // Calls visit() with the cursor on the current row and on each row after
  // it, as skip() reaches them one by one in the current order and under
  // the filter, until visit() returns false (the cursor stays on that row)
  // or the end. The rows come in runs, each row as it stood when its run was
  // read: in natural order runs of about a megabyte, in a tag's order runs
  // read under one hold of the index's shared lock, so a long walk (an
  // export) takes the lock once a run instead of once a row, and writers
  // come in between runs. visit() must not move or write this table.
  void walk(const std::function<bool()>& visit);
  // Makes the rows numbered numbers current in turn, in that order, and
  // calls visit() on each, deleted rows included; numbers past the end are
  // passed over. Consecutive numbers are read together, in runs of about a
  // megabyte, each row as it stood when its run was read: a screenful or a
  // grid's worth of rows the index named (lastNumbers()) costs a read per
  // run instead of one per row. visit() must not move or write this table;
  // the cursor stays on the last row visited.
  void visitRows(const QList<qint64>& numbers, const std::function<void()>& visit);
  bool eof() const;  // the last move went past the last row, or the table is empty
  bool bof() const;  // a skip went before the first row

  // --- Rows ------------------------------------------------------------

  // Appends a blank row, makes it current and locks it. Shared, the row is
  // written whole before the header's count grows. Held exclusively, the
  // row reaches the file with its first write (its values, in one write)
  // and the header's count and date follow at commit() and close() (with
  // every write at CommitLevel::Full outside fast mode): a crash before
  // then loses the rows appended since. Waits for another appender up to
  // the lock time-out; Failure(Busy) then.
  void append();
  // Writes the pending change of the current row (and, held exclusively,
  // the header's count); with CommitLevel::Full the table and memo files
  // are on disk when it returns. When it fails (the row is locked
  // elsewhere) the change stays pending, and moving fails the same way,
  // until a later write succeeds or cancel() drops the change.
  void commit();
  // Drops the pending change of the current row and reads it again.
  void cancel();
  // The cleanup of a write that failed (the file gone, a share lost):
  // drops the pending change unwritten and releases every lock of this
  // cursor without writing anything, then reads the row again when it can.
  // A row this cursor appended and could not write stays in the table,
  // blank, for the next writer to take into the tags. Never throws, so it
  // may run while another failure unwinds, where unlockTable() and
  // unlockRecord(), which write first, could throw again.
  void abandon() noexcept;

  // Set and clear the deleted flag of the current row, and write the row at
  // once (with any pending change). Failure(NotFound) at the end.
  void deleteRecord();
  void recall();
  bool isDeleted() const;

  // Both need the table open exclusively; Failure(Busy) otherwise.
  // pack() removes the rows with the deleted flag; zap() removes every row
  // and every memo. Both go to the first row after. Memo blocks of the rows
  // pack() removes stay unused in the memo file until zap().
  void pack();
  void zap();
  // Widens a character or numeric field to width places, every row's value
  // kept (a number right-aligned, a text left-aligned), as pack() rewrites
  // the table: a crash leaves the old table whole. Needs the table open
  // exclusively (Failure(Busy)), since every other cursor keeps the row
  // layout it read at open. Failure(NotFound) for a field the table lacks,
  // Failure(InvalidArgument) for another type or a width not above the
  // field's. Rebuilds the index and goes to the first row.
  void widenField(QStringView field, int width);
  // Puts the table at builtPath (closed; a table of the same fields built
  // beside this one, in the same folder, under another name) in this
  // table's place: its table, memo and index files take this table's names,
  // and this cursor is closed. Needs the table open exclusively
  // (Failure(Busy)), which holds every other cursor off until the new files
  // stand in place. A crash leaves the old table whole, or, once the files
  // began to change hands, a mark beside the table (extension .SWP) by
  // which the next open of the table, in any process, finishes the
  // replacement before anything is read.
  void replaceWith(const QString& builtPath);

  // --- Locks -----------------------------------------------------------
  // Byte-range locks on the table file: they exclude other cursors of this
  // process and of other processes and PCs alike.

  // Locks the current row and reads it again from the file (a pending
  // change of this cursor stays on top). Waits for another holder up to
  // Environment::lockTimeout(), then throws Failure(Busy); nothing is
  // written in that case. Failure(NotFound) at the end.
  void lockRecord();
  // Writes a pending change of the row, then releases its lock.
  void unlockRecord();
  bool isRecordLocked() const;
  // Locks the whole table against writers (the record locks of others
  // included). Same waiting rule as lockRecord().
  void lockTable();
  void unlockTable();
  void unlockAll();

  // --- Bulk work -------------------------------------------------------

  // A batch: the rows this cursor writes (appended or changed) between
  // beginBatch() and commitBatch() become one update of the table and its
  // tags, there whole or not at all whatever moment the process dies at:
  // at its commit the rows it appended reach the table blank, with the
  // count that shows them, then the index's journal takes every row it
  // wrote with the tags' changes in one record, and the rows follow. Until
  // then other cursors read the table as it was; this cursor reads its own
  // rows. A process killed before the record leaves the appended rows
  // blank, for the next writer to take into the tags as they stand. The
  // index stays locked for the batch, so a batch should be short. Needs
  // the table open shared and locked (lockTable()); Failure(InvalidArgument)
  // otherwise. A write of the batch that fails drops the whole batch and
  // ends it; so do abandon() and the end of the cursor. unlockTable(),
  // unlockAll() and close() commit it first. A write or a commit that fails
  // leaves the cursor at the end of the table without changes (the row it
  // stood on may be one the batch appended), and the table with the whole
  // batch (its record committed before the failure: any of its rows not yet
  // written are written by the next reader or writer) or none of it (the
  // blank rows it appended taken back where the disk lets it).
  void beginBatch();
  // Makes the batch's rows one update, at the commit level set (outside
  // fast mode); Failure(InvalidArgument) when no batch is open (none was
  // begun, or a failure dropped it).
  void commitBatch();

  // While on, writes are not forced to disk one by one (the commit level is
  // taken as Normal) and the record count is read once per move; leaving
  // the mode commits once at the level set.
  void setFastMode(bool on);
  bool fastMode() const;

  // --- Index tags and order ---------------------------------------------
  // The tags live in the table's compound index file: same name, extension
  // .NSX, beside the table. Every write of any cursor of any process keeps
  // every tag current. An index file that is not ours (or of an older
  // format), is damaged, or does not match its table is not trusted: open()
  // rebuilds it when the table is opened exclusively, and fails with
  // Failure(Corruption) naming it when shared (the openers then rebuild it
  // exclusively). An exclusive open reads the whole index through to find
  // damage; a shared open checks its header (and that it matches the
  // table's record count) only, and damage met later makes that move fail
  // with Failure(Corruption).
  //
  // A write of the tags is whole or not there, whatever moment a process
  // dies at, and the next process to use the index sees to it under the
  // index's lock, shared or not (index_file.h). A row in the table that no
  // tag holds yet, because its appender died before writing it (or another
  // program appended it), is taken into every tag by the next write, and by
  // the next move that begins a walk or a count (goTop(), goBottom(),
  // position(), goPosition(), visibleCount()), or any move a while later.
  //
  // A tag's keys are the key expression's bytes (expression.h), cut to the
  // tag's width without splitting a two-byte character, compared as bytes:
  // CP949 order. A descending tag walks its keys from the highest; rows of
  // one key stand in record-number order in either direction. A unique tag
  // holds, of each key, the row of the lowest number among those its
  // condition takes; when that row leaves the key (its key changes, or the
  // condition no longer holds), the next row with the key takes its place.
  // Deleted rows stay in the tags: while the environment hides them, moves
  // pass over them as over rows the filter refuses.
  //
  // A row append() adds enters the tags with its first written change (or
  // when the cursor moves, unlocks or closes), so no reader meets it under
  // blank keys. Moves in a tag's order hold the index's shared lock, writes
  // its exclusive lock (waiting up to the lock time-out: Failure(Busy)).
  // A write that finds the index damaged, or out of step with its table (a
  // program that does not keep it removed rows, or added a great many),
  // still stores its row, and marks the index for rebuilding.

  // Adds a tag to the index file (creating the file when missing) and builds
  // it from the table. Needs the table open exclusively (Failure(Busy)).
  // Failure(InvalidArgument) for a bad name (1 to 10 ASCII letters, digits
  // or '_'), a duplicate name (without regard to case), a key or condition
  // that does not compile against the table's fields, or an index file
  // with no room left for the definition. The current order stays.
  void createTag(const TagDef& tag);
  // The same for several tags, in their order, built together from one
  // pass over the rows (far faster than one at a time on a large table);
  // a refused definition refuses them all before any is built.
  void createTags(const QList<TagDef>& tags);
  // The tags in creation order; tag number n (1-based) is order n.
  QList<TagDef> tags() const;
  // The order of the tag named name without regard to case, or 0 when the
  // index has no such tag.
  int orderOf(QStringView tagName) const;
  // Selects the order by number: 0 is natural order, n the n-th tag. The
  // cursor stays on its row. Failure(NotFound) for a number past the tags.
  void setOrder(int order);
  int order() const;
  // The name of the current order's tag; empty in natural order.
  QString orderTagName() const;

  // Goes to the first row, in the current order, whose key starts with key
  // (CP949 bytes, cut to the tag's key width). Returns whether one was
  // found. When none was: with soft seek on (Environment) the cursor stands
  // on the first row whose key is greater, or at the end when there is none;
  // with soft seek off, at the end. Failure(NotFound) in natural order.
  // In a descending tag "greater" means further in the tag's direction: the
  // next lower key. Rows that deleted rows hidden or the filter leave out
  // are passed over. For a tag whose key is Numeric, key is read as a number
  // (numericKey()); a Date key is "YYYYMMDD". Failure(InvalidArgument) for a
  // character CP949 cannot hold.
  bool seek(QStringView key);
  // Whether the last seek found its key.
  bool found() const;

  // The record numbers of the last limit rows of the current tag's order,
  // in that order, read from the index alone: rows that deleted rows hidden
  // or the filter leave out are passed over, and no row is read for want
  // of a filter. The cursor does not move. Failure(NotFound) in natural
  // order.
  QList<qint64> lastNumbers(qint64 limit);

  // The 1-based position of the current row among the rows of the current
  // order and filter; 0 at the end. A row they leave out (a hidden deleted
  // row reached with go(), a row the filter refuses) has the position the
  // next row they keep has: the rows kept before it, plus one.
  qint64 position() const;
  // Goes to the row at that position (1-based; below 1, the first), or to
  // the end past the last.
  void goPosition(qint64 position);
  // The rows of the current order and filter, deleted rows left out while
  // the environment hides them. Without a filter in an indexed order this
  // costs no scan: the index's pages count their entries and their deleted
  // entries. Under a filter, or in natural order while deleted rows are
  // hidden, the rows are read once and what they gave is kept until the
  // table's record count or the index's change stamp moves (a table without
  // an index reads them at every call).
  qint64 visibleCount() const;

  // --- Filter ------------------------------------------------------------

  // A logical xBase expression that every row the cursor moves to must
  // satisfy; empty for none. The cursor stays where it is until it moves.
  // Failure(InvalidArgument) naming the expression and the position for one
  // that does not compile. Text typed or imported by users reaches a filter
  // only as a literal made by quoteLiteral() (expression.h).
  void setFilter(const QString& expression);
  QString filter() const;

 private:
  struct State;
  std::unique_ptr<State> d;
};

}  // namespace dbf
