#pragma once

#include <QString>

// The cash-receipt screens' settings of this PC: section ECASH of the
// per-PC SLTYPE.INI ("LOG" beside the program, created when missing; the
// file is shared with the tax-invoice book's section SGS). The settings
// dialog reads and writes every key; the receipt printing reads CFORM,
// PR1ON, P1Name, P1Port and P1Baud with its own defaults.

// One field per key, named after it, as the file holds it.
struct ECashSettings {
  QString CFORM;   // the receipt form, 1-based
  QString PR1ON;   // "Y": straight to the receipt printer
  QString P1Name;  // receipt printer model
  QString P1Port;  // "LPT1" or "COM1" to "COM30"
  QString P1Baud;
  QString CPUM;    // item text
  QString FRNO, FRCOMP, FRNAME, FRADDR1, FRADDR2, FRUP, FRJONG, FRTEL1, FRTEL2;  // the issuer
};

inline constexpr char kECashSettingsSection[] = "ECASH";

// Whose defaults a missing key takes: the settings dialog's (form "1", no
// receipt printer, an SRP350 on COM1 at 9600, placeholder texts that name
// their boxes) or the receipt printing's (form "0", the printer on COM4).
enum class ECashDefaults { Dialog, Printing };

// Every key, each missing one with its default. Failure(IoError) when the
// file exists but cannot be read.
ECashSettings readECashSettings(ECashDefaults defaults = ECashDefaults::Dialog);

// Writes every key in one pass, values as given. Failure(InvalidArgument)
// for a text the file cannot hold, Failure(IoError) when it cannot be
// written; the file then stays as it was.
void saveECashSettings(const ECashSettings& settings);
