#pragma once

#include <QString>

// At the start of either program: a restore of the data folder that was cut
// short (the program killed or the power lost while files were being put in
// place) is settled from its journal (file_swap.h): rolled back while files
// were moving, finished once all were in.

// Settles a cut-short restore of dataFolder. Returns what to tell the user;
// empty when there was none. Never throws: a journal that cannot be read or
// settled is told as such, and left for the next try.
QString settleCutShortRestore(const QString& dataFolder);
