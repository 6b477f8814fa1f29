#pragma once

#include <QString>

// The per-PC program settings of the settings dialog: section SERVER of the
// per-PC LOG/SLUSER.INI and section COLOR of LOG/SLCOLOR.INI, and
// xServerInformation, which tells whether this PC holds the data.
//
// User-interface thread only. I/O failures throw Failure(IoError); a text
// that CP949 cannot hold throws Failure(InvalidArgument) and writes nothing
// further.

struct ServerSettings {
  QString serverName;  // ServerName: the data folder
  QString appName;     // AppName: the title used when appMode is on
  bool appMode = false;
  bool homePageMode = false;
  bool autoSaveMode = true;
  bool dispFullMode = true;
  bool dateShowMode = true;
  bool autoBackMode = true;
  QString siteCode;    // SiteCode: names this office to the web-backup server
  int colorMode = 1;             // ColorMode: 1, 2 or 3
  quint32 colorUser = 0xEBEBEB;  // ColorUser: a 0x00BBGGRR colour
};

// Reads the settings as the dialog shows them, creating the per-PC LOG
// folder when missing. ServerName blank after trimming (or missing) gives
// the program folder; a missing AppName gives currentTitle; a flag is on
// exactly when it reads "1" (missing: AppMode and HomePageMode "0", the
// others "1"); ColorMode "1" and "2" as read, any other value 3 (missing:
// 1); ColorUser an integer 0 to 0xFFFFFF, else 15461355 (0xEBEBEB);
// SiteCode blank when missing.
ServerSettings LoadSettings(const QString& currentTitle);

// Writes ServerName (as given), AppName, AppMode, HomePageMode,
// AutoSaveMode, DispFullMode, DateShowMode, AutoBackMode ("1" or "0") and
// SiteCode to section SERVER, then ColorMode and ColorUser to section COLOR, creating
// the per-PC LOG folder when missing.
void SaveSettings(const ServerSettings& settings);

struct TServerInformation {
  QString ServerName;    // default: the program folder
  bool HoldsData = false;
  QString AutoBackMode;  // default "0"
};

// Reads ServerName and AutoBackMode from section SERVER of the per-PC
// SLUSER.INI (creating the LOG folder when missing) and tells whether this
// PC holds the data (holdsData).
TServerInformation xServerInformation();

// The site code of this PC (SiteCode of section SERVER of the per-PC
// SLUSER.INI), the prefix of its web-backup archives; blank when missing.
QString xSiteCode();

// True when serverName names the program folder itself: not a network path
// (two leading separators, "\\" or "//" in either spelling) and, in ASCII
// capitals, equal to programFolder (with its trailing separator).
bool holdsData(const QString& serverName, const QString& programFolder);
