// The life of a company row without a window: the road-name switch of both
// addresses as the save writes it, numbering over deleted rows, the number
// question under the table lock, and the duplicate count of typed text.
#include "companies/company/company_record.h"
#include "tests/companies/company/company_record_fixture.h"
#include "foundation/records/record_renumbering.h"
#include "foundation/widgets/message_boxes.h"

using namespace Qt::StringLiterals;

namespace {

class CompanyLifeTest : public CompanyRecordTest {
 protected:
  void SetUp() override {
    CompanyRecordTest::SetUp();
    xOpenSLC(dataFolder(), companies, true, false);
    xOpenSLEVENT(dataFolder(), audit, true, false);
  }

  // The panel of company n: the site and head-office blocks given.
  static CompanyEntry entry(int n, const CompanyAddress& site, bool siteRoad, const CompanyAddress& head = {},
                            bool headRoad = false) {
    CompanyEntry e;
    e.number = number(n);
    e.fields = {{"SLM01", QStringLiteral("회사%1").arg(n)}, {"SLM21", site.zip},   {"SLM22", site.line1},
                {"SLM23", site.line2},                       {"SLM31", head.zip},   {"SLM32", head.line1},
                {"SLM33", head.line2}};
    e.siteRoadName = siteRoad;
    e.headRoadName = headRoad;
    return e;
  }

  CompanySaveOutcome save(ScreenMode mode, CompanyEntry& e, bool answer = true) {
    return saveCompany(companies, audit, mode, e, PendingCall{}, [this, answer] {
      ++questions;
      return answer;
    });
  }

  dbf::Table companies;
  dbf::Table audit;
  int questions = 0;
};

const CompanyAddress kParcel{QStringLiteral("135-080"), QStringLiteral("서울 강남구 역삼동"), QStringLiteral("123-4")};
const CompanyAddress kRoad{QStringLiteral("06236"), QStringLiteral("서울 강남구 테헤란로"), QStringLiteral("152")};
const CompanyAddress kTyped{QStringLiteral("06000"), QStringLiteral("서울 강남구 언주로"), QStringLiteral("1")};

// The four rows of the switch: the other-form fields take the former block
// exactly when the form changes, and the flag follows the box.
TEST_F(CompanyLifeTest, TheRoadNameSwitchMovesTheFormerAddressOnlyWhenTheFormChanges) {
  struct Case {
    const char* stored;
    bool ticked;
    const char* flag;
    QString other;  // SLM81 as python3-dbf reads it
  };
  const QList<Case> cases = {{"N", true, "Y", kParcel.line1},
                             {"N", false, "N", QString()},
                             {"Y", true, "Y", QString()},
                             {"Y", false, "N", kParcel.line1}};
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    addCompany(n, {{"SLM80", QString::fromLatin1(c.stored)},
                   {"SLM21", kParcel.zip},
                   {"SLM22", kParcel.line1},
                   {"SLM23", kParcel.line2},
                   {"SLM90", QString::fromLatin1(c.stored)},
                   {"SLM32", kParcel.line1}});
    companies.setOrder(companies.orderOf(u"SLM05"));
    ASSERT_TRUE(companies.seek(number(n)));
    CompanyEntry e = entry(n, kTyped, c.ticked, kTyped, c.ticked);
    ASSERT_TRUE(save(ScreenMode::Modify, e).saved);
  }
  const QStringList site = rowsAsPeerReads("SLC.DBF", QStringList{"SLM80", "SLM22", "SLM81", "SLM82", "SLM83"});
  const QStringList head = rowsAsPeerReads("SLC.DBF", QStringList{"SLM90", "SLM32", "SLM92"});
  for (int i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const bool moved = !c.other.isEmpty();
    EXPECT_EQ(site[i], u"+"_s + QString::fromLatin1(c.flag) + u'|' + kTyped.line1 + u'|' +
                           (moved ? kParcel.zip : QString()) + u'|' + c.other + u'|' +
                           (moved ? kParcel.line2 : QString()))
        << "case " << i;
    EXPECT_EQ(head[i], u"+"_s + QString::fromLatin1(c.flag) + u'|' + kTyped.line1 + u'|' + c.other) << "case " << i;
  }
}

