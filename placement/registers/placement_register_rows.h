#pragma once

#include "platform/dbf/table_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// What the placement register (TFormIKSerMain) does with the rows of
// ILS.DBF, without a window: its grid columns, the state list and its
// filter, the count label and the quick find. Engine failures throw
// Failure. User-interface thread only.

// The grid's columns, titled as the placement screens title them; the
// placement number ILS01 and the offer code ILS11 show trimmed, left-aligned.
QList<dbf::GridColumn> placementRegisterColumns();
// The column whose state (ILS48) picks a row's colours, and the columns
// painted in them: the consultation date, the state and the offer's name.
int placementRegisterStateColumn();
QList<int> placementRegisterColouredColumns();

// The items of the state list "알선상태": the DATA of every row of
// ILTABLE16.DBF in dataFolder in SEQ order, as stored (padded to 18).
QStringList readPlacementStates(const QString& dataFolder);

// The filter of a state list text: empty for a blank text (every row),
// else ILS48 equal to the text as the list holds it, as a quoted literal.
QString placementStateFilter(const QString& listText);

// The count label: the count with thousands separators and "명".
QString placementCountText(qint64 count);

// The quick find's condition for a typed text (trimmed first), empty when
// the text is blank (nothing matches):
// - "/" and a number: its 10 characters after "/", right-aligned with
//   blanks to 10, within ILS01 ("/123" finds placement "       123");
// - anything else, without "-": in ASCII capitals within SLM55 (the name
//   and telephones, stored upper-cased), or within SLM68 (the candidates'
//   names) taken in ASCII capitals, so that case does not matter.
// Failure(InvalidArgument) for a text no literal can hold.
QString placementFindCondition(const QString& typed);

// Moves placements to the first row, in its order and under its filter,
// that meets placementFindCondition(typed): from the first row, or with
// fromNext from the row after the current one. One engine scan under the
// filter and the condition; the filter is restored after. True when a row
// was found (the cursor stands on it); otherwise the cursor goes back to
// the row it stood on.
bool findPlacement(dbf::Table& placements, const QString& typed, bool fromNext);
