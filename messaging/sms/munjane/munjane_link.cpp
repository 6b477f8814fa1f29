/*
 * Posts logins, balance queries, single messages and batches to the provider's web host and turns
 * the replies into texts and results for the user. A login stores the client identifier that the
 * page and send requests carry, so prepareSend and runCommand log in first. refreshBalance fills
 * the balance and prices that balanceReport prints and beginGroup checks a group against. For a
 * group, beginGroup resets the batch count and uploads the picture once, sendBatch posts each
 * batch under that stored name, and groupReport writes the summary from the tally.
 */
#include "messaging/sms/munjane/munjane_link.h"

#include "messaging/sms/sender/sms_send_rules.h"
#include "messaging/sms/web/sms_web_pages.h"

#include "foundation/routines/mask_routines.h"
#include "foundation/settings/program_folder.h"

#include <QDateTime>
#include <QDir>

namespace {

// The price of an SMS until the provider names it.
constexpr double kMunjaneLinkStartSmsPrice = 18;

// The number in brackets belongs to the text and is not the reply's code: code 2 shows 1, code 3
// shows 2, code 9 shows 3 and an unlisted code shows 9. Code 0 also covers a reply without "|", so
// its text quotes the whole reply.
QString loginFailure(int code, const QString& reply) {
  switch (code) {
    case 0:
      return QStringLiteral("***** 로그인(0) 반환값 오류 <") + reply + QStringLiteral("> *********");
    case 2:
      return QStringLiteral("***** 로그인(1) 아이디 또는 비밀번호를 다시 확인하세요 *********");
    case 3:
      return QStringLiteral("***** 로그인(2) 일시정지회원 *********");
    case 9:
      return QStringLiteral("***** 로그인(3) 시스템오류 *********");
    default:
      return QStringLiteral("***** 로그인(9) 로그인을 실패하였습니다 **********");
  }
}

}  // namespace

bool MunjaneLink::prepareShow(SmsLinkHost&) {
  m_balance.priceSms = kMunjaneLinkStartSmsPrice;
  return true;
}

// An empty address from beginLogin ends the login before anything is posted.
bool MunjaneLink::login(SmsLinkHost& host, bool announce) {
  const QString address = beginLogin(host);
  if (address.isEmpty()) return false;
  const MunjaneLogin login = munjaneLogin(address, account());
  // The identifier is taken from any reply with a "|", before the code is judged. A reply without
  // one, such as that of a failed request, leaves the identifier of an earlier login in place.
  if (login.reply.contains(u'|')) m_clientId = login.clientId;
  loginPosted();
  if (login.code != 1) {
    host.tell(smsLoginFailedMessage(loginFailure(login.code, login.reply), login.failure));
    return false;
  }
  // runCommand and prepareSend pass false, so their logins speak up only when they fail.
  if (announce) host.tell(smsLoginSucceededMessage());
  return true;
}

std::optional<SmsBalance> MunjaneLink::refreshBalance(SmsLinkHost& host) {
  const QString address = site(host);
  if (address.isEmpty()) return std::nullopt;
  // The reply is read over the stored balance, so fields it lacks keep their former values. A
  // failed request reads as zeros and takes the failure path below with a cash of 0.
  readMunjaneBalance(munjaneBalanceReply(address, account()), m_balance);
  if (m_balance.code == 1 && m_balance.priceSms > 0)
    return SmsBalance{formatFloat(m_balance.cash, u"###,###,##0"), formatFloat(m_balance.priceSms, u"###,###.##"),
                      formatFloat(smsCapacity(m_balance.cash, m_balance.priceSms), u"###,###")};
  // Prices of 1 let a group's capacity still be reckoned.
  m_balance.priceSms = m_balance.priceLms = m_balance.priceMms = 1;
  m_balance.freeCount = 1;
  host.tell(QStringLiteral("현재 잔액조회가 안됩니다. 잠시후에 다시 시도하십시오"));
  return std::nullopt;
}

// Prints the stored figures without asking the provider, so they are as old as the last
// refreshBalance.
QString MunjaneLink::balanceReport() const {
  // Each kind's capacity is reckoned from the whole cash, so the three counts are alternatives and
  // do not add up.
  const auto line = [this](const char* kind, double price) {
    return QStringLiteral("   %1 단가(가능건수) : ").arg(QLatin1String(kind)) + formatFloat(price, u"###,###.#0") +
           QStringLiteral(" (") + formatFloat(smsCapacity(m_balance.cash, price), u"###,###") + u')';
  };
  QString report = QStringLiteral("사용 가능한 금액 : ") + formatFloat(m_balance.cash, u"##,###,###");
  if (m_balance.freeCount > 0)
    report += QStringLiteral("    무료 건수 : ") + formatFloat(m_balance.freeCount, u"###,###");
  return report + QStringLiteral("\r\r") + line("SMS", m_balance.priceSms) + QStringLiteral("\r\r") +
         line("LMS", m_balance.priceLms) + QStringLiteral("\r\r") + line("MMS", m_balance.priceMms);
}

