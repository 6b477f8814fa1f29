// Seeds of the settings fuzz target: files as the programs and Windows
// write them, and odd ones.
#include "tests/fuzz/replay_seeds.h"

QList<QByteArray> replaySeeds() {
  // A byte order mark, a lone CR and a NUL inside: taken whole, NUL and all.
  static const char kOddBytes[] = "\xef\xbb\xbf[A]\rB=cr only\r\x00[PORTS]\nCOM1=\x80\xff\n";
  return {
      "[PORTS]\r\nCOM1=\"/dev/ttyS0\"\r\n[PASS]\r\nPassNoUse=0\r\n",
      "; comment\n[ A ]\nB = ' quoted '\nB=second\n[a]\nb=third\n",
      "A=before any section\n[A\nB=no closing bracket\n[]\n=empty key\n[A]\nB\n",
      QByteArray("[\xbc\xb3\xc1\xa4]\r\n\xb0\xaa=\xc7\xd1\r\n[A]\r\nB=\"\r\n"),  // CP949 names
      QByteArray(kOddBytes, sizeof kOddBytes - 1),
      "",
  };
}
