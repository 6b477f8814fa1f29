// The ledgers' delete, as the browse-all dialogs and the record screens run
// it: audit row, pictures, dependants and the record, read back through
// python3-dbf; a record held elsewhere stops the delete before anything is
// written.
#include "placement/browse/browse_all_delete.h"
#include "placement/records/ledger.h"
#include "placement/records/record_delete.h"

#include "tests/placement/browse/browse_fixture.h"
#include "platform/dbf/environment.h"
#include "tests/support/failure_kind.h"

namespace {

// Runs deleteLedgerRecord against a new data folder per test and judges it by reading the files
// back, not by trusting the table it was given. The caller makes a record current with seek, then
// passes the ledger's description, the open ledger and the open audit table. rowsAsPeerReads puts
// "-" before a deleted row and "+" before a live one, so the expectations cover what must stay as
// well as what must go. The last test needs no tables and checks only the text of the question.
class BrowseAllDeleteTest : public BrowseFolderTest {
 protected:
  void SetUp() override {
    BrowseFolderTest::SetUp();
    // The base SetUp has to run first: it creates the SLEVENT.DBF opened here.
    xOpenSLEVENT(dataFolder(), events, false, false);
  }

  dbf::Table ledger;
  dbf::Table events;
};

TEST_F(BrowseAllDeleteTest, SeekerGoesWithPicturesAndDependantsButKeepsPlacements) {
  addSeeker(7, QStringLiteral("홍길동"));
  addSeeker(17, QStringLiteral("김철수"));
  addDependants(QStringLiteral("M"), 7);
  // Codes 7 and 17 end in the same digit, so a delete that matched loosely on the code would also
  // take rows of 17.
  addDependants(QStringLiteral("M"), 17);
  addPictures(7);
  addPictures(17);
  xOpenILM(dataFolder(), ledger, false, false);
  ASSERT_TRUE(ledger.seek(code(7)));

  EXPECT_TRUE(deleteLedgerRecord(jobSeekerLedger(), ledger, events));

  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"), QStringList({"-7", "+17"}));
  EXPECT_EQ(auditRows(), QStringList{QStringLiteral("ILM/삭제/7/")});
  EXPECT_EQ(picturesLeft(7), 0);
  EXPECT_EQ(picturesLeft(17), 6);
  for (const auto& [file, field] : {std::pair{"SLDOC.DBF", "SLDOC01"}, std::pair{"SLFAM.DBF", "SLFAM01"},
                                    std::pair{"SLMS.DBF", "SLMS01"}, std::pair{"ILH.DBF", "ILH02"}})
    EXPECT_EQ(rowsAsPeerReads(file, field), QStringList({"-M         7", "+M        17"})) << file;
  // Placements are linked by ILS11 but are history, which the question promises to keep.
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList({"+7", "+17"}));
  EXPECT_FALSE(ledger.isRecordLocked());
}

TEST_F(BrowseAllDeleteTest, OfferGoesWithRegistrationsAndKeepsPicturesAndPlacements) {
  addOffer(7, QStringLiteral("대한상사"));
  addDependants(QStringLiteral("Y"), 7);
  addPictures(7);
  xOpenILY(dataFolder(), ledger, false, false);
  ASSERT_TRUE(ledger.seek(code(7)));

  EXPECT_TRUE(deleteLedgerRecord(jobOfferLedger(), ledger, events));

  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"), QStringList{"-7"});
  EXPECT_EQ(auditRows(), QStringList{QStringLiteral("ILY/삭제/7/")});
  // ASDOC is keyed by the bare code, SLDOC by "Y" plus the ten-wide code, hence the two forms.
  EXPECT_EQ(rowsAsPeerReads("ASDOC.DBF", "ASDOC01"), QStringList{"-7"});
  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "SLDOC01"), QStringList{"-Y         7"});
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList{"+7"});
  EXPECT_EQ(picturesLeft(7), 6);
}

TEST_F(BrowseAllDeleteTest, RecordHeldElsewhereStopsBeforeAnythingIsWritten) {
  addSeeker(7, QStringLiteral("홍길동"));
  addDependants(QStringLiteral("M"), 7);
  addPictures(7);
  xOpenILM(dataFolder(), ledger, false, false);
  ASSERT_TRUE(ledger.seek(code(7)));
  dbf::Table other;
  xOpenILM(dataFolder(), other, false, false);
  ASSERT_TRUE(other.seek(code(7)));
  other.lockRecord();
  // The timeout is shared by all tables, so it is saved and put back; 50 ms keeps the wait for the
  // held lock short.
  const auto timeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(50));

  EXPECT_EQ(failureOf([&] { deleteLedgerRecord(jobSeekerLedger(), ledger, events); }), Failure::Kind::Busy);
  dbf::Environment::setLockTimeout(timeout);

  EXPECT_TRUE(auditRows().isEmpty());
  EXPECT_EQ(picturesLeft(7), 6);
  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "SLDOC01"), QStringList{"+M         7"});
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"), QStringList{"+7"});
}

TEST_F(BrowseAllDeleteTest, RecordDeletedElsewhereOrNoRecordDeletesNothing) {
  addSeeker(7, QStringLiteral("홍길동"));
  xOpenILM(dataFolder(), ledger, false, false);
  ASSERT_TRUE(ledger.seek(code(7)));
  dbf::Table other;
  xOpenILM(dataFolder(), other, false, false);
  ASSERT_TRUE(other.seek(code(7)));
  other.deleteRecord();

  // The ledger was positioned before the other table deleted the row, so the delete has to notice
  // the change itself and must not keep a lock.
  EXPECT_FALSE(deleteLedgerRecord(jobSeekerLedger(), ledger, events));
  EXPECT_FALSE(ledger.isRecordLocked());
  ledger.goBottom();
  ledger.skip();
  ASSERT_TRUE(ledger.eof());
  // Past the last row there is no current record, which counts as nothing to delete, not as an
  // error.
  EXPECT_FALSE(deleteLedgerRecord(jobSeekerLedger(), ledger, events));
  EXPECT_TRUE(auditRows().isEmpty());
}

TEST(BrowseAllDeleteQuestion, NamesTheRecordAsStored) {
  // The name keeps its padding: three Hangul syllables are six bytes in CP949, and four spaces
  // fill the ten.
  EXPECT_EQ(browseAllDeleteQuestion(QStringLiteral("홍길동    ")),
            QStringLiteral("홍길동    \r\r확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 가족사항 등은 삭제되어지나\r"
                           "과거의 간병이력은 삭제되지않습니다."));
}

}  // namespace
