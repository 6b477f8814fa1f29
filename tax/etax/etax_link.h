#pragma once

#include "tax/etax/etax_answers.h"
#include "tax/etax/etax_settings.h"
#include "tax/invoices/tax_settings.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

class EtaxService;
struct TTaxBaro;

// The e-tax link: registers, updates and withdraws one invoice of the
// tax-invoice book at the e-tax web service, attaching a transaction
// statement (written from the template SLPRT#T5 into the program's DOC
// folder and sent by FTP) when the option FILE is on. The link screen, the
// book's link cancel and the CMS billing batch each make one; it opens no
// window and writes no table row: the caller records the outcome.
//
// Every operation reloads the settings (etax_settings.h) first; only the
// statement template stays loaded once read. Service calls block: run the
// link off the user-interface thread. Not thread-safe (one object per
// thread).
//
// Outcomes: each send operation returns true when the service took the
// request, with the outs filled (management key, result text, issue date);
// false with the reason in the result text when it did not, or when no
// service address is set, the certificate key is the built-in one or the
// supplier is a placeholder (nothing is then called). A transport failure or
// SOAP fault throws Failure(IoError) with its text; when it ends a
// registration, the key out already holds the key used. Engine failures
// throw Failure.
// Where the office sets the e-tax service's host, as a message names it.
QString etaxHostSetting();

class EtaxLink {
 public:
  // programFolder: holds the DOC folder of the statements; secretFolder:
  // the per-PC settings folder of the secret store.
  EtaxLink(QString programFolder, QString secretFolder);
  // This PC's program folder and per-PC settings folder.
  EtaxLink();

  // The book's settings record (TSGSet); without it every switch is off.
  void setTaxSettings(const TSGSet& book) { m_book = book; }
  // The longest wait for one service call (60 s unless set).
  void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

  // A flag that, once set from another thread, ends the service call under
  // way (Failure(IoError)); not owned, may be null.
  void setStop(const std::atomic_bool* stop) { m_stop = stop; }
  // A client of the service of settings() with this link's time-out and
  // stop.
  EtaxService service() const;

  // The settings as loaded last.
  const EtaxSettings& settings() const { return m_settings; }
  // Why nothing may be called under settings(), in one line: no service
  // address or one without TLS, the built-in certificate key, a
  // placeholder supplier; or, whole, another host than the one the
  // identity gone under names (otherHostRefusal). Empty when calls may go
  // out.
  QString callRefusal() const;
  // The refusal whole of a call under an identity whose host is not the
  // service set (same_service.h: naming both hosts and the way out); empty
  // when the service is the one it names, or the same service recorded.
  QString otherHostRefusal() const;
  // Whether the last register or update took the invoice but could not
  // attach its statement; the result text then says why, and the next
  // update ("수정예정") attaches it again.
  bool attachmentFailed() const { return m_attachmentFailed; }

  // Told the management key a registration will go under, once it is
  // chosen and before the invoice leaves (the caller notes it in the
  // request journal); false keeps the invoice from leaving (the result
  // text is "다른 요청이 진행 중이라 보내지 않음"). May be empty.
  std::function<bool(const QString& key)> KeyChosen;
  // Told that the service took a registration, before its statement goes
  // (statements on). May be empty.
  std::function<void()> Registered;

  // Registers invoice under a fresh management key. Outs: the key
  // (empty when no free key was found), "YYYY.MM.DD" of today or the
  // reason, the record's issue date (empty without a key).
  bool RegistInvoice(const QString& dataFolder, const TTaxBaro& invoice, QString& key, QString& result,
                     QString& issueDate);
  // Sends the edited invoice again under storedKey (trimmed); outs as
  // above, the key out being the trimmed stored key ("연동문서번호없음" when
  // the service does not know it).
  bool UpdateInvoice(const QString& dataFolder, const TTaxBaro& invoice, const QString& storedKey, QString& key,
                     QString& result, QString& issueDate);
  // Withdraws the registration under storedKey (trimmed). Outs: the trimmed
  // key, today or the service's text, an empty issue date.
  bool DeleteInvoice(const QString& dataFolder, const QString& storedKey, QString& key, QString& result,
                     QString& issueDate);

