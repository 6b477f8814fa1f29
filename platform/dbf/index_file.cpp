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
// Pages a cursor keeps between operations (8 MiB).
constexpr size_t kCachedPages = 1024;

}  // namespace

void IndexFile::close() {
  m_pages.clear();
  m_file.close();
}

// --- Pages ---------------------------------------------------------------

Page& IndexFile::rawPage(quint32 number) {
  if (number == 0 || number >= m_pageCount) corrupt(QStringLiteral("%1번 페이지가 파일 밖에 있습니다").arg(number));
  auto found = m_pages.find(number);
  if (found != m_pages.end()) return found->second;
  Page page = cachePage(number);
  if (!m_file.readExactAt(qint64(number) * kPageSize, page.bytes.get(), kPageSize))
    corrupt(QStringLiteral("%1번 페이지가 잘려 있습니다").arg(number));
  return m_pages.emplace(number, std::move(page)).first->second;
}

void IndexFile::checkPage(quint32 number, const Page& page, int level, quint16 tree, const Geometry& g) const {
  const quint8 kind = level == 0 ? kLeafPage : kInternalPage;
  if (page.kind() != kind || page.level() != level || page.tree() != tree || page.count() > g.capacity(level))
    corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(number));
}

Page& IndexFile::page(quint32 number, int level, quint16 tree, const Geometry& g) {
  Page& page = rawPage(number);
  checkPage(number, page, level, tree, g);
  return page;
}

void IndexFile::readPage(quint32 number, int level, quint16 tree, const Geometry& g, Page& into) const {
  if (number == 0 || number >= m_pageCount) corrupt(QStringLiteral("%1번 페이지가 파일 밖에 있습니다").arg(number));
  if (!into.bytes) into.bytes = std::make_unique<char[]>(kPageSize);
  if (!m_file.readExactAt(qint64(number) * kPageSize, into.bytes.get(), kPageSize))
    corrupt(QStringLiteral("%1번 페이지가 잘려 있습니다").arg(number));
  checkPage(number, into, level, tree, g);
}

quint32 IndexFile::newPage(quint16 tree, int level) {
  quint32 number;
  if (m_freeHead != 0) {
    number = m_freeHead;
    Page& free = rawPage(number);
    const quint32 next = readLe<quint32>(free.bytes.get() + 8);
    if (free.kind() != kFreePage || next >= m_pageCount) corrupt(QStringLiteral("빈 페이지 목록이 손상되었습니다"));
    m_freeHead = next;
  } else {
    number = m_pageCount++;
    m_pages.emplace(number, cachePage(number));
  }
  m_pages.at(number).format(tree, level);
  return number;
}

void IndexFile::freePage(quint32 number) {
  Page& page = rawPage(number);
  std::memset(page.bytes.get(), 0, kPageSize);
  qToLittleEndian<quint32>(m_freeHead, page.bytes.get() + 8);
  page.touch(0, kPageSize);
  m_freeHead = number;
}

quint32 IndexFile::addPages(quint32 count) {
  // The file takes its new size at once, not page by page as they are
  // written, which costs far more on common file systems.
  const quint32 first = m_pageCount;
  m_pageCount += count;
  m_file.truncate(std::max(m_file.size(), qint64(m_pageCount) * kPageSize));
  return first;
}

void IndexFile::writePages(quint32 first, QByteArrayView pages) { m_file.writeAt(qint64(first) * kPageSize, pages); }

Page IndexFile::cachePage(quint32 number) {
  Page page;
  page.bytes = std::make_unique<char[]>(kPageSize);
  page.number = number;
  page.changedPages = m_changedPages.get();
  return page;
}

void IndexFile::dropCache() {
  m_pages.clear();
  m_changedPages->clear();
}

bool IndexFile::hasChanges() const { return !m_changedPages->empty(); }

void IndexFile::writeDirtyPages() {
  // Entries changed near the header go with it in one write.
  constexpr int kNear = 256;
  for (quint32 number : *m_changedPages) {
    Page& page = m_pages.at(number);
    const qint64 at = qint64(number) * kPageSize;
    const char* bytes = page.bytes.get();
    int from = page.dirtyFrom, to = page.dirtyTo;
    if (page.headerDirty) {
      if (from >= to || from - kPageHeader <= kNear) {
        from = 0;
        to = std::max(to, kPageHeader);
      } else {
        m_file.writeAt(at, QByteArrayView(bytes, kPageHeader));
      }
    }
    if (from < to) m_file.writeAt(at + from, QByteArrayView(bytes + from, to - from));
    page.clean();
  }
  m_changedPages->clear();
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
  if (m_pages.size() > kCachedPages) dropCache();
}

void IndexFile::reloadHeader() noexcept {
  dropCache();
  try {
    QByteArray header(kPageSize, Qt::Uninitialized);
    if (m_file.readExactAt(0, header.data(), kPageSize)) {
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
