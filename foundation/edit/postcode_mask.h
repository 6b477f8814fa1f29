#pragma once

#include <QString>

// The mask of every postcode box: seven optional places that take digits
// and "-", so that the six-digit postcode with its hyphen ("135-080") and
// the five-digit road-name one ("06236") both fit whole, where "###-###"
// would cut the latter at its literal. The masked edit (TxEdit) and Qt's
// input masks read "#" alike.
inline const QString kPostcodeMask = QStringLiteral("#######");
