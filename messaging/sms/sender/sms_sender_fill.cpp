#include "messaging/sms/sender/sms_sender_screen.h"

#include "messaging/sms/recipient_lists.h"
#include "messaging/sms/sender/recipient_list_model.h"
#include "messaging/sms/sender/sms_message_pane.h"
#include "messaging/sms/sender/sms_send_rules.h"

#include "office/callbacks/sms_handover.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/text_routines.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QCoreApplication>

// How a request fills the screen.

namespace {

// The progress window of a group list, opened at the first row. It shows
// about a hundred steps however long the table, so a long walk is not spent
// painting; the stop key counts at every row.
class GroupListProgress {
 public:
  bool operator()(qint64 row, qint64 rows) {
    if (!m_window) {
      m_window = std::make_unique<TFormProgressTerm>();
      m_window->show();
      m_window->SetTitle(QStringLiteral("단체발송 주소록 생성중입니다."));
      m_window->SetMax(int(rows));
      m_every = std::max<qint64>(1, rows / 100);
    }
    if (row % m_every == 0 || row == rows) m_window->SetPosition(int(row));
    return !m_window->Stopped();
  }

 private:
  std::unique_ptr<TFormProgressTerm> m_window;
  qint64 m_every = 1;
};

// A state of the screen for the length of one request, however it ends
// (quiet for a send-at-once, unattended for a background task's).
template <typename T>
class RequestScope {
 public:
  RequestScope(T& state, T during) : m_state(state), m_was(std::move(state)) { m_state = std::move(during); }
  ~RequestScope() { m_state = std::move(m_was); }
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

 private:
  T& m_state;
  T m_was;
};

}  // namespace

bool SmsSenderScreen::Fill(const TxSMS& request, const QString& defaultSender, const QString& providerNo) {
  // A request that comes while a group goes out (a timer runs while the
  // progress window lets events through) must not change its list.
  if (m_sending) {
    if (!request.SendNow) xShowMsg(QStringLiteral("문자메시지를 보내는 중입니다.\r\r전송이 끝난 뒤에 다시 하십시오."));
    return false;
  }
  const RequestScope quiet(m_quiet, request.SendNow);
  const RequestScope unattended(m_unattendedReport, request.UnattendedReport);
  m_message->setText(request.Message);
  m_from->setText(xIsBlank(request.Sender) ? defaultSender : request.Sender);
  // A request without a second person never sends the previous one's.
  setTwoPane(false);
  m_onMessage = nullptr;
  fillRecipients(request);
  m_providerNo = providerNo;
  m_link->providerChosen(providerNo);
  if (m_unattendedReport)
    showUnattended();
  else
    ShowAgain();
  const bool ok = !request.SendNow || runSend();
  QCoreApplication::processEvents();
  return ok;
}

void SmsSenderScreen::offerDefaultSender(const QString& defaultSender) {
  if (!m_sending && xIsBlank(m_from->text()) && !xIsBlank(defaultSender)) m_from->setText(defaultSender);
}

void SmsSenderScreen::fillRecipients(const TxSMS& request) {
  if (request.Mode == u"N") {
    m_model->setTable({});
    m_to->setText(QString());
  } else if (request.Mode == u"P" && !request.Phone3.isEmpty() && m_profile.personalListForThreePhones) {
    m_model->setTable(SmsBuildPersonalList(request));
    m_to->setText(groupRecipientText(Recipients().Count()));
  } else if (request.Mode == u"P") {
    m_model->setTable(SmsSingleRecipients(request));
    m_to->setText(request.Phone1.trimmed());
    if (SmsHasSecondPerson(request)) {
      setTwoPane(true);
      m_messageRight->setText(request.MessageR);
      m_toRight->setText(request.PhoneR.trimmed());
      m_fromRight->setText(request.SenderR);
      if (m_profile.kept.keepsSenders) m_keepFromRight = !xIsBlank(request.SenderR);
    }
  } else if (request.Mode == u"A") {
    if (!request.DataSet || !request.DataSet->isOpen())
      throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("단체발송할 자료가 열려 있지 않습니다."));
    if (m_profile.takesOnMessage) m_onMessage = request.OnMessage;
    GroupListProgress progress;
    GroupListOutcome outcome = SmsBuildGroupList(request, std::ref(progress));
    m_to->setText(groupRecipientText(outcome.recipients.Count()));
    if (m_profile.keepsGroupSender) m_keepFrom = true;
    m_model->setTable(std::move(outcome.recipients));
    if (outcome.rowsLeftOut > 0)
      tell(QStringLiteral("단체발송 목록에는 69,999명까지 넣을 수 있습니다.\r\r나머지 %1개의 자료는 목록에 넣지 않았습니다.")
               .arg(outcome.rowsLeftOut));
  } else {
    m_model->setTable({});
  }
}
