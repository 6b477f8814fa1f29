// Fuzz target for the e-tax service's SOAP answers: the input's first byte
// picks the operation, the rest is the answer's body. An answer that is
// read is a fault or a result; the reading must end, whatever the body.
#include "tax/etax/etax_soap.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QList<EtaxOperation>& operations = etaxOperations();
  const EtaxOperation& operation = operations[data[0] % operations.size()];
  SoapAnswer answer;
  parseSoapAnswer(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), operation.name, answer);
  return 0;
}
