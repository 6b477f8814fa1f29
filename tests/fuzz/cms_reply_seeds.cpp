// Seeds of the CMS reply fuzz target: a results file as the service sends
// it (start, header, data and trailer replies), a refused reply, a payer of
// the daily form, a reply cut inside a two-byte character, and bytes that
// are not CP949.
#include "tests/fuzz/replay_seeds.h"

namespace {

// A reply of type, the payer at 11-21, the flag at 129 and text from 134.
QByteArray cmsReplySeed(char type, const QByteArray& payer, char flag, const QByteArray& text) {
  QByteArray reply = QByteArray(1, type) + "OFFICE7 " + "N" + payer.leftJustified(11, ' ');
  reply = reply.leftJustified(128, ' ') + flag + "    " + text;
  return reply.leftJustified(183, ' ');
}

}  // namespace

QList<QByteArray> replaySeeds() {
  const QByteArray data = cmsReplySeed('D', "20240305002", 'N', "\xc0\xdc\xbe\xd7\xba\xce\xc1\xb7");
  return {
      cmsReplySeed('S', "", 'Y', "") + "\r\n" + cmsReplySeed('H', "", 'Y', "") + "\r\n" + data + "\r\n" +
          cmsReplySeed('T', "", 'Y', "") + "\r\n\r\n",
      cmsReplySeed('H', "", 'N', "\xc3\xb3\xb8\xae\xc1\xdf"),
      cmsReplySeed('D', "261216-0042", 'N', ""),
      data.left(135),
      cmsReplySeed('D', QByteArray("2024\xff\x30\x33", 7), 'N', QByteArray("\x80\xff\x00", 3)),
      cmsReplySeed('D', "../../x", 'N', ""),
      "\r\r\n\n\r",
      "",
  };
}
