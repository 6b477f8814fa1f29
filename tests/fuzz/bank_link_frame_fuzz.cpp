// Fuzz target for the bank-link frames: the input's first byte sets the
// size of the pieces the bytes arrive in, the rest is what the service
// sends: the key-exchange reply, then data frames. The channel reads every
// frame as it comes; no text read is longer than a data block, and the
// channel never takes more bytes than came.
#include "cms/members/link/bank_link_channel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A client whose peer sends the input, in pieces, and whose cipher changes
// nothing.
class FuzzedBankLinkClient final : public vendor::BankLinkClient {
 public:
  FuzzedBankLinkClient(QByteArrayView sent, int piece) : m_sent(sent), m_piece(piece) {}

  int XC_CLNTSOCK_INIT() override { return 0; }
  int XC_GETSOCKERR() const override { return 0; }
  int XC_CONNECT(const QByteArray&, int, int) override { return 0; }
  int XC_INIT(int, const QString&, int) override { return 0; }
  QString XC_GETERR() const override { return {}; }
  int XC_ENCODE(int, QByteArray* out, int outCapacity, QByteArrayView input, int) override {
    if (input.size() > outCapacity) return -1;
    *out = input.toByteArray();
    return int(out->size());
  }
  int XC_DECODE(int, QByteArray* out, int outCapacity, QByteArrayView input) override {
    if (input.size() > outCapacity) return -1;
    if (out) *out = input.toByteArray();
    return int(input.size());
  }
  int XC_SEND(int, QByteArrayView bytes) override { return int(bytes.size()); }
  int XC_RECV(int, char* buffer, int count) override {
    const int got = int(std::min<qsizetype>({count, m_piece, m_sent.size() - m_taken}));
    std::memcpy(buffer, m_sent.data() + m_taken, size_t(got));
    m_taken += got;
    return got;
  }
  void XC_CLOSESOCK(int) override {}

 private:
  QByteArrayView m_sent;
  int m_piece;
  qsizetype m_taken = 0;
};

void bankLinkFrameFuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int piece = data[0] == 0 ? 1 << 16 : data[0];
  const QByteArrayView sent(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  TVirtualLib channel([](const QString&) {}, std::make_unique<FuzzedBankLinkClient>(sent, piece));
  channel.Virtual_KeyExchange();
  qsizetype read = 0;
  // Every frame holds at least its 3-byte header, so the input runs out.
  for (int emptyReads = 0; emptyReads < 2;) {
    QByteArray text;
    channel.Virtual_Recv(text);
    bankLinkFrameFuzzCheck(text.size() <= 4097, "a text longer than a data block");
    read += text.size();
    emptyReads = text.isEmpty() ? emptyReads + 1 : 0;
  }
  bankLinkFrameFuzzCheck(read <= sent.size(), "more read than came");
  channel.Virtual_Close();
  return 0;
}
