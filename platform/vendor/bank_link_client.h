#pragma once

#include "platform/net/peer_failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <memory>

// The client library of the bank-transfer network (secured client socket,
// enciphering, key exchange), with the calls the bank-link channel makes, in
// the library's order of arguments. Results follow the library's rule: a
// negative integer is a failure, whose text XC_GETERR (library) or number
// XC_GETSOCKERR (socket layer) then gives.
//
// One object serves one channel: one connection at a time, whose handle is
// what XC_CONNECT returns. Not thread-safe; use it from the thread that made
// it.
namespace vendor {

class BankLinkClient {
 public:
  virtual ~BankLinkClient() = default;

  // Prepares the socket layer.
  virtual int XC_CLNTSOCK_INIT() = 0;
  // The number of the socket layer's last error.
  virtual int XC_GETSOCKERR() const = 0;
  // Connects to address (dotted IPv4 or a host name) and port, waiting at
  // most timeoutSeconds. The handle, or negative.
  virtual int XC_CONNECT(const QByteArray& address, int port, int timeoutSeconds) = 0;
  // Reads the configuration file confFile (zero and one as the channel
  // passes them) and secures the open connection with it.
  virtual int XC_INIT(int zero, const QString& confFile, int one) = 0;
  // The text of the library's last error.
  virtual QString XC_GETERR() const = 0;
  // Enciphers input into out, a buffer of outCapacity bytes. Mode 10 makes
  // the key-exchange request (input empty), mode 20 a data block.
  virtual int XC_ENCODE(int zero, QByteArray* out, int outCapacity, QByteArrayView input, int mode) = 0;
  // Deciphers input into out, a buffer of outCapacity bytes. Without out,
  // input is the key-exchange reply, whose keys the library keeps.
  virtual int XC_DECODE(int zero, QByteArray* out, int outCapacity, QByteArrayView input) = 0;
  // Sends bytes on socket; the count sent, or negative.
  virtual int XC_SEND(int socket, QByteArrayView bytes) = 0;
  // Receives at most count bytes into buffer, waiting for the first of them
  // at most the client's read wait; the count received, 0 when nothing came
  // in time or the peer closed, negative on a socket error.
  virtual int XC_RECV(int socket, char* buffer, int count) = 0;
  virtual void XC_CLOSESOCK(int socket) = 0;
};

// The key-exchange blocks of this build's client: the request it makes, and
// the start of the reply that agrees the keys.
inline constexpr QByteArrayView kBankLinkKeyRequest = "XC-KEY-REQUEST";
inline constexpr QByteArrayView kBankLinkKeyAccept = "XC-KEY-ACCEPT";

// What XC_INIT of this build's client returns when the server's
// certificate is refused (XC_GETERR names the problem): no restart of the
// computer mends it, unlike the library's other failures (-1).
inline constexpr int kBankLinkCertificateRefused = -2;

// This build's client: a TLS connection (QSslSocket) that accepts only the
// server certificate the configuration names, the DER file "Server
// Certificate File" in "Module Directory" with "Cert Mode" 1; any other
// certificate fails XC_INIT with kBankLinkCertificateRefused, another mode
// or a missing file with -1. Inside the TLS layer
// the data blocks pass unchanged, and the key exchange is one request and
// one reply starting with kBankLinkKeyAccept. readWait bounds each XC_RECV.
// Once stop (not owned; may be null) turns true, a wait for the handshake or
// for bytes under way gives up within a tenth of a second as if nothing had
// come, and so does every later one (a connect still takes its own wait).
std::unique_ptr<BankLinkClient> makeBankLinkClient(std::chrono::milliseconds readWait = std::chrono::seconds(10),
                                                   const net::StopFlag* stop = nullptr);

}  // namespace vendor
