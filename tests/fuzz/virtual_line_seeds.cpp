// Seeds of the virtual-account line fuzz target: a deposit, a
// cancellation, signed and broken amounts, an account line, short lines
// and bytes that are not CP949.
#include "tests/fuzz/replay_seeds.h"

namespace {

QByteArray depositSeed(char kind, const QByteArray& amount, const QByteArray& depositor) {
  QByteArray line = "DOFFICE7 2000100" + QByteArray("U0001").leftJustified(20, ' ') + kind + "20261201" + "11" +
                    QByteArray("79012345678901").leftJustified(15, ' ') + amount.rightJustified(12, '0') +
                    "0000000001" + depositor.leftJustified(20, ' ');
  return line;
}

}  // namespace

QList<QByteArray> replaySeeds() {
  const QByteArray account = "DOFFICE7 2000100" + QByteArray(20, ' ') + "11" +
                             QByteArray("\xc8\xab\xb1\xe6\xb5\xbf").leftJustified(20, ' ') +
                             QByteArray("79012345678901").leftJustified(15, ' ');
  return {
      depositSeed('D', "10000", "\xc8\xab\xb1\xe6\xb5\xbf"),
      depositSeed('C', "10000", "\xc8\xab"),
      depositSeed('C', "-10000", ""),
      depositSeed('D', "  +1O000", ""),
      depositSeed('D', "999999999999", QByteArray("\xff\xff\x80", 3)),
      account,
      account.left(40) + "\xb0",
      QByteArray("D\x00\xc8", 3),
      "",
  };
}
