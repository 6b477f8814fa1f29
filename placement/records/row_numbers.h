#pragma once

#include <QString>
#include <QStringView>

namespace dbf {
class Table;
}

// The numbers of the rows their editors number: consultations (ILH01) and
// placements (ILS01), right-justified with blanks to 10 characters and
// unique among live rows. The number is proposed by the editor and can be
// changed by the user before the save. Every routine leaves the cursor's
// order as it found it; its filter stays, so a host's data set sees only
// its own rows. Engine failures throw Failure.

inline constexpr int kRowNumberWidth = 10;
// How many numbers a proposal tries before it gives up.
inline constexpr int kRowNumberTries = 20;

// The number as stored: trimmed and right-justified with blanks to 10.
QString rowNumberKey(QStringView typed);

// Seeks key (as stored) in the order of numberTag. True, with the cursor on
// the row, when a live row holds it; the cursor stands where the seek left
// it otherwise.
bool seekRowNumber(dbf::Table& table, const QString& numberTag, const QString& key);

struct ProposedNumber {
  QString number;          // trimmed: the editor's box pads it
  bool exhausted = false;  // kRowNumberTries numbers in a row were taken; number is the last
};

// The number after the last one in the order of numberTag ("0" for an empty
// table, xNextCode), counted up past the numbers live rows hold, at most
// kRowNumberTries times.
ProposedNumber proposeRowNumber(dbf::Table& table, const QString& numberTag);

// What an editor tells when a proposal was exhausted: subject ("알선번호")
// + " 부여에 문제가 발생하였습니다." and the request to call the support line.
QString numberingProblemMessage(const QString& subject);
