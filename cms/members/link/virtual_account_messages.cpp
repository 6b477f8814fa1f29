#include "cms/members/link/virtual_account_messages.h"

#include "platform/text/cp949.h"

namespace {

QByteArray field(const QString& text, int width) {
  const QByteArray bytes = cp949::encode(text);
  return bytes.left(cp949::cutPoint(bytes, width)).leftJustified(width, ' ');
}

QByteArray blanks(int width) { return QByteArray(width, ' '); }

// Positions 1-80 of every request.
QByteArray requestHead(const QString& userId, const char* service, const char* operation) {
  return "R" + field(userId, 8) + service + operation + blanks(64);
}

// Positions 81-135 of the query and cancellation (and 81-135 of the issue).
QByteArray accountPart(const QString& uniqueId, const QString& bankCode, const QString& depositor) {
  return field(uniqueId, 20) + field(bankCode, 2) + field(depositor, 20) + "N0" + blanks(11);
}

QString virtualAccountMessagesBankCodeOf(const QString& bank) { return bank.left(2); }

QString cut(QByteArrayView line, int position, int width) {
  return cp949::decode(line.sliced(qMin<qsizetype>(position - 1, line.size())).first(
      qMin<qsizetype>(width, qMax<qsizetype>(0, line.size() - (position - 1)))));
}

}  // namespace

QByteArray virtualStartMessage(const VirtualLogin& login, const char* service) {
  return "S" + field(login.userId, 8) + field(login.password, 8) + field(login.credential, 8) +
         field(login.credential, 8) + service + blanks(98);
}

QByteArray virtualIssueRequest(const QString& userId, const QString& uniqueId, const QString& bank,
                               const QString& depositor) {
  return requestHead(userId, kVirtualAccountService, kIssueOperation) +
         accountPart(uniqueId, virtualAccountMessagesBankCodeOf(bank), depositor) + "N20991225N" + blanks(20);
}

QByteArray virtualQueryRequest(const QString& userId, const QString& uniqueId, const QString& depositor) {
  return requestHead(userId, kVirtualAccountService, kQueryOperation) + accountPart(uniqueId, QString(), depositor);
}

QByteArray virtualCancelRequest(const QString& userId, const QString& uniqueId, const QString& bank,
                                const QString& depositor) {
  return requestHead(userId, kVirtualAccountService, kCancelOperation) +
         accountPart(uniqueId, virtualAccountMessagesBankCodeOf(bank), depositor);
}

QByteArray depositListRequest(const QString& userId, const QString& date) {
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
  return {cut(line, 17, 20), cut(line, 37, 1),  cut(line, 38, 8),  cut(line, 46, 2),
          cut(line, 48, 15), cut(line, 63, 12), cut(line, 75, 10), cut(line, 85, 20)};
}

VirtualAccountLine parseAccountLine(const QString& line) {
  const QByteArray bytes = cp949::encode(line);
  return {cut(bytes, 37, 2), cut(bytes, 39, 20), cut(bytes, 59, 15)};
}
