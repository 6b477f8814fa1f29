#include "foundation/journal/document_locks.h"

#include "foundation/journal/request_journal.h"
#include "platform/dbf/file_lock.h"
#include "platform/failure.h"

DocumentLocks::DocumentLocks(const QString& dataFolder) : m_dataFolder(dataFolder) {}

DocumentLocks::~DocumentLocks() {
  // Each lock goes at once, as a DocumentLock's does; closing the file
  // would let them go too.
  for (const qint64 offset : m_held) dbf::lock::unlock(m_file.handle(), offset, 1);
}

bool DocumentLocks::hold(const QString& service, const QString& document) {
  const qint64 offset = documentLockOffset(service, document);
  if (m_held.count(offset)) return true;
  if (!m_file.isOpen()) {
    m_file.setFileName(documentLockFile(m_dataFolder));
    if (!m_file.open(QIODevice::ReadWrite))
      throw Failure(Failure::Kind::IoError, m_file.fileName() + QStringLiteral(": ") + m_file.errorString());
  }
  if (!dbf::lock::tryLock(m_file.handle(), offset, 1, dbf::lock::Mode::Write)) return false;
  m_held.insert(offset);
  return true;
}
