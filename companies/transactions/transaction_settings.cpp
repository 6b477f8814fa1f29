/*
 * Reads and writes the ledger's switches and the statement's settings as text values in INI files.
 * The switches go through xIniRead and xIniWrite, while the statement's values name their own file
 * through perPcSettingsFile. Nothing is cached: a read builds a fresh struct and a write stores
 * the whole struct, so a caller that changes one value reads the others first. The form number
 * read here is what statementTemplateName turns into a template name.
 */
#include "companies/transactions/transaction_settings.h"

#include "platform/ini/ini_file.h"
#include "foundation/routines/number_routines.h"
#include "foundation/settings/settings.h"

namespace {

const QString kLedgerSection = QStringLiteral("LSTMAIN");
const QString kTransactionSettingsYes = QStringLiteral("Y");
const QString kTransactionSettingsNo = QStringLiteral("N");
const QString kStatementFile = QStringLiteral("SLLST.INI");
const QString kStatementSection = QStringLiteral("SLLST");

// Exactly "Y" counts as on. A missing key takes the default "Y" and is on too, while "N" or
// another text is off.
bool readSwitch(const QString& key) { return xIniRead(kLedgerSection, key, kTransactionSettingsYes) == kTransactionSettingsYes; }
void writeSwitch(const QString& key, bool on) { xIniWrite(kLedgerSection, key, on ? kTransactionSettingsYes : kTransactionSettingsNo); }

QString readStatementValue(const QString& key, const QString& defaultValue) {
  return ini::readValue(perPcSettingsFile(kStatementFile), kStatementSection, key, defaultValue);
}

}  // namespace

LedgerSwitches readLedgerSwitches() {
  return {.keepLastDate = readSwitch(QStringLiteral("LST02")),
          .vatFromPrice = readSwitch(QStringLiteral("LST12")),
          .depositFromAmount = readSwitch(QStringLiteral("LST06"))};
}

void writeLedgerSwitches(const LedgerSwitches& switches) {
  writeSwitch(QStringLiteral("LST02"), switches.keepLastDate);
  writeSwitch(QStringLiteral("LST12"), switches.vatFromPrice);
  writeSwitch(QStringLiteral("LST06"), switches.depositFromAmount);
}

StatementSettings readStatementSettings() {
  // The number is not compared with the shipped forms: a stored "7" comes back as 7, and
  // statementTemplateName makes "SLPRT#R7" of it.
  return {.form = xToInt(readStatementValue(QStringLiteral("FORM"), QStringLiteral("0"))),
          .closingLineOn = readStatementValue(QStringLiteral("GLineOK"), kTransactionSettingsNo) == kTransactionSettingsYes,
          .closingLine = readStatementValue(QStringLiteral("GLINE"), QStringLiteral("_"))};
}

void writeStatementSettings(const StatementSettings& settings) {
  const QString file = perPcSettingsFile(kStatementFile);
  ini::writeValue(file, kStatementSection, QStringLiteral("FORM"), QString::number(settings.form));
  ini::writeValue(file, kStatementSection, QStringLiteral("GLINEOK"), settings.closingLineOn ? kTransactionSettingsYes : kTransactionSettingsNo);
  ini::writeValue(file, kStatementSection, QStringLiteral("GLINE"), settings.closingLine);
}

QString statementTemplateName(int form) { return QStringLiteral("SLPRT#R%1").arg(form); }
