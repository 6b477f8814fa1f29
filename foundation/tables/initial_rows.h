#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

// Rows a table starts with in a new data folder: code lists the system
// ships as data (the banks of the CMS network), so that a new office does
// not begin with an empty picker. Each module registers its own beside its
// table layouts; a table made empty later (a lost file) gets them too.
// User-interface thread only.

// One row: field name and text, for the fields it sets.
using InitialRow = QList<std::pair<QString, QString>>;

// Sets the rows tableName ("SLCMSBK.DBF") starts with, replacing any given
// before; letter case of the name does not matter.
void registerInitialRows(const QString& tableName, const QList<InitialRow>& rows);

// The rows registered for tableName, in their order; none when none are.
QList<InitialRow> initialRowsOf(QStringView tableName);
