// Fuzz target for the card service's replies: the input is a reply as the
// channel hands it out. It is checked and, as the link does with one it
// keeps, read into its fields; only a reply of its whole size is accepted.
#include "cms/billing/cards/card_messages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView reply(reinterpret_cast<const char*>(data), qsizetype(size));
  QString error;
  const bool accepted = checkCardReply(reply, error);
  if (accepted && reply.size() != kCardMessageLength) {
    std::fprintf(stderr, "a reply of %zu bytes was accepted\n", size);
    std::abort();
  }
  const CardReply fields = parseCardReply(reply);
  for (const CardReplyField& field : fields.fields) (void)field.value.size();
  (void)fields.approvalNo();
  return 0;
}
