#pragma once

namespace dbf {
class Table;
}

// Opens log again (closed first) where its path names it, on its index:
// through the catalogue's opener when the log is a catalogued table, so an
// index missing there (a restore brought the table without one) is built
// first, waiting a moment for another PC that builds it at the same time.
// No cursor of callmark ever holds the log open without its index, so the
// first program to find it missing can build it. The commit level log had
// is kept. Failures of the engine pass to the caller.
void reopenCallLogIndexed(dbf::Table& log);
