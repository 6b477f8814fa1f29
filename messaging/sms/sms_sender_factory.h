#pragma once

#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/sms_router.h"

#include <QStringList>

#include <memory>

// Creates a provider's sender screen over a new Link, owned by owner, and
// registers it with router under each of providerNos (the screen of
// providers 1 and 2 serves both). The program's hosts create each screen
// once, at start.
template <typename Link>
SmsSenderScreen* createSmsSender(QWidget* owner, SmsRouter& router, const QStringList& providerNos) {
  auto* screen = new SmsSenderScreen(std::make_unique<Link>(), owner);
  for (const QString& providerNo : providerNos) router.registerScreen(providerNo, screen);
  return screen;
}
