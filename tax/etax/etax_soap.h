#pragma once

#include "tax/etax/etax_invoice.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <variant>

// The messages of the e-tax web service: SOAP 1.1, document/literal, UTF-8.
// A request's body element is named after the operation, in the service's
// namespace, with one child per parameter in the service's order, CERTKEY
// first; the answer carries <operation>Response/<operation>Result. Only the
// operations the system calls are known here. Pure functions; thread-safe.

// An operation the system calls and its parameters in order, CERTKEY first.
struct EtaxOperation {
  QString name;
  QStringList parameters;
};

// The operation called name, or nullptr for one the system never calls.
const EtaxOperation* etaxOperation(const QString& name);

// Every operation the system calls (twenty), in the service's order.
const QList<EtaxOperation>& etaxOperations();

// A parameter's value: a text, an integer or an invoice.
using SoapArgument = std::variant<QString, qint64, TaxInvoice>;

// The request envelope of operation in namespace ns (the service's root
// address, ending in "/"), arguments in the order of the operation's
// parameters, CERTKEY first. REQUIRES: operation is known and arguments
// has one value per parameter.
QByteArray soapEnvelope(const QString& ns, const EtaxOperation& operation, const QList<SoapArgument>& arguments);

// The SOAPAction header value: the namespace followed by the operation, in
// double quotes.
QByteArray soapAction(const QString& ns, const QString& operation);

// What an answer says: a fault's text, or the result: its text, and for a
// structured result the text of each child element by name.
struct SoapAnswer {
  bool fault = false;
  QString text;
  QMap<QString, QString> fields;
};

// Reads the answer to operation into answer. False when the body is not
// XML, or is neither a fault nor holds the operation's result.
bool parseSoapAnswer(const QByteArray& body, const QString& operation, SoapAnswer& answer);
