#pragma once

#include <QString>

// The duplicate checks of a new job offer. Both look among the offers of
// ILY.DBF in dataFolder through a cursor of their own, so the record screen's
// table keeps its order, filter and row. Engine failures throw Failure.

// The filter of the duplicate list (TFormIKCliDupe): the offers whose name
// and telephone key (SLM55) contains value without blanks and "-". The key
// is stored in ASCII capitals, so value is put in capitals too, and it
// reaches the filter only as a literal. Failure(InvalidArgument) for a value
// no literal can hold.
QString offerDuplicateFilter(const QString& value);

// Whether a live offer has a name (ILY03) that begins with name as typed,
// sought in the name order. A blank name is never taken.
bool offerNameTaken(const QString& dataFolder, const QString& name);

// The live offers whose name and telephone key contains the digits of phone
// (blanks and "-" removed); 0 for a phone of at most 6 characters, which is
// not tested.
qint64 offerPhoneMatches(const QString& dataFolder, const QString& phone);

// The text handed to the duplicate list for a telephone edit or a name:
// value without blanks (and "-").
QString duplicateSeekText(const QString& value);
