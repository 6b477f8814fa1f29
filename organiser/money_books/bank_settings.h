#pragma once

// The bank book's settings, section SET of SLBANK.INI in the shared
// settings folder (every PC reads the same): BANKSTAT "1" runs the balance
// per bank name, any other value over all rows (default "1"); BANKAUTO "Y"
// recalculates after every save and delete, any other value only on demand
// (default "Y"). Reading creates the folder when missing; failures to write
// throw Failure. User-interface thread only.
struct BankSettings {
  bool perBank = true;
  bool automatic = true;
};

bool ReadBankStat();
bool ReadBankAuto();
BankSettings readBankSettings();
void writeBankSettings(const BankSettings& settings);
