// Fuzz target for the CMS account-approval replies and the exchange files
// they are kept in: the input is a file of replies. It is read as the
// exchanges read it, every line as a reply and as a result line. Every
// text read can be stored (CP949 holds it), a result line names a payer of
// letters and digits, or one of the daily form "YYMMDD-NNNN" the state
// dialog hands out, and no line read holds a line end.
#include "cms/members/approval/cms_records.h"
#include "cms/members/approval/exchange_files.h"
#include "platform/text/cp949.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void cmsReplyFuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool storableText(const QString& text) { return cp949::firstUnencodable(text) < 0; }

bool asciiDigits(QStringView text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool payerForm(const QString& payer) {
  const QStringView text(payer);
  if (text.size() == 11 && text[6] == u'-') return asciiDigits(text.left(6)) && asciiDigits(text.mid(7));
  return std::all_of(payer.cbegin(), payer.cend(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

void readCmsReply(const QByteArray& bytes) {
  const CmsReply reply(bytes);
  (void)reply.type();
  (void)reply.refused();
  for (const QString& text :
       {reply.kind(), reply.payer(), reply.startRefusal(), reply.refusal(), reply.resultText()})
    cmsReplyFuzzCheck(storableText(text), "a reply text CP949 cannot hold");
  if (const std::optional<CmsResultLine> line = readResultLine(reply)) {
    cmsReplyFuzzCheck(!line->payer.isEmpty() && storableText(line->text), "a result line that cannot be stored");
    cmsReplyFuzzCheck(payerForm(line->payer), "a payer of neither letters and digits nor the daily form");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  readCmsReply(bytes);
  int previous = 0;
  for (const ExchangeLine& line : exchangeLinesOf(bytes)) {
    cmsReplyFuzzCheck(line.number > previous, "line numbers out of order");
    cmsReplyFuzzCheck(!line.bytes.isEmpty() && !line.bytes.contains('\n') && !line.bytes.endsWith('\r'),
                      "a line with its line end");
    previous = line.number;
    readCmsReply(line.bytes);
  }
  return 0;
}
