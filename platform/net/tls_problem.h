#pragma once

#include <QString>
#include <QStringView>

// What went wrong with a server's certificate, named the same way by every
// client that speaks TLS (mail, e-tax, FTP uploads, the cash-receipt
// approval and the bank link), so the office knows what to fix.
namespace net {

enum class TlsProblem {
  Untrusted,  // no authority the program trusts vouches for it (self-signed, unknown issuer)
  Expired,    // its validity period has ended
  NotYetValid,  // its validity period has not begun (a clock set wrong, here or there)
  WrongHost,  // issued for another host than the one connected to
  Other,      // the handshake failed otherwise
};

// The problem for the user, in one sentence without a final period.
QString tlsProblemText(TlsProblem problem);

// The problem a TLS library's error text names (libcurl's error buffer,
// OpenSSL's verify messages); Other when it names none of the others.
TlsProblem tlsProblemOfText(QStringView detail);

// detail in brackets, then the problem it names, for the user. The problem
// comes last, so that a message box that shortens a long line in its middle
// still shows it.
QString tlsFailureText(const QString& detail);

}  // namespace net
