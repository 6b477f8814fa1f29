/*
 * Builds the SOAP requests of the e-tax service and reads its answers, without doing any network
 * work. A table of operations gives the parameter names in sending order; soapEnvelope() pairs
 * them by position with the arguments and writes texts, numbers or a whole invoice.
 * parseSoapAnswer() looks for either a fault or the operation's result element and fills a
 * SoapAnswer from it. The table is built once and shared; the functions keep no other state
 * between calls.
 */
#include "tax/etax/etax_soap.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Serves both directions: it qualifies Envelope and Body in a request, and tells a real SOAP Fault
// from another element of that name in an answer.
const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The names and their order go onto the wire as they stand here, and callers rely on the same
// order for their arguments. Changing a row therefore means changing its callers too.
QList<EtaxOperation> makeOperations() {
  const auto op = [](const char* name, std::initializer_list<const char*> parameters) {
    // CERTKEY is put in front of the listed parameters, so the rows below leave it out.
    // DeleteTaxInvoice ends up as CERTKEY, CorpNum, MgtKey.
    EtaxOperation operation{QString::fromLatin1(name), {QStringLiteral("CERTKEY")}};
    for (const char* parameter : parameters) operation.parameters.append(QString::fromLatin1(parameter));
    return operation;
  };
  return {
      op("RegistTaxInvoice", {"CorpNum", "Invoice"}),
      op("GetTaxInvoiceState", {"CorpNum", "MgtKey"}),
      op("DeleteTaxInvoice", {"CorpNum", "MgtKey"}),
      op("UpdateTaxInvoice", {"CorpNum", "Invoice"}),
      op("AttachFileByFTP", {"CorpNum", "MgtKey", "FileName", "DisplayFileName"}),
      op("GetCertificateExpireDate", {"CorpNum"}),
      op("GetBaroBillURL", {"CorpNum", "ID", "PWD", "TOGO"}),
      op("GetCertificateRegistURL", {"CorpNum", "ID", "PWD"}),
      op("CheckMgtNumIsExists", {"CorpNum", "MgtKey"}),
      op("GetJicInRegistURL", {"CorpNum", "UserID", "PWD"}),
      op("CheckCorpIsMember", {"CorpNum", "CheckCorpNum"}),
      op("GetBalanceCostAmount", {"CorpNum"}),
      op("GetLoginURL", {"CorpNum", "ID", "PWD"}),
      op("RegistCorp", {"CorpNum", "CorpName", "CEOName", "BizType", "BizClass", "PostNum", "Addr1", "Addr2",
                        "MemberName", "JuminNum", "ID", "PWD", "Grade", "TEL", "HP", "Email"}),
      op("UpdateCorpInfo", {"CorpNum", "CorpName", "CEOName", "BizType", "BizClass", "PostNum", "Addr1", "Addr2"}),
      op("UpdateUserInfo", {"CorpNum", "ID", "MemberName", "JuminNum", "TEL", "HP", "Email", "Grade"}),
      op("UpdateUserPWD", {"CorpNum", "ID", "newPWD"}),
      op("GetErrString", {"ErrCode"}),
      op("GetChargeUnitCost", {"CorpNum", "ChargeCode"}),
      op("GetCashChargeURL", {"CorpNum", "ID", "PWD"}),
  };
}

// The same layout serves the invoicer and the invoicee; only the name of the outer element
// differs. An empty field is still written, as an empty element, so the sequence of elements does
// not depend on the data.
void writeParty(QXmlStreamWriter& xml, const QString& name, const InvoiceParty& party) {
  xml.writeStartElement(name);
  xml.writeTextElement(QStringLiteral("ContactID"), party.ContactID);
  xml.writeTextElement(QStringLiteral("CorpNum"), party.CorpNum);
  xml.writeTextElement(QStringLiteral("MgtNum"), party.MgtNum);
  xml.writeTextElement(QStringLiteral("CorpName"), party.CorpName);
  xml.writeTextElement(QStringLiteral("TaxRegID"), party.TaxRegID);
  xml.writeTextElement(QStringLiteral("CEOName"), party.CEOName);
  xml.writeTextElement(QStringLiteral("Addr"), party.Addr);
  xml.writeTextElement(QStringLiteral("BizClass"), party.BizClass);
  xml.writeTextElement(QStringLiteral("BizType"), party.BizType);
  xml.writeTextElement(QStringLiteral("ContactName"), party.ContactName);
  xml.writeTextElement(QStringLiteral("TEL"), party.TEL);
  xml.writeTextElement(QStringLiteral("HP"), party.HP);
  xml.writeTextElement(QStringLiteral("Email"), party.Email);
  xml.writeEndElement();
}

