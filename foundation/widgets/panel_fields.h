#pragma once

#include <QString>

class QWidget;

// The input fields of a panel (a record panel, a dialog's page): the
// caption a message names a field by, and the order the focus walks them.
// User-interface thread only.

// The caption the user sees for field: the text of the label whose buddy it
// is, else of the label just left of it in its grid or form layout, else
// its accessible name; without "&" and a trailing ":", trimmed. Empty when
// it has none of these.
QString fieldCaption(const QWidget* field);

// Makes the focus (Tab, and Enter in the masked edits) walk the fields of
// container as the eye reads them: row by row from the top, and from the
// left within a row. Fields whose vertical middle lies within the height
// of a row's first field share its row. Takes the fields' current
// geometry: call it once container is laid out (when it is shown).
void orderTabsByLayout(QWidget* container);
