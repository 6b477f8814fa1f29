#pragma once

#include "office/callbacks/sms_handover.h"

#include <QMap>
#include <QPointer>
#include <QString>

class SmsSenderScreen;

// The SMS hand-over of this system: routes each request to the sender
// screen of the provider chosen in the settings (SmsProviderNo). Each
// provider's screen is registered under its provider numbers by whoever
// creates it (the screen of providers 1 and 2 under both). The router owns
// no screen; a screen destroyed meanwhile counts as not registered.
//
// SmsPrepare: with the hourglass, takes the provider number and the default
// sender (SmsDefaultSender) and lets the screen fill itself, show and, with
// SendNow, send (SmsSenderScreen::Fill). Without a provider ("0", or a
// number that is none of "1" to "5") or without a screen for it, shows
// nothing and returns false, after a message unless SendNow (reported to
// an unattended request's UnattendedReport, never in a box).
// User-interface thread only.
class SmsRouter : public SmsHandover {
 public:
  // Makes screen the one of providerNo ("1" to "5"); nullptr removes it.
  void registerScreen(const QString& providerNo, SmsSenderScreen* screen);
  // The screen of providerNo; nullptr when none is registered.
  SmsSenderScreen* screen(const QString& providerNo) const;

  bool SmsPrepare(const TxSMS& request) override;
  bool SmsShowProvider() override;

 private:
  QMap<QString, QPointer<SmsSenderScreen>> m_screens;
};
