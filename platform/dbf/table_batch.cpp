// Several writes of rows as one update: the batch holds the index's write
// lock from its first write, keeps each row's bytes in memory, and commits
// the tags' changes of every row with every row in one journal record.

#include "platform/dbf/table_state.h"

#include <QScopeGuard>

#include <cstring>

namespace dbf {

void Table::State::beginBatch() {
  requireWritable();
  if (!tableLocked || exclusive)
    fail(Failure::Kind::InvalidArgument,
         QStringLiteral("%1 표를 함께 열어 잠그지 않고는 행을 한 번에 묶어 쓸 수 없습니다.").arg(name));
  flush();
  batching = true;
}

void Table::State::commitBatch() {
  requireOpen();
  if (!batching)
    fail(Failure::Kind::InvalidArgument, QStringLiteral("%1 표에 묶어 쓰는 중인 행이 없습니다.").arg(name));
  try {
    flush();  // the current row's change joins the batch
  } catch (...) {
    dropBatch();
    throw;
  }
  QList<nsx::TableWrite> writes;
  writes.reserve(qsizetype(batchRows.size()));
  for (const auto& [n, write] : batchRows) writes.append(write);
  batchRows.clear();
  batching = false;
  const auto endWrite = qScopeGuard([&] { tagWrite.reset(); });
  endTagWrite(writes);
  syncForCommit(memo.isOpen());
}

void Table::State::dropBatch() noexcept {
  tagWrite.reset();
  batchRows.clear();
  batching = false;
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

void Table::State::writeBatchedRows() {
  for (const auto& [n, write] : batchRows) file.writeAt(write.offset, write.bytes);
  batchRows.clear();
}

void Table::State::overlayBatchRows(qint64 first, qint64 count, char* rows) const {
  for (auto it = batchRows.lower_bound(first); it != batchRows.end() && it->first < first + count; ++it)
    std::memcpy(rows + (it->first - first) * layout.recordLength, it->second.bytes.constData(),
                size_t(layout.recordLength));
}

void Table::beginBatch() { d->beginBatch(); }

void Table::commitBatch() { d->commitBatch(); }

bool Table::inBatch() const { return d->batching; }

}  // namespace dbf
