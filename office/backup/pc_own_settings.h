#pragma once

#include <QString>
#include <QStringList>

// The keys of the settings file SLUSER.INI that are this PC's and never come
// from a backup archive: the switch that turns the login off ([PASS]
// PassNoUse), every address secrets are sent to (the SMS providers' and the
// maker's notice sites, the picture FTP port, the mail server, the carrier
// bridges), the device ports ([PORTS]) and the data folder ([SERVER]
// ServerName). A restore puts this PC's values into the archive's file
// before it takes it.

// The name of the file whose keys these are.
QString pcOwnSettingsFileName();

// Gives each PC-own key of staged (the archive's copy) the value it has in
// live (this PC's file; a missing file has no keys), removing the key where
// live has none. Returns the keys whose archive value was left out, as
// "[SECTION] Key", in a fixed order. Throws Failure as ini_file.h does.
QStringList keepPcOwnSettings(const QString& staged, const QString& live);
