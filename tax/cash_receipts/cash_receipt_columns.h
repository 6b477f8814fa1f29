#pragma once

#include "platform/dbf/table_model.h"

#include <QList>
#include <QStringList>

#include <utility>

// The grid columns of the cash-receipt screens: each named field with its
// caption as the book shows it, the amounts right-aligned in the book's
// display formats ("###,###,##0" for SLEC06 and SLEC09, "##,###,##0" for
// SLEC07 and SLEC08). titles replace the captions of the fields they name.
QList<dbf::GridColumn> cashReceiptColumns(const QStringList& fields,
                                          const QList<std::pair<QString, QString>>& titles = {});
