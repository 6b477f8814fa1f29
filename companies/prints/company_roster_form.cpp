/*
 * Keeps one text setting in a per-PC INI file. Reader and writer share the same file, section and
 * key constants, so they must change together; neither checks the text, which printCompanyRoster
 * does before printing.
 */
#include "companies/prints/company_roster_form.h"

#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

namespace {

const QString kCompanyRosterFormFile = QStringLiteral("SLFORM.INI");
const QString kCompanyRosterFormSection = QStringLiteral("CORPREP");
const QString kCompanyRosterFormKey = QStringLiteral("REP_FORM");

}  // namespace

QString readCompanyRosterForm() {
  return readSettingInFolder(perPcSettingsFolder(), kCompanyRosterFormFile, kCompanyRosterFormSection, kCompanyRosterFormKey, QStringLiteral("0")).trimmed();
}

void writeCompanyRosterForm(const QString& form) { ini::writeValue(perPcSettingsFile(kCompanyRosterFormFile), kCompanyRosterFormSection, kCompanyRosterFormKey, form); }
