#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The fixed-width records of the CMS account-approval dialogue, as CP949
// bytes. Positions are 1-based byte positions; every field is left-aligned
// and blank-padded (cut to its width without splitting a two-byte
// character). A record ends at its last field: on the wire the channel pads
// it to 183 bytes and adds CR LF, in SM.TXT it stays as built.
//
// No state; thread-safe.

// What fills the login fields of the records.
struct CmsLogin {
  QString userId;      // positions 2-9 of every record
  QString password;    // positions 10-17 of the start record
  QString credential;  // positions 18-25 and 26-33 of the start record
};

// The start record: "S", user ID, password, credential twice, "MEM", the
// work code ("A" send and cancel, "S" receipt check, "R" results) and the
// request date "yyyymmdd".
QByteArray cmsStartRecord(const CmsLogin& login, char workCode, const QString& yyyymmdd);

// The header record: "H", user ID, the number of data records in 6.
QByteArray cmsHeaderRecord(const QString& userId, int count);

// One requested account, as the day's request row holds it.
struct CmsDataFields {
  QString kind;      // "N" new, "U" change, "D" termination
  QString payer;     // payer number
  QString name;      // member name
  qint64 amount = 0; // monthly amount
  QString bank;      // "code name"
  QString account;   // account number
  QString holder;    // account holder
  QString birth;     // holder's birth date or business number
};

// The data record: "D", user ID, kind, payer (20), name (20, cut before a
// two-byte character that would not fit), "01", amount (10), 8 blanks, the
// bank's first two characters, the account without "-" (15), the holder
// (20), the birth number without "-" (13).
QByteArray cmsDataRecord(const QString& userId, const CmsDataFields& fields);

// The trailer record: "T", user ID.
QByteArray cmsTrailerRecord(const QString& userId);

// A reply as the exchanges read it. Its texts never hold a character CP949
// cannot hold: one the service sent (bytes that are not CP949) is turned
// into '?', so that every text can be stored.
class CmsReply {
 public:
  explicit CmsReply(QByteArray bytes) : m_bytes(std::move(bytes)) {}

  bool isEmpty() const { return m_bytes.isEmpty(); }
  // Position 1: 'S', 'H', 'D' or 'T' (0 for an empty reply).
  char type() const { return m_bytes.isEmpty() ? '\0' : m_bytes.at(0); }
  // Position 129 is "N". A reply too short to reach it is not refused.
  bool refused() const { return at(129) == 'N'; }
  // Position 129 is "Y" (a D reply of the receipt check: received).
  bool received() const { return at(129) == 'Y'; }
  // Position 10: the request kind of a D reply.
  QString kind() const { return field(10, 1); }
  // Positions 11-21: the payer number of a D reply. replaced, when given,
  // is set when a character was turned into '?' (so for the texts below).
  QString payer(bool* replaced = nullptr) const { return field(11, 11, replaced); }
  // Positions 130-169: the refusal text of a start reply.
  QString startRefusal() const { return field(130, 40); }
  // Positions 130-159: the refusal text of an H or T reply.
  QString refusal() const { return field(130, 30); }
  // Positions 134-159: the result text of a D reply.
  QString resultText(bool* replaced = nullptr) const { return field(134, 26, replaced); }

  const QByteArray& bytes() const { return m_bytes; }

 private:
  char at(int position) const { return m_bytes.size() >= position ? m_bytes.at(position - 1) : '\0'; }
  // The bytes from position, count wide, decoded and trimmed on the right;
  // a two-byte character cut at either end is left out. replaced, when
  // given, is set when a character was turned into '?'.
  QString field(int position, int count, bool* replaced = nullptr) const;

  QByteArray m_bytes;
};

// A D line of the results (and of the replies to a send) as it is applied:
// the payer whose request the service refused, and its text.
struct CmsResultLine {
  QString payer;          // positions 11-21, trimmed: letters and digits, or "YYMMDD-NNNN"
  QString text;           // positions 134-159
  bool replaced = false;  // the text held characters CP949 cannot hold, now '?'
};

// The payer and text of a D reply; none when its payer is no payer number
// (empty, or neither ASCII letters and digits nor the daily form
// "YYMMDD-NNNN"): such a line names no request.
std::optional<CmsResultLine> readResultLine(const CmsReply& reply);