// Prices, amounts and taxes are texts already and go out exactly as the caller formatted them;
// nothing is calculated or rounded here.
void writeItem(QXmlStreamWriter& xml, const TaxInvoiceTradeLineItem& item) {
  xml.writeStartElement(QStringLiteral("TaxInvoiceTradeLineItem"));
  xml.writeTextElement(QStringLiteral("PurchaseExpiry"), item.PurchaseExpiry);
  xml.writeTextElement(QStringLiteral("Name"), item.Name);
  xml.writeTextElement(QStringLiteral("Information"), item.Information);
  xml.writeTextElement(QStringLiteral("ChargeableUnit"), item.ChargeableUnit);
  xml.writeTextElement(QStringLiteral("UnitPrice"), item.UnitPrice);
  xml.writeTextElement(QStringLiteral("Amount"), item.Amount);
  xml.writeTextElement(QStringLiteral("Tax"), item.Tax);
  xml.writeTextElement(QStringLiteral("Description"), item.Description);
  xml.writeEndElement();
}

// The invoice's properties in the service's order; the broker party is
// never sent.
void writeInvoice(QXmlStreamWriter& xml, const QString& name, const TaxInvoice& invoice) {
  // Both helpers write one element in the invoice at the writer's current place, so the order of
  // the calls below is the order in the message.
  const auto text = [&](const char* element, const QString& value) {
    xml.writeTextElement(QString::fromLatin1(element), value);
  };
  const auto number = [&](const char* element, int value) { text(element, QString::number(value)); };
  xml.writeStartElement(name);
  text("InvoiceKey", invoice.InvoiceKey);
  writeParty(xml, QStringLiteral("InvoicerParty"), invoice.InvoicerParty);
  writeParty(xml, QStringLiteral("InvoiceeParty"), invoice.InvoiceeParty);
  text("InvoiceeASPEmail", invoice.InvoiceeASPEmail);
  number("IssueDirection", invoice.IssueDirection);
  number("TaxInvoiceType", invoice.TaxInvoiceType);
  number("TaxType", invoice.TaxType);
  number("TaxCalcType", invoice.TaxCalcType);
  number("PurposeType", invoice.PurposeType);
  text("ModifyCode", invoice.ModifyCode);
  text("Kwon", invoice.Kwon);
  text("Ho", invoice.Ho);
  text("SerialNum", invoice.SerialNum);
  text("Cash", invoice.Cash);
  text("ChkBill", invoice.ChkBill);
  text("Note", invoice.Note);
  text("Credit", invoice.Credit);
  text("WriteDate", invoice.WriteDate);
  text("AmountTotal", invoice.AmountTotal);
  text("TaxTotal", invoice.TaxTotal);
  text("TotalAmount", invoice.TotalAmount);
  text("Remark1", invoice.Remark1);
  text("Remark2", invoice.Remark2);
  text("Remark3", invoice.Remark3);
  // The wrapper element is written even when the invoice has no lines; it is then empty.
  xml.writeStartElement(QStringLiteral("TaxInvoiceTradeLineItems"));
  for (const TaxInvoiceTradeLineItem& item : invoice.TaxInvoiceTradeLineItems) writeItem(xml, item);
  xml.writeEndElement();
  xml.writeEndElement();
}

