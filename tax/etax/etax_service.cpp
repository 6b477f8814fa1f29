/*
 * Turns a named service operation into one blocking HTTP POST and its answer back into a text or
 * an integer code. The named methods pass their arguments to callCode() or, for errString(), to
 * call(), which looks the operation up in the table of etax_soap, runs the refusals, builds the
 * envelope and reads the reply. Refusals throw InvalidArgument before any connection, while
 * trouble after that goes through fail() as IoError. The certificate key is put in front by
 * call(), so callers pass the remaining arguments in the table's order.
 */
#include "tax/etax/etax_service.h"

#include "tax/etax/etax_settings.h"
#include "tax/identity/office_identity.h"
#include "platform/failure.h"
#include "platform/net/http_client.h"

#include <QUrl>

namespace {

// Puts the operation's name into the message, so the person sees which call failed. It never
// returns, so callers need no return after it.
[[noreturn]] void fail(const QString& operation, const QString& reason) {
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("전자세금계산서 서비스(%1) 오류: %2").arg(operation, reason));
}

// The identity key a parameter carries: the number of the business a call
// acts for or asks about, its trade name, its representative.
QString identityKeyOf(const QString& parameter) {
  // An empty key means the parameter names nobody, and placeholderRefusal() passes over it.
  if (parameter == u"CorpNum" || parameter == u"CheckCorpNum") return QStringLiteral("NO");
  if (parameter == u"CorpName") return QStringLiteral("COMP");
  if (parameter == u"CEOName") return QStringLiteral("NAME");
  return {};
}

// Why a call must not go out: the built-in certificate key, or the office
// named by a placeholder (in the call's own parameters or as an invoice's
// invoicer). Empty when it may.
QString placeholderRefusal(const QString& certKey, const EtaxOperation& operation,
                           const QList<SoapArgument>& arguments) {
  if (const QString refusal = etaxCertKeyRefusal(certKey); !refusal.isEmpty()) return refusal;
  QMap<QString, QString> identity;
  // The arguments lack the certificate key that stands first in the table, so argument i belongs
  // to parameter i + 1. The index holds because call() has compared the two sizes before.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    // An invoice carries the office inside itself as the invoicer, so its three identity fields
    // are taken from there rather than from a parameter's name.
    if (const auto* invoice = std::get_if<TaxInvoice>(&arguments[i])) {
      const InvoiceParty& invoicer = invoice->InvoicerParty;
      identity.insert({{QStringLiteral("NO"), invoicer.CorpNum},
                       {QStringLiteral("COMP"), invoicer.CorpName},
                       {QStringLiteral("NAME"), invoicer.CEOName}});
    } else if (const QString key = identityKeyOf(operation.parameters[i + 1]); !key.isEmpty()) {
      if (const auto* text = std::get_if<QString>(&arguments[i])) identity.insert(key, *text);
    }
  }
  return identityRefusal(identity);
}

}  // namespace

EtaxService::EtaxService(QString root, QString certKey) : m_root(std::move(root)), m_certKey(std::move(certKey)) {}

SoapAnswer EtaxService::call(const QString& operation, const QList<SoapArgument>& arguments) const {
  const EtaxOperation* known = etaxOperation(operation);
  // The extra one is CERTKEY: DeleteTaxInvoice lists three parameters and so wants two arguments
  // here. The count is checked but not the order, so swapped texts would go out under each other's
  // names.
  if (!known || known->parameters.size() != arguments.size() + 1)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("전자세금계산서 서비스에 없는 호출입니다: %1").arg(operation));
  if (const QString refusal = etaxServiceRefusal(m_root); !refusal.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, refusal);
  if (const QString refusal = placeholderRefusal(m_certKey, *known, arguments); !refusal.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, refusal);
  // The key must come first, since soapEnvelope() pairs arguments with parameter names by
  // position.
  QList<SoapArgument> all{m_certKey};
  all.append(arguments);
  net::HttpOptions options;
  options.timeout = m_timeout;
  options.stop = m_stop;
  const net::HttpReply reply =
      net::httpPostRaw(QUrl(m_root + QStringLiteral("TI.asmx")), soapEnvelope(m_root, *known, all),
                       {QByteArrayLiteral("Content-Type: text/xml; charset=utf-8"),
                        "SOAPAction: " + soapAction(m_root, operation)},
                       options);
  // The order of the three checks picks the most telling message. A status 500 with a SOAP fault
  // gives the fault's text, a 500 with some other page gives the status code, and a 200 without a
  // readable result gives the last message.
  SoapAnswer answer;
  const bool read = parseSoapAnswer(reply.body, operation, answer);
  if (read && answer.fault) fail(operation, answer.text);
  if (reply.status != 200) fail(operation, QStringLiteral("응답 코드 %1").arg(reply.status));
  if (!read) fail(operation, QStringLiteral("응답을 읽을 수 없습니다"));
  return answer;
}

// A negative code such as -1 is returned like any other number. An empty or non-numeric result
// throws, with at most 40 characters of it quoted.
qint64 EtaxService::callCode(const QString& operation, const QList<SoapArgument>& arguments) const {
  const QString text = call(operation, arguments).text.trimmed();
  bool ok = false;
  const qint64 code = text.toLongLong(&ok);
  if (!ok) fail(operation, QStringLiteral("숫자가 아닌 응답입니다: %1").arg(text.left(40)));
  return code;
}

qint64 EtaxService::checkMgtNumIsExists(const QString& corpNum, const QString& key) const {
  return callCode(QStringLiteral("CheckMgtNumIsExists"), {corpNum, key});
}

qint64 EtaxService::registTaxInvoice(const QString& corpNum, const TaxInvoice& invoice) const {
  return callCode(QStringLiteral("RegistTaxInvoice"), {corpNum, invoice});
}

qint64 EtaxService::updateTaxInvoice(const QString& corpNum, const TaxInvoice& invoice) const {
  return callCode(QStringLiteral("UpdateTaxInvoice"), {corpNum, invoice});
}

qint64 EtaxService::deleteTaxInvoice(const QString& corpNum, const QString& key) const {
  return callCode(QStringLiteral("DeleteTaxInvoice"), {corpNum, key});
}

qint64 EtaxService::attachFileByFTP(const QString& corpNum, const QString& key, const QString& fileName,
                                    const QString& displayFileName) const {
  return callCode(QStringLiteral("AttachFileByFTP"), {corpNum, key, fileName, displayFileName});
}

// Uses call() and not callCode(), because this result is a text; the code itself travels as a
// decimal number.
QString EtaxService::errString(qint64 code) const {
  return call(QStringLiteral("GetErrString"), {code}).text;
}
