#pragma once

#include <QString>
#include <QStringList>

// The column titles of the company grids: each field of SLC.DBF by the
// label the company screen gives it ("SLM01" -> "업체명"). Thread-safe.

// The title of field; the field's name for a field without a label.
QString companyFieldTitle(const QString& field);

// The titles of fields, in order.
QStringList companyFieldTitles(const QStringList& fields);
