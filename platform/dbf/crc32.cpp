#include "platform/dbf/crc32.h"

#include <QtEndian>

#include <array>

namespace dbf::crc32 {
namespace {

// Eight tables, so that the bytes are taken eight at a time: the journal
// checks every record it writes and reads.
using Tables = std::array<std::array<quint32, 256>, 8>;

Tables makeTables() {
  Tables t{};
  for (quint32 i = 0; i < 256; ++i) {
    quint32 c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (quint32 i = 0; i < 256; ++i)
    for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

}  // namespace

quint32 update(quint32 crc, QByteArrayView bytes) {
  static const Tables t = makeTables();
  const char* p = bytes.data();
  qsizetype n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    const quint32 low = qFromLittleEndian<quint32>(p) ^ crc;
    const quint32 high = qFromLittleEndian<quint32>(p + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; n > 0; --n, ++p) crc = t[0][(crc ^ quint8(*p)) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace dbf::crc32
