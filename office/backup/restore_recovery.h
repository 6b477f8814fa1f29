#pragma once

#include <QString>

// At the start of either program: a restore of the data folder that was cut
// short (the program killed or the power lost while files were being put in
// place) is settled from its journal (file_swap.h): rolled back while files
// were moving, finished once all were in.

// Settles a cut-short restore of dataFolder: one whose maker is gone (it
// holds neither the folder's swap lock nor the restore's marker). A restore
// finished so ends with the services' step (restored_documents.h). Returns
// what to tell the user, with what that step named; empty when there was
// none. Never throws: a journal that cannot be read or
// settled is told as such, and left for the next try.
QString settleCutShortRestore(const QString& dataFolder);

// Removes the staging folders (".restore-*") that restores killed while
// they unpacked or waited left in dataFolder, each a whole copy of an
// archive, all but the work folder of a journal still unsettled (it may
// hold the only copy of replaced files). Removes nothing when the journal
// cannot be read. REQUIRES: the caller holds dataFolder's SwapLock
// (swap_journal.h), so no restore is running.
void removeLeftStagingFolders(const QString& dataFolder);
