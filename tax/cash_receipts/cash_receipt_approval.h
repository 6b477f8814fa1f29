#pragma once

#include "tax/cash_receipts/cash_answers.h"
#include "tax/identity/identity_save.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace vendor {
class CashApprovalLibrary;
struct CashApprovalRequest;
}  // namespace vendor

// The cash-receipt approval link: issues and cancels receipts at the
// national cash-receipt service through the approval library
// (platform/vendor/cash_approval_library.h), undoes a request the service
// cancelled automatically, and confirms the merchant's registration. The
// book's cancel command, its send run and the CMS billing batch each make
// one, call it and drop it; it opens no window and writes no row.
//
// What the requests need is loaded when the object is made, from the data
// folder's shared SLECASH.INI, section ECASH (LOG folder, created when
// missing): NO, the merchant's business number as typed ("000-00-00000");
// SERVER, the service's address (empty: every request is refused unsent,
// naming the setting); PORT (5500); CERTFILE, a file of the authorities
// that vouch for the server (empty: the system's). A CERTFILE inside the
// data folder, where any PC or restored archive can put a file, is refused
// (trusted_files.h): every request then fails at once with the message
// naming the setting, and nothing is sent. The library logs to "TEST.TXT" in
// the program's DOC folder.
//
// Requests block the calling thread for up to 10 seconds each; they run
// through awaitPeer (foundation/net/peer_wait.h), so a program with windows
// stays responsive. I/O failures of the settings file throw Failure(IoError).
// Where the office sets the cash-receipt service's host, as a message
// names it.
QString cashHostSetting();

class CashReceiptApprovalLink {
 public:
  // The message a row gets when its identification number holds no digit;
  // no request is made.
  static inline const QString kNoIdNumberMessage = QStringLiteral("신분확인번호 없음");

  explicit CashReceiptApprovalLink(QString dataFolder);
  CashReceiptApprovalLink();  // xDataPath()
  ~CashReceiptApprovalLink();
  CashReceiptApprovalLink(const CashReceiptApprovalLink&) = delete;
  CashReceiptApprovalLink& operator=(const CashReceiptApprovalLink&) = delete;

  // NO as read, and trimmed without its dashes.
  QString MerchantNoText;
  QString MerchantNo;

  // Reads NO into the two fields above.
  void LoadMerchantNo();
  // Whether typed may be saved: ten digits passing their check digit, as
  // the identity's rules take a business number (merchantNumberRefusal);
  // a number the service would be refused under is never kept.
  static bool CheckMerchantNo(const QString& typed);
  // Writes typed as NO and reads it back, unless it is what the screen
  // showed (shown, as read then): under the file's lock, a number another
  // PC saved since is put to ask first (saveIdentityFields). Failure(
  // InvalidArgument) for a text the file cannot hold.
  IdentitySave SaveMerchantNo(const QString& shown, const QString& typed, const ClashQuestion& ask);

  // Issues a receipt for idNo (as stored; only its digits are sent) of
  // kind ("개인" personal, anything else business). True when the service
  // accepted it (code 0 and result "0000"). Outs: the approval number
  // (empty unless the code was 0), the trimmed reply message or the text of
  // the code, and the request stamp "YYYYMMDDHHMMSS", filled in every case.
  // A stamp given (not empty) is the one the request goes under, so that
  // the caller can note it before the request leaves.
  bool IssueCashReceipt(const QString& idNo, const QString& kind, qint32 supply, qint32 vat, QString& approvalNo,
                        QString& message, QString& stamp);
  // Cancels the receipt approved as origApprovalNo on origDate
  // ("YYYY.MM.DD") with these values, for reason. Outs as for the issue,
  // the approval number being the cancellation's.
  bool CancelCashReceipt(const QString& origApprovalNo, const QString& origDate, const QString& idNo,
                         const QString& kind, qint32 supply, qint32 vat, const QString& reason,
                         QString& approvalNo, QString& message, QString& stamp);
  // Undoes the request of stamp that the service cancelled automatically,
  // or whose answer was lost. True when accepted; approvalNo then holds the
  // reply's number. The request undone is an issue, or with origApprovalNo
  // given the cancel of that approval made on origDate ("YYYY.MM.DD").
  bool NetCancel(const QString& idNo, const QString& kind, qint32 supply, qint32 vat, const QString& stamp,
                 QString& approvalNo, QString& message, const QString& origApprovalNo = {},
                 const QString& origDate = {});

  // Asks whether typed (a business number, dashes allowed) is a registered
  // merchant; the result line: "정상: " and the merchant's name, or
  // "오류: " message " (" code ")"; "오류: " and the refusal, unasked, for
  // a number the identity's rules refuse, no server or a certificate file
  // refused.
  QString CheckRegistration(const QString& typed);

  // Why nothing may go out under the settings as read: the merchant number
  // refused by the identity's rules (merchantNumberRefusal: never set,
  // zeros, a wrong check digit), no SERVER set, a CERTFILE refused; empty
  // when requests may go. Each message begins with a few words and a
  // colon ("승인서버 미설정: ...") and names the setting. An issue, cancel
  // or network cancel under refused settings is never sent: its message is
  // those first words, which a row's 20-byte result field holds whole (a
  // row cut short would never show the answer its booking wrote), and
  // lastAnswer() says it was not sent.
  QString settingsRefusal() const;
  // The refusal whole of a request under an identity whose host is not the
  // server set (same_service.h: naming both hosts and the way out); empty
  // when the server is the one it names, or the same service recorded.
  QString otherHostRefusal() const;

  // The text a return code stands for (0: empty; the reply's message is
  // used instead).
  static QString codeText(qint32 code);
  // codeText, except that a failed handshake names what failed of the
  // server's certificate (untrusted, expired, not yet valid, another
  // host's) in a text that fits the result field, and a send error after
  // the request left is named as the connection broken ("연결 끊김").
  QString failureText(qint32 code) const;

  // The service's address as the settings name it.
  const QString& server() const { return m_server; }
  // The requests go under identity (cashRequestIdentity's text, as a
  // request or a receipt kept it): its merchant number in place of the
  // settings' own, and only to a server whose host names what its host
  // named, or one the data folder records as the same service (else
  // settingsRefusal says so). Empty: the settings' own.
  void goUnder(const QString& identity) { m_under = identity; }

  // A request stamp of now, "YYYYMMDDHHMMSS", by the stamp clock.
  static QString newStamp();

  // What the library said of the last request (its return code and
  // result code), or that it was never sent: cash_answers.h reads it.
  const CashWireAnswer& lastAnswer() const { return m_lastAnswer; }

 private:
  void prepare(const QString& merchantNo, bool forRegistration);
  qint32 request(bool networkCancel, vendor::CashApprovalRequest& args, QByteArray& reply);
  bool send(bool networkCancel, vendor::CashApprovalRequest& args, QString& approvalNo, QString& message);
  bool answer(qint32 code, const QByteArray& reply, QString& approvalNo, QString& message);

  QString m_dataFolder;
  QString m_server;
  int m_port = 5500;
  QString m_refusal;  // why the settings are not used; empty when they are
  std::unique_ptr<vendor::CashApprovalLibrary> m_library;
  CashWireAnswer m_lastAnswer{0, {}, true};
  QString m_under;
};

// The clock request stamps are read from: the system's, or one a test
// build gives (a clock put back, stopped). No clock is set in the programs.
using CashStampClock = QDateTime (*)();
void setCashStampClock(CashStampClock clock);

