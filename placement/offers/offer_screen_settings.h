#pragma once

#include <QList>
#include <QString>

// The per-PC settings of the job-offer record screen: iKCli.INI in the
// per-PC settings folder, edited by the settings dialog (TFormIKCliSet) and
// read by the record screen each time it is shown and after the dialog was
// saved; the main window reads the title words CCliMode and FCliMode on its
// own. Flags are stored as "Y" or "N"; any other value is "N".
//
// Reads never create the folder; a missing folder, file or key gives the
// default. I/O failures throw Failure(IoError); a text that CP949 cannot
// hold (or a line break) throws Failure(InvalidArgument) before anything is
// written. User-interface thread only.

// A field whose caption the user may rename (section SCRN: CHKnn, FLDnn,
// ENGnn).
struct OfferFieldCaption {
  QString number;   // nn of the keys: "21"
  QString field;    // the field it captions: "ILY21"
  QString builtIn;  // the screen's own caption: "교통편"

  bool renamed = false;   // CHKnn
  QString text{};         // FLDnn as typed
  bool english = false;   // ENGnn: the field is entered in English, else in Korean

  // The caption the record screen shows: the trimmed FLDnn text while
  // renamed, else the built-in one.
  QString caption() const;
};

struct OfferScreenSettings {
  bool goMemo = false;   // GoMemo: Alt+M puts the caret at the top of the memo
  bool addPic = false;   // AddPic: the picture window follows the offer shown
  bool cliMode = false;  // CCliMode: the main window renames the job-offer entries
  QString cliTitle = QStringLiteral("구인");  // FCliMode
  QList<OfferFieldCaption> captions;          // ILY21, SLM18, ILY22, in the dialog's order

  // The row of field ("ILY21", "SLM18", "ILY22"), or null.
  const OfferFieldCaption* captionOf(const QString& field) const;
};

// Whose defaults a missing FLDnn key takes: the dialog proposes "교 통 편"
// for ILY21 where the screen's own caption is "교통편"; the other two and
// every flag are the same for both.
enum class OfferSettingsDefaults { Dialog, Screen };

OfferScreenSettings offerScreenDefaults(OfferSettingsDefaults whose);
OfferScreenSettings readOfferScreenSettings(OfferSettingsDefaults whose);

// Writes all thirteen keys, creating the per-PC settings folder when
// missing: GoMemo, AddPic, CCliMode, FCliMode (section BASE), then CHKnn,
// FLDnn and ENGnn of each caption (section SCRN).
void writeOfferScreenSettings(const OfferScreenSettings& settings);
