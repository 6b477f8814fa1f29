#pragma once

#include "foundation/excel/import_door.h"

#include <QString>
#include <QStringView>

namespace dbf {
class Table;
}

// A sheet's cell for a field of a table, through the import door
// (import_door.h): the door's field is of kind, named caption, as wide as
// the table's field (its places for an amount). Reads the cell into value
// and gives the refusal naming the field, or empty when it can be stored.
// Throws Failure(NotFound) for a field the table lacks.
QString fieldRefusal(const dbf::Table& table, QStringView field, DoorKind kind, const QString& caption,
                     const QString& cell, DoorValue& value);

// The refusal of a sheet's text for a character field of table it does not
// fit (counted in CP949 bytes), naming the width; empty when it fits. An
// import refuses the row rather than cut a name or an account holder.
QString fieldWidthRefusal(const dbf::Table& table, QStringView field, const QString& caption, const QString& text);
