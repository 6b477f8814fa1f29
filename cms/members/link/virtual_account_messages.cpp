/*
 * Builds the fixed-width requests of the virtual-account service and reads its D lines back into
 * structs. Requests are joined from padded fields, literal codes and runs of blanks, so each part
 * must keep its exact width or everything after it shifts. Reading goes the other way: fields are
 * cut out by position, and a short line gives short or empty fields instead of failing. No state
 * is kept between calls.
 */
#include "cms/members/link/virtual_account_messages.h"

#include "platform/text/cp949.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

QByteArray field(const QString& text, int width) {
  const QByteArray bytes = cp949::encode(text);
  // Cut before padding: a two-byte character across the limit is dropped whole and a blank fills
  // the gap. One ASCII letter and ten Hangul make 21 bytes; at width 20 the cut falls at 19 and
  // one blank follows.
  return bytes.left(cp949::cutPoint(bytes, width)).leftJustified(width, ' ');
}

QByteArray blanks(int width) { return QByteArray(width, ' '); }

// Positions 1-80 of every request.
QByteArray requestHead(const QString& userId, const char* service, const char* operation) {
  // 1 + 8 + 4 + 3 + 64 = 80 bytes, given a 4-character service and a 3-character operation;
  // neither is padded here.
  return "R" + field(userId, 8) + service + operation + blanks(64);
}

// Positions 81-135 of the query and cancellation (and 81-135 of the issue).
QByteArray accountPart(const QString& uniqueId, const QString& bankCode, const QString& depositor) {
  return field(uniqueId, 20) + field(bankCode, 2) + field(depositor, 20) + "N0" + blanks(11);
}

QString virtualAccountMessagesBankCodeOf(const QString& bank) { return bank.left(2); }

// Bytes [position, position + width) of line (1-based), as far as it
// reaches.
QByteArrayView virtualLineBytes(QByteArrayView line, int position, int width) {
  // Both start and length are clamped because sliced() must stay inside the view. In a 70-byte
  // line, position 63 with width 12 gives the last 8 bytes; a position past the end gives an empty
  // view.
  const qsizetype from = qMin<qsizetype>(position - 1, line.size());
  return line.sliced(from, qMin<qsizetype>(width, line.size() - from));
}

// A text field of a line; replaced is set when a character was turned.
QString virtualLineText(QByteArrayView line, int position, int width, bool& replaced) {
  return cp949::decodeReplacing(virtualLineBytes(line, position, width), &replaced);
}

// An amount field: digits after an optional sign and blanks.
std::optional<qint64> virtualLineAmount(QByteArrayView line, int position, int width) {
  QByteArrayView text = virtualLineBytes(line, position, width).trimmed();
  const bool negative = text.startsWith('-');
  if (negative || text.startsWith('+')) text = text.sliced(1).trimmed();
  // Fifteen digits always fit a qint64, so the conversion below cannot overflow. "- 500" reads as
  // -500, while a lone sign, a blank field or "1,000" gives no value.
  if (text.isEmpty() || text.size() > 15 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const qint64 amount = text.toLongLong();
  return negative ? -amount : amount;
}

}  // namespace

QByteArray virtualStartMessage(const VirtualLogin& login, const char* service) {
  return "S" + field(login.userId, 8) + field(login.password, 8) + field(login.credential, 8) +
         field(login.credential, 8) + service + blanks(98);
}

QByteArray virtualIssueRequest(const QString& userId, const QString& uniqueId, const QString& bank,
                               const QString& depositor) {
  // 80 + 55 + 10 + 20 = 165 bytes.
  return requestHead(userId, kVirtualAccountService, kIssueOperation) +
         accountPart(uniqueId, virtualAccountMessagesBankCodeOf(bank), depositor) + "N20991225N" + blanks(20);
}

QByteArray virtualQueryRequest(const QString& userId, const QString& uniqueId, const QString& depositor) {
  // The empty bank code becomes two blanks, which keeps the depositor at position 103 as in the
  // other requests.
  return requestHead(userId, kVirtualAccountService, kQueryOperation) + accountPart(uniqueId, QString(), depositor);
}

QByteArray virtualCancelRequest(const QString& userId, const QString& uniqueId, const QString& bank,
                                const QString& depositor) {
  return requestHead(userId, kVirtualAccountService, kCancelOperation) +
         accountPart(uniqueId, virtualAccountMessagesBankCodeOf(bank), depositor);
}

QByteArray depositListRequest(const QString& userId, const QString& date) {
  // Both forms take 9 bytes, so the total stays 80 + 9 + 46 = 135.
  const QByteArray which = date.isEmpty() ? "A" + blanks(8) : "D" + field(date, 8);
  return requestHead(userId, kDepositListService, kDepositListOperation) + which + blanks(46);
}

QByteArray virtualAcknowledgement(const QString& userId, const char* service, const char* operation) {
  return "T" + field(userId, 8) + service + operation + blanks(102) + "\r\n";
}

QByteArray virtualClosingMessage(const QString& userId, const char* service) {
  return "E" + field(userId, 8) + service + blanks(122);
}

VirtualDeposit parseDepositLine(QByteArrayView line) {
  VirtualDeposit deposit;
  // One flag for the whole line: each text field below reports into it.
  bool& replaced = deposit.replaced;
  deposit.uniqueId = virtualLineText(line, 17, 20, replaced);
  // A line that ends before position 37 gives an empty kind and so counts as a cancellation too.
  deposit.cancellation = virtualLineBytes(line, 37, 1) != "D";
  deposit.date = virtualLineText(line, 38, 8, replaced);
  deposit.bankCode = virtualLineText(line, 46, 2, replaced);
  deposit.account = virtualLineText(line, 48, 15, replaced);
  const std::optional<qint64> amount = virtualLineAmount(line, 63, 12);
  // Tells a real amount of 0 from one that could not be read, since both are stored as 0.
  deposit.amountRead = amount.has_value();
  // A cancellation takes money back, whatever sign the line gives it.
  deposit.amount = deposit.cancellation ? -std::abs(amount.value_or(0)) : amount.value_or(0);
  deposit.sequence = virtualLineText(line, 75, 10, replaced);
  deposit.depositor = virtualLineText(line, 85, 20, replaced);
  return deposit;
}

VirtualAccountLine parseAccountLine(QByteArrayView line) {
  VirtualAccountLine account;
  account.bankCode = virtualLineText(line, 37, 2, account.replaced);
  account.holder = virtualLineText(line, 39, 20, account.replaced);
  account.account = virtualLineText(line, 59, 15, account.replaced);
  return account;
}
