#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The messages of the virtual-account service, as CP949 bytes on the wire.
// Text fields are cut or blank-padded on the right to their width in bytes,
// never splitting a two-byte character. Positions in comments are 1-based.
// Stateless and thread-safe; a text CP949 cannot hold throws
// Failure(InvalidArgument).

// Service codes and operations.
inline constexpr char kVirtualAccountService[] = "1000";
inline constexpr char kDepositListService[] = "2000";
inline constexpr char kIssueOperation[] = "110";
inline constexpr char kQueryOperation[] = "410";
inline constexpr char kCancelOperation[] = "200";
inline constexpr char kDepositListOperation[] = "100";

struct VirtualLogin {
  QString userId;
  QString password;
  QString credential;
};

// Start message S (135 bytes).
QByteArray virtualStartMessage(const VirtualLogin& login, const char* service);
// Request R for an issue (165 bytes), a query or a cancellation (135).
// bank: "code name"; its first two characters are sent.
QByteArray virtualIssueRequest(const QString& userId, const QString& uniqueId, const QString& bank,
                               const QString& depositor);
QByteArray virtualQueryRequest(const QString& userId, const QString& uniqueId, const QString& depositor);
QByteArray virtualCancelRequest(const QString& userId, const QString& uniqueId, const QString& bank,
                                const QString& depositor);
// Request R for the deposit list (135 bytes): of the date "yyyymmdd", or
// every pending deposit when date is empty.
QByteArray depositListRequest(const QString& userId, const QString& date);
// T acknowledgement (120 bytes, ending in CR LF).
QByteArray virtualAcknowledgement(const QString& userId, const char* service, const char* operation);
// Closing message E (135 bytes).
QByteArray virtualClosingMessage(const QString& userId, const char* service);

// What the lines a peer sends are read into: every text field with the
// characters CP949 cannot hold turned into '?' (cp949::decodeReplacing), so
// a deposit or an account the bank sent is never lost for a bad character;
// replaced tells that one was.

// One deposit of the deposit list, read from its D line.
struct VirtualDeposit {
  QString uniqueId;           // 20
  bool cancellation = false;  // kind "C" (any kind but "D"): a deposit taken back
  QString date;               // yyyymmdd
  QString bankCode;           // 2
  QString account;            // 15
  // In won: the line's amount, whatever its sign, made negative for a
  // cancellation; 0 when the line's amount is no number (amountRead false).
  qint64 amount = 0;
  bool amountRead = true;
  QString sequence;   // 10, as received
  QString depositor;  // 20
  bool replaced = false;
};
VirtualDeposit parseDepositLine(QByteArrayView line);

// The account of a D line of the issue and query replies (positions 37-38,
// 39-58, 59-73).
struct VirtualAccountLine {
  QString bankCode;
  QString holder;
  QString account;
  bool replaced = false;
};
VirtualAccountLine parseAccountLine(QByteArrayView line);

// The remark of a history row whose line held characters CP949 cannot hold,
// and the message that tells the user the account was stored all the same.
inline const QString kReplacedCharactersRemark = QStringLiteral("<글자대체>");
inline const QString kReplacedAccountMessage =
    QStringLiteral("은행이 보낸 계좌정보에 쓸 수 없는 글자가 있어 '?'로 바꾸어 저장하였습니다.");
