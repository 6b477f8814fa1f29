#pragma once

#include "platform/net/peer_failure.h"

#include <QByteArray>
#include <QString>

#include <chrono>

// Sends one mail through an SMTP server: one blocking call on the calling
// thread, over a connection of its own that ends with the call.
//
// The connection is protected as the port and the account ask:
// - on the implicit-TLS port (465) TLS starts before the server's greeting;
// - otherwise, with a user name the server must offer STARTTLS and the
//   connection is encrypted before the login, so a password never crosses
//   in clear; a server without it is refused before anything of the
//   account is sent;
// - without a user name the mail, the office's data, is held to the same
//   rule across the network: a server without STARTTLS is refused before
//   the mail is sent; only a server on this PC itself (transport_rule.h)
//   gets it in clear when it offers no STARTTLS.
// Whenever TLS is used the server's certificate is verified against the
// system's authorities (or options.caFile) and must name the host.
namespace net {

struct SmtpAccount {
  QString host;
  int port = 25;  // 0 or less: 25
  // Empty: no login. The password is used only together with a user name.
  QString user;
  QString password;
};

struct SmtpOptions {
  // The longest the whole exchange may take.
  std::chrono::milliseconds timeout{60000};
  // A file of PEM certificates trusted instead of the system's authorities;
  // empty: the system's.
  QString caFile;
  // The port on which TLS starts at once.
  int implicitTlsPort = 465;
  // When set, the exchange ends once it turns true (peer_failure.h).
  const StopFlag* stop = nullptr;
};

// Sends message (the whole mail: header lines, an empty line, the body;
// lines ending in CRLF) from the envelope address from to the envelope
// address to. The message is sent as given, with lines that begin with "."
// escaped on the wire.
// Throws Failure(IoError) with a message for the user naming the server:
// no connection, a refused login, a server without STARTTLS while a user
// name is set or the server is not this PC, a certificate that fails
// (named by its problem: untrusted, expired, another host's), an address
// the server refuses, the time-out. The password never appears in a
// message. A failure of the connection or the time, and a stop, are a
// PeerFailure: when the whole message had gone out, the server may have
// taken it, and the text says that the result is unknown.
// Throws Failure(InvalidArgument) for an empty host, or an address holding
// a line break, "<" or ">".
void sendMail(const SmtpAccount& account, const QByteArray& from, const QByteArray& to,
              const QByteArray& message, const SmtpOptions& options = {});

}  // namespace net
