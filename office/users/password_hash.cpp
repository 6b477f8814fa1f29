/*
 * Turns a password into a 14-character text and checks a password against such a text or against
 * one kept in clear. Both directions share the key functions: hashPassword derives with a fresh
 * salt and the current cost, while passwordMatches has parse take function, cost, salt and hash
 * out of the stored text and derives again with those. A negative cost from parse marks text that
 * is no hash, and callers must test it before deriving.
 */
#include "office/users/password_hash.h"

#include "platform/failure.h"
#include "foundation/routines/text_routines.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr QChar kMarker = u'$';
// Marker and cost letter, then 4 salt and 8 hash characters: 14 in all.
constexpr qsizetype kHashLength = 2 + 4 + 8;
constexpr int kSaltBytes = 3;  // 4 base64url characters
constexpr int kHashBytes = 6;  // 8 base64url characters
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

enum class Function { Argon2id, Pbkdf2 };

// The letters each function's costs are written with, and the highest cost
// read: a stored letter past it (a hand-made row) is not a hash.
struct Costs {
  char16_t first;
  int highest;
};
// The ranges "a" to "j" here and "A" to "M" below do not overlap, so one letter settles both
// function and cost.
constexpr Costs kArgon2idCosts{u'a', 9};  // up to 512 MiB
constexpr Costs kPbkdf2Costs{u'A', 12};
constexpr int kCurrentCost = 6;           // Argon2id over 64 MiB
constexpr unsigned long long kArgon2idPasses = 2;

struct ParsedHash {
  Function function = Function::Argon2id;
  int cost = -1;  // -1: not a hash
  QByteArray salt;
  QByteArray hash;
};

void initialiseSodium() {
  // The static runs sodium_init once; a failed start is remembered, and later calls throw too. The
  // library returns 1 when it was already initialised, which also counts as success.
  static const bool initialised = sodium_init() >= 0;
  if (!initialised) throw Failure(Failure::Kind::IoError, QStringLiteral("암호 라이브러리를 시작할 수 없습니다."));
}

// Hashing and checking must fold case and encode alike: a change here would stop stored hashes
// from matching.
QByteArray passwordBytes(const QString& password) { return toUpperAscii(password).toUtf8(); }

// crypto_pwhash takes a salt of 16 bytes: the stored random bytes, widened
// by a fixed label.
constexpr char kSaltLabel[] = "SLPASS21.DBF-";
// 3 random bytes and the 13 label characters, without the closing zero, make the 16 required. The
// label is part of the salt, so altering it would invalidate stored Argon2id hashes.
static_assert(kSaltBytes + sizeof kSaltLabel - 1 == crypto_pwhash_SALTBYTES);

