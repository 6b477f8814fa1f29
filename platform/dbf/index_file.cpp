// The pages of an index file, held in a cache, and sharing the file with
// other processes: the lock, the header, and the journal's records read as
// other processes write them.

#include "platform/dbf/index_file.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/file_lock.h"
#include "platform/dbf/index_layout.h"
#include "platform/failure.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace dbf::nsx {

using namespace layout;

namespace {

// Far past any page, so the lock never covers bytes that are read.
constexpr qint64 kIndexLock = qint64(1) << 40;
// The way in to the index lock: a writer holds it from before it asks for
// the lock until it has it; a reader passes it on its way in, holding it
// only while it asks, never while it waits (or, where the header is mapped,
// goes straight for the lock while the header says no writer waits). So a
// writer waits for the readers already inside, never for a stream of new
// ones that keep the shared lock held between them.
constexpr qint64 kIndexGate = kIndexLock + 1;
// Pages a file keeps between operations (1.5 MiB): every leaf of a tag of
// 300,000 codes.
constexpr size_t kCachedPages = 384;

}  // namespace

Geometry TagRecord::geometry() const {
  const char pad = keyType == Value::Type::Character ? ' ' : '\0';
  return {width, def.descending ? char(~quint8(pad)) : pad};
}

IndexFile::~IndexFile() { close(); }

IndexFile::IndexFile(IndexFile&& other) noexcept { *this = std::move(other); }

IndexFile& IndexFile::operator=(IndexFile&& other) noexcept {
  if (this == &other) return *this;
  close();
  m_file = std::move(other.m_file);
  m_head = std::move(other.m_head);
  m_table = std::move(other.m_table);
  m_private = other.m_private;
  m_durable = other.m_durable;
  m_problem = std::move(other.m_problem);
  m_id = other.m_id;
  m_stamp = other.m_stamp;
  m_treeStamp = other.m_treeStamp;
  m_recordCount = other.m_recordCount;
  m_pending = std::move(other.m_pending);
  m_definitionsSize = other.m_definitionsSize;
  m_pageCount = other.m_pageCount;
  m_freeHead = other.m_freeHead;
  m_tags = std::move(other.m_tags);
  m_journalPage = other.m_journalPage;
  m_journalPages = other.m_journalPages;
  m_journalEnd = other.m_journalEnd;
  m_seq = other.m_seq;
  m_journalBase = other.m_journalBase;
  m_overlay = std::move(other.m_overlay);
  m_lastWrites = std::move(other.m_lastWrites);
  m_lastWritesChecked = other.m_lastWritesChecked;
  m_journalForgotten = other.m_journalForgotten;
  m_updating = other.m_updating;
  m_glancing = other.m_glancing;
  m_glanced = std::move(other.m_glanced);
  m_record = std::move(other.m_record);
  m_touched = std::move(other.m_touched);
  m_committedHeader = std::move(other.m_committedHeader);
  m_pages = std::move(other.m_pages);
  m_lru = std::move(other.m_lru);
  m_spare = std::move(other.m_spare);
  rewire();
  return *this;
}

// The pages tell the file that holds them of their changes.
void IndexFile::rewire() {
  for (auto& [number, cached] : m_pages) cached.page.sink = this;
}

void IndexFile::close() {
  if (m_file.isOpen() && !m_file.isReadOnly() && m_problem.isEmpty() && !m_updating) {
    try {
      if (m_private) {
        if (m_journalEnd > 0) checkpoint();
        shrinkJournal();
      } else if (lock::tryLock(m_file.handle(), kIndexLock, 1, lock::Mode::Write)) {
        try {
          refresh();
          // A close with nothing to write leaves the file as it was.
          const bool repairing = !m_lastWritesChecked && !lastWritesMade();
          if (repairing || m_journalEnd > 0 || journalShrinks()) stampWriting();
          if (repairing) repair();
          if (m_journalEnd > 0) checkpoint();
          shrinkJournal();
        } catch (const Failure&) {
          unlock();
          throw;
        }
        unlock();
      }
    } catch (const Failure&) {
      // The journal stays as it is: whole, and emptied by the next writer.
    }
  }
  dropCache();
  m_overlay.clear();
  m_head.unmap();
  m_file.close();
}

