// Saving a job seeker or a job offer: what lands in the row, the audit row
// and the memo; the duplicate question and what its answers leave; no lock
// held while it waits; input that cannot be stored.
#include "placement/records/record_save.h"

#include "platform/dbf/environment.h"
#include "tests/support/failure_kind.h"
#include "placement/records/record_entry.h"
#include "tests/placement/records/records_fixture.h"

namespace {

class RecordSaveTest : public RecordsFolderTest {
 protected:
  static RecordEntry offerEntry(const QString& code) {
    RecordEntry entry;
    entry.code = code;
    entry.fields = {{"ILY02", "2024.03.05"}, {"ILY03", "대한 상사"}, {"ILY10", "010-1111-2222"},
                    {"ILY13", "02  -333-4444"}, {"ILY32", "서울시 "}, {"ILY33", "b-1"}, {"SLM04", "우수"}};
    entry.mailing = false;
    entry.memo = QStringLiteral("첫 줄\n둘째 줄");
    return entry;
  }

  static QString memoPath(const char* name) { return dataFolder() + QStringLiteral("/MEMO/") + QLatin1String(name); }

  static QString memoOf(const char* name) {
    QFile file(memoPath(name));
    return file.open(QIODevice::ReadOnly) ? cp949::decode(file.readAll()) : QString();
  }
};

TEST_F(RecordSaveTest, NewOfferIsWrittenWholeAfterItsAuditRow) {
  RecordEntry entry = offerEntry(QStringLiteral("7"));

  const SaveOutcome outcome = saveLedgerRecord(offerTables(), ScreenMode::Insert, entry, answering(false));

  EXPECT_TRUE(outcome.saved);
  EXPECT_FALSE(outcome.renumbered);
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(entry.code, QStringLiteral("         7"));
  EXPECT_EQ(offers.text(u"ILY01"), entry.code);  // the table stands on the new record
  EXPECT_FALSE(offers.isRecordLocked());
  for (const auto& [field, value] :
       {std::pair{"ILY01", "7"}, std::pair{"ILY03", "대한 상사"}, std::pair{"ILY13", "02  -333-4444"},
        std::pair{"SLM04", "우수"}, std::pair{"SLM39", "0"}, std::pair{"SLM49", "1"},
        std::pair{"SLM55", "대한상사,01011112222,023334444,,"}, std::pair{"SLM57", ""},
        std::pair{"SLM66", "서울시 B-1"}})
    EXPECT_EQ(rowsAsPeerReads("ILY.DBF", field), QStringList{u'+' + QString::fromUtf8(value)}) << field;
  EXPECT_EQ(auditRows(), QStringList{QStringLiteral("ILY/입력/7/")});
  EXPECT_EQ(memoOf("ILY-7.TXT"), QStringLiteral("첫 줄\r\n둘째 줄\r\n"));
}

// The seeker's own rules: the rating right-aligned in 3, mail consent "2",
// SLM57 written; a modify writes the fields over the row it stands on,
// asks nothing, and a cleared memo takes the memo file away.
TEST_F(RecordSaveTest, SeekerModifyRewritesTheCurrentRecordWithoutAQuestion) {
  addSeeker(7, QStringLiteral("홍길동"));
  addSeeker(8, QStringLiteral("김철수"));
  writeFile(memoPath("ILM-7.TXT"), QStringLiteral("old"));
  ASSERT_TRUE(seekers.seek(code(7)));
  RecordEntry entry = readRecordEntry(jobSeekerLedger(), seekers);
  EXPECT_EQ(entry.memo, QStringLiteral("old"));
  entry.fields[QStringLiteral("ILM26")] = QStringLiteral("5 ");
  entry.fields[QStringLiteral("SLM18")] = QStringLiteral("hong@x.kr");
  entry.memo.clear();

  EXPECT_TRUE(saveLedgerRecord(seekerTables(), ScreenMode::Modify, entry, answering(false)).saved);

  EXPECT_EQ(questions, 0);
  EXPECT_EQ(seekers.text(u"ILM26"), QStringLiteral("  5"));
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "SLM39"), QStringList({"+2", "+"}));
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "SLM57"), QStringList({"+HONG@X.KR,,", "+"}));
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "SLM55"), QStringList({"+홍길동,,,", "+"}));
  EXPECT_EQ(auditRows(), QStringList{QStringLiteral("ILM/수정/7/")});
  EXPECT_FALSE(QFile::exists(memoPath("ILM-7.TXT")));
}

