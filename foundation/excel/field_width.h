#pragma once

#include <QString>
#include <QStringView>

namespace dbf {
class Table;
}

// The refusal of a sheet's text for a character field of table it does not
// fit (counted in CP949 bytes): "<caption> 칸은 <width>바이트까지입니다"; empty
// when it fits. An import refuses the row rather than cut a name or an
// account holder. Throws Failure(NotFound) for a field the table lacks.
QString fieldWidthRefusal(const dbf::Table& table, QStringView field, const QString& caption, const QString& text);
