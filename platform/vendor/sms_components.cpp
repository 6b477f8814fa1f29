/*
 * Provides the messaging components where no server can be reached: one shared object reports
 * every class as unregistered and answers each request for a server with a Failure naming its DLL.
 */
#include "platform/vendor/sms_components.h"

#include "platform/failure.h"

namespace vendor {

namespace {

// Being noreturn lets the functions below that promise a server end without a return statement.
[[noreturn]] void missing(const char* library) {
  throw Failure(Failure::Kind::NotFound,
                QStringLiteral("문자전송 모듈(%1)을 찾을 수 없습니다.\r\r"
                               "이 문자서비스는 문자서비스 업체가 제공하는 모듈이 설치된 Windows PC에서만 사용할 수 있습니다.")
                    .arg(QLatin1String(library)));
}

// The servers are Windows components; none runs here.
class AbsentComponents : public SmsComponents {
 public:
  QString registration(const QString&) const override { return {}; }
  std::unique_ptr<SuremSmsServer> suremSms() override { missing(SuremSmsServer::kLibrary); }
  std::unique_ptr<SuremMmsServer> suremMms() override { missing(SuremMmsServer::kLibrary); }
  std::unique_ptr<NamoonetServer> namoonet() override { missing(NamoonetServer::kLibrary); }
};

}  // namespace

SmsComponents& systemSmsComponents() {
  static AbsentComponents components;
  return components;
}

}  // namespace vendor
