#include "placement/seekers/seeker_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "platform/text/cp949.h"

namespace {

const QString kFile = QStringLiteral("iKSup.INI");
const QString kBase = QStringLiteral("BASE");
const QString kScreen = QStringLiteral("SCRN");
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

QString read(const QString& section, const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), kFile, section, key, defaultValue);
}
bool readFlag(const QString& section, const QString& key) { return read(section, key, kNo) == kYes; }

void checkStorable(const QString& text) {
  if (text.contains(u'\r') || text.contains(u'\n'))
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("설정값에 줄바꿈을 넣을 수 없습니다."));
  cp949::encode(text);
}

}  // namespace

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
  settings.labels = {row("18", "SLM18", "메일"), row("30", "ILM30", "기타1"), row("31", "ILM31", "기타2"),
                     row("51", "ILM51", "계좌번호")};
  return settings;
}

SeekerSettings readSeekerSettings() {
  SeekerSettings settings = seekerSettingsDefaults();
  settings.goMemo = readFlag(kBase, QStringLiteral("GoMemo"));
  settings.addPic = readFlag(kBase, QStringLiteral("AddPic"));
  settings.supMode = readFlag(kBase, QStringLiteral("CSupMode"));
  settings.supTitle = read(kBase, QStringLiteral("FSupMode"), settings.supTitle);
  for (SeekerFieldLabel& label : settings.labels) {
    label.label = read(kScreen, QStringLiteral("FLD") + label.number, label.builtIn);
    label.relabelled = readFlag(kScreen, QStringLiteral("CHK") + label.number);
    label.englishInput = readFlag(kScreen, QStringLiteral("ENG") + label.number);
  }
  return settings;
}

void writeSeekerSettings(const SeekerSettings& settings) {
  checkStorable(settings.supTitle);
  for (const SeekerFieldLabel& label : settings.labels) checkStorable(label.label);

  const QString path = perPcSettingsFile(kFile);
  const auto text = [&path](const QString& section, const QString& key, const QString& value) {
    ini::writeValue(path, section, key, value);
  };
  const auto flag = [&text](const QString& section, const QString& key, bool on) {
    text(section, key, on ? kYes : kNo);
  };
  flag(kBase, QStringLiteral("GoMemo"), settings.goMemo);
  flag(kBase, QStringLiteral("AddPic"), settings.addPic);
  flag(kBase, QStringLiteral("CSupMode"), settings.supMode);
  text(kBase, QStringLiteral("FSupMode"), settings.supTitle);
  for (const SeekerFieldLabel& label : settings.labels) text(kScreen, QStringLiteral("FLD") + label.number, label.label);
  for (const SeekerFieldLabel& label : settings.labels) flag(kScreen, QStringLiteral("CHK") + label.number, label.relabelled);
  for (const SeekerFieldLabel& label : settings.labels)
    flag(kScreen, QStringLiteral("ENG") + label.number, label.englishInput);
}
