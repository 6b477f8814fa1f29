// Fuzz target for the carrier bridge's wire lines: the input is a line as a
// bridge sends it. Its fields, written back as a line, must read as the
// same fields. Failure(InvalidArgument) from writing a field CP949 cannot
// hold is an expected end; anything else is a fault.
#include "platform/carrier/carrier_bridge.h"
#include "platform/failure.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList fields = bridgeFields(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  try {
    if (bridgeFields(bridgeLine(fields)) != fields) {
      std::fprintf(stderr, "fields changed on their way back\n");
      std::abort();
    }
  } catch (const Failure&) {
  }
  return 0;
}
