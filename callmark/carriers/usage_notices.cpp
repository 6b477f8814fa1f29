#include "callmark/carriers/usage_notices.h"

#include "office/admin/server_settings.h"
#include "office/backup/backup_settings.h"
#include "platform/failure.h"
#include "platform/net/http_client.h"
#include "callmark/settings/caller_settings.h"
#include "callmark/settings/carrier_accounts.h"
#include "platform/text/cp949.h"

#include <QUrl>

namespace {

using Field = QPair<const char*, QString>;

// MODE and SERI, then fields.
void post(const char* path, const QList<Field>& fields) {
  if (backupReportSite().isEmpty()) return;  // the office set no site to tell
  try {
    net::FormFields form;
    for (const auto& [name, value] : QList<Field>{{"MODE", QStringLiteral("GUEST")}, {"SERI", xSiteCode()}} + fields)
      form.append({name, net::formUrlEncode(cp949::encode(value))});
    net::httpPostForm(QUrl(backupReportSite() + QLatin1String(path)), form,
                      {kUsageNoticeTimeout, net::kFormUserAgent});
  } catch (const Failure&) {
    // The maker's notice only: an unreachable server, or a value the
    // form cannot carry, is no concern of the user's.
  }
}

}  // namespace

void SendUsageNotice(const CallerSettings& settings, const KtAccount& kt, QDate today) {
  post("/call/csprogram/csMemCall.asp",
       {{"PCIDIS", settings.noCallerId ? QStringLiteral("X") : settings.deviceCode},
        {"KTOAIS", kt.used ? QStringLiteral("H") : QStringLiteral("X")},
        {"KTOALM", today.toString(QStringLiteral("yyyy.MM.dd"))},
        {"KTOAID", kt.userId}});
}

void SendKtLineNotice(const QStringList& lines) {
  post("/call/csprogram/csMemCallQook.asp", {{"KTOATL", lines.join(u',')}});
}
