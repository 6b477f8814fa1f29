#pragma once

class QTableView;

// Widens grid's columns of the header amounts (SLTAX13 to SLTAX18, found by
// the field name of their header) so that the widest amount a document
// keeps shows whole with its separators and sign, rather than elided; a
// column wide enough already is left alone. Called before the grid's
// stored layout is loaded, so widths the user keeps still win.
void fitTaxAmountColumns(QTableView* grid);
