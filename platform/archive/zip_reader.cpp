#include "platform/archive/zip_archive.h"

#include "platform/archive/zip_aes_check.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <zip.h>

#include <sys/stat.h>

#include <memory>

namespace archive {
namespace {

struct ZipCloser {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipReaderEntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryHandle = std::unique_ptr<zip_file_t, ZipReaderEntryCloser>;

ZipHandle openArchive(const QString& archive) {
  const QByteArray path = QFile::encodeName(archive);
  int error = 0;
  return ZipHandle(zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
}

// Names flagged or written as UTF-8 read as such; others come from Korean
// Windows tools and are CP949.
QString entryName(zip_t* zip, zip_uint64_t index) {
  const char* raw = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
  if (raw == nullptr) return {};
  const QByteArray bytes(raw);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  return utf8.hasError() ? cp949::decode(bytes) : text;
}

// Whether the entry was stored as a symbolic link (by a Unix zip tool,
// "zip -y"): its bytes are the path the link points to, never a file.
bool isLinkEntry(zip_t* zip, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

bool isFolder(const QString& name) { return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')); }

ReadResult stopped(ReadOutcome outcome, int count, const QString& name) { return {outcome, count, name}; }

ReadOutcome outcomeOf(int zipErrorCode) {
  return zipErrorCode == ZIP_ER_WRONGPASSWD || zipErrorCode == ZIP_ER_NOPASSWD ? ReadOutcome::WrongPassword
                                                                               : ReadOutcome::Damaged;
}

// Where a read entry goes: a file in the staging folder, or nowhere when
// the archive is only tested.
class EntrySink {
 public:
  explicit EntrySink(const QString& folder) : m_folder(folder) {}
  void begin(const QString& name);
  void write(const char* data, qint64 size);
  void end();

 private:
  [[noreturn]] void fail() const;
  QString m_folder;
  QString m_name;  // the entry being written
  std::unique_ptr<QSaveFile> m_file;
};

// Named by the archive's entry: the folder it is unpacked into is the
// caller's own business.
void EntrySink::fail() const {
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("백업파일의 %1 파일을 풀어 쓸 수 없습니다 (디스크 공간과 권한을 확인하십시오)").arg(m_name));
}

void EntrySink::begin(const QString& name) {
  if (m_folder.isEmpty()) return;
  m_name = name;
  QString relative = name;
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString path = QDir(m_folder).filePath(relative);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) fail();
  m_file = std::make_unique<QSaveFile>(path);
  if (!m_file->open(QIODevice::WriteOnly)) fail();
}

void EntrySink::write(const char* data, qint64 size) {
  if (m_file && m_file->write(data, size) != size) fail();
}

void EntrySink::end() {
  if (m_file && !m_file->commit()) fail();
  m_file.reset();
}

// The bytes an extraction may still write.
class ByteBudget {
 public:
  explicit ByteBudget(qint64 limit) : m_left(limit) {}
  // Takes size bytes; false, taking nothing, when they are more than left.
  bool take(qint64 size) {
    if (m_left < 0) return true;
    if (size > m_left) return false;
    m_left -= size;
    return true;
  }

 private:
  qint64 m_left;  // negative: no limit
};

// Reads one file entry to its end, so that its check (CRC) is verified. An
// entry read with a password must have been written with it: one stored in
// the clear would let any archive made by hand pass for a backup. Inflated
// bytes are counted as they come: an entry may not grow past the size it
// declares, nor the extraction past its budget.
//
// AES entries that carry no CRC (the kind 7-Zip writes: the CRC field is 0
// and the authentication code stands for it) fail the library's CRC check
// once every byte has come; such an entry is whole when its authentication
// code holds and it gave the size it declares.
bool isAesWithoutCrc(const zip_stat_t& stat) {
  const bool aes = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                   (stat.encryption_method == ZIP_EM_AES_128 || stat.encryption_method == ZIP_EM_AES_192 ||
                    stat.encryption_method == ZIP_EM_AES_256);
  return aes && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0;
}

ReadOutcome readEntry(zip_t* zip, zip_uint64_t index, const QByteArray& password, EntrySink& sink,
                      ByteBudget& budget) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, index, 0, &stat) != 0) return ReadOutcome::Damaged;
  const bool inClear = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method == ZIP_EM_NONE;
  if (!password.isEmpty() && inClear) return ReadOutcome::WrongPassword;
  const qint64 declared = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : -1;
  EntryHandle file(zip_fopen_index_encrypted(zip, index, 0, password.isEmpty() ? nullptr : password.constData()));
  if (!file) return outcomeOf(zip_error_code_zip(zip_get_error(zip)));
  char buffer[64 * 1024];
  qint64 inflated = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      const int error = zip_error_code_zip(zip_file_get_error(file.get()));
      const bool whole = error == ZIP_ER_CRC && isAesWithoutCrc(stat) && inflated == declared &&
                         isAuthenticAesEntry(zip, index, stat.encryption_method, password);
      return whole ? ReadOutcome::Complete : outcomeOf(error);
    }
    if (got == 0) return ReadOutcome::Complete;
    inflated += got;
    if (declared >= 0 && inflated > declared) return ReadOutcome::Damaged;
    if (!budget.take(got)) return ReadOutcome::TooLarge;
    sink.write(buffer, got);
  }
}

