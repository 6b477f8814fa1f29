#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The hand-made state changes of one member: which moves are offered from
// the stored state and note, the note and start month a move proposes, and
// the write. Three families, one per collection method: auto-transfer
// (SLCMS21, with the payer number), cash/other (SLCMS81) and credit card
// (SLCMS71). Every change writes the member row of SLCMS.DBF only.
// User-interface thread only (the payer numbers and the table locks).

enum class MemberStateFamily { Bank, Cash, Card };

struct MemberStateOption {
  QString caption;  // as the dialog lists it
  QString word;     // after "->" in the note
  QString code;     // the state written
};

// The options of a family, top to bottom.
const QList<MemberStateOption>& memberStateOptions(MemberStateFamily family);

// What a member is offered: the options enabled (indexes into
// memberStateOptions) and the options selected one after the other, the
// last one staying selected (empty: none). Each selection proposes its own
// note and start month, so the last one's stand when the dialog opens.
struct MemberStateOffer {
  QList<int> enabled;
  QList<int> selections;
  int selected() const { return selections.isEmpty() ? -1 : selections.last(); }
};

// The first rule that fits the stored state and the stored note (SLCMS79,
// searched for the trigger words anywhere) decides; see the dialogs.
MemberStateOffer offerMemberStates(MemberStateFamily family, const QString& stored, const QString& note);

// What the dialog reads of the member.
struct MemberStateRecord {
  QString state;        // the family's state code as stored
  QString payerNumber;  // SLCMS02 (auto-transfer only)
  QString startMonth;   // SLCMS31
  QString note;         // SLCMS79, trimmed
};

// The member with customer number customerNo (SLCMS01, right-aligned in 10
// by the caller or not: it is aligned here), or none. Engine failures throw.
std::optional<MemberStateRecord> readMemberState(const QString& dataFolder, MemberStateFamily family,
                                                 const QString& customerNo);

// The word of a stored state of the family ("" for none).
QString memberStateWord(MemberStateFamily family, const QString& code);

// The note a selection proposes: today "YYYY.MM.DD", a blank, the current
// state word, "->" and the option's word.
QString memberStateNote(QDate today, const QString& currentWord, const QString& optionWord);

// The start month a selection proposes: the month after today for a new
// registration (auto-transfer) or a move to active (cash/other, card), the
// stored start month otherwise.
QString memberStateStartMonth(MemberStateFamily family, int option, const QString& storedStart, QDate today);

// The start month as typed, made "YYYY.MM": characters 1-4, ".", and
// characters 6-7 trimmed and right-aligned in 2 with "0". An empty field
// (blanks and the point) stays empty.
QString normalizeStartMonth(const QString& typed);

// The change to write.
struct MemberStateChange {
  QString customerNo;
  int option = -1;  // index into memberStateOptions
  QString note;
  QString startMonth;
};

struct MemberStateWrite {
  bool written = false;  // false: member not found, or refused
  QString payerNumber;   // auto-transfer: the number written
  QString refusal;       // a new payer number could not be had; nothing written
};

// Writes change: the family's state code, SLCMS79 = note, SLCMS31 = start
// month; auto-transfer also SLCMS02, a new payer number of today for a new
// registration (payer_numbers.h) and the stored one otherwise. A member not
// found is written nothing. An option outside the family's options writes
// nothing (a state is never blanked). Engine failures throw Failure.
MemberStateWrite writeMemberState(const QString& dataFolder, MemberStateFamily family,
                                  const MemberStateChange& change, QDate today);
