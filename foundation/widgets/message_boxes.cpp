/*
 * Funnels the message and question functions through showBox, which either runs a modal form or
 * asks an installed answerer instead. The answerer is one program-wide slot, empty by default.
 * ScriptedMessageBoxes fills that slot for its lifetime, records what would have been shown and
 * puts the previous answerer back when destroyed.
 */
#include "foundation/widgets/message_boxes.h"

#include "platform/failure.h"
#include "foundation/settings/maker_contacts.h"
#include "foundation/widgets/message_forms.h"
#include "foundation/widgets/offer_box.h"

#include <utility>

namespace {

MessageBoxAnswerer& installedAnswerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

// An answerer returns before a form is built, so setUp runs only for real boxes. Closing a form in
// any way but acceptance counts as false.
template <typename Form>
bool showBox(MessageBoxKind kind, const QString& message, const std::function<void(Form&)>& setUp = {}) {
  // The box fits the message to the screen it opens on.
  if (const MessageBoxAnswerer& answerer = installedAnswerer()) return answerer(kind, message);
  Form form;
  form.setMessage(message);
  if (setUp) setUp(form);
  return form.exec() == QDialog::Accepted;
}

QString dbErrorText() {
  return QStringLiteral("데이타베이스파일의 조작에 문제가 발생하였습니다.\r\r"
                        "임의의 자료가 강제로 삭제되었거나 다른 원인으로 인하여 찾지를 못합니다.\r"
                        "현재 작업중이던 내용을 기록하시어 고객지원팀 홈페이지(") +
         kSupportSiteName +
         QStringLiteral(")에\r"
                        "문의하십시오\r\r"
                        "프로그램이 설치되어있는 폴더자체를 압축하여 홈페이지-수리센터로\r"
                        "보내주시면 신속한 문제해결이 가능합니다.\r\r");
}

}  // namespace

bool xShowMsg(const QString& message) {
  // Backslashes are replaced in a copy, so "C:\data" appears as "C:/data"; questions keep theirs.
  showBox<TFormSLMessage>(MessageBoxKind::Ok, QString(message).replace(u'\\', u'/'));
  return true;
}

bool xAsk(const QString& question) {
  return showBox<TFormSLMessageYN>(MessageBoxKind::YesNo, question);
}

// To an answerer this looks the same as xAsk, as the Escape setting lives on the form alone.
bool xOffer(const QString& question) {
  return showBox<TFormSLMessageYN>(MessageBoxKind::YesNo, question,
                                   [](TFormSLMessageYN& box) { box.setEscapeAnswersNo(true); });
}

bool xDbErrorMsg(bool ask) {
  if (!ask) return xShowMsg(dbErrorText());
  // The answer is inverted: yes, carry on, returns false, and no returns true. Without ask the
  // result is true.
  return !xAsk(dbErrorText() + QStringLiteral("문제발생을 무시하고 계속작업을 하시겠습니까 ?"));
}

bool xNoAdminMsg() {
  return xShowMsg(QStringLiteral("관리자 권한이 없습니다. 전산관리자에게 문의하여 관리자 권한여부를\r"
                                 "확인하십시오.  시스템에 영향을 미치는 중요한 기능에 대해서는\r"
                                 "관리자만이 조작이 가능합니다"));
}

bool xNoMoneyMsg() {
  return xShowMsg(QStringLiteral("금전관리 사용권한이 없습니다.\r"
                                 "전산관리자에게 문의하여 권한여부를 확인하십시오."));
}

bool runShowingFailure(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const Failure& failure) {
    xShowMsg(failure.text());
    return false;
  }
}

MessageBoxAnswerer installMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  return std::exchange(installedAnswerer(), std::move(answerer));
}

// The installed function holds this object's address, so scripts that overlap must be destroyed in
// reverse order of creation.
ScriptedMessageBoxes::ScriptedMessageBoxes(bool defaultAnswer)
    : m_defaultAnswer(defaultAnswer),
      m_previous(installMessageBoxAnswerer(
          [this](MessageBoxKind kind, const QString& message) { return answer(kind, message); })) {}

ScriptedMessageBoxes::~ScriptedMessageBoxes() { installMessageBoxAnswerer(std::move(m_previous)); }

void ScriptedMessageBoxes::queueAnswers(std::initializer_list<bool> answers) { m_answers.append(answers); }

bool ScriptedMessageBoxes::answer(MessageBoxKind kind, const QString& message) {
  m_shown.append({kind, message});
  // Plain messages use up no queued answer. With false queued and a default of true, a message
  // gives true, the first question false and the next true.
  if (kind == MessageBoxKind::Ok) return true;
  return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
}