TEST_F(CompanyLifeTest, ANewCompanySavedWithTheBoxTickedHasBlankOtherFormFields) {
  CompanyEntry e = entry(1, kRoad, true);
  ASSERT_TRUE(save(ScreenMode::Insert, e).saved);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM80", "SLM21", "SLM81", "SLM82", "SLM90"}),
            QStringList({u"+1|Y|06236|||N"_s}));
}

// E-mail and home page are kept in lower case, whatever was typed; the
// class code and the names as typed.
TEST_F(CompanyLifeTest, EMailAndHomePageAreStoredInLowerCase) {
  CompanyEntry e = entry(1, {}, false);
  e.fields.insert(u"SLM18"_s, u"Info@HanBit.CO.KR"_s);
  e.fields.insert(u"SLM40"_s, u"WWW.HanBit.co.kr"_s);
  e.fields.insert(u"SLC06"_s, u"AB"_s);
  ASSERT_TRUE(save(ScreenMode::Insert, e).saved);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM18", "SLM40", "SLC06", "SLM01"}),
            QStringList({u"+info@hanbit.co.kr|www.hanbit.co.kr|AB|회사1"_s}));
}

// A deleted last company keeps its number: its transactions, staff and
// files must not pass to the next company.
TEST_F(CompanyLifeTest, NumbersGoOnPastDeletedCompanies) {
  const CodeProposal empty = nextCompanyNumber(companies);
  EXPECT_EQ(empty.lastCode, QStringLiteral("         0"));
  EXPECT_EQ(empty.nextCode, QStringLiteral("         1"));
  addCompany(1, {});
  addCompany(2, {}, true);
  EXPECT_EQ(nextCompanyNumber(companies).nextCode, number(3));
}

// The number of a live company is questioned; Yes takes the next free
// number (past a deleted one), No writes nothing, not even the audit row.
TEST_F(CompanyLifeTest, ATakenNumberIsQuestionedAndNoWritesNothing) {
  addCompany(1, {});
  addCompany(2, {}, true);
  CompanyEntry refused = entry(1, {}, false);
  EXPECT_FALSE(save(ScreenMode::Insert, refused, false).saved);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", "SLEVENT05"), QStringList());

  CompanyEntry renumbered = entry(1, {}, false);
  const CompanySaveOutcome outcome = save(ScreenMode::Insert, renumbered, true);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(renumbered.number, number(3));
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05"), QStringList({"+1", "-2", "+3"}));
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT03", "SLEVENT04", "SLEVENT05"}),
            QStringList({u"+SLC|입력|3"_s}));
}

// Typed text reaches the filter only as a literal: quotes and the
// substring operator count as text.
TEST_F(CompanyLifeTest, TheDuplicateCountTakesTypedTextAsTextAndAnEmptyValueFindsNothing) {
  addCompany(1, {{"SLM01", QStringLiteral("한빛 상사")}, {"SLM12", QStringLiteral("010-1234-5678")}});
  addCompany(2, {{"SLM01", QStringLiteral("다온\"$전자")}});
  companies.setFilter(QStringLiteral("SLM05 = \"         2\""));
  struct Case {
    QString typed;
    qint64 count;
  };
  for (const Case& c : QList<Case>{{QStringLiteral("한빛상사"), 1},
                                   {QStringLiteral("010 1234-5678"), 1},
                                   {QStringLiteral("다온\"$"), 1},
                                   {QStringLiteral("\") .OR. (.T."), 0},
                                   // Nothing left to look for finds nothing: an
                                   // empty telephone lists no company.
                                   {QStringLiteral(" - "), 0}})
    EXPECT_EQ(duplicateCount(companies, c.typed), c.count) << c.typed.toStdString();
  EXPECT_EQ(companies.filter(), QStringLiteral("SLM05 = \"         2\""));
}

}  // namespace
