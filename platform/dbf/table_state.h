#pragma once

// The inside of dbf::Table, shared by the files that implement it.

#include "data_file.h"
#include "dbf_header.h"
#include "failure.h"
#include "memo_file.h"
#include "table.h"

#include <QHash>

#include <string>
#include <unordered_map>
#include <vector>

namespace dbf {

// Throws Failure(InvalidArgument): field is not of the kind a setter writes.
[[noreturn]] void refuseType(const FieldDef& field, const QString& kind);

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
  qint64 cachedCount = -1;  // fast mode: the count read at the last move
  QDate dateWritten;         // the header's date, once this cursor wrote it

  // --- Locks -----------------------------------------------------------
  qint64 lockedRow = 0;  // the row this cursor holds locked, 0 for none
  bool tableLocked = false;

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
  bool readRow(qint64 n);  // into row; true when visible
  void toEnd(qint64 count);
  qint64 scanForward(qint64 from, qint64 count);
  qint64 scanBackward(qint64 from);
  void beginMove();  // writes the pending change first
  void endMove();    // releases the record lock of a row left behind

  // table_write.cpp
  void flush();
  void storeRow(qint64 n, const QByteArray& after, bool appending);
  void touchDate();
  void syncForCommit(bool memoChanged);
  void append();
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
  void requireExclusive(const QString& what) const;
};

}  // namespace dbf
