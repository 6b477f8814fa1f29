#pragma once

#include <QDate>
#include <QString>

#include <optional>

struct EtaxSettings;
struct TaxBookSelection;

// The rules of the e-tax link screen that need no window and no service:
// which rows it sends, how it names an issue state, what it asks of the
// member page and what the balance allows. Pure functions; thread-safe.

// The link states the screen sends: "연동예정" registers, "수정예정" sends
// again under the stored key.
inline constexpr char16_t kEtaxToRegister[] = u"연동예정";
inline constexpr char16_t kEtaxToUpdate[] = u"수정예정";
inline constexpr char16_t kEtaxRegistered[] = u"연동완료";
inline constexpr char16_t kEtaxIssued[] = u"발행완료";
inline constexpr char16_t kEtaxNotToIssue[] = u"발행안함";

// The xBase query of the send targets within the book's selection: the
// rows in either state to send that are tax invoices of a buyer with a
// business number (neither "제외", a statement only, nor a number box left
// blank or filled in part), restricted to the selection's mark (as a literal, quoteLiteral)
// when rows are marked, else to its range condition when one is set.
// Failure(InvalidArgument) for a mark that cannot be quoted.
QString sendTargetQuery(const TaxBookSelection& selection);

// The query of the rows in either state to send within the selection that
// are no send target: "제외", or without a whole business number.
QString setAsideQuery(const TaxBookSelection& selection);

// Why a row in a state to send is no send target (issue kind SLTAX21,
// business number SLTAX04 as stored), or empty when it is one.
QString setAsideReason(const QString& issueKind, const QString& businessNo);

// Whether the service's state of an invoice says it holds the invoice
// registered or issued (1000 to 3999: saved, in progress, issued), so that
// its document is never registered under another key.
bool isHeldState(qint64 state);

// InvoiceStateText: today as "YYYY.MM.DD", then the name the state's first
// decimal digit gives ("1" 임시저장, "2" 발행진행, "3" 발행완료, "4"
// 발행거부, "5" 발행취소); any other first character adds nothing.
QString invoiceStateText(qint64 state, const QDate& today);

// Whether the service's state means issued (3000 to 3999).
bool isIssuedState(qint64 state);

// The member values as the service takes them: every text trimmed, the
// business number (NO) and the resident number (JUMIN) without "-", and
// the address's second line (ADDR2, which the sign-up does not require)
// blank while it holds a placeholder.
EtaxSettings sentMemberValues(const EtaxSettings& page);

// CheckMemberInput: the message of the first member field that is too
// short in CP949 bytes (the texts trimmed, a masked field's separators
// counted), "오류: 사업자등록번호" ... "오류: 패스워드"; empty when all
// pass. A postcode passes with its hyphen ("135-080") or as the five digits
// of a road-name one ("06236"). A box at its placeholder counts as empty,
// a resident number of zeros ("000000-0000000", the one never set) too.
QString memberInputProblem(const EtaxSettings& page);

// What the balance allows: the number of sends of each kind, each only
// when its divisors are known (balance and the costs it needs above 0).
struct EtaxSendCounts {
  std::optional<qint64> invoices;  // balance / cost of a tax invoice
  std::optional<qint64> messages;  // balance / cost of a text message
  std::optional<qint64> both;      // balance / (both costs)
};
EtaxSendCounts etaxSendCounts(qint64 balance, qint64 invoiceCost, qint64 messageCost);
