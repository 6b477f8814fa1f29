#pragma once

// The mask of every postcode edit: seven optional positions that take
// digits and "-", so the six-digit postcode with its hyphen ("135-080") and
// the five-digit road-name one ("06236") both fit whole, where "###-###"
// would cut the latter at its literal.
inline constexpr char kPostcodeMask[] = "#######";
