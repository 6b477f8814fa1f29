// The pages of an index file, held in a cache, and sharing the file with
// other processes: the lock, and the stamps that tell when the cache is
// out of date.

#include "dbf/index_file.h"

#include "dbf/environment.h"
#include "dbf/file_lock.h"
#include "dbf/index_layout.h"
#include "failure.h"

#include <algorithm>

namespace dbf::nsx {

using namespace layout;

namespace {

// Far past any page, so the lock never covers bytes that are read.
constexpr qint64 kIndexLock = qint64(1) << 40;
// Pages a file keeps between operations (2 MiB).
constexpr size_t kCachedPages = 512;

}  // namespace

Geometry TagRecord::geometry() const {
  const char pad = keyType == Value::Type::Character ? ' ' : '\0';
  return {width, def.descending ? char(~quint8(pad)) : pad};
}

IndexFile::IndexFile(IndexFile&& other) noexcept { *this = std::move(other); }

IndexFile& IndexFile::operator=(IndexFile&& other) noexcept {
  if (this == &other) return *this;
  m_file = std::move(other.m_file);
  m_private = other.m_private;
  m_problem = std::move(other.m_problem);
  m_id = other.m_id;
  m_stamp = other.m_stamp;
  m_treeStamp = other.m_treeStamp;
  m_recordCount = other.m_recordCount;
  m_definitionsSize = other.m_definitionsSize;
  m_pageCount = other.m_pageCount;
  m_freeHead = other.m_freeHead;
  m_tags = std::move(other.m_tags);
  m_pages = std::move(other.m_pages);
  m_lru = std::move(other.m_lru);
  m_changedPages = std::move(other.m_changedPages);
  rewire();
  return *this;
}

// The pages tell the file that holds them of their changes.
void IndexFile::rewire() {
  for (auto& [number, cached] : m_pages) cached.page.sink = this;
}

void IndexFile::close() {
  dropCache();
  m_file.close();
}

// --- Pages ---------------------------------------------------------------

IndexFile::Cached& IndexFile::cached(quint32 number) {
  if (number < kFirstPage || number >= m_pageCount)
    corrupt(QStringLiteral("%1번 페이지가 파일 밖에 있습니다").arg(number));
  auto found = m_pages.find(number);
  if (found != m_pages.end()) {
    m_lru.splice(m_lru.begin(), m_lru, found->second.lru);
    return found->second;
  }
  Cached entry;
  entry.page.bytes = std::make_unique<char[]>(kPageSize);
  entry.page.number = number;
  entry.page.sink = this;
  if (!m_file.readExactAt(qint64(number) * kPageSize, entry.page.bytes.get(), kPageSize))
    corrupt(QStringLiteral("%1번 페이지가 잘려 있습니다").arg(number));
  m_lru.push_front(number);
  entry.lru = m_lru.begin();
  return m_pages.emplace(number, std::move(entry)).first->second;
}

Page& IndexFile::loadPage(quint32 number) { return cached(number).page; }

void IndexFile::checkPage(const Page& page, int level, quint16 tree, const Geometry& g) const {
  const quint8 kind = level == 0 ? kLeafPage : kInternalPage;
  // Every entry takes three bytes at least, an internal one fifteen.
  const int smallest = 3 + (level > 0 ? kChildFields : 0);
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
  if (!into.bytes) into.bytes = std::make_unique<char[]>(kPageSize);
  into.number = number;
  into.sink = nullptr;
  if (!m_file.readExactAt(qint64(number) * kPageSize, into.bytes.get(), kPageSize))
    corrupt(QStringLiteral("%1번 페이지가 잘려 있습니다").arg(number));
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
    // A page past the end starts as zeros: it is written whole.
    number = m_pageCount++;
    Cached entry;
    entry.page.bytes = std::make_unique<char[]>(kPageSize);
    std::memset(entry.page.bytes.get(), 0, kPageSize);
    entry.page.number = number;
    entry.page.sink = this;
    m_lru.push_front(number);
    entry.lru = m_lru.begin();
    m_pages.emplace(number, std::move(entry));
    spliced(number, 0, kPageSize, {});
  }
  loadPage(number).format(tree, level);
  return number;
}

void IndexFile::freePage(quint32 number) {
  Page& page = loadPage(number);
  char head[field::kSequence] = {};
  qToLittleEndian<quint32>(m_freeHead, head + field::kFreeNext);
  page.set(0, QByteArrayView(head, sizeof head));
  page.splice(kPageHeader, kPageSize - kPageHeader, {});
  m_freeHead = number;
}

void IndexFile::spliced(quint32 number, int at, int removed, QByteArrayView inserted) {
  Cached& entry = m_pages.at(number);
  if (entry.dirtyFrom >= entry.dirtyTo) m_changedPages.push_back(number);
  const int to = removed == int(inserted.size()) ? at + removed : kPageSize;
  entry.dirtyFrom = std::min(entry.dirtyFrom, at);
  entry.dirtyTo = std::max(entry.dirtyTo, std::max(to, at + 1));
}

