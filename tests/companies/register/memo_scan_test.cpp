// The memo search over company memo files: the words as typed, every word
// required, a deleted company's memo, the stop.
#include "companies/register/memo_scan.h"

#include "tests/companies/company_fixture.h"
#include "foundation/tables/table_openers.h"

namespace {

// Pins how the typed text is split. Blanks count as part of a word, but text made only of blanks
// gives no words at all, and a single trailing comma adds none.
TEST(MemoSearchWords, TheTextIsCutAtEveryComma) {
  const struct {
    const char* text;
    QStringList words;
  } cases[] = {
      {" 계약,견적 ", {"계약", "견적"}},
      {"계약,", {"계약"}},             // an empty last piece is dropped
      {"계약,,견적", {"계약", "", "견적"}},  // an empty word stays
      {"계약, 견적", {"계약", " 견적"}},     // words are not trimmed
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(memoSearchWords(QString::fromUtf8(c.text)), c.words) << c.text;
  // The text holds 150 words, yet the list ends at 100: words past the hundredth are cut off.
  EXPECT_EQ(memoSearchWords(QStringLiteral("a,").repeated(150)).size(), 100);
}

class MemoScanTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    // Company 3 is added first, so it is record 1, which the recNo check relies on.
    addCompany(3, {{QStringLiteral("SLM01"), QStringLiteral("한빛상사")}, {QStringLiteral("SLM27"), QStringLiteral("02-123-4567")}});
    addCompany(7, {{QStringLiteral("SLM01"), QStringLiteral("대한물산")}});
    addCompany(9, {{QStringLiteral("SLM01"), QStringLiteral("지운회사")}}, true);
    // The two words stand on different lines, with an empty line and a line of blanks between
    // them.
    writeFile(memo("SLC-3.TXT"), QStringLiteral("2026.01.05 견적 보냄\r\n\r\n   \r\n계약은 3월\r\n"));
    writeFile(memo("SLC-7.TXT"), QStringLiteral("견적 요청\r\n"));
    writeFile(memo("SLC-9.TXT"), QStringLiteral("견적 계약\r\n"));   // company 9 is deleted
    writeFile(memo("SLC-44.TXT"), QStringLiteral("견적 계약\r\n"));  // no company 44
    writeFile(memo("ILM-3.TXT"), QStringLiteral("견적 계약\r\n"));   // another ledger's memo
  }

  static QString memo(const char* name) { return dataPath("MEMO") + u'/' + QString::fromLatin1(name); }

  static MemoLedger companies() {
    return {xOpenSLC, QStringLiteral("SLC"),
            {"SLM05", "SLM01", "SLC08", "SLM27", "SLM13", "SLM22", "SLM23"}};
  }

  // Gives the keys of the hits in the order the scan returns them. Without a stop the scan
  // receives an empty function and runs to the end.
  static QStringList keysFound(const char* text, const std::function<bool(int, int)>& stop = {}) {
    QStringList keys;
    for (const MemoHit& hit : scanMemos(dataFolder(), companies(), memoSearchWords(QString::fromUtf8(text)), stop))
      keys << hit.key;
    return keys;
  }
};

// Memos 9 and 44 and the ILM memo hold both words, so a missing owner check or prefix check would
// show up as an extra key.
TEST_F(MemoScanTest, EveryWordMustOccurInALiveCompanysMemo) {
  EXPECT_EQ(keysFound("견적"), QStringList({"3", "7"}));
  // Words are matched over the whole memo, not line by line: memo 3 has one on its first line and
  // the other on its last, while memo 7 lacks the second.
  EXPECT_EQ(keysFound("견적,계약"), QStringList{"3"});
  EXPECT_EQ(keysFound("견적,계약,"), QStringList{"3"});
  EXPECT_EQ(keysFound("견적,,계약"), QStringList{});  // an empty word matches nothing
  EXPECT_EQ(keysFound("견적,없는말"), QStringList{});

  const QList<MemoHit> hits = scanMemos(dataFolder(), companies(), {QStringLiteral("계약")});
  ASSERT_EQ(hits.size(), 1);
  // A hit carries the memo's lines that are not blank, including the first one, which does not
  // hold the word searched for.
  EXPECT_EQ(hits[0].lines, QStringList({"2026.01.05 견적 보냄", "계약은 3월"}));
  EXPECT_EQ(hits[0].name, QStringLiteral("한빛상사"));
  EXPECT_EQ(hits[0].phone, QStringLiteral("02-123-4567"));
  EXPECT_EQ(hits[0].recNo, 1);
}

TEST_F(MemoScanTest, AStoppedSearchListsWhatItFoundAndTheNextSearchRunsWhole) {
  int calls = 0;
  EXPECT_EQ(keysFound("견적", [&](int at, int files) {
              ++calls;
              // The total counts the four SLC files, among them those of the deleted and the
              // unknown company; the ILM file is left out.
              EXPECT_EQ(files, 4);
              return at == 2;
            }),
            QStringList{"3"});
  // Once the callback returns true it is not asked again, and company 7's memo is missing from the
  // result.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(keysFound("견적"), QStringList({"3", "7"}));
}

}  // namespace
