#pragma once

#include <QDate>
#include <QString>

// The start-up settings of the main window: what its caption, title, window
// state and data folder are made of. Read at the first show and again after
// the settings, system-check, backup and restore commands.

struct StartupSettings {
  QString dispFullMode = QStringLiteral("1");      // "1": the window opens maximised
  QString appMode = QStringLiteral("0");           // "1": the title is appName
  QString appName = QStringLiteral("구인구직관리");
  QString dateShowMode = QStringLiteral("1");      // "1": the caption starts with today
  QString dataPath;                                // the data folder (xDataPath())
  QString sharedUserName = QStringLiteral("_");    // USERNAME of the shared SLUSER.INI

  // The program title: appName when appMode is exactly "1", else the
  // program's own name.
  QString title() const;
  // Maximised only when dispFullMode is exactly "1".
  bool maximised() const;
};

// The program's own name, also the application title at start.
inline const QString kProgramTitle = QStringLiteral("구인구직관리");

// Reads section SERVER of the per-PC SLUSER.INI (creating the per-PC
// settings folder when it is missing) and USERNAME of section SET of the
// shared SLUSER.INI. Missing files and keys give the defaults above; the
// data folder is xDataPath(), so a blank ServerName means the program folder.
// Throws Failure(IoError) when a settings file exists but cannot be read.
StartupSettings readStartupSettings();

// The main window's caption for settings on the day today and the session
// user userName (xUserName()): the date part "【 YYYY.MM.DD/w 】 " (w the
// weekday letter of "일월화수목금토", Sunday first) when dateShowMode is
// exactly "1", then the title, then "   사용자명: " + sharedUserName +
// " / " + userName. Built from scratch at every call.
QString mainCaption(const StartupSettings& settings, QDate today, const QString& userName);
