#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The messages of the card-payment service, as CP949 bytes on the wire:
// 398 bytes of fixed-width fields and CR LF, both ways 400 bytes. Every
// field is cut or blank-padded on the right to its width in bytes, never
// splitting a two-byte character, so a field given too long or too short
// never moves the fields after it. Positions in comments are 1-based.
// Stateless and thread-safe; a text CP949 cannot hold throws
// Failure(InvalidArgument).

inline constexpr int kCardMessageLength = 400;

struct CardLogin {
  QString userId;
  QString password;
  QString credential;
};

// The fields of a charge (kind "N") as the message takes them: dots,
// dashes and commas already removed (normalizeCardCharge).
struct CardCharge {
  QString date;         // yyyymmdd
  QString sequence;     // 6 digits
  QString consent;      // 1
  QString memberNo;     // the member's unique id
  QString holder;
  QString cardNo;
  QString expiryYear;   // 4
  QString expiryMonth;  // 2
  QString birthNo;      // birth date or business number
  QString consentText;
  QString amount;
  QString mobile;
  QString mail;
};

// The field texts as a charge sends them: "." out of the date, "-" out of
// the card, birth and mobile numbers, "," out of the amount.
CardCharge normalizeCardCharge(const CardCharge& charge);

QByteArray cardChargeMessage(const CardLogin& login, const CardCharge& charge);
// Query "S" of the approval of date (yyyymmdd) and sequence.
QByteArray cardQueryMessage(const CardLogin& login, const QString& date, const QString& sequence);
// Cancel "C" of the approval approvalNo of date and sequence.
QByteArray cardCancelMessage(const CardLogin& login, const QString& date, const QString& sequence,
                             const QString& approvalNo);

// The 21 fields of a reply, in the order the screens list them.
inline constexpr int kCardReplyFieldCount = 21;
struct CardReplyField {
  QString label;  // as shown, e.g. "승인일"
  QString value;  // as received, blanks kept
};
struct CardReply {
  CardReplyField fields[kCardReplyFieldCount];

  // By position in the list: 0 approval date, 1 sequence, 3 the member
  // number the charge carried, 4 card holder, 5 card number, 10 amount, 13
  // whether the approval was completed ("Y"), 15 approval number, 19 and
  // 20 the result code and message.
  const QString& value(int index) const { return fields[index].value; }
  QString approvalDate() const { return value(0).trimmed(); }
  QString sequence() const { return value(1).trimmed(); }
  QString memberNo() const { return value(3).trimmed(); }
  QString holder() const { return value(4).trimmed(); }
  QString cardNo() const { return value(5).trimmed(); }
  QString amount() const { return value(10).trimmed(); }
  QString approvalCompleted() const { return value(13).trimmed(); }
  QString approvalNo() const { return value(15).trimmed(); }
  // "E101 한도초과": the code and message the service gave.
  QString result() const { return (value(19).trimmed() + u' ' + value(20).trimmed()).trimmed(); }
};

// The fields of a 400-byte reply (positions 46-368; 1-45 are not read).
CardReply parseCardReply(QByteArrayView reply);

// Checks a reply: true for 400 bytes with "Y" at 344. Otherwise error is
// "Length error:" and the length, or the service's code and message
// (positions 345-378, trimmed).
bool checkCardReply(QByteArrayView reply, QString& error);

// A card number as the screens and the history show it: "****" and its
// characters from the fifth on; blank stays blank.
QString maskedCardNo(const QString& cardNo);

// The reply's fields as a message lists them: per field the label padded
// with blanks to 13 bytes, the value (the card number masked) and a line
// break.
QString cardReplyListing(const CardReply& reply);
