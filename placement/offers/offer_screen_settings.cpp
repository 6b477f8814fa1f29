/*
 * Loads and stores the settings of the job-offer screen. Reading starts from the built-in defaults
 * and lays the stored values over them, so each key that is missing keeps its default. Writing
 * gathers the keys in one list and hands them over in a single call. Both sides build the caption
 * keys from a prefix and the row's number, and must stay in step.
 */
#include "placement/offers/offer_screen_settings.h"

#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

namespace {

const QString kFile = QStringLiteral("iKCli.INI");
const QString kBase = QStringLiteral("BASE");
const QString kScreen = QStringLiteral("SCRN");
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// One renamable caption. The number ends its three keys: "21" gives CHK21, FLD21 and ENG21.
struct CaptionRow {
  const char* number;
  const char* field;
  const char* builtIn;
  const char* dialogDefault;
};

const CaptionRow kCaptionRows[] = {
    {"21", "ILY21", "교통편", "교 통 편"},
    {"18", "SLM18", "메일", "메일"},
    {"22", "ILY22", "기타", "기타"},
};

QString read(const QString& section, const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), kFile, section, key, defaultValue);
}

bool readFlag(const QString& section, const QString& key) { return read(section, key, kNo) == kYes; }

QString flagText(bool on) { return on ? kYes : kNo; }

}  // namespace

// A rename to blank text counts too and gives an empty caption.
QString OfferFieldCaption::caption() const { return renamed ? text.trimmed() : builtIn; }

// The pointer leads into captions and is valid only until that list is changed or destroyed.
const OfferFieldCaption* OfferScreenSettings::captionOf(const QString& field) const {
  for (const OfferFieldCaption& row : captions)
    if (row.field == field) return &row;
  return nullptr;
}

OfferScreenSettings offerScreenDefaults(OfferSettingsDefaults whose) {
  OfferScreenSettings settings;
  for (const CaptionRow& row : kCaptionRows) {
    // The captions are Korean and need fromUtf8; numbers and field names are plain ASCII.
    const QString builtIn = QString::fromUtf8(row.builtIn);
    settings.captions.append({QString::fromLatin1(row.number), QString::fromLatin1(row.field), builtIn, false,
                              whose == OfferSettingsDefaults::Dialog ? QString::fromUtf8(row.dialogDefault) : builtIn});
  }
  return settings;
}

OfferScreenSettings readOfferScreenSettings(OfferSettingsDefaults whose) {
  OfferScreenSettings settings = offerScreenDefaults(whose);
  settings.goMemo = readFlag(kBase, QStringLiteral("GoMemo"));
  settings.addPic = readFlag(kBase, QStringLiteral("AddPic"));
  settings.cliMode = readFlag(kBase, QStringLiteral("CCliMode"));
  settings.cliTitle = read(kBase, QStringLiteral("FCliMode"), settings.cliTitle);
  for (OfferFieldCaption& row : settings.captions) {
    row.renamed = readFlag(kScreen, QStringLiteral("CHK") + row.number);
    // row.text still holds the default chosen by whose, so a missing FLD21 gives "교 통 편" for the
    // dialog.
    row.text = read(kScreen, QStringLiteral("FLD") + row.number, row.text);
    row.english = readFlag(kScreen, QStringLiteral("ENG") + row.number);
  }
  return settings;
}

void writeOfferScreenSettings(const OfferScreenSettings& settings) {
  QList<ini::Assignment> keys{{kBase, QStringLiteral("GoMemo"), flagText(settings.goMemo)},
                              {kBase, QStringLiteral("AddPic"), flagText(settings.addPic)},
                              {kBase, QStringLiteral("CCliMode"), flagText(settings.cliMode)},
                              {kBase, QStringLiteral("FCliMode"), settings.cliTitle}};
  for (const OfferFieldCaption& row : settings.captions)
    keys += {{kScreen, QStringLiteral("CHK") + row.number, flagText(row.renamed)},
             {kScreen, QStringLiteral("FLD") + row.number, row.text},
             {kScreen, QStringLiteral("ENG") + row.number, flagText(row.english)}};
  ini::writeValues(perPcSettingsFile(kFile), keys);  // all or nothing
}
