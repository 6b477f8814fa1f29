/*
 * Turns the numeric results of the Surem servers into the sentences shown to the user. Each kind
 * of call has its own table, because one number can mean different things: 23 is a failed data
 * send for an SMS but a failed acknowledgement at login. textOf searches the table, and a code it
 * does not hold gets a general message.
 */
#include "messaging/sms/components/surem_results.h"

#include <utility>

namespace {

struct CodeText {
  int code;
  const char* text;
};

constexpr CodeText kSmsFailures[] = {
    {11, "전화번호이상"},       {21, "Connect 실패"},          {23, "데이터 Send 실패"},
    {40, "Ack Receive 실패"},   {67, "잔액부족"},              {68, "고객사 코드 이상"},
    {73, "미등록회원"},         {77, "메시지의 내용이 없음"},  {78, "전화번호에 문제가 있음"},
    {80, "이동통신사번호이상"}, {82, "700, 800 금지업체"},     {84, "예약일자이상"},
    {85, "호출 URL 이상"},      {99, "데이타포맷오류"},
};

constexpr CodeText kMmsFailures[] = {
    {67, "잔액에러"},       {69, "알수없는 시스템에러"}, {70, "건수제한"},
    {73, "미등록 ID"},      {78, "파일경로오류"},        {79, "파일열기오류"},
    {80, "전화번호 이상"},  {84, "미등록 컨텐츠 TYPE"},  {85, "미지원 파일존재"},
};

// These texts carry their own closing asterisks, because suremLoginFailure adds only the opening;
// the two send tables leave both ends to framedFailure.
constexpr CodeText kLoginFailures[] = {
    {21, "Connent 실패 ***********"},         {22, "데이터 Send 실패 **********"},
    {23, "Ack Receive 실패 **********"},      {40, "SMS 서버 이상 **********"},
    {41, "아이디 미등록 사용자 **********"},  {99, "패스워드가 틀립니다 **********"},
};

// The length is deduced from the table, so a new row needs no other change. Null means the code is
// not listed, and callers test for it before making a string.
template <std::size_t N>
const char* textOf(const CodeText (&table)[N], int code) {
  for (const CodeText& entry : table)
    if (entry.code == code) return entry.text;
  return nullptr;
}

QString framedFailure(const char* text) {
  return QStringLiteral("******** 전송실패: ") + QString::fromUtf8(text) + QStringLiteral(" ****************");
}

}  // namespace

QString suremSmsResultMessage(int code) {
  if (code == 1) return QStringLiteral("SMS 전송을 완료하였습니다.");
  if (const char* text = textOf(kSmsFailures, code)) return framedFailure(text);
  return QStringLiteral("SMS 전송이 실패하였습니다.");
}

QString suremMmsResultMessage(int code) {
  if (code == 1) return QStringLiteral("MMS 전송을 완료하였습니다.");
  if (const char* text = textOf(kMmsFailures, code)) return framedFailure(text);
  return QStringLiteral("MMS 전송이 실패하였습니다 (%1)").arg(code);
}

QString suremLoginFailure(int code) {
  const char* text = textOf(kLoginFailures, code);
  return QStringLiteral("***** 로그인: ") +
         (text ? QString::fromUtf8(text) : QStringLiteral("로그인을 실패하였습니다 **********"));
}