void MunjaneLink::runCommand(SmsCommand command, SmsLinkHost& host) {
  QString path;
  if (command == SmsCommand::Payment)
    path = QStringLiteral("/order/orderSel.asp");
  else if (command == SmsCommand::Result)
    path = QStringLiteral("/mypage/m_sendList.asp");
  else if (command == SmsCommand::Manage)
    path = QStringLiteral("/mypage/m_resvList.asp");
  // The path is tested first: a command without a page returns here without logging in. The login
  // must precede openSmsPage, which is handed the identifier it stored.
  if (path.isEmpty() || !login(host, false)) return;
  const std::optional<QString> refusal = openSmsPage(
      SmsSite::Munjane, path, {{"sId", account().id}, {"sPw", account().password}, {"cid", m_clientId}});
  if (refusal) host.tell(*refusal);
}

bool MunjaneLink::prepareSend(SmsOutgoing& message, SmsLinkHost& host) {
  // The order matters: a failed login skips the checks, and askBeforeSend is read only after the
  // login has refreshed it from the settings.
  return login(host, false) && smsWebSendChecks(message, host, {true, askBeforeSend()}, QDateTime::currentDateTime());
}

// DOC below the program folder takes the temporary copy of a picture whose path has to be replaced
// by a plain name.
std::optional<QString> MunjaneLink::uploadPicture(const QString& picture) const {
  return munjaneUploadPicture(site(), picture,
                              QDir(programFolder()).filePath(QStringLiteral("DOC")), QDateTime::currentDateTime());
}

SmsSendResult MunjaneLink::send(const SmsOutgoing& message, const SmsAddressee& to) {
  SmsWebMessage posted = munjaneMessage(message);
  SmsSendReply reply;
  // Kinds other than MMS get an empty name instead of nullopt, so nullopt means just one thing
  // below: the upload failed.
  const std::optional<QString> picture =
      posted.kind == SmsWebKind::Mms ? uploadPicture(message.picture) : std::optional<QString>(QString());
  if (!picture) {
    // The made-up reply goes through the same reading as a real one: it gives code -22 with the
    // text 사진첨부오류, and nothing is posted.
    reply.text = munjanePictureFailedReply();
  } else {
    posted.pictureName = *picture;
    reply = munjaneSend(site(), account(), m_clientId, posted, to.phone.trimmed());
  }
  // An unknown outcome is returned before the text is read, so it is not reported as a refusal
  // with a code.
  if (reply.unknown) return {false, smsUnknownResultMessage(), 0, true};
  const MunjaneResult result = readMunjaneResult(reply.text);
  return {result.code > 0, munjaneResultMessage(result, posted.kind), 0};
}

bool MunjaneLink::beginGroup(const SmsOutgoing& message, int planned, SmsLinkHost& host) {
  const auto count = [](int capacity) { return formatFloat(capacity, u"###,###"); };
  // Uses the prices and cash stored by the last refreshBalance. A refusal here comes before any
  // upload and leaves the state of the previous group untouched.
  if (!balancePays(message, planned, m_balance.cash,
                   {m_balance.priceSms, m_balance.priceLms, m_balance.priceMms}, count, host))
    return false;
  // Clears what the previous group left, so that batch numbers start at 1 again.
  m_batches = 0;
  m_groupPicture.clear();
  if (smsWebKind(message) == SmsWebKind::Mms) {
    // One upload serves the whole group. If it fails, the group ends before a single batch is
    // posted.
    const std::optional<QString> picture = uploadPicture(message.picture);
    if (!picture) {
      host.tell(smsGroupPictureFailedMessage());
      return false;
    }
    m_groupPicture = *picture;
  }
  return true;
}

SmsSendResult MunjaneLink::sendBatch(const SmsOutgoing& message, const QStringList& phones) {
  SmsWebMessage posted = munjaneMessage(message);
  posted.pictureName = m_groupPicture;
  const SmsSendReply reply = munjaneSendBatch(site(), account(), m_clientId, posted, phones);
  // Counted before the outcome is known, so accepted, refused and unknown batches all advance it
  // and the number in a failure text is the batch's place in the group.
  ++m_batches;
  if (reply.unknown) return {false, smsUnknownResultMessage(), 0, true};
  const MunjaneResult result = readMunjaneResult(reply.text);
  // For a batch the second field is a count: "1|480|0" gives code 1 and 480 accepted.
  if (result.code > 0) return {true, QString(), result.accepted};
  // If the second batch, of 500 numbers, is refused with code -3, the text begins "2번째 묶음(500건): "
  // and goes on with the failure of -3.
  return {false,
          QStringLiteral("%1번째 묶음(%2건): ").arg(m_batches).arg(phones.size()) +
              munjaneResultMessage(result, posted.kind),
          result.accepted};
}

QString MunjaneLink::groupReport(const SmsOutgoing&, const SmsGroupTally& tally) const {
  QStringList lines = tally.failures;
  // The refused batches come first, set off from the headline by a blank line. Without failures
  // the report starts at the headline.
  if (!lines.isEmpty()) lines << QString();
  lines << smsGroupHeadline(QStringLiteral("단체발송을 완료하였습니다"), tally)
        << (tally.repeatsLeftOut > 0
                ? QString::number(tally.repeatsLeftOut) + QStringLiteral("개의 자료가 중복되어 발송에서 제외되었습니다")
                : QString())
        << QString::number(tally.accepted) + QStringLiteral("개의 자료가 전송되었습니다");
  if (tally.numbersRefused > 0) lines << smsRefusedNumbersLine(tally);
  if (tally.unknown > 0) lines << smsUnknownResultsLine(tally);
  lines << QStringLiteral("성공여부는 [전송결과조회]에서 확인이 가능합니다");
  return lines.join(u'\r');
}