// The text of the element the reader stands on, with the texts of its
// children by name when it has any.
void readResult(QXmlStreamReader& xml, SoapAnswer& answer) {
  // Depth 0 is the result element itself, 1 a direct child, 2 and more anything nested deeper. A
  // result holding just 5 gives text "5"; one with a child State holding 3014 gives
  // fields["State"] = "3014".
  int depth = 0;
  QString childName;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (depth == 1) childName = xml.name().toString();
    } else if (token == QXmlStreamReader::EndElement) {
      // An end tag at depth 0 closes the result element, so reading stops there and the rest of
      // the document is left alone.
      if (depth == 0) return;
      --depth;
    } else if (token == QXmlStreamReader::Characters) {
      // Texts are appended because the reader may deliver one element's text in several pieces.
      // Blanks between children also land in answer.text, a child without text gets no entry in
      // fields, children of the same name run together, and text below depth 1 is dropped.
      if (depth == 0) answer.text += xml.text();
      else if (depth == 1) answer.fields[childName] += xml.text();
    }
  }
}

}  // namespace

// Built on first use and kept until the program ends, so the pointers etaxOperation() hands out
// stay valid.
const QList<EtaxOperation>& etaxOperations() {
  static const QList<EtaxOperation> operations = makeOperations();
  return operations;
}

// The name must match exactly, including case. Null means the service has no such operation in the
// table, and the caller has to check for it.
const EtaxOperation* etaxOperation(const QString& name) {
  for (const EtaxOperation& operation : etaxOperations())
    if (operation.name == name) return &operation;
  return nullptr;
}

// The quotes are part of the header's value, as SOAP 1.1 asks. The namespace and the name are
// joined without a separator, so ns must end in "/".
QByteArray soapAction(const QString& ns, const QString& operation) {
  return '"' + (ns + operation).toUtf8() + '"';
}

QByteArray soapEnvelope(const QString& ns, const EtaxOperation& operation, const QList<SoapArgument>& arguments) {
  // The check exists only in builds with assertions. Elsewhere the caller must guarantee the
  // count, as EtaxService::call() does, since the loop below indexes the names by argument.
  Q_ASSERT(arguments.size() == operation.parameters.size());
  QByteArray body;
  QXmlStreamWriter xml(&body);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  // Namespaces written before the first element are declared on that element, the Envelope, so
  // Body can use the soap prefix without declaring it again.
  xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
  xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
  xml.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
  xml.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
  xml.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
  // The operation and, through the default namespace, its parameters
  // belong to the service's namespace.
  xml.writeStartElement(operation.name);
  // Has to follow the start of the operation's element directly, before its first child. The
  // children are written without a prefix and get their namespace from this declaration.
  xml.writeDefaultNamespace(ns);
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& name = operation.parameters[i];
    const SoapArgument& argument = arguments[i];
    // The type held decides the form: text as it is, a number in decimal, otherwise an invoice.
    // The writer escapes characters such as & itself, so callers pass plain text.
    if (const auto* text = std::get_if<QString>(&argument))
      xml.writeTextElement(name, *text);
    else if (const auto* number = std::get_if<qint64>(&argument))
      xml.writeTextElement(name, QString::number(*number));
    else
      writeInvoice(xml, name, std::get<TaxInvoice>(argument));
  }
  // Closes the operation, then Body, then Envelope.
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  return body;
}

// True means a fault or a complete result was found, so the caller must still look at
// answer.fault. False means neither was found or the XML broke before the result ended.
bool parseSoapAnswer(const QByteArray& body, const QString& operation, SoapAnswer& answer) {
  // Clears what an earlier use left in the object, which matters because the reading below
  // appends.
  answer = SoapAnswer();
  // The result element is named after the operation: DeleteTaxInvoice is answered in
  // DeleteTaxInvoiceResult.
  const QString resultName = operation + QStringLiteral("Result");
  QXmlStreamReader xml(body);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"Fault" && xml.namespaceUri() == kEnvelopeNs) {
      answer.fault = true;
      // Goes through the fault up to its end tag and keeps the faultstring, including text of
      // elements nested in it. A fault without a faultstring still counts as one, with an empty
      // text.
      while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"faultstring")
          answer.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (token == QXmlStreamReader::EndElement && xml.name() == u"Fault")
          break;
      }
      return true;
    }
    if (xml.name() == resultName) {
      readResult(xml, answer);
      // A document cut off inside the result is rejected here; otherwise the first digits of a
      // longer code could pass for the whole code.
      return !xml.hasError();
    }
  }
  // Reached by an empty body, by a page that is not SOAP and by an answer without the expected
  // result element.
  return false;
}
