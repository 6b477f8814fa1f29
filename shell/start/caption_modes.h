#pragma once

#include <QList>
#include <QString>

// The words the user chose, in the ledgers' settings, for companies, job
// seekers and job offers, and the captions of the main window's menus,
// toolbar buttons and screens built from them.

// One caption to set: component is the object name of a menu, menu item,
// toolbar button or screen ("CorpMenu", "MenuIKSupMain", "TFormIKCliRep").
struct CaptionChange {
  QString component;
  QString caption;
};

// The caption changes for the settings folder (the per-PC "LOG" folder),
// from CORPMAIN.INI, iKSup.INI and iKCli.INI in that order; a file that does
// not exist (found without regard to letter case) gives none, so its
// captions stay as they are. In each file the switch key decides: "Y" takes
// the word key (trimmed), anything else the fixed word.
// Throws Failure(IoError) when a file exists but cannot be read.
QList<CaptionChange> captionModes(const QString& settingsFolder);
