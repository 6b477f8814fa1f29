#pragma once

#include "platform/net/tls_problem.h"

#include <QList>
#include <QSslError>

// What the TLS stand-ins of the vendor libraries (Qt's sockets) make of a
// failed handshake's errors. For their source files only.
namespace vendor {

// The first certificate problem among errors that tlsProblemText names;
// Other when none is one of them.
inline net::TlsProblem tlsProblemOf(const QList<QSslError>& errors) {
  for (const QSslError& error : errors) {
    switch (error.error()) {
      case QSslError::CertificateExpired:
        return net::TlsProblem::Expired;
      case QSslError::CertificateNotYetValid:
        return net::TlsProblem::NotYetValid;
      case QSslError::HostNameMismatch:
        return net::TlsProblem::WrongHost;
      case QSslError::SelfSignedCertificate:
      case QSslError::SelfSignedCertificateInChain:
      case QSslError::UnableToGetLocalIssuerCertificate:
      case QSslError::UnableToGetIssuerCertificate:
      case QSslError::UnableToVerifyFirstCertificate:
      case QSslError::CertificateUntrusted:
      case QSslError::CertificateRejected:
        return net::TlsProblem::Untrusted;
      default:
        break;
    }
  }
  return net::TlsProblem::Other;
}

}  // namespace vendor