// A code a live record holds: No writes nothing and leaves the entry; Yes
// takes the next code over every row and asks again while that is taken
// too. A code only a deleted record holds is free.
TEST_F(RecordSaveTest, DuplicateCodeIsAskedAboutAndRenumbered) {
  addSeeker(7, QStringLiteral("홍길동"));
  addRow("ILM.DBF", {{"ILM01", code(9)}}, true);
  RecordEntry entry;
  entry.code = code(7);

  EXPECT_FALSE(saveLedgerRecord(seekerTables(), ScreenMode::Insert, entry, answering(false)).saved);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(entry.code, code(7));
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"), QStringList({"+7", "-9"}));
  EXPECT_TRUE(auditRows().isEmpty());

  const SaveOutcome outcome = saveLedgerRecord(seekerTables(), ScreenMode::Insert, entry, answering(true));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(entry.code, code(10));
  ASSERT_TRUE(outcome.renumbered);
  EXPECT_EQ(outcome.renumbered->lastCode, code(9));
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"), QStringList({"+7", "-9", "+10"}));

  entry.code = code(9);
  EXPECT_TRUE(saveLedgerRecord(seekerTables(), ScreenMode::Insert, entry, answering(false)).saved);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(auditRows(), QStringList({"ILM/입력/10/", "ILM/입력/9/"}));
}

// The question waits without the table lock: another PC appends meanwhile.
TEST_F(RecordSaveTest, NoLockIsHeldWhileTheQuestionWaits) {
  addOffer(1, QStringLiteral("가"));
  const auto timeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(50));
  RecordEntry entry = offerEntry(code(1));
  bool appended = false;
  const SaveOutcome outcome = saveLedgerRecord(offerTables(), ScreenMode::Insert, entry, [&] {
    dbf::Table other;
    xOpenILY(dataFolder(), other, false, false);
    other.append();
    other.setText(u"ILY01", code(2));
    other.commit();
    appended = true;
    return true;
  });
  dbf::Environment::setLockTimeout(timeout);

  EXPECT_TRUE(outcome.saved);
  EXPECT_TRUE(appended);
  EXPECT_EQ(entry.code, code(3));
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"), QStringList({"+1", "+2", "+3"}));
}

// A character CP949 cannot hold is refused before the audit row, the row or
// the memo is written, whichever field it is in.
TEST_F(RecordSaveTest, TextThatCannotBeStoredIsRefusedBeforeAnythingIsWritten) {
  for (const char* field : {"ILY03", "ILY33", "memo"}) {
    SCOPED_TRACE(field);
    RecordEntry entry = offerEntry(QStringLiteral("7"));
    const QString value = QStringLiteral("웃음 😀");
    if (QLatin1String(field) == QLatin1String("memo"))
      entry.memo = value;
    else
      entry.fields[QString::fromLatin1(field)] = value;
    EXPECT_EQ(failureOf([&] { saveLedgerRecord(offerTables(), ScreenMode::Insert, entry, answering(true)); }),
              Failure::Kind::InvalidArgument);
  }
  EXPECT_EQ(offers.recordCount(), 0);
  EXPECT_TRUE(auditRows().isEmpty());
  EXPECT_FALSE(QFile::exists(memoPath("ILY-7.TXT")));
}

}  // namespace