void IndexFile::discard() {
  m_problem = QStringLiteral("버려진 색인입니다");
  close();
}

void IndexFile::setTaken(qint64 count, const QList<quint32>& pending) {
  m_recordCount = quint64(count);
  m_pending = pending;
}

// --- Pages ---------------------------------------------------------------

void IndexFile::readFromFile(Page& page) const {
  if (!page.bytes) page.bytes = std::make_unique_for_overwrite<char[]>(kPageSize);
  if (!m_file.readExactAt(qint64(page.number) * kPageSize, page.bytes.get(), kPageSize))
    corrupt(QStringLiteral("%1번 페이지가 잘려 있습니다").arg(page.number));
  m_overlay.bringUpToDate(page);
}

IndexFile::Cached& IndexFile::cached(quint32 number) {
  if (number < kFirstPage || number >= m_pageCount)
    corrupt(QStringLiteral("%1번 페이지가 파일 밖에 있습니다").arg(number));
  auto found = m_pages.find(number);
  if (found != m_pages.end()) {
    m_lru.splice(m_lru.begin(), m_lru, found->second.lru);
    return found->second;
  }
  // Read into the page trimCache() let go of last where there is one (kept
  // should the read fail); in the cache only once read whole.
  Cached fresh;
  Page& page = m_spare ? m_spare.mapped().page : fresh.page;
  page.number = number;
  page.sink = this;
  if (page.restarts) page.restarts->clear();
  readFromFile(page);
  if (m_glancing) m_glanced.push_back(number);
  Cached* entry;
  if (m_spare) {
    m_spare.key() = number;
    entry = &m_pages.insert(std::move(m_spare)).position->second;
  } else {
    entry = &m_pages.emplace(number, std::move(fresh)).first->second;
  }
  m_lru.push_front(number);
  entry->lru = m_lru.begin();
  return *entry;
}

Page& IndexFile::loadPage(quint32 number) { return cached(number).page; }

void IndexFile::checkPage(const Page& page, int level, quint16 tree, const Geometry& g) const {
  const quint8 kind = level == 0 ? kLeafPage : kInternalPage;
  // Every entry takes two bytes at least (a head and a varint), an
  // internal one fourteen.
  const int smallest = 2 + (level > 0 ? kChildFields : 0);
  if (page.kind() != kind || page.level() != level || page.tree() != tree || page.used() < kPageHeader ||
      page.used() > kPageSize || page.count() * smallest > page.used() - kPageHeader ||
      page.deletedCount() > page.count() || g.width < 1)
    corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(page.number));
}

Page& IndexFile::page(quint32 number, int level, quint16 tree, const Geometry& g) {
  Page& page = loadPage(number);
  checkPage(page, level, tree, g);
  return page;
}

void IndexFile::readPage(quint32 number, int level, quint16 tree, const Geometry& g, Page& into) const {
  if (number < kFirstPage || number >= m_pageCount)
    corrupt(QStringLiteral("%1번 페이지가 파일 밖에 있습니다").arg(number));
  into.number = number;
  into.sink = nullptr;
  into.restarts.reset();
  readFromFile(into);
  checkPage(into, level, tree, g);
}

quint32 IndexFile::newPage(quint16 tree, int level) {
  quint32 number;
  if (m_freeHead != 0) {
    number = m_freeHead;
    const Page& free = loadPage(number);
    const quint32 next = readLe<quint32>(free.bytes.get() + field::kFreeNext);
    if (free.kind() != kFreePage || (next != 0 && (next < kFirstPage || next >= m_pageCount)))
      corrupt(QStringLiteral("빈 페이지 목록이 손상되었습니다"));
    m_freeHead = next;
  } else {
    // A page past the end starts as zeros, as the file grows with them.
    number = m_pageCount++;
    Cached entry;
    entry.page.bytes = std::make_unique<char[]>(kPageSize);
    std::memset(entry.page.bytes.get(), 0, kPageSize);
    entry.page.number = number;
    entry.page.sink = this;
    m_lru.push_front(number);
    entry.lru = m_lru.begin();
    m_pages.emplace(number, std::move(entry));
  }
  loadPage(number).format(tree, level);
  return number;
}

