/*
 * Moves the job-seeker settings between a SeekerSettings value and the per-PC INI file. Reading
 * starts from the defaults and lays the stored values over them, so the fixed parts of each label
 * row come from the code and never from the file. Writing checks every text first and only then
 * stores key after key. The number of a label row forms its keys in both directions, which keeps
 * reading and writing in step.
 */
#include "placement/seekers/seeker_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "platform/text/cp949.h"

namespace {

const QString kSeekerSettingsFile = QStringLiteral("iKSup.INI");
const QString kSeekerSettingsBase = QStringLiteral("BASE");
const QString kSeekerSettingsScreen = QStringLiteral("SCRN");
const QString kSeekerSettingsYes = QStringLiteral("Y");
const QString kSeekerSettingsNo = QStringLiteral("N");

QString seekerSettingsRead(const QString& section, const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), kSeekerSettingsFile, section, key, defaultValue);
}
// Only an exact "Y" turns a flag on; a lower-case "y" counts as off.
bool seekerSettingsReadFlag(const QString& section, const QString& key) { return seekerSettingsRead(section, key, kSeekerSettingsNo) == kSeekerSettingsYes; }

// A line break would split the value over two lines of the INI file. The encoded bytes are
// dropped: encode() is called only because it throws when CP949 has no code for a character.
void checkStorable(const QString& text) {
  if (text.contains(u'\r') || text.contains(u'\n'))
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("설정값에 줄바꿈을 넣을 수 없습니다."));
  cp949::encode(text);
}

}  // namespace

// The result points into the labels list, so it lasts only as long as the list stays unchanged. An
// unknown field gives null.
const SeekerFieldLabel* SeekerSettings::labelOf(const QString& field) const {
  for (const SeekerFieldLabel& label : labels)
    if (label.field == field) return &label;
  return nullptr;
}

SeekerSettings seekerSettingsDefaults() {
  SeekerSettings settings;
  const auto row = [](const char* number, const char* field, const char* builtIn) {
    const QString text = QString::fromUtf8(builtIn);
    return SeekerFieldLabel{QString::fromLatin1(number), QString::fromLatin1(field), text, text};
  };
  // The settings dialog matches its own captions to these rows by position, so both lists need the
  // same order and length.
  settings.labels = {row("18", "SLM18", "메일"), row("30", "ILM30", "기타1"), row("31", "ILM31", "기타2"),
                     row("51", "ILM51", "계좌번호")};
  return settings;
}

SeekerSettings readSeekerSettings() {
  SeekerSettings settings = seekerSettingsDefaults();
  settings.goMemo = seekerSettingsReadFlag(kSeekerSettingsBase, QStringLiteral("GoMemo"));
  settings.addPic = seekerSettingsReadFlag(kSeekerSettingsBase, QStringLiteral("AddPic"));
  settings.supMode = seekerSettingsReadFlag(kSeekerSettingsBase, QStringLiteral("CSupMode"));
  settings.supTitle = seekerSettingsRead(kSeekerSettingsBase, QStringLiteral("FSupMode"), settings.supTitle);
  for (SeekerFieldLabel& label : settings.labels) {
    // For number "18" the keys are FLD18, CHK18 and ENG18; without FLD18 the label stays "메일".
    label.label = seekerSettingsRead(kSeekerSettingsScreen, QStringLiteral("FLD") + label.number, label.builtIn);
    label.relabelled = seekerSettingsReadFlag(kSeekerSettingsScreen, QStringLiteral("CHK") + label.number);
    label.englishInput = seekerSettingsReadFlag(kSeekerSettingsScreen, QStringLiteral("ENG") + label.number);
  }
  return settings;
}

void writeSeekerSettings(const SeekerSettings& settings) {
  checkStorable(settings.supTitle);
  // Labels are checked even when their flag is off, because they are all written below.
  for (const SeekerFieldLabel& label : settings.labels) checkStorable(label.label);

  const QString path = perPcSettingsFile(kSeekerSettingsFile);
  const auto text = [&path](const QString& section, const QString& key, const QString& value) {
    ini::writeValue(path, section, key, value);
  };
  const auto flag = [&text](const QString& section, const QString& key, bool on) {
    text(section, key, on ? kSeekerSettingsYes : kSeekerSettingsNo);
  };
  flag(kSeekerSettingsBase, QStringLiteral("GoMemo"), settings.goMemo);
  flag(kSeekerSettingsBase, QStringLiteral("AddPic"), settings.addPic);
  flag(kSeekerSettingsBase, QStringLiteral("CSupMode"), settings.supMode);
  text(kSeekerSettingsBase, QStringLiteral("FSupMode"), settings.supTitle);
  for (const SeekerFieldLabel& label : settings.labels) text(kSeekerSettingsScreen, QStringLiteral("FLD") + label.number, label.label);
  for (const SeekerFieldLabel& label : settings.labels) flag(kSeekerSettingsScreen, QStringLiteral("CHK") + label.number, label.relabelled);
  for (const SeekerFieldLabel& label : settings.labels)
    flag(kSeekerSettingsScreen, QStringLiteral("ENG") + label.number, label.englishInput);
}
