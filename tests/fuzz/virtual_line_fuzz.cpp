// Fuzz target for the virtual-account service's D lines: the input is a
// line as the service sends it, read as a deposit and as an account. Every
// text read can be stored (CP949 holds it), and a cancellation never
// counts as money paid in.
#include "cms/members/link/virtual_account_messages.h"
#include "platform/text/cp949.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void virtualLineFuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool storable(const QString& text) { return cp949::firstUnencodable(text) < 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView line(reinterpret_cast<const char*>(data), qsizetype(size));
  const VirtualDeposit deposit = parseDepositLine(line);
  for (const QString* text : {&deposit.uniqueId, &deposit.date, &deposit.bankCode, &deposit.account,
                              &deposit.sequence, &deposit.depositor})
    virtualLineFuzzCheck(storable(*text), "a deposit text CP949 cannot hold");
  virtualLineFuzzCheck(!deposit.cancellation || deposit.amount <= 0, "a cancellation with a positive amount");
  virtualLineFuzzCheck(deposit.amountRead || deposit.amount == 0, "an amount from no number");

  const VirtualAccountLine account = parseAccountLine(line);
  for (const QString* text : {&account.bankCode, &account.holder, &account.account})
    virtualLineFuzzCheck(storable(*text), "an account text CP949 cannot hold");
  return 0;
}
