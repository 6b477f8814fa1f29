#include "dbf/crc32.h"

#include <array>

namespace dbf::crc32 {

quint32 update(quint32 crc, QByteArrayView bytes) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (char b : bytes) crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace dbf::crc32
