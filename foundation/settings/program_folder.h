#pragma once

#include <QString>

// The program folder: the folder of the running program file, or the folder
// named by the environment variable PLACEON_HOME when it is set and not
// empty. Returned with a trailing '/'. The per-PC settings ("LOG"), work
// files ("DOC") and, by default, the data live there.
QString programFolder();
