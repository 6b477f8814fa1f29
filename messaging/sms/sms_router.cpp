/*
 * Finds the sender screen by the provider number that the settings hold at the moment of each
 * request, so a change of provider needs no new registration. The map keeps QPointers: a destroyed
 * screen reads back as null and takes the same path as one never registered.
 */
#include "messaging/sms/sms_router.h"

#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/sms_provider_choice.h"

#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

namespace {

bool isProviderNo(const QString& providerNo) {
  return providerNo.size() == 1 && providerNo[0] >= u'1' && providerNo[0] <= u'5';
}

}  // namespace

void SmsRouter::registerScreen(const QString& providerNo, SmsSenderScreen* screen) {
  if (screen)
    m_screens.insert(providerNo, screen);
  else
    m_screens.remove(providerNo);
}

SmsSenderScreen* SmsRouter::screen(const QString& providerNo) const { return m_screens.value(providerNo); }

bool SmsRouter::SmsPrepare(const TxSMS& request) {
  const QString providerNo = SmsProviderNo();
  // The number is tested before the lookup, so the refusal below can tell "no provider chosen"
  // from "no screen for this provider".
  SmsSenderScreen* sender = isProviderNo(providerNo) ? screen(providerNo) : nullptr;
  if (!sender) {
    // Without a report callback, a SendNow caller learns of the refusal from the false result
    // alone.
    if (request.SendNow && !request.UnattendedReport) return false;
    const QString refusal =
        isProviderNo(providerNo)
            ? QStringLiteral("선택한 문자메시지 업체(%1번)의 전송화면을 이 프로그램에서 사용할 수 없습니다.\r\r"
                             "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 다른 업체를 선택하세요.")
                  .arg(providerNo)
            : QStringLiteral("문자메시지 업체가 선택되어 있지 않습니다.\r\r"
                             "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 업체를 선택하세요.");
    if (request.UnattendedReport)
      request.UnattendedReport(refusal);
    else
      xShowMsg(refusal);
    return false;
  }
  // Lives until Fill has returned, so the hourglass covers the whole hand-over.
  const WaitCursor wait;
  return sender->Fill(request, SmsDefaultSender(), providerNo);
}

bool SmsRouter::SmsShowProvider() {
  SmsSenderScreen* sender = screen(SmsProviderNo());
  if (!sender) return false;
  sender->offerDefaultSender(SmsDefaultSender());
  sender->ShowAgain();
  return true;
}
