/*
 * Turns refusals for a changed host into a question to the administrator, and repeats the refused
 * command once the answer is recorded. runOfferingSameService gives the command a
 * SameServiceOffer; its show adds to the outcome the refusals not yet offered and passes them to
 * askToRecordSameService. A recorded answer sets the flag that starts the second run.
 */
#include "foundation/journal/same_service_offer.h"

#include "foundation/settings/session_rights.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/failure.h"

namespace {

using namespace Qt::StringLiterals;

// text, then more after an empty line; more alone when text is empty.
QString followedBy(const QString& text, const QString& more) {
  return text.isEmpty() ? more : text + u"\r\r"_s + more;
}

}  // namespace

QString personActing() { return xUserName().trimmed().isEmpty() ? xUserID() : xUserName(); }

bool askToRecordSameService(const QString& dataFolder, const QList<HostChange>& changes, const QString& shown) {
  const QString lines = hostChangeLines(dataFolder, changes);
  if (!xAsk(followedBy(shown, lines + u"\r\r지금 설정된 주소가 문서를 보낸 서비스와 같은 서비스입니까 ?"_s))) return false;
  if (!xAsk(u"같은 서비스로 기록하면 그 문서들의 조회·취소·수정을 지금 설정된 주소로 보냅니다.\r"
            u"다른 서비스에 보내면 남의 요청을 묻거나 취소할 수 있으니 서비스에서 같은 곳임을 확인하세요.\r\r"_s +
            lines + u"\r\r같은 서비스로 기록하겠습니까 ?"_s))
    return false;
  // Changes are recorded one by one, so a failure midway leaves the earlier ones recorded although
  // the result is false.
  return runShowingFailure([&] {
    for (const HostChange& change : changes) recordSameService(dataFolder, change, personActing());
    xShowMsg(u"같은 서비스로 기록하였습니다. 이제 그 문서들의 요청을 지금 설정된 주소로 보냅니다."_s);
  });
}

SameServiceOffer::SameServiceOffer(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

void SameServiceOffer::show(const QString& text) {
  const QList<HostChange> noted = m_refused.changes();
  QList<HostChange> unrecorded;
  for (qsizetype i = m_offered; i < noted.size(); ++i)
    if (!servesHost(m_dataFolder, noted[i].service, noted[i].wentTo, noted[i].now)) unrecorded.append(noted[i]);
  // Moved on before any question, so a change declined once is not asked again by this offer.
  // After a box with two refusals, a third is looked for from index 2.
  m_offered = noted.size();
  if (unrecorded.isEmpty()) {
    if (!text.isEmpty()) xShowMsg(text);
    return;
  }
  if (!xCanSUP()) {
    xShowMsg(followedBy(text, hostChangeLines(m_dataFolder, unrecorded) +
                                  u"\r\r같은 서비스로 기록하는 것은 관리자 권한이 있는 사용자만 할 수 있습니다.\r"
                                  u"관리자가 이 작업을 다시 하여 이 안내 상자에서, 또는 '송신 요청 정리' 화면(환경정보 "
                                  u"메뉴)의\r같은 서비스[F8]로 기록하십시오."_s));
    return;
  }
  if (askToRecordSameService(m_dataFolder, unrecorded, text)) m_recorded = true;
}

bool runOfferingSameService(const QString& dataFolder, const std::function<void(SameServiceOffer& offer)>& command) {
  // Once more at most: the act recorded, the calls go to the host set now.
  for (int run = 0;; ++run) {
    SameServiceOffer offer(dataFolder);
    bool through = true;
    try {
      command(offer);
    } catch (const Failure& failure) {
      offer.show(failure.text());
      through = false;
    }
    // A refusal the command said nothing of is offered in a box of its own.
    offer.show({});
    // A recorded act repeats the command from its start even if the first run went through, so it
    // must bear running twice. The second run returns whatever its boxes record.
    if (!offer.recorded() || run == 1) return through;
  }
}