void IndexFile::freePage(quint32 number) {
  Page& page = loadPage(number);
  char head[field::kSequence] = {};
  qToLittleEndian<quint32>(m_freeHead, head + field::kFreeNext);
  page.set(0, QByteArrayView(head, sizeof head));
  if (page.used() > kPageHeader || std::any_of(page.bytes.get() + kPageHeader, page.bytes.get() + kPageSize,
                                               [](char c) { return c != 0; }))
    page.splice(kPageHeader, kPageSize - kPageHeader, {});
  m_freeHead = number;
}

void IndexFile::spliced(quint32 page, int at, int removed, QByteArrayView inserted) {
  if (!m_updating) return;
  m_record.spliced(page, at, removed, inserted);
  if (std::find(m_touched.begin(), m_touched.end(), page) == m_touched.end()) m_touched.push_back(page);
}

void IndexFile::trimCache() {
  while (m_pages.size() > kCachedPages && !m_updating) {
    auto page = m_pages.extract(m_lru.back());
    if (!m_spare) m_spare = std::move(page);
    m_lru.pop_back();
  }
}

void IndexFile::writePages(quint32 first, QByteArrayView pages) {
  m_file.writeAt(qint64(first) * kPageSize, pages);
}

void IndexFile::dropCache() {
  m_pages.clear();
  m_lru.clear();
  m_spare = {};
}

void IndexFile::dropTouched() noexcept { dropPages(m_touched); }

void IndexFile::forgetJournal() noexcept {
  dropCache();
  m_touched.clear();
  m_overlay.clear();
  m_lastWrites.clear();
  m_lastWritesChecked = true;
  reloadHeader();
  // A journal and a stamp no header holds: the next look at the header
  // reads the journal from its first record, and no glance trusts the
  // cache meanwhile.
  m_journalPage = m_journalPages = m_journalEnd = 0;
  m_seq = m_journalBase = ~quint64(0);
  m_stamp = ~quint64(0);
  m_journalForgotten = true;
}

void IndexFile::dropPages(std::vector<quint32>& numbers) noexcept {
  for (quint32 number : numbers) {
    const auto found = m_pages.find(number);
    if (found == m_pages.end()) continue;
    m_lru.erase(found->second.lru);
    m_pages.erase(found);
  }
  numbers.clear();
}

void IndexFile::writeHeader() {
  // Every change of the header moves the stamp, so that a reader that sees
  // the stamp where it was knows the header is.
  ++m_stamp;
  m_file.writeAt(kStampOffset, volatileBytes());
}

void IndexFile::extendFile() {
  const qint64 needed = qint64(m_pageCount) * kPageSize;
  if (m_file.size() < needed) m_file.truncate(needed);
}

// --- Sharing -------------------------------------------------------------

void IndexFile::lock(bool exclusive) {
  if (m_private) return;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + Environment::lockTimeout();
  const auto left = [&] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  };
  const int fd = m_file.handle();
  bool held = false;
  m_head.map(m_file);
  if (exclusive) {
    if (lock::lock(fd, kIndexGate, 1, lock::Mode::Write, left())) {
      held = lock::tryLock(fd, kIndexLock, 1, lock::Mode::Write);
      if (!held) {
        // Readers inside: new ones wait at the way in from now on.
        setWriterWaiting(true);
        held = lock::lock(fd, kIndexLock, 1, lock::Mode::Write, left());
        setWriterWaiting(false);
      } else if (m_head.isMapped() && m_head.byte(kWriterWaitingOffset) != 0) {
        // Only the writer at the way in waits, and that is this one: the
        // mark of a writer that died waiting.
        setWriterWaiting(false);
      }
      lock::unlock(fd, kIndexGate, 1);
    }
  } else {
    // Through the way in and in, or out of it again to wait; straight in
    // while the mapped header says no writer waits there.
    const auto passIn = [this, fd] {
      if (m_head.isMapped() && m_head.byte(kWriterWaitingOffset) == 0)
        return lock::tryLock(fd, kIndexLock, 1, lock::Mode::Read);
      if (!lock::tryLock(fd, kIndexGate, 1, lock::Mode::Read)) return false;
      const bool in = lock::tryLock(fd, kIndexLock, 1, lock::Mode::Read);
      lock::unlock(fd, kIndexGate, 1);
      return in;
    };
    held = lock::waitFor(passIn, left(), false);
  }
  if (!held)
    throw Failure(Failure::Kind::Busy,
                  QStringLiteral("%1 색인을 다른 사용자가 고치고 있습니다. 잠시 후 다시 하십시오.").arg(path()));
}

