// The yearly recalculation over fixture tables, read back with python3-dbf.
#include "organiser/anniversaries/anniversary_dates.h"
#include "organiser/anniversaries/anniversary_recalculation.h"
#include "office/agency/job_agency_openers.h"
#include "tests/organiser/anniversaries/anniversary_fixture.h"

namespace {

// Each case gives the entered date, its calendar mark and its repeat mark, and expects this year's
// solar date first and the lunar date second. The first two cases are one birthday seen from both
// sides: solar 05.05 and lunar 03.27 must give the same pair for 2024. With "N" the entered year
// itself is kept, so lunar 2023.12.15 gives solar 2024.01.25.
TEST(AnniversaryDatesTest, ThisYearsDatesFollowTheCalendarAndTheRepetition) {
  const struct {
    const char* entered;
    const char* calendar;
    const char* repeat;
    AnniversaryDates expected;
  } cases[] = {
      {"1970.05.05", "양", "Y", {"2024.05.05", "2024.03.27"}},
      {"1970.03.27", "음", "Y", {"2024.05.05", "2024.03.27"}},
      {"1970.03.27", "  ", " ", {"2024.05.05", "2024.03.27"}},  // anything but "양" is lunar, anything but "N" yearly
      // Late in the twelfth lunar month of 2024 is January 2025: the lunar
      // year before gives this year's day.
      {"1980.12.15", "음", "Y", {"2024.01.25", "2023.12.15"}},
      {"2024.09.01", "양", "N", {"2024.09.01", "2024.07.29"}},
      {"2023.12.15", "음", "N", {"2024.01.25", "2023.12.15"}},
      {"1970.02.29", "양", "Y", {"2024.02.29", "2024.01.20"}},
  };
  // The calendar mark is Korean text in a narrow literal and has to go through fromUtf8; the date
  // and the repeat mark are plain ASCII, for which Latin-1 is enough.
  for (const auto& c : cases)
    EXPECT_EQ(anniversaryDatesIn(2024, QLatin1String(c.entered), QString::fromUtf8(c.calendar),
                                 QString::fromLatin1(c.repeat)),
              c.expected)
        << c.entered << c.calendar << c.repeat;
  // In a common year a birthday of 29 February falls on the 28th, and its
  // lunar date is that day's.
  EXPECT_EQ(anniversaryDatesIn(2026, QStringLiteral("1970.02.29"), QStringLiteral("양"), QStringLiteral("Y")),
            (AnniversaryDates{"2026.02.28", "2026.01.12"}));
  // A lunar 30th in a year whose month has 29 days falls on the 29th.
  EXPECT_EQ(anniversaryDatesIn(2026, QStringLiteral("1970.12.30"), QStringLiteral("음"), QStringLiteral("Y")),
            (AnniversaryDates{"2026.02.16", "2025.12.29"}));
  // The Korean age counts the year of birth as one: 2024 - 1970 + 1 = 55. Someone born in the year
  // asked for is 1. The text is padded on the left to three characters.
  EXPECT_EQ(koreanAgeIn(2024, QStringLiteral("1970.05.05")), QStringLiteral(" 55"));
  EXPECT_EQ(koreanAgeIn(2024, QStringLiteral("2024.01.01")), QStringLiteral("  1"));
}

class AnniversaryRecalculationTest : public AnniversaryFolderTest {
 protected:
  // Runs the recalculation for one owners' table, with kinds naming the key letters whose rows
  // take their label from it. The year is fixed at 2024, so the expected dates and ages do not
  // depend on the day the test runs.
  void recalculate(TableOpener open, const char* tag, LabelReader reader, const QString& kinds) {
    dbf::Table owners;
    open(dataFolder(), owners, false, false);
    owners.setOrder(owners.orderOf(QString::fromLatin1(tag)));
    dbf::Table anniversaries;
    xOpenSLMS(dataFolder(), anniversaries, false, false);
    // A known order is chosen before the call so that the check at the end can tell whether the
    // recalculation put it back.
    anniversaries.setOrder(3);
    qint64 lastDone = 0, lastTotal = 0;
    recalculateAnniversaries(anniversaries, {&owners, reader, kinds}, 2024, [&](qint64 done, qint64 total) {
      // Progress has to rise by exactly one a call, starting at 1, with no row skipped or reported
      // twice.
      EXPECT_EQ(done, lastDone + 1);
      lastDone = done;
      lastTotal = total;
    });
    // The last call must report done equal to total. Were there no call at all, both would still
    // be 0 and agree.
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_EQ(anniversaries.order(), 3) << "the order is given back";
  }
};

// Seven rows cover the ways a row can be treated: three of known seekers, one of another kind, one
// whose owner is missing, one with an impossible date and one without an owner. The expectations
// below go by position, so a row added in between shifts all the indexes after it.
TEST_F(AnniversaryRecalculationTest, EveryRowGetsItsDatesAndAgeAndOnlyTheOwnersRowsTheirLabel) {
  addSeeker(1, QStringLiteral("홍길동"));
  addSeeker(2, QStringLiteral("김철수"));
  addOffer(3, QStringLiteral("이영희"));
  // Label values put in beforehand show the difference between a label that is kept, as in the
  // fourth row, and one that is cleared, as in the fifth. In a row that began empty the two would
  // look alike.
  const Values kept = {{"SLMS06", QStringLiteral("옛이름")}, {"SLDM11", QStringLiteral("010-0000-0000")},
                       {"SLDM39", QStringLiteral("3")}};
  addAnniversary("M", 1, QStringLiteral("1970.05.05"), QStringLiteral("양"), QStringLiteral("Y"));
  addAnniversary("M", 2, QStringLiteral("1980.12.15"), QStringLiteral("음"), QStringLiteral("Y"));
  addAnniversary("M", 1, QStringLiteral("2024.09.01"), QStringLiteral("양"), QStringLiteral("N"));
  addAnniversary("Y", 3, QStringLiteral("1990.01.01"), QStringLiteral("양"), QStringLiteral("Y"), kept);
  // No seeker 9 was added, so the lookup for this row finds nothing.
  addAnniversary("M", 9, QStringLiteral("1990.01.01"), QStringLiteral("양"), QStringLiteral("Y"), kept);
  // Month 00 and day 00 name no day, so no date of this year can be worked out from them.
  addAnniversary("M", 1, QStringLiteral("1900.00.00"), QStringLiteral("양"), QStringLiteral("Y"), kept);
  addRow("SLMS.DBF", {{"SLMS02", QStringLiteral("1990.01.01")}, {"SLMS06", QStringLiteral("연중행사")}});

  recalculate(xOpenILM, "ILM01", ReadSeekerLabel, QStringLiteral("M"));

  const QList<QMap<QString, QString>> rows = anniversariesAsPeerReads();
  ASSERT_EQ(rows.size(), 7);
  // Compares just the fields named, so a row's other fields may hold anything. Reading a const
  // QMap gives an empty string for a key it lacks, so an expected empty value also matches a field
  // missing from the reading.
  const auto expect = [&rows](int row, const QMap<QString, QString>& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
      EXPECT_EQ(rows[row][it.key()], it.value()) << "row " << row + 1 << " " << it.key().toStdString();
  };
  expect(0, {{"SLMS00", QStringLiteral("1")}, {"SLDM13", QStringLiteral("M")}, {"SLDM05", QStringLiteral("2024.05.05")},
             {"SLDM06", QStringLiteral("2024.03.27")}, {"SLDM04", QStringLiteral("55")},
             {"SLMS06", QStringLiteral("홍길동")}, {"SLDM02", QStringLiteral("여")},
             {"SLDM08", QStringLiteral("02-555-0001")}, {"SLDM11", QStringLiteral("010-1234-0001")},
             {"SLDM31", QStringLiteral("135-080")}, {"SLDM32", QStringLiteral("서울시 강남구")},
             {"SLDM33", QStringLiteral("1번지")}, {"SLDM39", QStringLiteral("2")}, {"SLDM49", QStringLiteral("1")},
             {"SLDM12", QString()}, {"SLDM22", QString()}});
  // The age goes by the entered year, 2024 - 1980 + 1 = 45, although the lunar date found for this
  // row lies in 2023.
  expect(1, {{"SLDM05", QStringLiteral("2024.01.25")}, {"SLDM06", QStringLiteral("2023.12.15")},
             {"SLDM04", QStringLiteral("45")}, {"SLMS06", QStringLiteral("김철수")}});
  // A one-time date keeps its own year, and its age is 2024 - 2024 + 1 = 1.
  expect(2, {{"SLDM05", QStringLiteral("2024.09.01")}, {"SLDM06", QStringLiteral("2024.07.29")},
             {"SLDM04", QStringLiteral("1")}});
  // Another kind's row: dates and age anew, its label as it was.
  expect(3, {{"SLMS00", QStringLiteral("3")}, {"SLDM13", QStringLiteral("Y")}, {"SLDM05", QStringLiteral("2024.01.01")},
             {"SLDM04", QStringLiteral("35")}, {"SLMS06", QStringLiteral("옛이름")},
             {"SLDM11", QStringLiteral("010-0000-0000")}, {"SLDM39", QStringLiteral("3")}});
  // An owner the table does not know: an empty label, kept out of labels and SMS.
  expect(4, {{"SLMS06", QString()}, {"SLDM11", QString()}, {"SLDM39", QStringLiteral("0")},
             {"SLDM49", QStringLiteral("0")}, {"SLDM05", QStringLiteral("2024.01.01")}});
  // Rows the list never shows are left alone.
  expect(5, {{"SLDM05", QString()}, {"SLMS06", QStringLiteral("옛이름")}, {"SLMS00", QString()}});
  expect(6, {{"SLDM05", QString()}, {"SLMS06", QStringLiteral("연중행사")}});
}

TEST_F(AnniversaryRecalculationTest, ASeekersLabelGoesToTheAddressItHas) {
  // The seeker's mailing flag, as the screens and the import leave it, and
  // the label kind its rows get: its one address is copied as the home one.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("2"), QStringLiteral("2")}, {QStringLiteral("1"), QStringLiteral("2")},
      {QString(), QStringLiteral("2")}, {QStringLiteral("0"), QStringLiteral("0")}};
  // The seekers are numbered from 1 in the order of the cases, so row i below belongs to seeker i
  // + 1 and to cases[i].
  int number = 0;
  for (const auto& [mailing, kind] : cases) {
    addSeeker(++number, QStringLiteral("구직자"), mailing);
    addAnniversary("M", number, QStringLiteral("1990.01.01"), QStringLiteral("양"), QStringLiteral("Y"));
  }
  recalculate(xOpenILM, "ILM01", ReadSeekerLabel, QStringLiteral("M"));

