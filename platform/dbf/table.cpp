// The public face of the cursor: settings and forwarding to Table::State.

#include "platform/dbf/table_state.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/field_codec.h"
#include "platform/dbf/file_lock.h"
#include "platform/fs/path_case.h"

namespace dbf {

Table::Table() : d(std::make_unique<State>()) {}

// Unlike close(), it drops an open batch rather than commit it and does not call flush(). Code
// that wants pending edits kept must call close() first, which also lets a failure reach the
// caller.
Table::~Table() {
  // An appended row stays in the table, blank: it enters the tags here if
  // it has not yet, and the header of a table held alone counts it. A
  // failure cannot be reported from here; the next open then finds the
  // tags short of a row and mends them.
  if (d->file.isOpen()) {
    // A batch never committed is no update: its rows never reach the file.
    d->dropBatch();
    // One whose first write failed goes, if it can (withdrawAppended()).
    if (d->failedAppend != 0) d->withdrawAppended(d->failedAppend, d->failedAppend, false);
    try {
      d->writeUnwrittenRow();
      if (d->unindexedRow != 0) d->indexAppendedRow();
      if (d->exclusive) d->writeHeader();
    } catch (const Failure&) {
    }
  }
  d->closeFiles();
}

void Table::setFolder(const QString& folder) { d->folder = folder; }
QString Table::folder() const { return d->folder; }
void Table::setTableName(const QString& fileName) { d->tableName = fileName; }
QString Table::tableName() const { return d->tableName; }

// Joins with a single slash whether or not the folder ends in one: "data" and "data/" with "A.DBF"
// both give "data/A.DBF" before the letter case is resolved.
QString Table::path() const {
  if (d->folder.isEmpty()) return fs::resolveCase(d->tableName);
  const QString separator = d->folder.endsWith(u'/') ? QString() : QStringLiteral("/");
  return fs::resolveCase(d->folder + separator + d->tableName);
}

void Table::setExclusive(bool exclusive) { d->exclusive = exclusive; }
bool Table::isExclusive() const { return d->exclusive; }
void Table::setCommitLevel(CommitLevel level) {
  d->commitLevel = level;
  // Passes the change on to an index that already exists; only Full makes it durable.
  if (d->index) d->index->setDurable(level == CommitLevel::Full);
}
CommitLevel Table::commitLevel() const { return d->commitLevel; }

// The earlier table is closed first, and an error from that ends open() before the new one is
// tried. If opening fails halfway, closeFiles() releases what was opened and the error goes on to
// the caller.
void Table::open() {
  close();
  try {
    d->open(path());
  } catch (...) {
    d->closeFiles();
    throw;
  }
}

// Does nothing when no file is open, so open() can call it unconditionally. The batch is committed
// before the flush and the header; whichever step throws, the files are closed and the error goes
// on, so the same close cannot be tried again.
void Table::close() {
  if (!d->file.isOpen()) return;
  try {
    if (d->batching) d->commitBatch();
    d->flush();
    if (d->exclusive) d->writeHeader();
  } catch (...) {
    if (d->failedAppend != 0) d->withdrawAppended(d->failedAppend, d->failedAppend, false);
    d->closeFiles();
    throw;
  }
  d->closeFiles();
}

bool Table::isOpen() const { return d->file.isOpen(); }
QString Table::recoveryNote() const { return d->recoveryNote; }

const QList<FieldDef>& Table::fields() const { return d->layout.fields; }
int Table::fieldIndex(QStringView name) const { return d->indexOf(name); }

QString Table::text(QStringView field) const { return d->text(d->requireField(field)); }

QString Table::text(int index) const {
  d->requireIndex(index);
  return d->text(index);
}

double Table::number(QStringView field) const {
  const int i = d->requireField(field);
  // The codec sees only the field's own bytes of the row buffer: a field at offset 11 with width 8
  // is bytes 11 to 18.
  return codec::readNumber(QByteArrayView(d->row).sliced(d->layout.offsets[i], d->layout.fields[i].width));
}

QDate Table::date(QStringView field) const {
  const int i = d->requireField(field);
  return codec::readDate(QByteArrayView(d->row).sliced(d->layout.offsets[i], d->layout.fields[i].width));
}

bool Table::logical(QStringView field) const {
  const int i = d->requireField(field);
  return codec::readLogical(QByteArrayView(d->row).sliced(d->layout.offsets[i], d->layout.fields[i].width));
}

void Table::setText(QStringView field, QStringView value) { setText(d->requireField(field), value); }

void Table::setText(int index, QStringView value) {
  d->requireIndex(index);
  const FieldDef& def = d->layout.fields[index];
  // A memo's text lives in the memo file and the row holds only its block number, so it cannot go
  // through encodeText().
  if (def.type == 'M') {
    d->setMemo(index, value);
    return;
  }
  d->setEncoded(index, [&] { return codec::encodeText(def, value); });
}

void Table::setNumber(QStringView field, double value) {
  const int i = d->requireField(field);
  const FieldDef& def = d->layout.fields[i];
  d->setEncoded(i, [&] {
    if (!codec::isNumeric(def.type)) refuseType(def, QStringLiteral("숫자"));
    return codec::encodeNumber(def, value);
  });
}

void Table::setDate(QStringView field, QDate value) {
  const int i = d->requireField(field);
  const FieldDef& def = d->layout.fields[i];
  d->setEncoded(i, [&] {
    if (def.type != 'D' || def.width != 8) refuseType(def, QStringLiteral("날짜"));
    return codec::encodeDate(value);
  });
}

void Table::setLogical(QStringView field, bool value) {
  const int i = d->requireField(field);
  const FieldDef& def = d->layout.fields[i];
  d->setEncoded(i, [&] {
    if (def.type != 'L') refuseType(def, QStringLiteral("논리"));
    return codec::encodeLogical(value).leftJustified(def.width, ' ');
  });
}

QByteArrayView Table::recordBytes() const { return d->row; }

int Table::fieldOffset(int index) const {
  d->requireIndex(index);
  return d->layout.offsets[index];
}

qint64 Table::recNo() const { return d->recNo; }

qint64 Table::recordCount() const {
  d->requireOpen();
  return d->count();
}

bool Table::eof() const { return d->atEnd; }
bool Table::bof() const { return d->bof; }

void Table::append() { d->append(); }

void Table::commit() {
  d->requireOpen();
  d->flush();
  if (d->exclusive) d->writeHeader();
}

void Table::cancel() {
  d->requireOpen();
  d->clearChanges();
  // Rereading the row puts the buffer back to what the file holds; at the end there is no row to
  // read.
  if (!d->atEnd) d->readRow(d->recNo);
}

// Gives up pending work instead of writing it: no flush() is called, and the files stay open. One
// dropLock() call over the whole range covers a row lock and a table lock alike. Clearing
// failedAppend keeps the destructor and a failing close() from trying to withdraw that row
// afterwards.
void Table::abandon() noexcept {
  if (!d->file.isOpen()) return;
  if (d->batching) d->dropFailedBatch();
  d->clearChanges();
  if (d->tableLocked || d->lockedRow != 0) d->dropLock(lock::kRowBase, lock::kTableLength);
  d->tableLocked = false;
  d->lockedRow = 0;
  d->blankRow = 0;
  d->failedAppend = 0;
  try {
    if (!d->atEnd) d->readRow(d->recNo);
  } catch (...) {
    // The row stays as this cursor last read it; the next move reads afresh.
  }
}

void Table::deleteRecord() {
  d->requireRow();
  d->requireWritable();
  d->row[0] = header::kDeletedFlag;
  // Both marks are set before flush(), which is what carries the new flag byte to the file without
  // waiting for a commit().
  d->flagChanged = d->dirty = true;
  d->flush();
}

void Table::recall() {
  d->requireRow();
  d->requireWritable();
  d->row[0] = header::kLiveFlag;
  d->flagChanged = d->dirty = true;
  d->flush();
}

// An empty row buffer counts as not deleted, which also keeps the first byte from being read when
// there is none.
bool Table::isDeleted() const { return !d->row.isEmpty() && d->row[0] == header::kDeletedFlag; }


void Table::lockRecord() {
  d->requireRow();
  d->lockRow(d->recNo);
}

void Table::unlockRecord() {
  d->requireOpen();
  // Changes are written while the lock is still held; after the release another process could
  // change the row first. If flush() throws, the row is not released here.
  d->flush();
  d->releaseRow();
}

bool Table::isRecordLocked() const {
  return d->file.isOpen() && !d->atEnd && d->holdsRow(d->recNo);
}

void Table::lockTable() { d->lockTable(); }
void Table::unlockTable() { d->unlockTable(); }
void Table::unlockAll() { d->unlockAll(); }

void Table::setFastMode(bool on) {
  if (d->fastMode == on) return;
  if (!on && d->file.isOpen()) {
    // The flush runs while fast mode is still on, so if it throws the mode is unchanged. The
    // cached count is reset before the header is written, and the sync comes last so that under
    // Full it follows both writes.
    d->flush();
    d->fastMode = false;
    d->cachedCount = -1;
    if (d->exclusive) d->writeHeader();
    if (d->commitLevel == CommitLevel::Full) d->syncForCommit(d->memo.isOpen());
    return;
  }
  d->fastMode = on;
  d->cachedCount = -1;
}

bool Table::fastMode() const { return d->fastMode; }

}  // namespace dbf
