#include "users/password_hash.h"

#include "routines/text_routines.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

constexpr QChar kMarker = u'$';
constexpr int kCost = 5;        // 32768 iterations
constexpr int kMaxCost = 12;
constexpr int kSaltBytes = 3;   // 4 base64url characters
constexpr int kHashBytes = 6;   // 8 base64url characters
constexpr qsizetype kHashLength = 2 + 4 + 8;
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// PBKDF2-HMAC-SHA256, first block only: enough for the bytes kept.
QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations) {
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, toUpperAscii(password).toUtf8());
  mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
  QByteArray block = mac.result();
  QByteArray key = block;
  for (int i = 1; i < iterations; ++i) {
    mac.reset();
    mac.addData(block);
    block = mac.result();
    for (qsizetype j = 0; j < key.size(); ++j) key[j] = char(key[j] ^ block[j]);
  }
  return key.left(kHashBytes);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

struct ParsedHash {
  int cost = -1;
  QByteArray salt;
  QByteArray hash;
};

ParsedHash parse(const QString& stored) {
  ParsedHash parsed;
  if (stored.size() != kHashLength || stored[0] != kMarker) return parsed;
  const int cost = stored[1].unicode() - u'A';
  const auto salt = QByteArray::fromBase64Encoding(stored.mid(2, 4).toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(stored.mid(6, 8).toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
  if (cost < 0 || cost > kMaxCost || !salt || !hash || salt.decoded.size() != kSaltBytes || hash.decoded.size() != kHashBytes)
    return parsed;
  parsed.cost = cost;
  parsed.salt = salt.decoded;
  parsed.hash = hash.decoded;
  return parsed;
}

}  // namespace

QString hashPassword(const QString& password) {
  QByteArray salt(kSaltBytes, '\0');
  for (char& byte : salt) byte = char(QRandomGenerator::system()->bounded(256));
  return QString(kMarker) + QChar(u'A' + kCost) + QString::fromLatin1(salt.toBase64(kBase64)) +
         QString::fromLatin1(deriveKey(password, salt, 1024 << kCost).toBase64(kBase64));
}

bool isPasswordHash(const QString& stored) { return parse(stored).cost >= 0; }

bool passwordMatches(const QString& password, const QString& stored) {
  const QString kept = stored.trimmed();
  if (kept.isEmpty()) return false;
  const ParsedHash parsed = parse(kept);
  if (parsed.cost >= 0) return equalInConstantTime(deriveKey(password, parsed.salt, 1024 << parsed.cost), parsed.hash);
  if (kept.startsWith(kMarker)) return false;  // a damaged hash matches nothing
  return toUpperAscii(password.trimmed()) == toUpperAscii(kept);
}
