// Opening and closing a table: the open-mode lock, the header, the memo file.

#include "platform/dbf/table_state.h"

#include "platform/dbf/file_lock.h"
#include "platform/fs/path_case.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace dbf {
namespace {

constexpr qint64 kFirstHeaderRead = 4096;  // the whole header of nearly every table
constexpr int kOpenAttempts = 3;

// Whether path still names the file open at fd.
bool namesOpenFile(const QString& path, int fd) {
  struct stat named, open;
  if (::stat(QFile::encodeName(path).constData(), &named) != 0 || ::fstat(fd, &open) != 0) return true;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

std::string fieldKey(QStringView name) {
  std::string key;
  for (QChar c : name) {
    const char16_t u = c.unicode();
    if (u > 0xFF) return {};
    key += (u >= u'a' && u <= u'z') ? char(u - 32) : char(u);
  }
  return key;
}

}  // namespace

QString siblingPath(const QString& tablePath, QStringView extension) {
  const QFileInfo info(tablePath);
  return fs::resolveCase(info.path() + u'/' + info.completeBaseName() + extension.toString());
}

void Table::State::fail(Failure::Kind kind, const QString& text) const { throw Failure(kind, text); }

void Table::State::requireOpen() const {
  if (!file.isOpen())
    fail(Failure::Kind::NotFound, QStringLiteral("%1 표가 열려 있지 않습니다.").arg(QFileInfo(name).fileName()));
}

void Table::State::requireWritable() const {
  requireOpen();
  if (file.isReadOnly())
    fail(Failure::Kind::IoError, QStringLiteral("%1 표는 읽기 전용이라 고칠 수 없습니다.").arg(name));
}

void Table::State::open(const QString& path) {
  finishReplacement(path);
  name = QFileInfo(path).fileName();
  // A table on read-only media still opens for reading when shared.
  const bool readOnly = !exclusive && QFileInfo(path).exists() && !QFileInfo(path).isWritable();
  const lock::Mode mode = exclusive ? lock::Mode::Write : lock::Mode::Read;
  DataFile opened;
  // A table rewritten or replaced whole (pack, replaceWith) between the open
  // and the lock is met under its name again: the file opened may be the
  // old one, which its replacer let go of when done.
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    opened = DataFile::open(path, readOnly ? DataFile::Access::ReadOnly : DataFile::Access::ReadWrite);
    if (!lock::tryLock(opened.handle(), lock::kOpenMode, 1, mode))
      fail(Failure::Kind::Busy, exclusive ? QStringLiteral("%1 표를 다른 사용자가 사용 중이라 단독으로 열 수 없습니다.").arg(name)
                                          : QStringLiteral("%1 표를 다른 사용자가 단독으로 사용 중입니다.").arg(name));
    if (namesOpenFile(path, opened.handle())) break;
  }

  QByteArray bytes(kFirstHeaderRead, Qt::Uninitialized);
  bytes.truncate(opened.readAt(0, bytes.data(), bytes.size()));
  const int headerLength = header::announcedHeaderLength(bytes, name);
  if (headerLength > bytes.size() && bytes.size() == kFirstHeaderRead) {
    bytes.resize(headerLength);
    bytes.truncate(opened.readAt(0, bytes.data(), headerLength));
  }
  header::Layout parsed = header::parse(bytes, name);

  std::unordered_map<std::string, int> byName;
  for (qsizetype i = 0; i < parsed.fields.size(); ++i) byName.emplace(fieldKey(parsed.fields[i].name), int(i));

  file = std::move(opened);
  if (std::any_of(parsed.fields.begin(), parsed.fields.end(), [](const FieldDef& f) { return f.type == 'M'; })) {
    memoPath = siblingPath(path, u".SMT");
    // A table from another writer may keep its memos elsewhere: it opens,
    // and only reading or writing one of its memos fails.
    if (QFileInfo::exists(memoPath)) memoFile();
  }
  headerCount = parsed.recordCount;
  layout = std::move(parsed);
  fieldByName = std::move(byName);
  changed.assign(layout.fields.size(), false);
  row = QByteArray(layout.recordLength, ' ');

  const qint64 whole = countFromFile();
  recoveryNote = whole < layout.recordCount
                     ? QStringLiteral("%1 표의 머리부에는 %2개의 행이 기록되어 있으나 파일에 온전히 남은 행은 %3개입니다. "
                                      "%3개의 행으로 열었습니다.")
                           .arg(name).arg(layout.recordCount).arg(whole)
                     : QString();
  openIndex(path);
  const qint64 rows = count();
  bof = scanForward(1, rows) > rows;
}

MemoFile& Table::State::memoFile() const {
  if (!memo.isOpen()) {
    if (memoPath.isEmpty() || !QFileInfo::exists(memoPath))
      fail(Failure::Kind::NotFound, QStringLiteral("%1 표의 메모 파일 %2이(가) 없습니다.").arg(name, memoPath));
    memo = MemoFile::open(memoPath, file.isReadOnly() ? DataFile::Access::ReadOnly : DataFile::Access::ReadWrite, name);
  }
  return memo;
}

void Table::State::closeFiles() {
  // Closing the descriptors releases every lock this cursor holds.
  dropBatch();
  closeIndex();
  filter = Expression();
  memo.close();
  file.close();
  memoPath.clear();
  layout = {};
  fieldByName.clear();
  recoveryNote.clear();
  row.clear();
  clearChanges();
  recNo = 0;
  atEnd = true;
  bof = false;
  lockedRow = 0;
  tableLocked = false;
  cachedCount = -1;
  heldCount = -1;
  wholeRows = -1;
  unwrittenRow = 0;
  failedAppend = 0;
  headerCount = -1;
  dateWritten = {};
}

int Table::State::indexOf(QStringView fieldName) const {
  const auto found = fieldByName.find(fieldKey(fieldName));
  return found == fieldByName.end() ? -1 : found->second;
}

}  // namespace dbf
