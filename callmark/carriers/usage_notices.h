#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>

struct CallerSettings;
struct KtAccount;

// The two usage notices callmark posts to the web server the office set
// (backupReportSite(); none set: nothing is posted): one each time the receivers start, one after a KT
// login with the account's lines. Form fields in their order, every value
// CP949 and URL-encoded, with the forms' user agent. The call window waits
// for the reply, so a server that does not answer holds it at most
// kUsageNoticeTimeout; every failure is swallowed (the notices are the
// maker's, nothing the user can act on). They name the KT account and
// lines, so an address that is not https (nor http of this PC) gets
// nothing (http_client.h).
inline constexpr std::chrono::milliseconds kUsageNoticeTimeout{5000};

// MODE "GUEST", SERI the site code, PCIDIS ("X" when no caller-ID device is
// used, else the device code), KTOAIS ("H" with the KT line, else "X"),
// KTOALM today "YYYY.MM.DD", KTOAID the KT user id; to
// "/call/csprogram/csMemCall.asp".
void SendUsageNotice(const CallerSettings& settings, const KtAccount& kt, QDate today);

// MODE "GUEST", SERI, KTOATL the lines joined by ","; to
// "/call/csprogram/csMemCallQook.asp".
void SendKtLineNotice(const QStringList& lines);