void IndexFile::trimCache() {
  // Changed pages stay until they are written.
  auto it = m_lru.end();
  while (m_pages.size() > kCachedPages && it != m_lru.begin()) {
    --it;
    const Cached& entry = m_pages.at(*it);
    if (entry.dirtyFrom < entry.dirtyTo) continue;
    m_pages.erase(*it);
    it = m_lru.erase(it);
  }
}

void IndexFile::appendPages(QByteArrayView pages) {
  m_file.writeAt(qint64(m_pageCount) * kPageSize, pages);
  m_pageCount += quint32(pages.size() / kPageSize);
}

void IndexFile::dropCache() {
  m_pages.clear();
  m_lru.clear();
  m_changedPages.clear();
}

void IndexFile::writeDirtyPages() {
  std::sort(m_changedPages.begin(), m_changedPages.end());
  for (quint32 number : m_changedPages) {
    Cached& entry = m_pages.at(number);
    const qint64 at = qint64(number) * kPageSize;
    m_file.writeAt(at + entry.dirtyFrom,
                   QByteArrayView(entry.page.bytes.get() + entry.dirtyFrom, entry.dirtyTo - entry.dirtyFrom));
    entry.dirtyFrom = kPageSize;
    entry.dirtyTo = 0;
  }
  m_changedPages.clear();
}

void IndexFile::writeHeaderState(quint64 stamp) { m_file.writeAt(kStampOffset, volatileBytes(stamp)); }

// --- Sharing -------------------------------------------------------------

void IndexFile::lock(bool exclusive) {
  if (m_private) return;
  if (!lock::lock(m_file.handle(), kIndexLock, 1, exclusive ? lock::Mode::Write : lock::Mode::Read,
                  Environment::lockTimeout()))
    throw Failure(Failure::Kind::Busy,
                  QStringLiteral("%1 색인을 다른 사용자가 고치고 있습니다. 잠시 후 다시 하십시오.").arg(path()));
}

void IndexFile::unlock() {
  if (!m_private) lock::unlock(m_file.handle(), kIndexLock, 1);
}

void IndexFile::refresh() {
  if (!m_private) {
    char header[kDefinitionsOffset];
    if (!m_file.readExactAt(0, header, kSlotsOffset + kSlotSize * m_tags.size()))
      corrupt(QStringLiteral("머리부가 잘려 있습니다"));
    // Pages cached stay good while no writer changed a page; the rest of
    // the header changes with every write of a row.
    if (readLe<quint64>(header + kTreeStampOffset) != m_treeStamp) dropCache();
    if (readLe<quint64>(header + kStampOffset) != m_stamp || !m_problem.isEmpty()) readVolatile(header);
  }
  if (!m_problem.isEmpty()) corrupt(m_problem);
  trimCache();
}

void IndexFile::reloadHeader() noexcept {
  dropCache();
  try {
    QByteArray header(kDefinitionsOffset, Qt::Uninitialized);
    if (m_file.readExactAt(0, header.data(), header.size())) {
      readVolatile(header.constData());
      return;
    }
  } catch (const Failure&) {
    // Reported below as a damaged index: the next operation refuses it.
  }
  m_problem = QStringLiteral("머리부를 읽을 수 없습니다");
}

IndexFile::Reading::Reading(IndexFile& file) : m_file(file) {
  m_file.lock(false);
  try {
    m_file.refresh();
  } catch (...) {
    m_file.unlock();
    throw;
  }
}

IndexFile::Reading::~Reading() { m_file.unlock(); }

IndexFile::Update::Update(IndexFile& file) : m_file(file) {
  m_file.lock(true);
  try {
    m_file.refresh();
  } catch (...) {
    m_file.unlock();
    throw;
  }
}

IndexFile::Update::~Update() {
  if (!m_done) {
    // The pages changed in the cache never reached the file; the header on
    // disk says whether the file was left half written.
    m_file.reloadHeader();
    if (m_begun && m_file.m_problem.isEmpty()) m_file.m_problem = QStringLiteral("고치던 중에 멈춘 흔적이 있습니다");
  }
  m_file.unlock();
}

void IndexFile::Update::begin() {
  if (m_begun) return;
  char stamp[8];
  qToLittleEndian<quint64>(m_file.m_stamp + 1, stamp);
  m_file.m_file.writeAt(kStampOffset, QByteArrayView(stamp, 8));
  m_begun = true;
}

void IndexFile::Update::commit(qint64 recordCount) {
  // A change of the header alone is one write; changed pages go between the
  // mark of a write under way and the new header.
  if (m_file.hasChanges()) {
    begin();
    m_file.writeDirtyPages();
    ++m_file.m_treeStamp;
  }
  m_file.m_recordCount = quint64(recordCount);
  m_file.writeHeaderState(m_file.m_stamp + 2);
  m_file.m_stamp += 2;
  m_done = true;
}

void IndexFile::Update::markStale() {
  m_file.dropCache();
  char state[16];
  qToLittleEndian<quint64>(m_file.m_stamp + 2, state);
  qToLittleEndian<quint64>(kStaleCount, state + 8);
  m_file.m_file.writeAt(kStampOffset, QByteArrayView(state, 16));
  m_file.m_stamp += 2;
  m_file.m_recordCount = kStaleCount;
  m_file.m_problem = QStringLiteral("표와 맞지 않습니다");
  m_done = true;
}

}  // namespace dbf::nsx
