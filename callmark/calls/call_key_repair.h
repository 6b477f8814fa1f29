#pragma once

namespace dbf {
class Table;
}

// The repair of call keys that older versions wrote twice. In date order
// (tag CIDDATE) every row whose CIDSNUM equals the key of the last distinct
// row before it gets a suffix from one counter that runs over the whole
// log: k, k, k, m, n, n become k, k1, k2, m, n, n3. Each changed row is
// locked, written and committed alone, so other PCs may keep appending.
//
// Returns the number of rows renumbered. Engine failures throw Failure;
// the rows renumbered before stay renumbered.
int RepairDuplicateCallKeys(dbf::Table& callLog);
