// Seeds of the bridge line fuzz target: replies and events as the bridges
// send them, escapes, and malformed lines.
#include "tests/fuzz/replay_seeds.h"

QList<QByteArray> replaySeeds() {
  return {
      "=\t0\tOK",
      "!\tRING\t0212345678\t1",
      // bad bytes in a number, which the recording leaves out
      "!\tRING\t010\xff\xfe" "7770001\t1",
      "!\tCID\t\x80\x81\t\t200\t1\t0",
      "!\tSTATUS\tKEY:value|LINE:2|NAME:\xc8\xab\xb1\xe6\xb5\xbf",
      "=\ta\\tb\\\\c\\r\\n",
      "\\",
      "\\x\t\\",
      "\t\t\t",
      QByteArray("=\t\x00\x80\xff\xc8", 6),
      "",
  };
}