bool isTraditionallyEncrypted(zip_t* zip, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  return zip_stat_index(zip, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
         stat.encryption_method == ZIP_EM_TRAD_PKWARE;
}

// The traditional encryption checks a password by one byte only, so one
// wrong password in 256 opens an entry and then reads as damage. Another
// entry's check refusing it tells a wrong password from a damaged entry.
bool anEntryRefusesThePassword(zip_t* zip, const QByteArray& password) {
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (!isTraditionallyEncrypted(zip, i)) continue;
    EntryHandle file(zip_fopen_index_encrypted(zip, i, 0, password.constData()));
    if (!file && zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_WRONGPASSWD) return true;
  }
  return false;
}

ReadResult readAll(const QString& archive, const QString& password, EntrySink& sink, const ExtractOptions& options,
                   const Progress& progress) {
  ZipHandle zip = openArchive(archive);
  if (!zip) return stopped(ReadOutcome::Damaged, 0, {});
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const QString name = entryName(zip.get(), i);
    if (!isSafeEntryName(name) || isLinkEntry(zip.get(), i)) return stopped(ReadOutcome::UnsafeEntry, 0, name);
  }
  const QByteArray secret = password.toUtf8();
  ByteBudget budget(options.byteLimit);
  int files = 0;
  int shown = -1;  // the percentage last given: progress hears of each once
  for (zip_int64_t i = 0; i < count; ++i) {
    const QString name = entryName(zip.get(), i);
    if (!isFolder(name) && (!options.takes || options.takes(name))) {
      if (options.stopped && options.stopped()) return stopped(ReadOutcome::Stopped, files, name);
      sink.begin(name);
      ReadOutcome outcome = readEntry(zip.get(), i, secret, sink, budget);
      if (outcome == ReadOutcome::Damaged && !secret.isEmpty() && isTraditionallyEncrypted(zip.get(), i) &&
          anEntryRefusesThePassword(zip.get(), secret))
        outcome = ReadOutcome::WrongPassword;
      if (outcome != ReadOutcome::Complete) return stopped(outcome, files, name);
      sink.end();
      ++files;
    }
    const int percent = static_cast<int>((i + 1) * 100 / count);
    if (progress && percent != shown) progress(shown = percent);
  }
  return {ReadOutcome::Complete, files, {}};
}

}  // namespace

QList<ZipEntry> listZip(const QString& archive) {
  if (!QFileInfo::exists(archive))
    throw Failure(Failure::Kind::NotFound,
                  QStringLiteral("압축파일이 없습니다: %1").arg(QDir::toNativeSeparators(archive)));
  ZipHandle zip = openArchive(archive);
  if (!zip)
    throw Failure(Failure::Kind::Corruption,
                  QStringLiteral("압축파일을 읽을 수 없습니다: %1").arg(QDir::toNativeSeparators(archive)));
  QList<ZipEntry> entries;
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.get(), i, 0, &stat) != 0) continue;
    ZipEntry entry;
    entry.name = entryName(zip.get(), i);
    entry.modified = QDateTime::fromSecsSinceEpoch(stat.mtime);
    entry.size = static_cast<qint64>(stat.size);
    entry.compressedSize = static_cast<qint64>(stat.comp_size);
    entry.link = isLinkEntry(zip.get(), i);
    entries.append(entry);
  }
  return entries;
}

ReadResult testZip(const QString& archive, const QString& password, const Progress& progress) {
  EntrySink nowhere{QString()};
  return readAll(archive, password, nowhere, {}, progress);
}

ReadResult extractZip(const QString& archive, const QString& password, const QString& stagingFolder,
                      const ExtractOptions& options, const Progress& progress) {
  if (!QDir().mkpath(stagingFolder))
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("복구할 폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(stagingFolder)));
  EntrySink staging(stagingFolder);
  return readAll(archive, password, staging, options, progress);
}

}  // namespace archive
