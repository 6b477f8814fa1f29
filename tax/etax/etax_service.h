#pragma once

#include "tax/etax/etax_soap.h"

#include <QString>

#include <atomic>
#include <chrono>

// The client of the e-tax web service: one blocking SOAP call per method
// on the calling thread, each on a fresh connection (nothing is kept
// between calls). HTTPS certificates are verified. Run it off the
// user-interface thread: an answer may take up to the time-out.
//
// Failures: an answer that is a SOAP fault, a transport failure (no
// connection, the time-out), an HTTP error without a fault or an answer
// that cannot be read throw Failure(IoError) with the fault's or the
// transport's text. A negative code is a value, not a failure: the caller
// asks its text with errString().
class EtaxService {
 public:
  // root: the service's root address, ending in "/", also the namespace;
  // certKey: the partner key sent first in every call.
  EtaxService(QString root, QString certKey);

  // The longest wait for one whole call (60 s unless set).
  void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
  // A flag that, once set from another thread, ends the call under way
  // (Failure(IoError)); not owned, may be null.
  void setStop(const std::atomic_bool* stop) { m_stop = stop; }

  // Calls operation (one of etaxOperations()) with arguments for its
  // parameters after CERTKEY; returns the answer's result. Nothing goes out
  // under the built-in certificate key or with the office named by a
  // placeholder (a business number of zeros, "회사명", "대표자명", in the
  // call's parameters or as an invoice's invoicer): Failure(InvalidArgument)
  // naming the setting to fill, before any connection.
  SoapAnswer call(const QString& operation, const QList<SoapArgument>& arguments) const;

  // call() read as an integer; Failure(IoError) when the result is not one.
  qint64 callCode(const QString& operation, const QList<SoapArgument>& arguments) const;

  qint64 checkMgtNumIsExists(const QString& corpNum, const QString& key) const;
  qint64 registTaxInvoice(const QString& corpNum, const TaxInvoice& invoice) const;
  qint64 updateTaxInvoice(const QString& corpNum, const TaxInvoice& invoice) const;
  qint64 deleteTaxInvoice(const QString& corpNum, const QString& key) const;
  qint64 attachFileByFTP(const QString& corpNum, const QString& key, const QString& fileName,
                         const QString& displayFileName) const;
  // The service's text for the negative code.
  QString errString(qint64 code) const;

 private:
  QString m_root;
  QString m_certKey;
  std::chrono::milliseconds m_timeout{60000};
  const std::atomic_bool* m_stop = nullptr;
};
