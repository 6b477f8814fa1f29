#pragma once

#include "messaging/sms/settings/sms_settings.h"

#include <QString>

#include <array>

// What the SMS provider settings dialog (TFormSLSmsHelp) shows and saves,
// apart from its widgets, and the usage notice it sends after saving.
// Failures of the settings file or the secret store throw Failure.

struct SmsSettingsForm {
  int provider = 5;  // the chosen provider, 1 to 5
  std::array<QString, SmsSettings::kProviders> ids;
  // Shown: whether a password is stored. Saved: the passwords typed; an
  // empty one keeps the stored password.
  std::array<bool, SmsSettings::kProviders> passwordStored{};
  std::array<QString, SmsSettings::kProviders> passwords;
  SmsSendingOptions options;
};

// The settings as the dialog shows them. The chosen provider is the one the
// request routines use: key SMS, 5 when it is missing or names none of 1
// to 5. Passwords left in SLUSER.INI by an earlier version move into the
// secret store here.
SmsSettingsForm loadSmsSettingsForm();

// Saves form: the provider number, the IDs, the passwords typed (the
// others stay), the sender number and the three options; UserCash becomes
// "N" unless it is "Y".
void saveSmsSettingsForm(const SmsSettingsForm& form);

// Tells the maker's web service (SmsSite::Notice, "/call/csprogram/
// csMemCall.asp") which provider this installation (SiteCode of the per-PC
// SLUSER.INI's SERVER section) uses with which ID: MODE "GUEST", SERI,
// MSMSIS the provider number, MSMSID the ID as entered. Nothing is sent
// when the ID is blank. Waits at most 10 seconds; the reply is not read and
// any failure of the notice is ignored: the settings are saved already.
void sendSmsUsageNotice(int provider, const QString& id);
