#pragma once

struct LedgerImport;

// The company import (SLC.DBF) in the job ledgers' column scheme
// (imports/ledger_import.h): 34 columns, number first (a row without a
// number is refused "E", whatever its date), dates (the opening date too)
// normalised and checked (ledger_import.h says what is refused), telephones
// with dashes, yearly sales and employees as the text the company screen keeps (a
// figure with its unit, "5억 원"), column 32 read
// and left out. The two cells of each address (21 and 22 site, 27 and 28
// head office) are joined by a blank, trimmed, and cut again into region and
// detail by xSplitAddress, so the stored parts follow the address splitter,
// not the cell boundary; a sheet of the register's own export keeps both
// lines as they are. Every written row gets its three search keys from
// companySearchKeys, as the company screen's save builds them.
const LedgerImport& companyImport();
