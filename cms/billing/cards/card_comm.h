#pragma once

#include "cms/billing/cards/card_messages.h"
#include "cms/members/link/bank_link_channel.h"

#include <QString>

// TCardComm: the client of the card-payment service. Each operation opens
// one connection through a TCardLib, sends one message, checks the one
// reply and closes the connection; nothing is retried. The wait goes
// through awaitPeer (foundation/net/peer_wait.h), so a window stays
// responsive while the service answers; a stop asked for in that wait
// before the message goes out sends nothing, one asked for later lets the
// exchange end (stopAsked() tells either). The channel's numbered failure
// messages go to the notifier.
//
// Use: a fresh object (or one per run), Init, fill the request fields, one
// operation. Operations return true when the service approved; otherwise
// the error text says why ("MsgSend error(S)", "Length error:" and the
// reply's length, the service's code and message, "작업을 중단하였습니다"
// for a stop before sending), or is left as the caller gave it when the
// connection could not be opened (the channel has shown its message);
// outcome() tells these apart. Operations normalise
// the request fields in place (dots, dashes, commas removed) before
// sending. User-interface thread; not thread-safe.
class TCardComm {
 public:
  explicit TCardComm(BankLinkNotifier notifier);

  // Takes the login (bank_link_settings.h).
  void Init();
  // The operations go under identity (cardRequestIdentity's text, as a
  // request or a bill kept it): its user ID in the message in place of
  // this PC's, and only to a service whose host names what its host named,
  // or that the data folder records as the same service (same_service.h;
  // else nothing goes out: NotConnected, the error saying so whole). Empty:
  // this PC's own.
  void goUnder(const QString& identity, const QString& dataFolder) {
    m_under = identity;
    m_dataFolder = dataFolder;
  }

  // The request.
  QString Date;         // "YYYY.MM.DD" or "YYYYMMDD"
  QString Sequence;     // 6 digits
  QString Consent;      // "N" in the charge run
  QString MemberNo;     // the bill's BCMS91
  QString Holder;       // SLCMS72
  QString CardNo;       // SLCMS73
  QString ExpiryYear;   // 4
  QString ExpiryMonth;  // 2
  QString BirthNo;      // SLCMS75
  QString ConsentText;  // empty in the charge run
  QString Amount;       // BCMS96
  QString Mobile;       // SLCMS53
  QString Mail;         // SLCMS54
  QString ApprovalNo;   // cancel

  // The reply of the last successful query.
  CardReply Reply;

  // Charge "N" of Amount on the card.
  bool RequestCharge(QString& error);
  // Query "S" of the approval of Date and Sequence; fills Reply.
  bool QueryApproval(QString& error);
  // Cancel "C" of the approval ApprovalNo of Date and Sequence.
  bool CancelCharge(QString& error);

  // Removes the dots, dashes and commas a charge message leaves out from
  // the request fields (RequestCharge does it first).
  void NormalizeCharge();

  // How the last operation ended.
  enum class Outcome {
    NotConnected,  // the connection could not be opened; nothing went out
    Stopped,       // the user stopped the wait before the message went out
    NotSent,       // sending the message failed, possibly after part or
                   // all of it went out: the service may have acted on it
    NoReply,       // the message went out but no valid reply came: the
                   // service may have acted on it
    Refused,       // the service answered no
    Approved,
  };
  Outcome outcome() const { return m_outcome; }
  // The result code of the last reply of 400 bytes (positions 345-348,
  // trimmed); empty without one.
  const QString& resultCode() const { return m_resultCode; }
  // Whether the user asked to stop while the last operation waited.
  bool stopAsked() const { return m_stopAsked; }

 private:
  CardCharge charge() const;
  // The login the message carries: this PC's, its user ID the identity's.
  CardLogin login() const;
  bool exchange(const QByteArray& message, QString& error, bool keepReply);

  BankLinkNotifier m_notifier;
  CardLogin m_login;
  Outcome m_outcome = Outcome::NotConnected;
  QString m_resultCode;
  bool m_stopAsked = false;
  QString m_under;
  QString m_dataFolder;
};
