#pragma once

#include "platform/dbf/table_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// The grid columns of ILS.DBF fields, titled as the placement screens title
// them ("알선번호", "상담자", ...; SLM68 "알선자"). A field without a title
// is titled with its name.
QList<dbf::GridColumn> placementColumns(const QStringList& fields);
