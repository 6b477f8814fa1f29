#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class QStandardItemModel;
class QTableWidget;
class QWidget;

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

// Exports the rows of grid as it shows them through TFormDBF2Excel (grid
// mode) under exportName into file (its folder is created), with the
// columns in masked passed through maskedNumber. Needs the print right.
void exportApprovalGrid(QWidget* parent, const QTableWidget* grid, const QString& exportName, const QString& file,
                        const QList<int>& masked = {});

// Adds the grid's pop-up item that runs export.
void addGridExportMenu(QTableWidget* grid, const QString& caption, const std::function<void()>& run);
