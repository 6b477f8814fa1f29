/*
 * Keeps memo texts in runs of fixed-size blocks, each run headed by a type and a length. write()
 * measures the old run with capacityOf() and either rewrites it in place or hands the finished
 * bytes to allocate(), which appends them under a file lock and advances the next-free number in
 * block 0. Offsets follow the block size that open() takes from the header. Block 0 doubles as the
 * mark for no memo, so read() and capacityOf() answer it without touching the file.
 */
#include "platform/dbf/memo_file.h"

#include "platform/dbf/file_lock.h"
#include "platform/failure.h"

#include <QtEndian>

namespace dbf {
namespace {

constexpr qint64 kMemoHeaderSize = 8;
constexpr quint32 kTextType = 1;
constexpr quint32 kMinBlockSize = 16;
constexpr quint32 kMaxBlockSize = 65536;
const QByteArray kSignature = QByteArrayLiteral("SMTMEMO1");
// Far past any memo data, so the lock never covers bytes that are read.
constexpr qint64 kAllocationLock = lock::kRowBase;

quint32 readUint(const char* p) { return qFromLittleEndian<quint32>(p); }

QByteArray uintBytes(quint32 value) {
  QByteArray bytes(4, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// Holds the allocation lock of a memo file for its lifetime.
class AllocationLock {
 public:
  AllocationLock(int fd, std::chrono::milliseconds timeout, const QString& tableName) : m_fd(fd) {
    if (!lock::lock(fd, kAllocationLock, 1, lock::Mode::Write, timeout))
      throw Failure(Failure::Kind::Busy,
                    QStringLiteral("%1 표의 메모 파일을 다른 사용자가 쓰고 있습니다. 잠시 후 다시 하십시오.").arg(tableName));
  }
  ~AllocationLock() { lock::unlock(m_fd, kAllocationLock, 1); }
  AllocationLock(const AllocationLock&) = delete;
  AllocationLock& operator=(const AllocationLock&) = delete;

 private:
  int m_fd;
};

}  // namespace

QByteArray MemoFile::emptyFile() {
  QByteArray block(kBlockSize, '\0');
  block.replace(0, 4, uintBytes(1));
  block.replace(4, 4, uintBytes(kBlockSize));
  block.replace(8, kSignature.size(), kSignature);
  return block;
}

MemoFile::MemoFile(DataFile file, const QString& tableName, quint32 blockSize)
    : m_file(std::move(file)), m_tableName(tableName), m_blockSize(blockSize) {}

MemoFile MemoFile::open(const QString& path, DataFile::Access access, const QString& tableName) {
  DataFile file = DataFile::open(path, access);
  char header[16];
  const bool whole = file.readExactAt(0, header, sizeof header);
  const quint32 blockSize = whole ? readUint(header + 4) : 0;
  // The range check also keeps a block size of zero out of the divisions in blocksFor() and
  // allocate().
  if (!whole || QByteArrayView(header + 8, 8) != kSignature || blockSize < kMinBlockSize ||
      blockSize > kMaxBlockSize)
    throw Failure(Failure::Kind::Corruption,
                  QStringLiteral("%1 표의 메모 파일 %2이(가) 손상되었습니다.").arg(tableName, path));
  return MemoFile(std::move(file), tableName, blockSize);
}

void MemoFile::corrupt(quint32 block) const {
  throw Failure(Failure::Kind::Corruption,
                QStringLiteral("%1 표의 메모가 손상되었습니다 (메모 파일 %2, 블록 %3).")
                    .arg(m_tableName, m_file.path())
                    .arg(block));
}

quint32 MemoFile::blocksFor(qint64 length) const {
  // Rounds up, counting the 8-byte memo header: with 64-byte blocks, 56 bytes of text give 127 /
  // 64 = 1 block and 57 give 128 / 64 = 2.
  return quint32((kMemoHeaderSize + length + m_blockSize - 1) / m_blockSize);
}

QByteArray MemoFile::read(quint32 block) const {
  if (block == 0) return {};
  const qint64 offset = qint64(block) * m_blockSize;
  const qint64 size = m_file.size();
  char header[kMemoHeaderSize];
  if (offset + kMemoHeaderSize > size || !m_file.readExactAt(offset, header, kMemoHeaderSize)) corrupt(block);
  const qint64 length = readUint(header + 4);
  // The length is checked against the file before the buffer is made, so a damaged length cannot
  // ask for up to 4 GB of memory.
  if (readUint(header) != kTextType || length > size - offset - kMemoHeaderSize) corrupt(block);
  QByteArray text(length, Qt::Uninitialized);
  if (!m_file.readExactAt(offset + kMemoHeaderSize, text.data(), length)) corrupt(block);
  return text;
}

// Unlike read(), it answers a damaged memo header with 0: write() then takes new blocks, since a
// non-empty text needs at least one. The length now stored decides, so a memo shortened in place
// from two blocks to one has a capacity of one from then on.
quint32 MemoFile::capacityOf(quint32 block) const {
  if (block == 0) return 0;
  const qint64 offset = qint64(block) * m_blockSize;
  char header[kMemoHeaderSize];
  if (!m_file.readExactAt(offset, header, kMemoHeaderSize) || readUint(header) != kTextType) return 0;
  const qint64 length = readUint(header + 4);
  if (length > m_file.size() - offset - kMemoHeaderSize) return 0;
  return blocksFor(length);
}

quint32 MemoFile::write(quint32 oldBlock, QByteArrayView text, std::chrono::milliseconds lockTimeout) {
  if (text.isEmpty()) return 0;
  if (quint64(text.size()) > 0xFFFFFFFFu - kMemoHeaderSize)
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("%1 표의 메모가 너무 깁니다.").arg(m_tableName));
  const quint32 blocks = blocksFor(text.size());
  QByteArray content = uintBytes(kTextType) + uintBytes(quint32(text.size()));
  content.append(text);
  if (blocks <= capacityOf(oldBlock)) {
    m_file.writeAt(qint64(oldBlock) * m_blockSize, content);
    return oldBlock;
  }
  content.append(qint64(blocks) * m_blockSize - content.size(), '\0');
  return allocate(blocks, lockTimeout, content);
}

quint32 MemoFile::allocate(quint32 blocks, std::chrono::milliseconds lockTimeout, QByteArrayView content) {
  // The next-free number is read only once the lock is held; read earlier, two processes could be
  // given the same blocks.
  AllocationLock lock(m_file.handle(), lockTimeout, m_tableName);
  char next[4];
  if (!m_file.readExactAt(0, next, 4) || readUint(next) == 0) corrupt(0);
  // Blocks past the recorded end may hold a memo whose header update a
  // crash lost; start after them rather than overwrite them.
  const quint64 pastEnd = (quint64(m_file.size()) + m_blockSize - 1) / m_blockSize;
  // The file's end is rounded up: 130 bytes in 64-byte blocks give 193 / 64 = 3, so with 2 in the
  // header the text still goes to block 3.
  const quint64 first = std::max<quint64>(readUint(next), pastEnd);
  if (first + blocks > 0xFFFFFFFFu)
    throw Failure(Failure::Kind::IoError, QStringLiteral("%1 표의 메모 파일이 가득 찼습니다.").arg(m_tableName));
  // The text first, then the header: a crash in between leaves only
  // unused blocks.
  m_file.writeAt(qint64(first) * m_blockSize, content);
  m_file.writeAt(0, uintBytes(quint32(first + blocks)));
  return quint32(first);
}

void MemoFile::clear() {
  // Should the cut fail after the number is reset, allocate() still starts past the file's real
  // end and overwrites no old text.
  m_file.writeAt(0, uintBytes(1));
  m_file.truncate(m_blockSize);
}

void MemoFile::syncData() { m_file.syncData(); }

}  // namespace dbf
