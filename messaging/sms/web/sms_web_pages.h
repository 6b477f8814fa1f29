#pragma once

#include "messaging/sms/settings/sms_settings.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The SMS providers' pages (sign-up, recharge, results, reservations),
// opened in the desktop's browser. User-interface thread.

// A page's query: pairs whose values are form-encoded (smsWebEncoded).
using SmsPageQuery = QList<QPair<QByteArray, QString>>;

// Opens path (followed by "?" and the query when there is one) on site.
// Returns the message to show when it did not open: the site is not set
// (SmsSettings::siteRefusal) or the desktop opens no browser;
// nullopt when it opened. Throws Failure when the settings cannot be read.
std::optional<QString> openSmsPage(SmsSite site, const QString& path, const SmsPageQuery& query = {});
