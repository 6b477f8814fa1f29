/*
 * Maps a login result code to its caption or console text through one shared table, with a general
 * failure text for a code the table lacks.
 */
#include "callmark/carriers/kt_results.h"

#include <QHash>

namespace {

struct ResultTexts {
  QString caption;
  QString console;
};

const QHash<int, ResultTexts>& resultTexts() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; a second thread calling meanwhile waits for the construction.
  static const QHash<int, ResultTexts> texts{
      {200, {QStringLiteral("서버요청성공"), QStringLiteral("서버로 요청성공함")}},
      {301, {QStringLiteral("다른위치사용"), QStringLiteral("다른 위치에서 로그인")}},
      {401, {QStringLiteral("미등록아이디"), QStringLiteral("미등록 아이디로 로그인")}},
      {402, {QStringLiteral("비번오류5회"), QStringLiteral("비밀번호 오류횟수 초과(5회 제한)")}},
      {403, {QStringLiteral("임시비번로그인"), QStringLiteral("임시비밀번호 로그인")}},
      {404, {QStringLiteral("임시비번설정"), QStringLiteral("임시비밀번호 설정")}},
      {405, {QStringLiteral("비밀번호오류"), QStringLiteral("비밀번호 오류")}},
      {407, {QStringLiteral("접속IP오류"), QStringLiteral("접속 IP 오류")}},
      {408, {QStringLiteral("미등록PC"), QStringLiteral("미등록 PC")}},
      {500, {QStringLiteral("기타http실패"), QStringLiteral("기타(https/http 요청실패)")}},
      {502, {QStringLiteral("협정만료일"), QStringLiteral("협정 만료일이 지났음")}},
      {503, {QStringLiteral("인증키유효기간"), QStringLiteral("인증키 유효기간이 지났음")}},
      {504, {QStringLiteral("인증키비활성"), QStringLiteral("인증키 비활성")}},
      {505, {QStringLiteral("인증키타입"), QStringLiteral("인증키 타입이 틀릴 경우")}},
  };
  return texts;
}

}  // namespace

QString ktCaptionResult(int code) {
  // Code 406 is not in the table, so it takes this default pair's caption; the console half is
  // empty as it is not read here.
  return resultTexts().value(code, {QStringLiteral("기타요청실패"), QString()}).caption;
}

QString ktConsoleResult(int code) {
  return resultTexts().value(code, {QString(), QStringLiteral("기타 요청 실패")}).console;
}
