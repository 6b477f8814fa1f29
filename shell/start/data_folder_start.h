#pragma once

// At program start, before the main window shows: registers the table
// layouts and catalogue rows of every module of placeon, makes the program
// folder when it is not there yet, then, where the data folder holds none
// of the system's tables, asks (xAsk) whether to
// make a new, empty data folder there and makes it (data_folder_setup.h).
// A failure (a data folder that cannot be reached, one that cannot be
// written) is shown in the OK box; the program then starts as usual.
// Never throws. Needs the application object.
void prepareDataFolderAtStart();
