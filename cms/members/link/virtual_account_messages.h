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

// One deposit of the deposit list, cut from its D line.
struct VirtualDeposit {
  QString uniqueId;   // 20
  QString kind;       // "D" deposit, "C" cancellation of a deposit
  QString date;       // yyyymmdd
  QString bankCode;   // 2
  QString account;    // 15
  QString amount;     // 12, decimal
  QString sequence;   // 10, as received
  QString depositor;  // 20
};
VirtualDeposit parseDepositLine(QByteArrayView line);

// The account of a D line of the issue and query replies (positions 37-38,
// 39-58, 59-73), from the line as the operations hand it out.
struct VirtualAccountLine {
  QString bankCode;
  QString holder;
  QString account;
};
VirtualAccountLine parseAccountLine(const QString& line);
