/*
 * Builds mailto links for the desktop's mail program and picks the recipients for them. Each value
 * is percent-encoded on its own before the fields are joined, so the "&" and "=" between fields
 * remain the only bare ones in the query.
 */
#include "messaging/mail/mail_links.h"

#include "foundation/routines/text_routines.h"

namespace {

// Every character but the unreserved ones and "@", which addresses keep
// readable, is percent-encoded.
QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text, "@")); }

}  // namespace

QUrl mailtoLink(const QString& to, const QString& subject, const QString& body, const QStringList& bcc) {
  QString crlfBody = body;
  // Brings every kind of break to LF first and then to CRLF; replacing LF directly would turn an
  // existing CRLF into CR CR LF.
  crlfBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', QStringLiteral("\r\n"));
  QStringList fields;
  for (const auto& [name, value] : {std::pair{QStringLiteral("subject"), subject},
                                    {QStringLiteral("body"), crlfBody},
                                    {QStringLiteral("bcc"), bcc.join(u',')}})
    if (!value.isEmpty()) fields.append(name + u'=' + encoded(value));
  QUrl link;
  link.setScheme(QStringLiteral("mailto"));
  // The text is already encoded, so strict mode is used; the tolerant default is meant for input
  // that may need correcting.
  link.setPath(encoded(to.trimmed()), QUrl::StrictMode);
  if (!fields.isEmpty()) link.setQuery(fields.join(u'&'), QUrl::StrictMode);
  return link;
}

QStringList mailtoAddresses(const QList<MailRow>& rows) {
  QStringList addresses;
  // The limit counts rows, not addresses: with 10 blank rows among the first 90 the link gets 80,
  // and row 91 is not drawn in to fill up.
  for (const MailRow& row : rows.mid(0, kMailtoAddressLimit))
    if (!xIsBlank(row.address)) addresses.append(row.address.trimmed());
  return addresses;
}
