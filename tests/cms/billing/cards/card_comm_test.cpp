/*
 * Checks the messages TCardComm sends and how it sorts the answers. A test takes a fresh object
 * from comm, fills its fields, and makes one call, which uses one scripted connection. The result
 * comes back in several places that have to agree: the return value, the error text, outcome() and
 * the parsed Reply. The listing of a reply is tested without a service.
 */
#include "cms/billing/cards/card_comm.h"
#include "tests/cms/billing/cards/card_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using Outcome = TCardComm::Outcome;

class CardCommTest : public CardServiceTest {
 protected:
  // A reply whose characters are bytes, to cut by characters.
  static QString asciiReply() {
    Reply r;
    r.holder = u"HONG"_s;
    r.message = u"OK"_s;
    return replyText(r);
  }

  TCardComm comm() {
    TCardComm card(notifier());
    card.Init();
    return card;
  }
};

TEST_F(CardCommTest, EachKindSendsItsGoldenMessage) {
  startCardService({approving(), approving(), approving(), approving()});
  TCardComm charge = comm();
  charge.Date = QStringLiteral("2024.05.07");
  charge.Sequence = QStringLiteral("000001");
  charge.Consent = QStringLiteral("N");
  charge.MemberNo = QStringLiteral("M000000001");
  // In two-byte letters this is 1 + 12 * 2 = 25 bytes. A plain cut at 20 would split the tenth
  // letter, so nine letters stay, 1 + 9 * 2 = 19, and a blank fills the field.
  charge.Holder = QStringLiteral("A홍길동홍길동홍길동홍길동");  // 25 bytes: cut to 19 and a blank
  charge.CardNo = QStringLiteral("1234-5678-9012-3456");
  charge.ExpiryYear = QStringLiteral("2027");
  charge.ExpiryMonth = QStringLiteral("09");
  charge.BirthNo = QStringLiteral("800101-1");
  charge.Amount = QStringLiteral("12,000");
  charge.Mobile = QStringLiteral("010-1234-5678");
  charge.Mail = QStringLiteral("pay@example.kr");
  QString error = QStringLiteral("untouched");
  ASSERT_TRUE(charge.RequestCharge(error));

  TCardComm query = comm();
  query.Date = QStringLiteral(" 2024.05.07 ");
  query.Sequence = QStringLiteral("  000123  ");
  ASSERT_TRUE(query.QueryApproval(error));

  TCardComm cancel = comm();
  cancel.Date = QStringLiteral("2024.05.07");
  cancel.Sequence = QStringLiteral("000001");
  cancel.ApprovalNo = QStringLiteral("AP12345678");
  ASSERT_TRUE(cancel.CancelCharge(error));

  // Seven digits in a field of six: the last is dropped, not the first, so 1234567 goes out as
  // 123456. The check starts at byte 45, just after the letter of the kind.
  TCardComm longSequence = comm();
  longSequence.Date = QStringLiteral("20240507");
  longSequence.Sequence = QStringLiteral("1234567");
  ASSERT_TRUE(longSequence.QueryApproval(error));

  EXPECT_EQ(request(1), golden("charge"));
  EXPECT_EQ(request(2), golden("query"));
  EXPECT_EQ(request(3), golden("cancel"));
  EXPECT_EQ(request(4).mid(45, 14), QByteArray("20240507123456"));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CardCommTest, RepliesAreCheckedForLengthAndResult) {
  struct Case {
    QJsonArray dialogue;
    bool approved;
    QString error;
    Outcome outcome;
  };
  // The second case is one byte short of a full reply of 400: 398 characters and the line end make
  // 399. A short reply counts as no reply, not as a refusal, since it doesn't tell whether the
  // charge was made.
  const QList<Case> cases = {
      {approving(), true, QStringLiteral("before"), Outcome::Approved},
      {answering(asciiReply().left(398) + u'\n'), false, QStringLiteral("Length error:399"), Outcome::NoReply},
      {silent(), false, QStringLiteral("Length error:0"), Outcome::NoReply},
      {refusing(u"E101"_s, u"한도초과"_s), false, QStringLiteral("E101한도초과"), Outcome::Refused},
  };
  QList<QJsonArray> script;
  for (const Case& c : cases) script.append(c.dialogue);
  startCardService(script);
  // Runs in the order of the script, as the service hands out its dialogues by connection. The
  // error starts as "before" to show that an approval leaves it alone.
  for (const Case& c : cases) {
    TCardComm query = comm();
    query.Date = QStringLiteral("2024.05.07");
    query.Sequence = QStringLiteral("000001");
    QString error = QStringLiteral("before");
    EXPECT_EQ(query.QueryApproval(error), c.approved) << c.error.toStdString();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(query.outcome(), c.outcome) << c.error.toStdString();
    EXPECT_EQ(query.Reply.approvalNo(), c.approved ? QStringLiteral("AP12345678") : QString());
  }
}

// The caller can't learn of this failure from the error text, which stays as given; it has to ask
// outcome(). The channel has already shown its message, so showing another would tell the user
// twice.
TEST_F(CardCommTest, AConnectionThatCannotBeOpenedLeavesTheErrorAsGivenAndIsShownByTheChannel) {
  setNh({{"CardHost", QStringLiteral("127.0.0.1")}, {"CardPort", QStringLiteral("1")}});
  TCardComm query = comm();
  query.Date = QStringLiteral("20240507");
  query.Sequence = QStringLiteral("000001");
  QString error = QStringLiteral("as given");
  EXPECT_FALSE(query.QueryApproval(error));
  EXPECT_EQ(error, QStringLiteral("as given"));
  EXPECT_EQ(query.outcome(), Outcome::NotConnected);
  EXPECT_EQ(messages.size(), 1);
}

TEST(CardReplyListing, ShowsTheCardNumberMaskedAndEachLabelInThirteenBytes) {
  QByteArray reply(400, ' ');
  // The card number stands at byte 100. Its first four digits are masked in the listing, and the
  // full number must not appear anywhere in it.
  reply.replace(100, 16, "1234567890123456");
  const QString listing = cardReplyListing(parseCardReply(reply));
  EXPECT_TRUE(listing.contains(u"카드번호     ****567890123456\n"_s)) << listing.toStdString();
  EXPECT_FALSE(listing.contains(u"1234567890123456"_s));
  // Blank fields are listed too, one line each. Labels are padded by bytes, two to a Korean
  // letter: four letters take 8 and get 5 blanks, three take 6 and get 7.
  EXPECT_EQ(listing.count(u'\n'), kCardReplyFieldCount);
  EXPECT_TRUE(listing.startsWith(u"승인일       "_s));
}

}  // namespace
