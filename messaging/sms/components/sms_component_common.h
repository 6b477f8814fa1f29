#pragma once

#include "messaging/sms/sender/sms_provider_link.h"

#include <QString>

namespace vendor {
class SmsComponents;
}

// What the links of the component providers (Surem, Namoonet) share: the
// path of a component's library, its registration on demand, the balance
// labels and report, and the wording of a failed login.

// Whether components can hold a provider's component at all. The
// components of this computer cannot: the providers' components are
// Windows COM servers, which this build does not reach.
bool smsComponentsPresent(const vendor::SmsComponents& components);

// What a screen of a provider whose component is missing says, once, when
// it opens: libraries names the provider's component files.
QString smsComponentsMissingMessage(const QString& libraries);

// What "레지스터등록" says where components are not present.
QString smsRegistrationUnsupportedMessage();

// The library file name in the program folder.
QString smsComponentLibrary(const char* fileName);

// The question before registering a library that is registered already:
// firstLine ("SMSCall.DLL - 레지스터에 이미 등록되어있습니다."), then what
// it helps against. True for Yes.
bool smsAskRegisterAgain(const QString& firstLine, SmsLinkHost& host);

// The digits of text, in order (none: empty), as the reservation fields
// give them to the servers.
QString smsDigits(const QString& text);

// The balance labels of balance, price and count, each as "###,###" gives
// it (nothing for 0).
SmsBalance smsComponentBalance(qint64 balance, int price, qint64 count);
// What the balance button shows: the amount, the price, the count.
QString smsComponentBalanceReport(const SmsBalance& balance);

// A failed login: failure, then where to look.
QString smsComponentLoginFailed(const QString& failure);
