#pragma once

#include <QList>
#include <QString>

// The per-PC settings of the release ledger: section FORM of SLMODEL.INI in
// the per-PC settings folder, edited by the settings dialog (TFormSLModelSet)
// and applied by the ledger when it is shown and after the dialog saved.
// Three fields may carry a caption of the user's own and take English input:
// the model (04), the product specs (05) and the importer (06).
//
// Reads never create the folder; a missing folder, file or key gives the
// default. I/O failures throw Failure(IoError); a caption that CP949 cannot
// hold (or a line break) throws Failure(InvalidArgument) before anything is
// written. User-interface thread only.

struct ReleaseFieldSetting {
  QString number;   // nn of the keys: "04", "05", "06"
  QString field;    // the field it names: "SLMODEL04"
  QString builtIn;  // the ledger's own caption: "모 델 명"

  bool ownCaption = false;  // CHKnn "Y"
  QString caption{};        // FLDnn as typed (defaults "기 기 명", "제조회사", "수 입 상")
  bool english = false;     // ENGnn "Y": the field's edit takes English input

  // The column title the ledger shows: the FLD text when ownCaption, else
  // the built-in caption.
  QString title() const { return ownCaption ? caption : builtIn; }
};

// The three fields, in the order 04, 05, 06, with the defaults.
QList<ReleaseFieldSetting> releaseFieldDefaults();

// The three fields as stored, the defaults for what is missing.
QList<ReleaseFieldSetting> readReleaseFieldSettings();

// Writes CHK04 to CHK06, FLD04 to FLD06 and ENG04 to ENG06, creating the
// per-PC settings folder when missing. REQUIRES: the three fields, as read.
void writeReleaseFieldSettings(const QList<ReleaseFieldSetting>& fields);

// The order a release screen shows, kept as SORT of its SLSTRING.INI section
// (the ledger "SLModelMain", the all-releases screen "ModelAll1"): a tag
// number from 1 to 7; anything else stored reads as 1.
int readReleaseOrder(const QString& section);
void writeReleaseOrder(const QString& section, int order);
