#include "platform/net/transport_rule.h"

#include <gtest/gtest.h>

namespace {

// Only an address that cannot leave this PC may carry a password in clear;
// a name that merely starts like one is another host.
TEST(TransportRule, PlainHttpOnlyToThisPcItself) {
  const struct {
    const char* url;
    bool safe;
  } cases[] = {
      {"https://sms.example.co.kr", true},
      {"HTTPS://sms.example.co.kr:8443/path", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.12.0.9", true},
      {"http://localhost/", true},
      {"http://LOCALHOST", true},
      {"http://[::1]:80", true},
      {"http://sms.example.co.kr", false},
      {"http://127.0.0.1.example.com", false},
      {"http://localhost.example.com", false},
      {"http://128.0.0.1", false},
      // Private addresses are other PCs of the office's network, not this one.
      {"http://10.0.0.1", false},
      {"http://10.255.255.254:8080", false},
      {"http://172.16.0.1", false},
      {"http://172.31.255.254", false},
      {"http://192.168.0.1", false},
      {"http://192.168.255.254/path", false},
      {"http://[::ffff:127.0.0.1]", false},
      {"ftp://127.0.0.1", false},
      {"https://", false},
      {"sms.example.co.kr", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(net::carriesSecretsSafely(QUrl(QString::fromLatin1(c.url))), c.safe) << c.url;
}

}  // namespace