  // What the service answered to the last register, update or delete
  // (etax_answers.h): its code, or that the call was never made (no
  // service set, no free key, a stored key it does not know). A call that
  // threw left no value.
  const EtaxWireAnswer& lastAnswer() const { return m_lastAnswer; }

  // The key check's answer for key, for the answer table (etax_answers.h,
  // EtaxCall::KeyCheck); not sent when no service is set. Transport
  // failures throw Failure(IoError).
  EtaxWireAnswer CheckKey(const QString& dataFolder, const QString& key);

  // Reads dataFolder's SLETAX.INI into settings(), unless the settings are
  // held; under an identity given (goUnder), the business and 종사업장
  // numbers are the identity's, and so is the supplier where the data
  // folder keeps it whole (supplier_sent.h).
  void LoadEtaxSettings(const QString& dataFolder);
  // The calls go under identity (etaxRequestIdentity's text, as a request
  // or a document kept it): its business number and supplier in place of
  // the settings' own, and only to a service whose host names what its host
  // named, or that the data folder records as the same service (else
  // callRefusal says so, whole: otherHostRefusal). Empty: the settings' own.
  void goUnder(const QString& identity) { m_under = identity; }
  // While held, the settings read last stand for every call: a request
  // reads what it goes out under once.
  void holdSettings(bool held) { m_held = held; }
  // Sends the member page (page against opened) by send and keeps what the
  // service took in dataFolder's SLETAX.INI, holding its lock meanwhile
  // (sendMemberPage).
  IdentitySend SendMemberPage(const QString& dataFolder, const EtaxSettings& page, const EtaxSettings& opened,
                              bool setMode, const ClashQuestion& ask, const std::function<bool()>& send);
  // Fills the item entries, totals and summary entry of invoice, whose
  // texts are set, from dataFolder's SLTAXB (and SLTAX13/SLTAX14 of its
  // SLTAX row for the summary).
  void LoadItemLines(const QString& dataFolder, TTaxBaro& invoice) const;
  // Writes the statement file of invoice under key (statementFile(key)),
  // naming the office's identity of dataFolder as the supplier. False, with
  // the reason in problem, when the template is missing.
  bool WriteStatement(const QString& dataFolder, const TTaxBaro& invoice, const QString& key, QString& problem);
  // Stores the statement file of key on the service's FTP host under the
  // name key, over TLS (ftp_client.h). Empty when stored, else why not (a
  // host without TLS is refused with a message naming FTPHOST). The
  // service's answer to the attachment decides, so callers need only name it.
  QString UploadStatement(const QString& key) const;

  // <program>/DOC/<key>.TXT.
  QString statementFile(const QString& key) const;

  // Attaches the statement of the registered invoice under key (written,
  // uploaded, announced to the service); the result text it leaves: today,
  // or why it failed (attachmentFailed() then tells so).
  QString AttachStatement(const QString& dataFolder, const TTaxBaro& invoice, const QString& key);

 private:
  bool serviceSet(QString& result) const;
  // "YYYY.MM.DD" for answer >= 0, else the service's text for it.
  QString resultOf(qint64 answer) const;

  QString m_programFolder;
  QString m_secretFolder;
  TSGSet m_book;
  EtaxSettings m_settings;
  std::chrono::milliseconds m_timeout{60000};
  std::optional<QStringList> m_template;
  const std::atomic_bool* m_stop = nullptr;
  bool m_attachmentFailed = false;
  EtaxWireAnswer m_lastAnswer{std::nullopt, true};
  QString m_under;
  QString m_dataFolder;  // the folder the settings were read from last
  bool m_held = false;
};
