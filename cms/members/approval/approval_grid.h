#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;

// The grids of the account-approval screens: read-only text cells, whole
// rows selected, one heading row.

// A grid named name with the headings given.
QTableWidget* approvalGrid(const QString& name, const QStringList& headings);

// Replaces the rows of grid with rows (one text per cell); a row whose
// cell yellowColumn, trimmed, is one of yellowWords is painted yellow.
void fillApprovalGrid(QTableWidget* grid, const QList<QStringList>& rows, int yellowColumn = -1,
                      const QStringList& yellowWords = {});

// The trimmed text of a cell ("" when out of range).
QString cellText(const QTableWidget* grid, int row, int column);
