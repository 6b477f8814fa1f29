#include "companies/prints/company_roster_form.h"

#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

namespace {

const QString kFile = QStringLiteral("SLFORM.INI");
const QString kSection = QStringLiteral("CORPREP");
const QString kKey = QStringLiteral("REP_FORM");

}  // namespace

QString readCompanyRosterForm() {
  return readSettingInFolder(perPcSettingsFolder(), kFile, kSection, kKey, QStringLiteral("0")).trimmed();
}

void writeCompanyRosterForm(const QString& form) { ini::writeValue(perPcSettingsFile(kFile), kSection, kKey, form); }
