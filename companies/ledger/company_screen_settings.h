#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The per-PC settings of the company screen: section SET of CORPMAIN.INI in
// the per-PC settings folder, edited by the settings dialog
// (company_settings_dialog.h) and read by the company screen each time it
// is shown; the main window reads the title words CCorpMode and FCorpMode
// on its own. Flags are stored as "Y" or "N"; any other value is "N".
//
// Reads never create the folder; a missing folder, file or key gives the
// default. I/O failures throw Failure(IoError); a text that CP949 cannot
// hold (or a line break) throws Failure(InvalidArgument). User-interface
// thread only.

// A field whose label the user may rename (CHKnn, FLDnn, HANnn).
struct CompanyFieldLabel {
  QString rowCaption;  // the row of the settings dialog: "1. 구분일자"
  QString number;      // nn of the keys: "07"
  QString field;       // the field whose label it is: "SLM07"
  QString builtIn;     // the screen's own label, without "*": "구분일자"
  bool starred;        // the label carries a leading "*" (date and class)
  bool hasHangulKey;   // a HANnn key exists (ten of the thirteen rows)

  bool relabelled = false;  // CHKnn
  QString label{};          // FLDnn as typed
  bool hangulInput = true;  // HANnn: the field's edit starts in Korean input

  // The label the company screen shows: the trimmed FLDnn text when
  // relabelled, else the built-in one; with "*" in front when starred.
  QString caption() const;
};

// A duplicate check of new entries (DUPnn) and the fields it tests.
struct CompanyDuplicateCheck {
  QString key;       // "DUP27"
  QString caption;   // "4. 사업부전화번호"
  QStringList fields;  // SLM27, SLM29
  bool on = true;
};

struct CompanyScreenSettings {
  bool noZip = false;   // NOZIP: the postcode edits have no "###-###" mask
  bool goMemo = false;  // GoMemo: the memo starts at its first line
  bool addPic = false;  // AddPic: the picture window follows the company shown
  bool corpMode = false;                         // CCorpMode: the main window uses corpTitle
  QString corpTitle = QStringLiteral("병원");    // FCorpMode
  QList<CompanyFieldLabel> labels;               // the thirteen rows, in the dialog's order
  QList<CompanyDuplicateCheck> duplicateChecks;  // the seven checks, in the dialog's order

  // The row of field, or null.
  const CompanyFieldLabel* labelOf(const QString& field) const;
  // True when a duplicate check that is on tests field.
  bool checksDuplicates(const QString& field) const;
};

// Whose defaults a missing FLDnn key takes: the dialog proposes other
// words for the first three rows ("가입일자", "회원분류", "클 럽 명"); the
// screen's default is its built-in label. Every other default is the same
// for both: flags "N", HAN and DUP keys "Y", FCorpMode "병원".
enum class SettingsDefaults { Dialog, Screen };

// The defaults of whose, without reading anything.
CompanyScreenSettings companyScreenDefaults(SettingsDefaults whose);

// The settings as stored, with the defaults of whose for what is missing.
CompanyScreenSettings readCompanyScreenSettings(SettingsDefaults whose);

// Writes every key, creating the per-PC settings folder when missing:
// NOZIP, GoMemo, AddPic, the HAN keys (41, 43, 42, 44, 20, 14, 15, 09, 12,
// 13), the FLD keys as typed (07, 04, 01, 41, 42, 43, 44, 20, 14, 15, 09,
// 12, 13), the CHK keys (07, 04, 01, 41, 43, 42, 44, 20, 14, 15, 09, 12,
// 13), the DUP keys, CCorpMode and FCorpMode. A text that cannot be stored
// is refused before anything is written. REQUIRES: settings holds the
// thirteen label rows, as read.
void writeCompanyScreenSettings(const CompanyScreenSettings& settings);
