// Fuzz target for the cash-receipt approval service's answer: the input is
// what the server sent, read as the link reads it, byte by byte as it
// arrives and whole. A complete answer always holds the reply of its size,
// and reading more bytes never changes an answer once it is complete or
// broken.
#include "platform/vendor/cash_approval_library.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void cashApprovalFuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void readCashApprovalAnswerInPieces(QByteArrayView received, int replySize) {
  using State = vendor::CashApprovalAnswer::State;
  const vendor::CashApprovalAnswer whole = vendor::readCashApprovalAnswer(received, replySize);
  for (qsizetype size = 0; size <= received.size(); ++size) {
    const vendor::CashApprovalAnswer part = vendor::readCashApprovalAnswer(received.first(size), replySize);
    if (part.state == State::Incomplete) continue;
    cashApprovalFuzzCheck(part.state == whole.state && part.code == whole.code && part.reply == whole.reply,
                          "an answer changed as more bytes came");
    break;
  }
  if (whole.state == State::Complete)
    cashApprovalFuzzCheck(whole.reply.size() == replySize, "a complete answer without its whole reply");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView received(reinterpret_cast<const char*>(data), qsizetype(size));
  readCashApprovalAnswerInPieces(received, vendor::CashApprovalLibrary::kRequestReplySize);
  readCashApprovalAnswerInPieces(received, vendor::CashApprovalLibrary::kRegistrationReplySize);
  return 0;
}
