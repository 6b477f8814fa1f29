/*
 * Decides whether the host set now may take calls about documents that went out to another one,
 * and words and records that decision. An identity carries only a fingerprint of its host, the "H"
 * part, so comparisons work on fingerprints while messages look up the whole host kept beside the
 * folder's list. hostChanges collects the differences, and recordSameService writes the very
 * triple that servesHost looks for, which ends such a difference. No state is held here between
 * calls.
 */
#include "foundation/journal/same_service.h"

#include "foundation/audit/audit_log.h"
#include "foundation/journal/folder_identity.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "platform/dbf/table.h"

namespace {

using namespace Qt::StringLiterals;

QString hostWords(const QString& dataFolder, const QString& service, const QString& kept) {
  const QString host = hostOfPart(dataFolder, service, kept);
  return host.isEmpty() ? u"이전에 설정된 주소"_s : host;
}

}  // namespace

// The lookup takes one step, from the part kept to the host given. Records are not chained: with A
// recorded as B and B as C, C serves A only if that pair is listed too.
bool servesHost(const QString& dataFolder, const QString& service, const QString& kept, const QString& host) {
  if (namesSameHost(kept, host)) return true;
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  return folder && folder->sameServices.contains(SameService{service, kept, hostPart(host)});
}

QString hostOfPart(const QString& dataFolder, const QString& service, const QString& kept) {
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (!folder) return {};
  const std::optional<QStringList> whole = folder->wholeOf(service, u"H="_s + kept, u"H"_s);
  return whole ? whole->join(u'|') : QString();
}

void keepRequestHost(const QString& dataFolder, const QString& service, const QString& host) {
  if (!host.trimmed().isEmpty()) keepWholePart(dataFolder, service, u"H"_s, {host.trimmed()});
}

QString hostRefusal(const QString& dataFolder, const HostChange& change) {
  const QString went = hostWords(dataFolder, change.service, change.wentTo);
  const QString now = change.now.trimmed().isEmpty() ? u"(설정되지 않음)"_s : change.now.trimmed();
  return u"이 문서를 보낸 %1 서비스(%2)와 지금 설정된 서비스(%3: %4)가 달라 보내지 않습니다.\r"
         u"같은 서비스의 주소를 새로 적은 것이면 관리자가 '송신 요청 정리' 화면(환경정보 메뉴)의\r"
         u"같은 서비스[F8]로 한 번 기록하면 그 주소로 보냅니다.\r"
         u"다른 서비스이면 %3을(를) %2(으)로 되돌린 뒤 다시 하세요."_s.arg(requestServiceWord(change.service), went,
                                                                          change.setting, now);
}

QList<HostChange> hostChanges(const QString& dataFolder, const QString& service, const QString& setting,
                              const QString& host) {
  QList<HostChange> changes;
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (!folder || host.trimmed().isEmpty()) return changes;
  for (const auto& [listed, under] : folder->wentOutUnder) {
    const QString kept = identityPart(under, u"H"_s);
    // The test for an earlier, shorter part must stay before servesHost, which would resolve the
    // host's addresses to compare one.
    if (listed != service || kept.isEmpty() || isEarlierHostPart(kept) || servesHost(dataFolder, service, kept, host))
      continue;
    const HostChange change{service, setting, kept, host.trimmed()};
    // Identities that differ in another part can share a host: "N=1;H=X" and "N=2;H=X" give one
    // change from X, not two.
    if (std::none_of(changes.cbegin(), changes.cend(), [&](const HostChange& c) { return c.wentTo == kept; }))
      changes.append(change);
  }
  return changes;
}

QString hostChangeLines(const QString& dataFolder, const QList<HostChange>& changes) {
  QStringList lines;
  for (const HostChange& change : changes)
    lines.append(u"%1 서비스: %2 \u2192 %3 (%4)"_s.arg(requestServiceWord(change.service),
                                                      hostWords(dataFolder, change.service, change.wentTo), change.now,
                                                      change.setting));
  return lines.join(u'\r');
}

void recordSameService(const QString& dataFolder, const HostChange& change, const QString& who) {
  // The list entry holds only a fingerprint of the new host, so its whole text is kept first for
  // later messages. The audit row comes last: when noting the act fails, no row claims it.
  keepRequestHost(dataFolder, change.service, change.now);
  noteSameService(dataFolder, {change.service, change.wentTo, hostPart(change.now)});
  dbf::Table audit;
  xOpenSLEVENT(dataFolder, audit, true, false);
  xLogEvent(u"REQ"_s, u"주소"_s, hostWords(dataFolder, change.service, change.wentTo),
            change.now.trimmed() + u" - "_s + who, audit);
}