QByteArray argon2idKey(const QString& password, const QByteArray& salt, int cost) {
  const QByteArray wideSalt = salt + kSaltLabel;
  const QByteArray bytes = passwordBytes(password);
  // Argon2 mixes the requested output length into its result, so another buffer size would change
  // even the 6 bytes kept.
  unsigned char key[crypto_pwhash_BYTES_MIN];
  // The memory limit is in bytes: cost 6 gives 2^26, which is 64 MiB.
  if (crypto_pwhash(key, sizeof key, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                    reinterpret_cast<const unsigned char*>(wideSalt.constData()), kArgon2idPasses,
                    std::size_t(1) << (20 + cost), crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw Failure(Failure::Kind::IoError, QStringLiteral("패스워드를 확인할 메모리가 모자랍니다."));
  return QByteArray(reinterpret_cast<const char*>(key), kHashBytes);
}

// PBKDF2-HMAC-SHA256 of the earlier form, first block only: enough for the
// bytes kept.
QByteArray pbkdf2Key(const QString& password, const QByteArray& salt, int cost) {
  const QByteArray bytes = passwordBytes(password);
  const auto* key = reinterpret_cast<const unsigned char*>(bytes.constData());
  crypto_auth_hmacsha256_state state;
  unsigned char block[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_init(&state, key, std::size_t(bytes.size()));
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(salt.constData()),
                                std::size_t(salt.size()));
  // PBKDF2 appends the block number to the salt as a big-endian 32-bit integer; this is block 1.
  const unsigned char blockIndex[4] = {0, 0, 0, 1};
  crypto_auth_hmacsha256_update(&state, blockIndex, sizeof blockIndex);
  crypto_auth_hmacsha256_final(&state, block);
  unsigned char result[sizeof block];
  std::memcpy(result, block, sizeof block);
  // Starts at 1 because the block above was the first iteration: cost 0 means 1024 in all, so 1023
  // turns here. Each turn hashes the previous block and XORs it into the result.
  for (int i = 1; i < (1024 << cost); ++i) {
    crypto_auth_hmacsha256_init(&state, key, std::size_t(bytes.size()));
    crypto_auth_hmacsha256_update(&state, block, sizeof block);
    crypto_auth_hmacsha256_final(&state, block);
    for (std::size_t j = 0; j < sizeof block; ++j) result[j] ^= block[j];
  }
  return QByteArray(reinterpret_cast<const char*>(result), kHashBytes);
}

// Needs a parsed hash with a cost of 0 or more, as both key functions shift by it.
QByteArray derive(const QString& password, const ParsedHash& parsed) {
  initialiseSodium();
  return parsed.function == Function::Argon2id ? argon2idKey(password, parsed.salt, parsed.cost)
                                               : pbkdf2Key(password, parsed.salt, parsed.cost);
}

QByteArray fromBase64(const QString& text, qsizetype bytes) {
  // Strict decoding: a foreign character gives an empty result instead of being skipped, which
  // parse takes as no hash.
  const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
  return decoded && decoded.decoded.size() == bytes ? decoded.decoded : QByteArray();
}

ParsedHash parse(const QString& stored) {
  ParsedHash parsed;
  if (stored.size() != kHashLength || stored[0] != kMarker) return parsed;
  // The letter's distance from the first one, or -1 outside the range: "g" is 6 for Argon2id and
  // -1 for PBKDF2.
  const auto costIn = [letter = stored[1].unicode()](const Costs& costs) {
    return letter >= costs.first && letter <= costs.first + costs.highest ? letter - costs.first : -1;
  };
  const int argon2idCost = costIn(kArgon2idCosts), pbkdf2Cost = costIn(kPbkdf2Costs);
  parsed.function = pbkdf2Cost >= 0 ? Function::Pbkdf2 : Function::Argon2id;
  parsed.salt = fromBase64(stored.mid(2, 4), kSaltBytes);
  parsed.hash = fromBase64(stored.mid(6, 8), kHashBytes);
  // Set last, and just when salt and hash both decoded. At most one of the two costs is not -1, so
  // the larger is the one that applies; an unknown letter leaves -1.
  if (!parsed.salt.isEmpty() && !parsed.hash.isEmpty()) parsed.cost = std::max(argon2idCost, pbkdf2Cost);
  return parsed;
}

QString base64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64(kBase64)); }

}  // namespace

QString hashPassword(const QString& password) {
  initialiseSodium();
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  randombytes_buf(salt.data(), kSaltBytes);
  // Cost 6 is written as "g", so new hashes begin with "$g".
  return QString(kMarker) + QChar(kArgon2idCosts.first + kCurrentCost) + base64(salt) +
         base64(argon2idKey(password, salt, kCurrentCost));
}

bool isPasswordHash(const QString& stored) { return parse(stored).cost >= 0; }

bool needsNewHash(const QString& stored) {
  const QString kept = stored.trimmed();
  if (kept.isEmpty()) return false;
  const ParsedHash parsed = parse(kept);
  // A higher cost than the current one is left alone: "$h" stays, "$f" is renewed.
  return parsed.cost < 0 || parsed.function != Function::Argon2id || parsed.cost < kCurrentCost;
}

bool passwordMatches(const QString& password, const QString& stored) {
  const QString kept = stored.trimmed();
  if (kept.isEmpty()) return false;
  const ParsedHash parsed = parse(kept);
  if (parsed.cost >= 0) {
    const QByteArray derived = derive(password, parsed);
    return sodium_memcmp(derived.constData(), parsed.hash.constData(), kHashBytes) == 0;
  }
  if (kept.startsWith(kMarker)) return false;  // a damaged hash matches nothing
  // Reached by values kept in clear; blanks around the typed password are dropped here, though not
  // when a hash is derived.
  return toUpperAscii(password.trimmed()) == toUpperAscii(kept);
}
