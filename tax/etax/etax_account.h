#pragma once

#include <QString>

#include <optional>

class EtaxService;
struct EtaxSettings;

// The member's business at the e-tax service, as the link screen asks for
// it: membership, balance and unit costs, the certificate, and the
// addresses of the service's member pages. Each call blocks until the
// service answers (run it through awaitPeer); transport failures and SOAP
// faults throw Failure(IoError) as EtaxService says. A negative code is
// an answer: its text comes from errorText().

// "answer : text of the answer" for a negative code.
QString errorText(const EtaxService& service, qint64 answer);

// The issue state of the invoice under key (GetTaxInvoiceState's
// BarobillState); nullopt when the service gives no state for it.
std::optional<qint64> invoiceState(const EtaxService& service, const QString& corpNum, const QString& key);

// CheckCorpIsMember of the page's business number, and the message for its
// answer; notMember when the answer invites a sign-up.
struct MembershipCheck {
  qint64 answer = 0;
  bool notMember = false;
  QString message;
};
MembershipCheck checkMembership(const EtaxService& service, const EtaxSettings& page);

// RegistCorp with the page's values (sentMemberValues). The service's code.
qint64 registerMember(const EtaxService& service, const EtaxSettings& page);

// UpdateCorpInfo, then UpdateUserInfo, then with changePassword
// UpdateUserPWD, stopping at the first negative code, which it returns;
// else the last code.
qint64 updateMember(const EtaxService& service, const EtaxSettings& page, bool changePassword);

// The balance (64 bits) and the unit costs of a tax invoice (ChargeCode 1)
// and of a text message (ChargeCode 11), each a code.
struct EtaxBalance {
  qint64 balance = 0;
  qint64 invoiceCost = 0;
  qint64 messageCost = 0;
};
EtaxBalance readBalance(const EtaxService& service, const QString& corpNum);

// The member pages the screen opens.
enum class EtaxPage { LinkedDocuments, SalesBox, CashCharge, MemberHome, Certificate, Seal };
// The address of page for the member of settings (its ID and password).
// The page is opened logged in, so only an https address is given (plain
// http only on this PC itself); any other answer, an error code among
// them, throws Failure(IoError) naming it.
QString pageAddress(const EtaxService& service, const EtaxSettings& settings, EtaxPage page);

// The certificate's expiry as the service gives it, or "등록된 인증서가
// 없습니다" for its answer "-31100".
QString certificateExpiry(const EtaxService& service, const QString& corpNum);
