// A jump to a record: the pending save first, the seek of the code, and the
// telephone field to colour, in each ledger's order.
#include "placement/records/record_jump.h"

#include "placement/records/record_entry.h"
#include "tests/placement/records/records_fixture.h"

namespace {

class RecordJumpTest : public RecordsFolderTest {
 protected:
  const std::function<bool()> nothingPending = [] { return true; };
};

TEST_F(RecordJumpTest, TelephoneFieldIsTheFirstWithTheSameDigits) {
  addRow("ILY.DBF", {{"ILY01", code(1)}, {"ILY10", "010-1234-5678"}, {"ILY13", "02-555-0000"},
                     {"ILY14", "02-555-0000"}, {"ILY15", "010-1234-5678"}});
  addRow("ILM.DBF", {{"ILM01", code(1)}, {"ILM12", "02-555-0000"}, {"ILM13", "010-1234-5678"},
                     {"ILM14", "010-1234-5678"}});
  struct Case {
    const char* phone;
    const char* offerField;
    const char* seekerField;
  } cases[] = {
      {"010-1234-5678", "ILY15", "ILM13"},  // the mobile comes first on the offer screen
      {"010 1234 5678", "ILY15", "ILM13"},  // written with blanks
      {"025550000", "ILY13", "ILM12"},
      {"031-000-0000", "", ""},
      {"", "", ""},
      {"-", "", ""},  // no digits: not even an empty field matches
  };
  offers.goTop();
  seekers.goTop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phone);
    EXPECT_EQ(matchingPhoneField(jobOfferLedger(), offers, QString::fromUtf8(c.phone)), QLatin1String(c.offerField));
    EXPECT_EQ(matchingPhoneField(jobSeekerLedger(), seekers, QString::fromUtf8(c.phone)),
              QLatin1String(c.seekerField));
  }
}

// The seek finds the code whatever the screen's order and filter, which it
// keeps; a code no live record holds leaves the table on its row.
TEST_F(RecordJumpTest, SeeksTheCodeOrStaysWhereItWas) {
  for (int number : {3, 8, 5}) addSeeker(number, QStringLiteral("이름%1").arg(number));
  addRow("ILM.DBF", {{"ILM01", code(6)}}, true);
  seekers.setOrder(seekers.orderOf(u"ILM03"));
  seekers.setFilter(QStringLiteral("ILM01 <> \"         8\""));
  seekers.goTop();

  JumpOutcome outcome = GoToSeeker(seekers, QStringLiteral("8"), QString(), nothingPending);
  EXPECT_TRUE(outcome.done);
  EXPECT_TRUE(outcome.found);
  EXPECT_EQ(seekers.text(u"ILM01"), code(8));
  EXPECT_EQ(seekers.orderTagName(), QStringLiteral("ILM03"));
  EXPECT_FALSE(seekers.filter().isEmpty());

  for (int missing : {6, 4}) {
    outcome = GoToSeeker(seekers, code(missing), QString(), nothingPending);
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.found) << missing;
    EXPECT_EQ(seekers.text(u"ILM01"), code(8));
  }
}

// A pending new record whose code is taken, and the question answered No:
// the jump stops with the entry and the table as they were, so the entry is
// never loaded over by another record.
TEST_F(RecordJumpTest, RefusedSaveStopsTheJumpLeavingEntryAndTable) {
  addOffer(1, QStringLiteral("가"));
  addOffer(2, QStringLiteral("나"));
  ASSERT_TRUE(offers.seek(code(1)));
  RecordEntry entry;
  entry.code = code(2);
  entry.fields[QStringLiteral("ILY03")] = QStringLiteral("새 구인자");
  const RecordEntry before = entry;

  const JumpOutcome outcome = GoToOffer(offers, code(2), QStringLiteral("010"), [&] {
    return saveLedgerRecord(offerTables(), ScreenMode::Insert, entry, answering(false)).saved;
  });

  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(entry.code, before.code);
  EXPECT_EQ(entry.fields, before.fields);
  EXPECT_EQ(offers.text(u"ILY01"), code(1));
  EXPECT_FALSE(offers.isRecordLocked());
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY03"), QStringList({"+가", "+나"}));
  EXPECT_TRUE(auditRows().isEmpty());
}

}  // namespace
