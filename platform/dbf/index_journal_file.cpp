// The journal of an index file: reading the records other processes wrote,
// writing again the row of a writer that died before it, emptying the
// journal into the pages, and the room it takes in the file.

#include "platform/dbf/index_file.h"

#include "platform/dbf/dbf_header.h"
#include "platform/dbf/index_layout.h"
#include "platform/failure.h"

#include <QFileInfo>

#include <algorithm>

namespace dbf::nsx {

using namespace layout;

namespace {

// Pages written at a time when the journal is emptied.
constexpr int kRunPages = 16;

// The journal's size: a sixteenth of the file's pageCount pages at first,
// from 64 KiB to 1 MiB, twice as much each time it fills up, to 1 MiB; and
// room for a record of recordSize at least. The more records a journal
// holds, the fewer times the pages they change are written.
constexpr quint32 kMostJournalPages = 256;
quint32 journalPagesFor(quint32 pageCount, qint64 recordSize) {
  const quint32 wanted = std::clamp<quint32>(pageCount / 16, 16, kMostJournalPages);
  return std::max(wanted, quint32((recordSize + kPageSize - 1) / kPageSize) + 1);
}

}  // namespace

bool TableRows::hold(const TableWrite& write, qint64 rows) const {
  const qint64 size = write.bytes.size();
  if (length <= 0 || write.offset < start || (write.offset - start) % length != 0 || size < length) return false;
  const qint64 first = (write.offset - start) / length + 1;
  const qint64 last = first + size / length - 1;
  if (last > rows) return false;
  const qint64 rest = size % length;
  return rest == 0 || (rest == 1 && write.bytes.back() == header::kEndMarker && last == rows);
}

QString IndexFile::catchUp(const JournalMark& mark) {
  const QString unread = QStringLiteral("색인의 일지를 읽을 수 없습니다");
  if (mark.page != m_journalPage || mark.pages != m_journalPages || mark.base != m_journalBase) {
    // The journal was emptied into the pages since this file read it: what
    // it cached is current only when it had read every record before.
    if (m_seq != mark.base) dropCache();
    m_overlay.clear();
    m_journalPage = mark.page;
    m_journalPages = mark.pages;
    m_journalBase = mark.base;
    m_journalEnd = 0;
    m_seq = mark.base;
    m_lastWrites.clear();
    m_lastWritesChecked = true;
  }
  if (mark.end < m_journalEnd || mark.seq < m_seq) return unread;
  if (mark.end == m_journalEnd) return mark.seq == m_seq ? QString() : unread;
  QByteArray bytes(mark.end - m_journalEnd, Qt::Uninitialized);
  if (!m_file.readExactAt(journalOffset() + m_journalEnd, bytes.data(), bytes.size())) return unread;
  for (qsizetype at = 0; at < bytes.size();) {
    Record record;
    if (!readRecord(QByteArrayView(bytes).sliced(at), m_seq + 1, m_id, &record)) return unread;
    if (QString refused = applyRecord(record); !refused.isEmpty()) return refused;
    at += record.size;
  }
  m_journalEnd = mark.end;
  return m_seq == mark.seq ? QString() : unread;
}

QString IndexFile::applyRecord(const Record& record) {
  std::vector<PageEdit> edits;
  QList<TableWrite> writes;
  if (!forEachEdit(
          record.edits, [&](const PageEdit& edit) { edits.push_back(edit); },
          [&](const TableWrite& write) { writes.append(write); }))
    return QStringLiteral("색인의 일지가 손상되었습니다");
  // A record is checked whole before any of it is taken: it edits pages of
  // the trees only, and writes only rows the index has taken in, so that
  // not even a record planted with a sound checksum writes anywhere else.
  for (const PageEdit& edit : edits) {
    const bool journal = edit.page >= m_journalPage && edit.page - m_journalPage < m_journalPages;
    if (edit.page < kFirstPage || edit.page >= m_pageCount || journal)
      return QStringLiteral("색인의 일지가 색인의 페이지가 아닌 곳(%1번 페이지)을 고치려 합니다").arg(edit.page);
  }
  if (m_table.file) {
    for (const TableWrite& write : writes)
      if (!m_table.hold(write, qint64(m_recordCount)))
        return QStringLiteral("색인의 일지가 %1 표의 행이 아닌 곳(%2번째 바이트부터 %3바이트)에 쓰려 합니다")
            .arg(QFileInfo(m_table.file->path()).fileName())
            .arg(write.offset)
            .arg(write.bytes.size());
  }
  std::vector<quint32> changed;
  for (const PageEdit& edit : edits) {
    const auto found = m_pages.find(edit.page);
    if (found == m_pages.end() || found->second.page.sequence() >= record.seq) continue;
    found->second.page.splice(edit.at, edit.removed, edit.inserted);
    if (std::find(changed.begin(), changed.end(), edit.page) == changed.end()) changed.push_back(edit.page);
  }
  m_overlay.add(record, qsizetype(m_journalPages) * kPageSize);
  for (quint32 number : changed) setPageSequence(m_pages.at(number).page.bytes.get(), record.seq);
  m_seq = record.seq;
  m_lastWrites = std::move(writes);
  m_lastWritesChecked = m_lastWrites.isEmpty();
  return {};
}

bool IndexFile::lastWritesMade() const {
  if (!m_table.file) return true;
  for (const TableWrite& write : joinedWrites(m_lastWrites)) {
    QByteArray bytes(write.bytes.size(), Qt::Uninitialized);
    if (!m_table.file->readExactAt(write.offset, bytes.data(), bytes.size()) || bytes != write.bytes) return false;
  }
  return true;
}

void IndexFile::repair() {
  if (m_table.file && !m_table.file->isReadOnly()) {
    // Written again only over rows the table holds: a record whose rows it
    // does not (an index whose count was set past the table's) grows it
    // never, and the index no longer matches its table.
    const qint64 rows = m_table.count();
    for (const TableWrite& write : m_lastWrites) {
      if (m_table.hold(write, rows)) continue;
      writeStaleMark();
      corrupt(QStringLiteral("색인의 일지가 %1 표에 없는 행(%2번째 바이트부터)에 쓰려 합니다")
                  .arg(QFileInfo(m_table.file->path()).fileName())
                  .arg(write.offset));
    }
    writeTable(m_lastWrites);
  }
  m_lastWritesChecked = true;
}

void IndexFile::writeTable(const QList<TableWrite>& writes) {
  for (const TableWrite& write : joinedWrites(writes)) m_table.file->writeAt(write.offset, write.bytes);
}

void IndexFile::writeCommittedPages() {
  std::vector<char> run;
  run.reserve(size_t(kRunPages) * kPageSize);
  quint32 first = 0;
  const auto flush = [&] {
    if (run.empty()) return;
    m_file.writeAt(qint64(first) * kPageSize, QByteArrayView(run.data(), qsizetype(run.size())));
    run.clear();
  };
  Page page;
  for (const quint32 number : m_overlay.pages()) {
    // A page this update changed holds more than is committed: it is taken
    // as the file and the journal have it.
    const auto found = m_pages.find(number);
    const bool touched = std::find(m_touched.begin(), m_touched.end(), number) != m_touched.end();
    const char* bytes;
    if (found != m_pages.end() && !touched) {
      bytes = found->second.page.bytes.get();
    } else {
      page.number = number;
      readFromFile(page);
      bytes = page.bytes.get();
    }
    if (!run.empty() && (number != first + quint32(run.size() / kPageSize) || run.size() == size_t(kRunPages) * kPageSize))
      flush();
    if (run.empty()) first = number;
    run.insert(run.end(), bytes, bytes + kPageSize);
  }
  flush();
  // The pages are on disk before the journal that held them goes.
  if (m_durable) m_file.syncData();
  m_overlay.clear();
  m_journalBase = m_seq;
  m_journalEnd = 0;
  m_lastWrites.clear();
}

void IndexFile::checkpoint(bool filled) {
  // The header says the journal is empty before a move frees its pages:
  // a header that still counted records in them would point at free pages.
  if (m_journalEnd > 0) {
    writeCommittedPages();
    writeHeader();
  }
  quint32 wanted = journalPagesFor(m_pageCount, 0);
  if (filled) wanted = std::max(wanted, std::min(2 * m_journalPages, kMostJournalPages));
  if (m_journalPages < wanted) {
    moveJournal(wanted);
    writeHeader();
  }
}

// A new journal at the end of the file; the pages of the old one become
// free pages. Only while nothing is journalled and nothing uncommitted is
// in the cache.
void IndexFile::moveJournal(quint32 pages) {
  if (m_journalPages > 0) {
    std::vector<char> freed(size_t(m_journalPages) * kPageSize, '\0');
    for (quint32 i = 0; i < m_journalPages; ++i) {
      char* page = freed.data() + size_t(i) * kPageSize;
      const quint32 next = i + 1 < m_journalPages ? m_journalPage + i + 1 : m_freeHead;
      qToLittleEndian<quint32>(next, page + field::kFreeNext);
      setPageSequence(page, m_seq);
    }
    m_file.writeAt(journalOffset(), QByteArrayView(freed.data(), qsizetype(freed.size())));
    m_freeHead = m_journalPage;
  }
  m_journalPage = m_pageCount;
  m_journalPages = pages;
  m_pageCount += pages;
  extendFile();
}

// An empty journal at the end of the file that grew beyond the least one
// gives its pages back, all of them: the file at rest holds the tags'
// pages, and the next writer makes a journal at the end again, as large as
// it needs. The header goes first, and reaches the disk before the file is
// cut, so that no moment leaves a header counting pages the file lacks.
bool IndexFile::journalShrinks() const {
  return m_journalEnd == 0 && m_journalPages > journalPagesFor(0, 0) && m_journalPage + m_journalPages == m_pageCount;
}

void IndexFile::shrinkJournal() {
  if (!journalShrinks()) return;
  m_pageCount = m_journalPage;
  m_journalPage = 0;
  m_journalPages = 0;
  writeHeader();
  m_file.syncData();
  m_file.truncate(qint64(m_pageCount) * kPageSize);
}

void IndexFile::makeRoom(qint64 recordSize, bool updating) {
  if (qint64(m_journalPages) * kPageSize - m_journalEnd >= recordSize) return;
  if (!updating) {
    checkpoint(true);
    if (qint64(m_journalPages) * kPageSize >= recordSize) return;
  }
  // An update larger than the room left: the journal is emptied as it is
  // committed, and grows at the end of the file when the record needs more
  // than it has (the old journal's pages are left unused). The header then
  // written is the committed one, with the journal's new place.
  writeCommittedPages();
  if (qint64(m_journalPages) * kPageSize < recordSize) {
    m_journalPage = m_pageCount;
    m_journalPages = journalPagesFor(m_pageCount, recordSize);
    m_pageCount += m_journalPages;
    extendFile();
  }
  QByteArray header = m_committedHeader;
  const auto put32 = [&](int offset, quint32 value) { qToLittleEndian<quint32>(value, header.data() + offset - kStampOffset); };
  const auto put64 = [&](int offset, quint64 value) { qToLittleEndian<quint64>(value, header.data() + offset - kStampOffset); };
  put64(kStampOffset, ++m_stamp);
  put32(kPageCountOffset, std::max(readLe<quint32>(header.constData() + kPageCountOffset - kStampOffset),
                                   m_journalPage + m_journalPages));
  put32(kJournalPageOffset, m_journalPage);
  put32(kJournalPagesOffset, m_journalPages);
  put32(kJournalEndOffset, 0);
  put64(kJournalSeqOffset, m_seq);
  put64(kJournalBaseOffset, m_journalBase);
  m_file.writeAt(kStampOffset, header);
  m_committedHeader = header;
}

}  // namespace dbf::nsx
