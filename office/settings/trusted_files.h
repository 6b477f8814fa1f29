#pragma once

#include <QString>

// A certificate or another file the program trusts (a guarded setting of
// the kind TrustedFile, guarded_settings.h) is never taken from inside the
// data folder: every PC of the office can write there, and a restored
// archive puts its own files there.

// The message refusing the file at path, named by the setting that names it
// ("SLECASH.INI [ECASH] CERTFILE"), when it lies inside dataFolder (links
// followed, letter case ignored); empty when it may be used, an empty path
// among them (no file of its own).
QString trustedFileRefusal(const QString& path, const QString& dataFolder, const QString& settingName);
