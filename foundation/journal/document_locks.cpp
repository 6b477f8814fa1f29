#include "foundation/journal/document_locks.h"

#include "foundation/journal/request_journal.h"
#include "platform/dbf/file_lock.h"
#include "platform/failure.h"

DocumentLocks::DocumentLocks(const QString& dataFolder) : m_dataFolder(dataFolder) {}

// Every lock is of this open of the file, and goes when the file closes:
// the system lets them all go at once, where letting each go would look
// through all the file's locks each time.
DocumentLocks::~DocumentLocks() = default;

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
