/*
 * Loads and saves the consultation log's choices and describes its filter. The screen's choices go
 * through xIniRead and xIniWrite, while the report form and window width are read together from
 * one per-PC file but written one key at a time. The filter's description names that same file, so
 * its section must stay distinct from the report's.
 */
#include "organiser/front/front_settings.h"

#include "organiser/front/front_entries.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

namespace {

const QString kFrontSettingsSection = QStringLiteral("SLFrontx2");
const QString kFile = QStringLiteral("SLFRONT.INI");
const QString kFileSection = QStringLiteral("SLFRONT");

// The key name is the field's last three characters with the first turned into F: "SLFRONT01"
// gives "T01", then "F01". Two fields ending in the same two digits would therefore share a key.
ScopeCondition condition(const char16_t* caption, const char* field, ScopeKind kind, ScopeEntry entry, int width) {
  ScopeCondition c;
  c.caption = QString::fromUtf16(caption);
  c.field = QLatin1String(field);
  c.keyName = c.field.right(3).replace(0, 1, u'F');
  c.kind = kind;
  c.entry = entry;
  c.width = width;
  c.trimmed = entry != ScopeEntry::Date;
  return c;
}

}  // namespace

FrontScreenSettings readFrontScreenSettings() {
  FrontScreenSettings settings;
  settings.order = xIniRead(kFrontSettingsSection, QStringLiteral("SORT"), QStringLiteral("1")).trimmed().toInt();
  // Text that is no number reads as 0, so blank, "abc" and "-3" all end as order 1. No upper limit
  // is applied here.
  if (settings.order < 1) settings.order = 1;
  settings.view = xIniRead(kFrontSettingsSection, QStringLiteral("FRONT77"), QStringLiteral("ALL"));
  settings.counsellor = xIniRead(kFrontSettingsSection, QStringLiteral("Name"), QStringLiteral("_")).trimmed();
  return settings;
}

void writeFrontScreenSettings(const FrontScreenSettings& settings) {
  xIniWrite(kFrontSettingsSection, QStringLiteral("SORT"), QString::number(settings.order));
  xIniWrite(kFrontSettingsSection, QStringLiteral("Name"), settings.counsellor);
  xIniWrite(kFrontSettingsSection, QStringLiteral("FRONT77"), settings.view);
}

FrontReportSettings readFrontReportSettings() {
  // The values are used by position below, so the form must stay first and the width second in
  // this request.
  const QStringList values = ini::readValues(perPcSettingsFile(kFile),
                                             {{kFileSection, QStringLiteral("RFORM"), QStringLiteral("1")},
                                              {kFileSection, QStringLiteral("WIDTH"), QStringLiteral("1022")}});
  return {values[0].trimmed(), frontWindowWidth(values[1])};
}

void writeFrontReportForm(const QString& form) {
  ini::writeValues(perPcSettingsFile(kFile), {{kFileSection, QStringLiteral("RFORM"), form}});
}

void writeFrontWindowWidth(int width) {
  ini::writeValues(perPcSettingsFile(kFile), {{kFileSection, QStringLiteral("WIDTH"), QString::number(width)}});
}

const ScopeDescription& frontScope() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  static const ScopeDescription scope = [] {
    ScopeDescription d;
    d.section = QStringLiteral("SLFront");
    d.settingsFile = kFile;
    d.positionKey = QStringLiteral("SLFrontScope");
    d.defaultTop = 250;
    d.defaultLeft = 370;
    d.conditions = {
        condition(u"상담일자", "SLFRONT01", ScopeKind::Range, ScopeEntry::Date, 0),
        condition(u"상 담 자%", "SLFRONT03", ScopeKind::Equal, ScopeEntry::Text, 10),
        condition(u"고객정보%", "SLFRONT04", ScopeKind::Contains, ScopeEntry::Text, 30),
        condition(u"전화번호%", "SLFRONT05", ScopeKind::Contains, ScopeEntry::Text, 30),
        condition(u"상담제목%", "SLFRONT06", ScopeKind::Contains, ScopeEntry::Text, 30),
        condition(u"기타사항%", "SLFRONT11", ScopeKind::Contains, ScopeEntry::Text, 30),
        condition(u"상담내용%", "SLFRONT88", ScopeKind::Contains, ScopeEntry::Text, 22),
        condition(u"처리일자", "SLFRONT07", ScopeKind::Range, ScopeEntry::Date, 0),
        condition(u"처 리 자%", "SLFRONT09", ScopeKind::Equal, ScopeEntry::Text, 10),
    };
    return d;
  }();
  return scope;
}