  const QList<QMap<QString, QString>> rows = anniversariesAsPeerReads();
  ASSERT_EQ(rows.size(), 4);
  // The address is checked for every flag: with "0" the label kind turns to "0", yet the address
  // is still copied.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i][QStringLiteral("SLDM39")], cases[i].second) << "flag '" << cases[i].first.toStdString() << "'";
    EXPECT_EQ(rows[i][QStringLiteral("SLDM32")], QStringLiteral("서울시 강남구"));
  }
}

TEST_F(AnniversaryRecalculationTest, TheOffersConfigurationCopiesTheOffersOfBothKeys) {
  // Seeker and offer share the number 3, so the number alone cannot decide whose name a row gets;
  // the letter before it has to count as well.
  addSeeker(3, QStringLiteral("홍길동"));
  addOffer(3, QStringLiteral("이영희"));
  for (const char* kind : {"Y", "T", "M"})
    addAnniversary(kind, 3, QStringLiteral("1990.01.01"), QStringLiteral("양"), QStringLiteral("Y"));

  // Each letter of "YT" is a kind of its own, and rows of both look up the same offers' table.
  recalculate(xOpenILY, "ILY01", ReadOfferLabel, QStringLiteral("YT"));

  const QList<QMap<QString, QString>> rows = anniversariesAsPeerReads();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][QStringLiteral("SLMS06")], QStringLiteral("이영희"));
  EXPECT_EQ(rows[1][QStringLiteral("SLMS06")], QStringLiteral("이영희"));
  EXPECT_EQ(rows[1][QStringLiteral("SLDM39")], QStringLiteral("2")) << "the offer's address stands in the home fields";
  // The "M" row was added without a label and its letter is not in "YT", so its name stays empty
  // even though the offers' table has a number 3.
  EXPECT_EQ(rows[2][QStringLiteral("SLMS06")], QString()) << "a seeker's row is not an offer's";
}

}  // namespace
