#pragma once

#include "platform/dbf/data_file.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace dbf {

// The memo file (.SMT) of a table with M fields: the texts of the memo
// fields, in blocks. Every number is a little-endian uint32.
//
//   Block 0, the header block: the next free block at offset 0, the block
//   size at 4, the signature "SMTMEMO1" at 8, zeros to the end of the block.
//   A memo starts on a block boundary: its type at 0 (1, text), its length
//   in bytes at 4, then the CP949 text; it takes ceil((8 + length) / block
//   size) blocks, the last one padded with zeros.
//
// A row's M field holds the number of its memo's first block, right-aligned
// in 10 characters, or blanks when it has none. Blocks are never shared
// between rows; blocks a row no longer uses stay unused until zap.
//
// Not thread-safe; several processes may use one file at once: blocks are
// allocated under a lock on the file.
class MemoFile {
 public:
  static constexpr quint32 kBlockSize = 64;

  // The contents of a new, empty memo file.
  static QByteArray emptyFile();

  // Opens the memo file at path for the table tableName (named in every
  // message). Throws Failure(NotFound) when it does not exist and
  // Failure(Corruption) when its header block is not one of ours.
  static MemoFile open(const QString& path, DataFile::Access access, const QString& tableName);

  MemoFile() = default;
  MemoFile(MemoFile&&) noexcept = default;
  MemoFile& operator=(MemoFile&&) noexcept = default;

  bool isOpen() const { return m_file.isOpen(); }
  const QString& path() const { return m_file.path(); }

  // The text stored at block; empty for block 0. Throws Failure(Corruption)
  // naming the table when block lies past the end of the file, is not the
  // start of a memo or announces more bytes than the file holds.
  QByteArray read(quint32 block) const;

  // Stores text for a row whose memo was at oldBlock (0 for none) and
  // returns the block that now holds it (0 for an empty text). A text that
  // fits the old blocks is rewritten in place; otherwise it gets new blocks
  // at the end of the file, allocated under the file's lock, waiting up to
  // lockTimeout for another process (Failure(Busy) then).
  quint32 write(quint32 oldBlock, QByteArrayView text, std::chrono::milliseconds lockTimeout);

  // Removes every memo (the file keeps only its header block).
  void clear();
  void syncData();
  void close() { m_file.close(); }

  // Whether a memo starts at block (a pointer that may be followed); false
  // for 0, a block past the file's end or one holding no memo's header.
  bool holdsMemoAt(quint32 block) const { return capacityOf(block) > 0; }

 private:
  MemoFile(DataFile file, const QString& tableName, quint32 blockSize);
  quint32 blocksFor(qint64 length) const;
  // Blocks the memo at block occupies; 0 when block does not hold one.
  quint32 capacityOf(quint32 block) const;
  quint32 allocate(quint32 blocks, std::chrono::milliseconds lockTimeout, QByteArrayView content);
  [[noreturn]] void corrupt(quint32 block) const;

  DataFile m_file;
  QString m_tableName;
  quint32 m_blockSize = kBlockSize;
};

}  // namespace dbf
