// Seeds of the card reply fuzz target: an accepted and a refused reply of
// the whole size, short and long ones, and bytes that are not CP949.
#include "tests/fuzz/replay_seeds.h"

#include "cms/billing/cards/card_messages.h"

namespace {

QByteArray cardReplySeed(char result, const QByteArray& message) {
  QByteArray reply(kCardMessageLength, ' ');
  reply.replace(45, 8, "20261201");
  reply.replace(53, 6, "000001");
  reply.replace(343, 1, QByteArray(1, result));
  reply.replace(344, message.size(), message);
  return reply;
}

}  // namespace

QList<QByteArray> replaySeeds() {
  const QByteArray accepted = cardReplySeed('Y', "0000");
  return {
      accepted,
      cardReplySeed('N', "E101\xc7\xd1\xb5\xb5\xc3\xca\xb0\xfa"),
      cardReplySeed('N', QByteArray("E\xff\x00\x80", 4)),
      accepted.left(344),
      accepted + "more",
      QByteArray(kCardMessageLength, '\xb0'),
      "",
  };
}