// Every writer moves the stamp once it holds the lock and has read the
// header, before it writes anything else, to the index or to the table: a
// reader glancing meanwhile then finds the stamp moved when it is done.
void IndexFile::stampWriting() {
  char bytes[sizeof(quint64)];
  qToLittleEndian<quint64>(m_stamp + 1, bytes);
  m_file.writeAt(kStampOffset, QByteArrayView(bytes, sizeof bytes));
  ++m_stamp;
}

void IndexFile::setWriterWaiting(bool waiting) noexcept {
  try {
    m_file.writeAt(kWriterWaitingOffset, QByteArrayView(waiting ? "\1" : "\0", 1));
  } catch (const Failure&) {
    // The byte only spares readers the way in: without it they pass it.
  }
}

void IndexFile::unlock() {
  if (!m_private) lock::unlock(m_file.handle(), kIndexLock, 1);
}

void IndexFile::refresh() {
  // Held privately, the file changes only through this object, which knows
  // it as it is, until a change that failed part way makes it forget the
  // journal: then, as when shared, the header and the journal are read
  // again before anything is read or written over them.
  if (!m_private || m_journalForgotten) {
    if (!m_private) {
      m_head.map(m_file);
      // The stamps where this file last saw them (read from the mapped
      // header, without a system call): nothing changed, the cache is current.
      if (m_head.isMapped() && m_problem.isEmpty() && m_head.u64(kStampOffset) == m_stamp &&
          m_head.u64(kJournalSeqOffset) == m_seq)
        return trimCache();
    }
    char header[kDefinitionsOffset];
    if (!m_file.readExactAt(0, header, kSlotsOffset + kSlotSize * m_tags.size()))
      corrupt(QStringLiteral("머리부가 잘려 있습니다"));
    m_journalForgotten = false;
    // Nothing changed since this file last looked: the cache is current.
    if (readLe<quint64>(header + kStampOffset) != m_stamp || !m_problem.isEmpty() ||
        readLe<quint64>(header + kJournalSeqOffset) != m_seq) {
      const JournalMark mark = readVolatile(header);
      if (m_problem.isEmpty()) m_problem = catchUp(mark);
    }
  }
  if (!m_problem.isEmpty()) corrupt(m_problem);
  trimCache();
}

void IndexFile::reloadHeader() noexcept {
  try {
    QByteArray header(kDefinitionsOffset, Qt::Uninitialized);
    if (m_file.readExactAt(0, header.data(), header.size())) {
      readVolatile(header.constData());  // the journal did not move: no one else wrote
      return;
    }
  } catch (const Failure&) {
    // Reported below as a damaged index: the next operation refuses it.
  }
  dropCache();
  m_problem = QStringLiteral("머리부를 읽을 수 없습니다");
}

bool IndexFile::beginGlance() {
  if (m_private || !m_head.isMapped() || !m_problem.isEmpty() || !m_lastWritesChecked || m_updating ||
      m_head.u64(kStampOffset) != m_stamp)
    return false;
  // The stamp is looked at before any of the reads it vouches for.
  std::atomic_thread_fence(std::memory_order_acquire);
  trimCache();
  m_glancing = true;
  return true;
}

bool IndexFile::endGlance() noexcept {
  m_glancing = false;
  std::atomic_thread_fence(std::memory_order_acquire);
  if (m_head.u64(kStampOffset) == m_stamp) {
    m_glanced.clear();
    return true;
  }
  // A writer began: what the glance read may be half of what it wrote.
  dropPages(m_glanced);
  return false;
}

