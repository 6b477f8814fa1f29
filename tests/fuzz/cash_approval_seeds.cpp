// Seeds of the cash-approval answer fuzz target: answers of both sizes,
// codes of every form, and broken ones.
#include "tests/fuzz/replay_seeds.h"

QList<QByteArray> replaySeeds() {
  const QByteArray request = "123456789" + QByteArray(20, ' ') + "0000" + "\xc1\xa4\xbb\xf3" + QByteArray(16, ' ');
  const QByteArray registration = "\xc8\xab\xb1\xe6\xb5\xbf" + QByteArray(14, ' ') + "0000" + QByteArray(20, ' ');
  return {
      "0\t" + request,
      "-5\t" + request + "trailing",
      " 7 \t" + registration,
      "0\t" + request.left(20),
      "x\t" + request,
      "99999999999999999999\t" + request,
      QByteArray(40, '1'),
      "\t",
      QByteArray("0\t\x00\xff", 4) + request,
      "",
  };
}
