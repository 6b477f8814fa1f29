#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// CRC-32 (the polynomial of zip and PNG) over bytes given in one piece or
// several: crc32::finish(crc32::update(crc32::kStart, bytes)).
namespace dbf::crc32 {

constexpr quint32 kStart = 0xFFFFFFFFu;
quint32 update(quint32 crc, QByteArrayView bytes);
inline quint32 finish(quint32 crc) { return crc ^ 0xFFFFFFFFu; }
inline quint32 of(QByteArrayView bytes) { return finish(update(kStart, bytes)); }

}  // namespace dbf::crc32
