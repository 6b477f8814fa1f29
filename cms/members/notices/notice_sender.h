#pragma once

#include <QString>

#include <functional>

class SmsHandover;

// TTransComm: the collection notices of one member by SMS. It loads the
// notice settings (templates with field words, switches, sender numbers;
// section NH of the per-PC SLUSER.INI), fills a template for the member in
// its fields, hands one SMS request to the messaging subsystem (SmsHandover)
// and logs a notice as one row of SLTRANS.DBF. No window of its own: a
// group run's first message is confirmed through the callback the caller
// gives (screens pass xAsk). One object per command (a group run, one
// individual SMS, one record notice). Engine failures throw Failure.
// User-interface thread only.
//
// Kinds: "10"/"20" individual message, "11" completed / arrived, "13"
// requested, "15" failed, "21" account issued, "22" cancelled, "23"
// changed. Methods: "1" auto-transfer, "2" virtual account, "3" card, "4"
// cash and other.
class TTransComm {
 public:
  // handover: the SMS hand-over; none: nothing can be sent.
  explicit TTransComm(SmsHandover* handover);

  // Asks the question of a group run's first message; true to go on.
  std::function<bool(const QString& question)> Confirm;

  // Settings (LoadSettings).
  QString CashMsgOk1, CashMsgOk2, CashMsgOk3, CashMsg1, CashMsg2, CashMsg3, CashMobile, CashNameOk;
  QString VirtMsgOk1, VirtMsgOk2, VirtMsgOk3, VirtMsg1, VirtMsg2, VirtMsg3, VirtMobile;
  bool GroupConfirmed = false;

  // The member (caller).
  QString MemberKey, CustomerCode, CustomerName, CustomerInfo, Mobile, Contract, BillMonth, EventDate, EventRef,
      Amount, BankName, AccountNo, Holder;

  // Reads the fifteen settings (defaults "N", "_", "Y" as stored nowhere)
  // and clears GroupConfirmed. The LOG folder is created when missing.
  void LoadSettings();

  // The template of kind and method with the member's field words
  // replaced, in a fixed order (a word inside a value inserted earlier is
  // replaced in its turn); "" for a pair without a template or with the
  // unset template "_".
  QString FillMessage(const QString& kind, const QString& method) const;

  enum class Notice { Sent, NotSent, Refused };
  // One notice to the member. A group run asks Confirm once, at its first
  // member, showing the filled template; a refusal gives Refused (nothing
  // sent, the caller stops its run). A group notice goes out at once. The
  // message is the template when the method's first switch is "Y"; an empty
  // message is not sent (NotSent), nor is a request the hand-over did not
  // take. Sent: log it (LogSend).
  Notice SendNotice(bool group, const QString& kind, const QString& method);

  // Opens the SMS sender for the member, for the user to edit and send
  // (a virtual-account notice preset with its template when the switch is
  // on). True when the sender screen took the request: log it then.
  bool SendSingle(const QString& kind, const QString& method);

  // Appends the notice's row to SLTRANS.DBF, dated now.
  void LogSend(const QString& kind, const QString& method);

 private:
  // A sender number as the request takes it: "" for blanks or the unset "_".
  static QString senderNumber(const QString& stored);

  SmsHandover* m_handover;
};

// The words of a kind and of a method, as the notice history shows them.
QString noticeKindWord(const QString& kind);
QString noticeMethodWord(const QString& method);