IndexFile::Reading::Reading(IndexFile& file) : m_file(&file) {
  file.lock(false);
  try {
    file.refresh();
    // The last update's row is missing when its writer died before writing
    // it: written again under the exclusive lock, then read on.
    if (!file.m_lastWritesChecked && !file.lastWritesMade() && !file.m_file.isReadOnly()) {
      file.unlock();
      file.lock(true);
      try {
        file.refresh();
        if (!file.m_lastWritesChecked && !file.lastWritesMade()) {
          file.stampWriting();
          file.repair();
        }
      } catch (...) {
        file.unlock();
        file.lock(false);
        throw;
      }
      file.unlock();
      file.lock(false);
      file.refresh();
    }
    file.m_lastWritesChecked = true;
  } catch (...) {
    file.unlock();
    throw;
  }
}

IndexFile::Reading::~Reading() {
  if (m_file) m_file->unlock();
}

IndexFile::Update::Update(IndexFile& file) : m_file(file) {
  m_file.lock(true);
  try {
    m_file.refresh();
    m_file.stampWriting();
    if (!m_file.m_lastWritesChecked && !m_file.lastWritesMade()) m_file.repair();
    m_file.m_lastWritesChecked = true;
    // A journal short of room is emptied now, while the cache holds only
    // what is committed.
    const qint64 capacity = qint64(m_file.m_journalPages) * kPageSize;
    if (capacity - m_file.m_journalEnd < std::max<qint64>(16 * 1024, capacity / 8)) m_file.checkpoint(capacity > 0);
  } catch (...) {
    m_file.forgetJournal();
    m_file.unlock();
    throw;
  }
  m_file.m_committedHeader = m_file.volatileBytes();
  m_file.m_updating = true;
}

IndexFile::Update::~Update() {
  m_file.m_updating = false;
  if (!m_done) {
    // The pages changed in the cache never reached the file, and a commit
    // cut short may have counted a record that the header never did.
    m_file.m_record.clear();
    m_file.forgetJournal();
  }
  m_file.unlock();
}

void IndexFile::Update::commit(const QList<TableWrite>& writes, bool sync) {
  IndexFile& f = m_file;
  f.m_updating = false;
  // A row the journal's last record wrote, written again without a change
  // to the tags, is journalled too: a reader takes the last record's rows
  // for writes whose writer died before making them, and would otherwise
  // write the older row back over this one.
  const bool rewritesLast = std::any_of(writes.cbegin(), writes.cend(), [&f](const TableWrite& write) {
    return std::any_of(f.m_lastWrites.cbegin(), f.m_lastWrites.cend(),
                       [&write](const TableWrite& last) { return last.offset == write.offset; });
  });
  if (f.m_record.hasPages() || rewritesLast) {
    for (const TableWrite& write : writes) f.m_record.write(write);
    const quint64 seq = f.m_seq + 1;
    const QByteArray record = f.m_record.finish(seq, f.m_id);
    f.makeRoom(record.size(), true);
    f.m_file.writeAt(f.journalOffset() + f.m_journalEnd, record);
    // The record's edits are in the cache already; the overlay takes them
    // for pages read again later.
    Record view;
    readRecord(record, seq, f.m_id, &view);
    f.m_overlay.add(view, qsizetype(f.m_journalPages) * kPageSize);
    for (quint32 number : f.m_touched) {
      const auto found = f.m_pages.find(number);
      if (found != f.m_pages.end()) setPageSequence(found->second.page.bytes.get(), seq);
    }
    f.m_journalEnd += quint32(record.size());
    f.m_seq = seq;
    ++f.m_treeStamp;
    f.m_lastWrites = writes;
    f.m_lastWritesChecked = true;
  }
  f.extendFile();
  f.writeHeader();
  if (sync) f.m_file.syncData();
  if (f.m_table.file) f.writeTable(writes);
  f.m_touched.clear();
  m_done = true;
}

void IndexFile::Update::markStale() {
  m_file.m_updating = false;
  m_file.dropTouched();
  m_file.m_record.clear();
  m_file.dropCache();
  m_file.writeStaleMark();
  m_done = true;
}

void IndexFile::writeStaleMark() {
  char state[16];
  qToLittleEndian<quint64>(m_stamp + 1, state);
  qToLittleEndian<quint64>(kStaleCount, state + 8);
  m_file.writeAt(kStampOffset, QByteArrayView(state, 16));
  m_stamp += 1;
  m_recordCount = kStaleCount;
  m_problem = QStringLiteral("표와 맞지 않습니다");
}

}  // namespace dbf::nsx
