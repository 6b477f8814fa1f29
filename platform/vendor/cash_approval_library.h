#pragma once

#include "platform/net/tls_problem.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The cash-receipt approval library: the nine functions through which the
// cash-receipt link asks the national cash-receipt service to approve,
// cancel or undo a receipt and to confirm a merchant's registration. The
// library is prepared before every request (server, log, cipher flag,
// merchant codes, in the order the caller chooses) and then asked once.
//
// Texts go to the service as CP949; numbers as 32-bit signed integers.
// Replies are fixed-width CP949 records (below). Not thread-safe: one
// object per thread, one request at a time.

namespace vendor {

// The thirteen arguments of a request after its reply buffer, in order
// (the buffer is the first argument of the call).
struct CashApprovalRequest {
  qint32 unit = 1;         // 2
  qint32 supply = 0;       // 3
  qint32 vat = 0;          // 4
  qint32 service = 0;      // 5
  qint32 kind = 0;         // 6: 0 personal, 1 business
  qint32 cancel = 0;       // 7: 0 issue, 1 cancellation
  QString idNo;            // 8: digits only
  qint32 count = 1;        // 9
  QString stamp;           // 10: "YYYYMMDDHHMMSS"
  QString origApprovalNo;  // 11
  QString origDate;        // 12: "YYYYMMDD"
  QString reason;          // 13
};

// Return codes of the request functions.
inline constexpr int kCashApprovalSent = 0;
inline constexpr int kCashApprovalSendError = -1;
inline constexpr int kCashApprovalTimeout = -2;
inline constexpr int kCashApprovalMessageError = -3;
inline constexpr int kCashApprovalCipherError = -4;
inline constexpr int kCashApprovalAutoCancelled = -5;

class CashApprovalLibrary {
 public:
  // The request reply: approval number (9), not read (20), result code (4,
  // "0000" accepted), message (20). The registration reply: merchant name
  // (20), result code (4), message (20).
  static constexpr int kRequestReplySize = 53;
  static constexpr int kRegistrationReplySize = 44;

  virtual ~CashApprovalLibrary() = default;

  virtual void SetServerA(const QString& server, qint32 port) = 0;
  // on 1: log each request's function, time and return code to path.
  virtual void SetLogFileA(qint32 on, const QString& path) = 0;
  virtual void SetEncrypt(const QString& flag) = 0;
  virtual void SetBussinessCode(const QString& merchantNo) = 0;
  virtual void SetCorpNum(const QString& code) = 0;
  virtual void SetJumCode(const QString& merchantNo) = 0;

  // Issue or cancellation (request.cancel). reply receives exactly
  // kRequestReplySize bytes when the call returns 0, else stays as it was.
  virtual qint32 CaUserRequest(QByteArray& reply, const CashApprovalRequest& request) = 0;
  // The network cancel of a request the service cancelled automatically;
  // request.stamp is that request's stamp.
  virtual qint32 CaUserCancelRequest(QByteArray& reply, const CashApprovalRequest& request) = 0;
  // The merchant's registration; reply receives kRegistrationReplySize
  // bytes when the service answered.
  virtual qint32 CaAuthOpenRequestA(QByteArray& reply) = 0;

  // Of this build's library: what failed in the TLS handshake of the last
  // request that returned kCashApprovalCipherError (the server's
  // certificate untrusted, expired or another host's).
  virtual net::TlsProblem lastTlsProblem() const = 0;
  // Of this build's library: whether any byte of the last request's line
  // may have reached the server. False when no server was set, the
  // connection was refused or never made, the server's certificate was
  // refused, or the line could not be made: the service cannot have acted
  // on it.
  virtual bool lastRequestLeft() const = 0;
};

// The library that runs here: every request is one TLS connection to the
// server of SetServerA (the server's certificate verified against the
// system's authorities, or against the certificates of caFile when it is
// not empty). It sends one CP949 line, its fields separated by TAB and the
// line ended by CR LF: the function's name, the prepared settings (the
// cipher flag, business code, corporation code and merchant code), then the
// call's arguments after the buffer in order (none for the registration
// check). The server answers the return code as text, a TAB and the reply
// of exactly its size.
//
// Return codes: -1 no server set, or no connection; -2 no whole answer
// within 10 seconds; -3 a field that CP949 cannot hold, or that holds a TAB
// or a line break; -4 the TLS handshake failed; else the server's code. The
// line is written only once the handshake is done (lastRequestLeft). The
// wire is enciphered whatever SetEncrypt says. The log never holds an
// identification number.
std::unique_ptr<CashApprovalLibrary> newCashApprovalLibrary(const QString& caFile);

// The server's answer as far as it has come: the return code as text, a
// TAB and the reply of exactly replySize bytes (what follows is not read).
struct CashApprovalAnswer {
  enum class State {
    Incomplete,  // more bytes are needed
    Complete,    // code and reply are read
    Broken,      // no answer can come of it: no TAB in the first bytes, or a code that is no number
  };
  State state = State::Incomplete;
  qint32 code = 0;
  QByteArray reply;
};
CashApprovalAnswer readCashApprovalAnswer(QByteArrayView received, int replySize);

}  // namespace vendor
