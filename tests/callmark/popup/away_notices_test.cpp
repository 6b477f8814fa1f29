// The away notices' queue: calls that come while a notice goes out.
#include "callmark/popup/away_notices.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Three calls: the second and third come while the first notice waits for
// its provider (their notices are added from inside its send), and the
// second's send fails. Each is sent once, in the order the calls came,
// none refused for the send under way; the failure is told and the third
// still goes.
TEST(AwayNoticesTest, NoticesAddedDuringASendGoAfterItEachOnceInOrder) {
  QStringList told;
  AwayNotices notices([&told](const QString& failure) { told << failure; });
  QStringList sent;
  bool inSend = false;
  QList<bool> overlapped;
  const auto notice = [&](const QString& name, const QString& failure, const std::function<void()>& meanwhile) {
    return [&, name, failure, meanwhile] {
      overlapped << inSend;
      inSend = true;
      if (meanwhile) meanwhile();
      sent << name;
      inSend = false;
      return failure;
    };
  };
  notices.add(notice(QStringLiteral("first"), QString(), [&] {
    notices.add(notice(QStringLiteral("second"), QStringLiteral("알림이 문자를 보내지 못했습니다: 잔액 부족"), {}));
    notices.add(notice(QStringLiteral("third"), QString(), {}));
    EXPECT_EQ(notices.waiting(), 2);
  }));
  EXPECT_EQ(sent, (QStringList{"first", "second", "third"}));
  EXPECT_EQ(overlapped, (QList<bool>{false, false, false}));
  EXPECT_EQ(told, QStringList{QStringLiteral("알림이 문자를 보내지 못했습니다: 잔액 부족")});
  EXPECT_EQ(notices.waiting(), 0);
  EXPECT_FALSE(notices.isSending());

  notices.add(notice(QStringLiteral("later"), QString(), {}));  // the queue works on after it emptied
  EXPECT_EQ(sent.last(), u"later");
}

}  // namespace
