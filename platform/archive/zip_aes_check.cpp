#include "platform/archive/zip_aes_check.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <memory>

namespace archive {
namespace {

constexpr int kIterations = 1000;  // fixed by the format
constexpr qsizetype kVerifierSize = 2;
constexpr qsizetype kCodeSize = 10;

// PBKDF2 with HMAC-SHA1, as the format derives its keys.
QByteArray derivedKeys(const QByteArray& password, const QByteArray& salt, qsizetype length) {
  QByteArray keys;
  for (quint32 block = 1; keys.size() < length; ++block) {
    QByteArray counter(4, '\0');
    for (int i = 0; i < 4; ++i) counter[i] = static_cast<char>(block >> (24 - 8 * i));
    QByteArray u = QMessageAuthenticationCode::hash(salt + counter, password, QCryptographicHash::Sha1);
    QByteArray t = u;
    for (int i = 1; i < kIterations; ++i) {
      u = QMessageAuthenticationCode::hash(u, password, QCryptographicHash::Sha1);
      for (qsizetype k = 0; k < t.size(); ++k) t[k] = static_cast<char>(t[k] ^ u[k]);
    }
    keys += t;
  }
  return keys.left(length);
}

qsizetype keySizeOf(zip_uint16_t method) {
  switch (method) {
    case ZIP_EM_AES_128:
      return 16;
    case ZIP_EM_AES_192:
      return 24;
    default:
      return 32;
  }
}

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

bool isAuthenticAesEntry(zip_t* zip, zip_uint64_t index, zip_uint16_t encryptionMethod, const QByteArray& password) {
  const std::unique_ptr<zip_file_t, EntryCloser> raw(zip_fopen_index(zip, index, ZIP_FL_ENCRYPTED));
  if (!raw) return false;
  const qsizetype keySize = keySizeOf(encryptionMethod);
  const qsizetype head = keySize / 2 + kVerifierSize;  // salt, then the password verifier
  QByteArray pending;  // bytes read but not yet known to be data rather than the code at the end
  QByteArray keys;
  std::unique_ptr<QMessageAuthenticationCode> code;
  char buffer[64 * 1024];
  zip_uint64_t total = 0;
  for (zip_int64_t got; (got = zip_fread(raw.get(), buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      // A stored entry's raw bytes pass the library's CRC check too, which
      // fails after the last byte: the code below stands for it.
      if (zip_error_code_zip(zip_file_get_error(raw.get())) != ZIP_ER_CRC) return false;
      break;
    }
    total += static_cast<zip_uint64_t>(got);
    pending.append(buffer, got);
    if (!code) {
      if (pending.size() < head) continue;
      keys = derivedKeys(password, pending.left(keySize / 2), 2 * keySize + kVerifierSize);
      if (keys.right(kVerifierSize) != pending.mid(keySize / 2, kVerifierSize)) return false;
      code = std::make_unique<QMessageAuthenticationCode>(QCryptographicHash::Sha1, keys.mid(keySize, keySize));
      pending.remove(0, head);
    }
    if (pending.size() > kCodeSize) {
      code->addData(pending.constData(), pending.size() - kCodeSize);
      pending.remove(0, pending.size() - kCodeSize);
    }
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  const bool whole = zip_stat_index(zip, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_SIZE) &&
                     stat.comp_size == total;
  return whole && code && pending.size() == kCodeSize && code->result().left(kCodeSize) == pending;
}

}  // namespace archive
