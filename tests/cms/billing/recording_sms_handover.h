#pragma once

#include "office/callbacks/sms_handover.h"

#include <QList>

// An SMS hand-over that takes every message and keeps it, for the billing
// runs that send notices and reminders.
class RecordingHandover : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    requests.append(request);
    return true;
  }
  bool SmsShowProvider() override { return true; }

  QList<TxSMS> requests;
};
