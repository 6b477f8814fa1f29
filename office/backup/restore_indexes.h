#pragma once

#include "office/backup/file_swap.h"

#include <QList>

// Builds the index of each table the moves of a restore put into the data
// folder, from the table's catalogue row, while the restore still holds the
// folder: the programs sharing the folder (other PCs' callmarks among them)
// find every table indexed when they open it again, and none of them has to
// hold a table alone to build its index while the others have it open. Tables
// without a catalogue row (the period tables) are left to their openers.
//
// A table whose index cannot be built now (held elsewhere, or its build
// failing) is passed over: its opener builds it at its next open, as it
// builds any missing index. Never throws.
void indexRestoredTables(const QList<FileSwap::Move>& moves);
