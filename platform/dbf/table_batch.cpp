// Several writes of rows as one update: the batch holds the index's write
// lock from its first write, keeps each row's bytes in memory, and commits
// the tags' changes of every row with every row in one journal record.

#include "platform/dbf/table_state.h"

#include <cstring>

namespace dbf {

void Table::State::beginBatch() {
  requireWritable();
  if (!tableLocked || exclusive)
    fail(Failure::Kind::InvalidArgument,
         QStringLiteral("%1 표를 함께 열어 잠그지 않고는 행을 한 번에 묶어 쓸 수 없습니다.").arg(name));
  flush();
  batchBase = countFromFile();
  batchTop = 0;
  batching = true;
}

void Table::State::commitBatch() {
  requireOpen();
  if (!batching)
    fail(Failure::Kind::InvalidArgument, QStringLiteral("%1 표에 묶어 쓰는 중인 행이 없습니다.").arg(name));
  try {
    flush();  // the current row's change joins the batch
  } catch (...) {
    dropFailedBatch();
    throw;
  }
  // The rows it appended go to the table first, blank, with the count that
  // shows them; then the journal's record holds every row it wrote with
  // the tags' changes, and the rows follow it. A process that dies before
  // the record leaves blank rows (taken into the tags as they stand by the
  // next writer), one that dies after leaves the record, whose rows the
  // next reader writes again.
  QList<nsx::TableWrite> writes;
  writes.reserve(qsizetype(batchRows.size()));
  for (const auto& [n, write] : batchRows) writes.append(write);
  const qint64 appended = batchTop > batchBase ? batchTop - batchBase : 0;
  const qint64 first = batchBase + 1;
  batchRows.clear();
  batching = false;
  try {
    if (appended > 0) writeAppendedRows(first, QByteArray(appended * layout.recordLength, ' '));
    endTagWrite(writes);
    syncForCommit(memo.isOpen());
  } catch (...) {
    // Blank rows that the count shows and that no committed record holds
    // go again, so that the table holds the batch whole or not at all.
    dropBatch();
    if (appended > 0) withdrawAppended(first, first + appended - 1, true);
    dropFailedBatch();
    throw;
  }
  batchTop = 0;
}

void Table::State::dropBatch() noexcept {
  tagWrite.reset();
  batchRows.clear();
  batching = false;
  if (batchTop != 0) {
    // What the cursor knew of the rows it appended goes: whether they are
    // there is the file's count to say.
    appendedUnderLock = 0;
    unindexedRow = blankRow = 0;
    cachedCount = -1;
    batchTop = 0;
  }
}

void Table::State::dropFailedBatch() noexcept {
  dropBatch();
  clearChanges();
  releaseRow();
  try {
    toEnd(countFromFile());
  } catch (const Failure&) {
    toEnd(batchBase);  // the count as the batch found it: the next move reads it again
  }
}

void Table::State::keepBatched(const QList<nsx::TableWrite>& writes) {
  for (const nsx::TableWrite& write : writes)
    batchRows.insert_or_assign((write.offset - layout.headerLength) / layout.recordLength + 1, write);
  // The index's stamps move only when the batch commits: what was known of
  // the tags' order and of the rows a selection keeps is known no more.
  orderKnown = false;
  selection.valid = false;
  lastSelection().selection.valid = false;
}

void Table::State::overlayBatchRows(qint64 first, qint64 count, char* rows) const {
  for (auto it = batchRows.lower_bound(first); it != batchRows.end() && it->first < first + count; ++it)
    std::memcpy(rows + (it->first - first) * layout.recordLength, it->second.bytes.constData(),
                size_t(layout.recordLength));
}

void Table::beginBatch() { d->beginBatch(); }

void Table::commitBatch() { d->commitBatch(); }

}  // namespace dbf
