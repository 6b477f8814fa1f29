#pragma once

#include <QString>

// The data folder that serverName, a value of key ServerName of section
// SERVER of the per-PC SLUSER.INI, names: found as xDataPath() (settings.h)
// finds it, the program folder when serverName is blank. Never creates a
// folder.
QString dataFolderOf(const QString& serverName);
