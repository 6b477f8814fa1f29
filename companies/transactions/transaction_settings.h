#pragma once

#include <QString>

// This PC's settings of the transactions ledger and of its statement.
// Read each time they are needed; a missing file or key gives the
// default. I/O failures throw Failure(IoError). User-interface thread only.

// The ledger's three switches: section LSTMAIN of the per-PC SLSTRING.INI,
// "Y" (the default) or "N".
struct LedgerSwitches {
  bool keepLastDate = true;       // LST02: a new row keeps the date last shown
  bool vatFromPrice = true;       // LST12: VAT is a tenth of the unit price
  bool depositFromAmount = true;  // LST06: the deposit is the amount
};
LedgerSwitches readLedgerSwitches();
void writeLedgerSwitches(const LedgerSwitches& switches);

// The statement's settings: section SLLST of the per-PC SLLST.INI.
struct StatementSettings {
  int form = 0;                       // FORM: the template SLPRT#R0 to SLPRT#R4
  bool closingLineOn = false;         // GLineOK: "Y" prints the closing line
  QString closingLine = QStringLiteral("_");  // GLINE
};
// FORM is read leniently (xToInt: a text without digits is 0); Failure
// when it lies beyond the integer range.
StatementSettings readStatementSettings();
// Writes FORM, GLINEOK ("Y" or "N") and GLINE; Failure(InvalidArgument)
// for a closing line CP949 cannot hold.
void writeStatementSettings(const StatementSettings& settings);

// The template of form: "SLPRT#R0" to "SLPRT#R4" for the five forms the
// program ships. Any other number names a template that does not ship,
// whose load then fails with the loader's message.
QString statementTemplateName(int form);
