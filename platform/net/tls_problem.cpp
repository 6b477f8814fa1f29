/*
 * Turns a TLS library's error text into a sentence for the user: tlsFailureText quotes the text,
 * has tlsProblemOfText sort it by its wording and appends the matching sentence from
 * tlsProblemText.
 */
#include "platform/net/tls_problem.h"

namespace net {

QString tlsProblemText(TlsProblem problem) {
  switch (problem) {
    case TlsProblem::Untrusted:
      return QStringLiteral("서버 인증서를 신뢰할 수 없습니다 (신뢰하는 인증기관이 발급하지 않았습니다)");
    case TlsProblem::Expired:
      return QStringLiteral("서버 인증서의 유효기간이 지났습니다");
    case TlsProblem::NotYetValid:
      return QStringLiteral("서버 인증서의 유효기간이 아직 시작되지 않았습니다 (이 PC와 서버의 날짜를 확인하십시오)");
    case TlsProblem::WrongHost:
      return QStringLiteral("서버 인증서가 접속한 서버 주소의 것이 아닙니다");
    case TlsProblem::Other:
      break;
  }
  return QStringLiteral("서버와 보안 연결(TLS)을 맺지 못했습니다");
}

TlsProblem tlsProblemOfText(QStringView detail) {
  const auto says = [detail](const char* words) { return detail.contains(QLatin1String(words), Qt::CaseInsensitive); };
  // The order matters: "certificate verify failed: certificate has expired" also holds words of
  // the Untrusted test, so the more telling causes are looked for first and this text gives
  // Expired.
  if (says("expired")) return TlsProblem::Expired;
  if (says("not yet valid")) return TlsProblem::NotYetValid;
  if (says("host name") || says("hostname") || says("subject name") || says("does not match")) return TlsProblem::WrongHost;
  if (says("self-signed") || says("self signed") || says("issuer certificate") || says("unknown ca") ||
      says("untrusted") || says("certificate verify failed") || says("not trusted"))
    return TlsProblem::Untrusted;
  return TlsProblem::Other;
}

QString tlsFailureText(const QString& detail) {
  return QStringLiteral("[%1] ").arg(detail) + tlsProblemText(tlsProblemOfText(detail));
}

}  // namespace net
