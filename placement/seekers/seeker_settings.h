#pragma once

#include <QList>
#include <QString>

// The per-PC settings of the job-seeker side: iKSup.INI in the per-PC
// settings folder, sections BASE and SCRN, edited by TFormIKSupSet and
// applied by the record screen each time it is shown. Flags are stored as
// "Y" or "N"; any other value is "N". A missing folder, file or key gives
// the default. Writing refuses a text CP949 cannot hold, or a line break,
// before anything is written (Failure(InvalidArgument)); I/O failures throw
// Failure(IoError).

// A field whose label the user may rename: FLDnn (label), CHKnn (shown),
// ENGnn (English input).
struct SeekerFieldLabel {
  QString number;   // "18"
  QString field;    // "SLM18"
  QString builtIn;  // "메일"
  QString label;    // FLDnn, defaults to builtIn
  bool relabelled = false;
  bool englishInput = false;

  // The label the screen shows: the trimmed FLDnn when relabelled (empty
  // stays empty), else the built-in one.
  QString caption() const { return relabelled ? label.trimmed() : builtIn; }
};

struct SeekerSettings {
  bool goMemo = false;   // Alt+M goes to the memo's first line; the memo editor opens at the top
  bool addPic = false;   // the picture window follows every record shown
  bool supMode = false;  // CSupMode: the main window renames "구직"
  QString supTitle = QStringLiteral("구직");  // FSupMode
  QList<SeekerFieldLabel> labels;  // 18, 30, 31, 51

  const SeekerFieldLabel* labelOf(const QString& field) const;
};

SeekerSettings seekerSettingsDefaults();
SeekerSettings readSeekerSettings();
// Writes all 16 keys (four in BASE, twelve in SCRN), creating the folder when missing.
void writeSeekerSettings(const SeekerSettings& settings);
