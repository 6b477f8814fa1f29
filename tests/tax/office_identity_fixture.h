#pragma once

#include "platform/ini/ini_file.h"
#include "platform/secret/secret_store.h"
#include "tax/etax/etax_settings.h"

#include <QString>

// The certificate key a test office's PC holds in its secret store.
inline const QString kTestCertKey = QStringLiteral("TEST-CERT-KEY-0001");

// Gives the office of dataFolder an identity of its own (business number
// 123-45-67891, "우리직업소개소", "이소장") and the PC of perPcFolder its own
// e-tax certificate key, without which no print or e-tax request goes out.
inline void setTestOfficeIdentity(const QString& dataFolder, const QString& perPcFolder) {
  const QString section = QStringLiteral("ETAX");
  ini::writeValues(etaxSettingsFile(dataFolder), {{section, QStringLiteral("NO"), QStringLiteral("123-45-67891")},
                                                  {section, QStringLiteral("COMP"), QStringLiteral("우리직업소개소")},
                                                  {section, QStringLiteral("NAME"), QStringLiteral("이소장")}});
  SecretStore(perPcFolder).setValue(QStringLiteral("EtaxCertKey"), kTestCertKey);
}
