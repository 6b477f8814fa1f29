// Seeds of the bank-link frame fuzz target (the first byte: the size of the
// pieces, 0 for whole): a key reply and data frames whole and in pieces,
// empty frames, and frames longer than a block or cut short.
#include "tests/fuzz/replay_seeds.h"

namespace {

QByteArray bankFrame(char kind, const QByteArray& payload) {
  return QByteArray(1, kind) + char(payload.size() >> 8) + char(payload.size() & 0xff) + payload;
}

}  // namespace

QList<QByteArray> replaySeeds() {
  const QByteArray dialogue = bankFrame(3, "XC-KEY-ACCEPT") + bankFrame(4, "SOFFICE7 2000100" + QByteArray(119, ' ')) +
                              bankFrame(4, "D" + QByteArray(103, '0')) + bankFrame(4, "") + bankFrame(4, "T");
  return {
      QByteArray(1, '\0') + dialogue,
      QByteArray(1, '\1') + dialogue,
      QByteArray(1, '\7') + dialogue,
      QByteArray(1, '\0') + bankFrame(3, QByteArray(2049, 'k')),
      QByteArray(1, '\0') + bankFrame(3, "XC-KEY-ACCEPT") + "\x04\x10\x02" + QByteArray(100, 'x'),
      QByteArray(1, '\0') + bankFrame(3, "XC-KEY-ACCEPT") + "\x04\xff\xff",
      QByteArray(1, '\3') + "\x04\x00",
      QByteArray(1, '\0'),
  };
}
