/*
 * Packs a list of files into a new archive, encrypting the entries with AES-256 when a password is
 * given. Sources are first only registered with libzip; their bytes are read, compressed and
 * written in zip_close, where the progress and stop callbacks also run. A failure to write is
 * thrown with the target's name, while a stop is an ordinary false result.
 */
#include "platform/archive/zip_archive.h"

#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace archive {
namespace {

[[noreturn]] void failWriting(const QString& target, const QString& detail) {
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("압축파일을 만들 수 없습니다: %1 (%2)").arg(QDir::toNativeSeparators(target), detail));
}

QString zipError(zip_t* zip) { return QString::fromLocal8Bit(zip_strerror(zip)); }

// fraction runs from 0 to 1 and is rounded to a whole percentage: 0.376 becomes 38.
void reportProgress(zip_t*, double fraction, void* state) {
  (*static_cast<const Progress*>(state))(static_cast<int>(fraction * 100.0 + 0.5));
}

int askStopped(zip_t*, void* state) { return (*static_cast<const Stop*>(state))() ? 1 : 0; }

void addSource(zip_t* zip, const QString& target, const ZipSource& source, const QByteArray& password) {
  // The reader rejects a whole archive for one such name, so it must not get in.
  if (!isSafeEntryName(source.entryName))
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("압축파일에 넣을 수 없는 이름입니다: %1").arg(source.entryName));
  const QByteArray path = QFile::encodeName(source.filePath);
  zip_source_t* data = zip_source_file(zip, path.constData(), 0, -1);
  if (data == nullptr) failWriting(target, source.filePath + QStringLiteral(": ") + zipError(zip));
  const QByteArray name = source.entryName.toUtf8();
  // A later source with the same entry name replaces the earlier one. On success the archive owns
  // data; after a failure it is still ours to free.
  const zip_int64_t index = zip_file_add(zip, name.constData(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(data);
    failWriting(target, source.entryName + QStringLiteral(": ") + zipError(zip));
  }
  const QDateTime modified = QFileInfo(source.filePath).lastModified();
  if (modified.isValid()) zip_file_set_mtime(zip, index, static_cast<time_t>(modified.toSecsSinceEpoch()), 0);
  if (!password.isEmpty() &&
      zip_file_set_encryption(zip, index, ZIP_EM_AES_256, password.constData()) != 0)
    failWriting(target, zipError(zip));
}

}  // namespace

bool writeZip(const QString& target, const QList<ZipSource>& sources, const QString& password,
              const Progress& progress, const Stop& stopped) {
  if (sources.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("압축할 파일이 없습니다."));
  const QByteArray path = QFile::encodeName(target);
  int error = 0;
  // libzip writes the archive under a temporary name beside target and
  // renames it at zip_close, so target is replaced only when complete.
  zip_t* zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // There is no handle to ask here, so the text is built from the error code.
  if (zip == nullptr) {
    zip_error_t detail;
    zip_error_init_with_code(&detail, error);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&detail));
    zip_error_fini(&detail);
    failWriting(target, text);
  }
  try {
    const QByteArray secret = password.toUtf8();
    for (const ZipSource& source : sources) addSource(zip, target, source, secret);
    // libzip keeps only a pointer to the caller's object, which stays valid because zip_close runs
    // before this function returns.
    if (progress) zip_register_progress_callback_with_state(zip, 0.01, reportProgress, nullptr,
                                                            const_cast<Progress*>(&progress));
    if (stopped) zip_register_cancel_callback_with_state(zip, askStopped, nullptr, const_cast<Stop*>(&stopped));
    // A successful close frees zip; a failed one leaves it allocated, so the other ways out
    // discard it.
    if (zip_close(zip) == 0) return true;
    // A stopped close has removed its temporary file; target is untouched.
    if (zip_error_code_zip(zip_get_error(zip)) != ZIP_ER_CANCELLED) failWriting(target, zipError(zip));
  } catch (...) {
    zip_discard(zip);
    throw;
  }
  zip_discard(zip);
  return false;
}

}  // namespace archive
