// Seeds of the SOAP answer fuzz target: results plain and structured, a
// fault, and damaged bodies (the first byte picks the operation).
#include "tests/fuzz/replay_seeds.h"

#include "tax/etax/etax_soap.h"

namespace {

// Builds answers for the SOAP target: the operation's place in etaxOperations() goes before the
// body as one byte. The target takes that byte modulo the size of the same list, so place i picks
// operation i again; some bodies are first wrapped by envelope().
QByteArray soapSeed(const char* operation, const QByteArray& body) {
  const QList<EtaxOperation>& operations = etaxOperations();
  for (int i = 0; i < operations.size(); ++i)
    if (operations[i].name == QLatin1String(operation)) return char(i) + body;
  // A name not in the list raises no error: its seed runs with the first operation.
  return char(0) + body;
}

// The inner text goes in unescaped, so it must already be XML; the fault seed's soap: names rely
// on the prefix declared here.
QByteArray envelope(const QByteArray& inner) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         inner + "</soap:Body></soap:Envelope>";
}

}  // namespace

QList<QByteArray> replaySeeds() {
  // The last four do without envelope(): an element cut off, an entity that names itself, four raw
  // bytes whose given length keeps the NUL, and an operation byte with an empty body.
  return {
      soapSeed("RegistTaxInvoice", envelope("<RegistTaxInvoiceResponse xmlns=\"https://etax.example/\">"
                                            "<RegistTaxInvoiceResult>1</RegistTaxInvoiceResult>"
                                            "</RegistTaxInvoiceResponse>")),
      soapSeed("GetErrString", envelope("<GetErrStringResponse xmlns=\"https://etax.example/\"><GetErrStringResult>"
                                        "\xec\x98\xa4\xeb\xa5\x98 &amp; &#xD55C;</GetErrStringResult>"
                                        "</GetErrStringResponse>")),
      soapSeed("GetBaroBillURL", envelope("<GetBaroBillURLResponse><GetBaroBillURLResult><A>1</A><B><C>2</C></B>"
                                          "</GetBaroBillURLResult></GetBaroBillURLResponse>")),
      soapSeed("CheckMgtNumIsExists", envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                               "<faultstring>Server was unable <b>x</b></faultstring>"
                                               "</soap:Fault>")),
      soapSeed("RegistTaxInvoice", envelope("<RegistTaxInvoiceResult>1")),
      soapSeed("RegistTaxInvoice", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>"),
      soapSeed("RegistTaxInvoice", QByteArray("<\x00\xff>", 4)),
      QByteArray(1, '\0'),
  };
}
