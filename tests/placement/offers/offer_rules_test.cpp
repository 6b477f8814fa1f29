// The rules of the job-offer screen that need no window: the age from a
// resident number, the duplicate checks over real offers, and the settings
// file as the settings dialog writes it and the screen reads it.
#include "placement/offers/offer_duplicates.h"
#include "placement/offers/offer_rights.h"
#include "placement/offers/offer_screen_settings.h"
#include "placement/offers/resident_age.h"

#include "tests/placement/records/records_fixture.h"
#include "platform/failure.h"
#include "placement/records/record_entry.h"
#include "foundation/settings/settings.h"

#include <QFile>

namespace {

// The digit after the dash picks the century: 1, 2, 5 and 6 give 19xx, 3, 4, 7 and 8 give 20xx,
// and 9 and 0 give no age. The age counts the birth year as one, so 810101-2 gives 2026 - 1981 + 1
// = 46.
TEST(ResidentAgeTest, CenturyComesFromTheDigitAfterTheDash) {
  // The date is passed in, so the expected ages don't move with the clock. It also decides the
  // case of a birth date still to come: 300101-3 reads as 2030.01.01.
  const QDate today(2026, 6, 15);
  struct Case {
    const char* number;
    // No value means that the number gives no age, which is a different answer from an age of 0.
    std::optional<int> age;
  };
  const Case cases[] = {
      {"800615-1234567", 47},  // born that day 46 years ago: 46 + 1
      {"810101-2234567", 46},
      {"800615-5234567", 47},  // foreigners born in the 1900s stay there
      {"800615-6234567", 47},
      {"100615-3234567", 17},
      {"100615-4234567", 17},
      {"100615-7234567", 17},
      {"100615-8234567", 17},
      {"800615-9234567", std::nullopt},  // the 1800s
      {"800615-0234567", std::nullopt},
      {"000101-1234567", std::nullopt},  // 1900.01.01 itself
      {"801315-1234567", std::nullopt},  // no 13th month
      {"300101-3234567", std::nullopt},  // after today
      {"800615-", std::nullopt},
      {"", std::nullopt},
      {"ab0615-1234567", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ageFromResidentNumber(QString::fromLatin1(c.number), today), c.age) << c.number;
}

class OfferDuplicatesTest : public RecordsFolderTest {
 protected:
  // Each offer is saved under the same code "1", and the tests expect all of them to be stored.
  // Afterwards the table offers stands on the row just saved, which is what lets a test delete the
  // last offer without seeking it.
  void saveOffer(const QString& name, const QString& phone, const QString& mobile) {
    RecordEntry entry;
    entry.code = QStringLiteral("1");
    entry.fields = {{"ILY03", name}, {"ILY13", phone}, {"ILY15", mobile}};
    saveLedgerRecord(offerTables(), ScreenMode::Insert, entry, [] { return true; });
  }
};

// The check compares the beginning of the stored names, so a typed part of a name counts as taken.
TEST_F(OfferDuplicatesTest, NameIsSoughtAsTypedAmongLiveOffers) {
  saveOffer(QStringLiteral("대한상사"), {}, {});
  saveOffer(QStringLiteral("Acme"), {}, {});
  saveOffer(QStringLiteral("폐업상회"), {}, {});
  // This deletes the offer saved last. The commit has to come before the checks, which are given
  // the folder and not this open table.
  offers.deleteRecord();
  offers.commit();

  EXPECT_TRUE(offerNameTaken(dataFolder(), QStringLiteral("대한상사")));
  EXPECT_TRUE(offerNameTaken(dataFolder(), QStringLiteral("대한")));  // a prefix of a name
  EXPECT_TRUE(offerNameTaken(dataFolder(), QStringLiteral("Acme")));
  EXPECT_FALSE(offerNameTaken(dataFolder(), QStringLiteral("폐업상회")));  // deleted
  EXPECT_FALSE(offerNameTaken(dataFolder(), QStringLiteral("민국")));
  // A blank name has to be turned away by itself: taken as a prefix it would fit any name.
  EXPECT_FALSE(offerNameTaken(dataFolder(), QStringLiteral("  ")));
}

// Both sides are compared without blanks and dashes: the stored "02  -333-4444" and the sought "02
// 333 4444" both become 023334444.
TEST_F(OfferDuplicatesTest, TelephoneDigitsAreFoundInTheKeyOfLiveOffers) {
  saveOffer(QStringLiteral("갑"), QStringLiteral("02  -333-4444"), QStringLiteral("010-1111-2222"));
  saveOffer(QStringLiteral("을"), {}, QStringLiteral("010-1111-2222"));
  saveOffer(QStringLiteral("병"), {}, QStringLiteral("010-1111-2222"));
  offers.deleteRecord();
  offers.commit();

  // The first two offers share this mobile. The third has it too but is deleted, so the count is 2
  // and not 3.
  EXPECT_EQ(offerPhoneMatches(dataFolder(), QStringLiteral("010-1111-2222")), 2);
  EXPECT_EQ(offerPhoneMatches(dataFolder(), QStringLiteral("02 333 4444")), 1);
  // Digits may match inside a number: 111122 stands in the middle of 01011112222.
  EXPECT_EQ(offerPhoneMatches(dataFolder(), QStringLiteral("1111-22")), 2);
  // The digits 01011 do begin the stored 01011112222, so the 0 comes from the length limit and not
  // from a failed search.
  EXPECT_EQ(offerPhoneMatches(dataFolder(), QStringLiteral("010-11")), 0);  // six characters: not tested
  EXPECT_EQ(offerPhoneMatches(dataFolder(), QStringLiteral("999-9999")), 0);
}

TEST_F(OfferDuplicatesTest, ListFilterComparesInCapitalsAndTakesTextAsItself) {
  saveOffer(QStringLiteral("Acme Korea"), {}, {});
  // If the quote in this name ended the text inside the filter, the .t. after it would let both
  // offers through and the count below would be 2.
  saveOffer(QStringLiteral("x\" .or. .t. .or. \"y"), {}, {});

  const auto matches = [this](const QString& text) {
    offers.setFilter(offerDuplicateFilter(text));
    return offers.visibleCount();
  };
  EXPECT_EQ(matches(QStringLiteral("acme korea")), 1);  // lower case finds the capitals of the key
  EXPECT_EQ(matches(QStringLiteral("ACME-KO")), 1);
  EXPECT_EQ(matches(QStringLiteral("x\" .or. .t. .or. \"y")), 1);  // a quote stays text
  EXPECT_EQ(matches(QStringLiteral("zz")), 0);
  EXPECT_EQ(duplicateSeekText(QStringLiteral(" 010-1111 2222 ")), QStringLiteral("01011112222"));
}

class OfferSettingsTest : public ProgramFolderTest {
 protected:
  // The file is decoded from CP949 so that Korean captions compare as Unicode. A file that can't
  // be opened reads as empty text.
  QString settingsText() {
    QFile file(home() + QStringLiteral("LOG/iKCli.INI"));
    return file.open(QIODevice::ReadOnly) ? cp949::decode(file.readAll()) : QString();
  }
};

// The two sets of defaults differ in the spacing of a caption: the dialog offers "교 통 편" for
// editing, while the screen shows "교통편".
TEST_F(OfferSettingsTest, MissingFileGivesDefaultsOfWhoAsks) {
  const OfferScreenSettings screen = readOfferScreenSettings(OfferSettingsDefaults::Screen);
  const OfferScreenSettings dialog = readOfferScreenSettings(OfferSettingsDefaults::Dialog);
  EXPECT_FALSE(screen.goMemo || screen.addPic || screen.cliMode);
  EXPECT_EQ(screen.cliTitle, QStringLiteral("구인"));
  EXPECT_EQ(screen.captionOf("ILY21")->caption(), QStringLiteral("교통편"));
  EXPECT_EQ(dialog.captionOf("ILY21")->text, QStringLiteral("교 통 편"));
  EXPECT_EQ(screen.captionOf("SLM18")->caption(), QStringLiteral("메일"));
  EXPECT_EQ(screen.captionOf("ILY22")->caption(), QStringLiteral("기타"));
  EXPECT_FALSE(QFile::exists(home() + QStringLiteral("LOG")));  // reading creates nothing
}

TEST_F(OfferSettingsTest, UnchangedDialogWritesAllKeysAndScreenUsesCaptionOnlyWhenTicked) {
  writeOfferScreenSettings(readOfferScreenSettings(OfferSettingsDefaults::Dialog));
  const QString text = settingsText();
  // The numbers in the keys follow the field names: 21 for ILY21, 18 for SLM18 and 22 for ILY22.
  // CHK is the tick that puts the caption in FLD to use, ENG the English mark.
  for (const char* line : {"GoMemo=N", "AddPic=N", "CCliMode=N", "FCliMode=구인", "CHK21=N", "FLD21=교 통 편", "ENG21=N",
                           "CHK18=N", "FLD18=메일", "ENG18=N", "CHK22=N", "FLD22=기타", "ENG22=N"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
  // FLD21 now holds the spaced text, but CHK21=N keeps the screen on its own caption.
  EXPECT_EQ(readOfferScreenSettings(OfferSettingsDefaults::Screen).captionOf("ILY21")->caption(),
            QStringLiteral("교통편"));

  OfferScreenSettings changed = readOfferScreenSettings(OfferSettingsDefaults::Dialog);
  changed.goMemo = true;
  // The captions are reached by position: 0 is ILY21 and 2 is ILY22, as the reads below confirm. A
  // change of their order breaks this test.
  changed.captions[0].renamed = true;
  // The blanks around the text are there to be trimmed: the screen must read "주차".
  changed.captions[0].text = QStringLiteral(" 주차 ");
  changed.captions[2].english = true;
  writeOfferScreenSettings(changed);
  const OfferScreenSettings read = readOfferScreenSettings(OfferSettingsDefaults::Screen);
  EXPECT_TRUE(read.goMemo);
  EXPECT_EQ(read.captionOf("ILY21")->caption(), QStringLiteral("주차"));
  EXPECT_TRUE(read.captionOf("ILY22")->english);
  EXPECT_FALSE(read.captionOf("SLM18")->english);
}

TEST_F(OfferSettingsTest, UnstorableTitleWritesNothing) {
  OfferScreenSettings settings = offerScreenDefaults(OfferSettingsDefaults::Dialog);
  // A first good write gives the file a content to compare with after the failed one.
  writeOfferScreenSettings(settings);
  const QString before = settingsText();
  // A second, storable change goes along with the bad title. If the keys were written one by one
  // until the failure, GoMemo would already differ in the file.
  settings.goMemo = true;
  settings.cliTitle = QStringLiteral("구인😀");
  EXPECT_THROW(writeOfferScreenSettings(settings), Failure);
  EXPECT_EQ(settingsText(), before);
}

TEST_F(OfferSettingsTest, EachCommandAsksItsRight) {
  // Every right refused but the one a case grants: a command passes exactly
  // when it needs that right or none.
  struct Case {
    OfferCommand command;
    const char* right;  // the session key it needs; nullptr for none
  };
  const Case cases[] = {
      {OfferCommand::New, "ADD"},          {OfferCommand::Modify, "REP"},     {OfferCommand::Delete, "DEL"},
      {OfferCommand::Print, "PRT"},        {OfferCommand::Mail, "PRT"},       {OfferCommand::Settings, "SUP"},
      {OfferCommand::Memo, "REP"},         {OfferCommand::Picture, "REP"},    {OfferCommand::Family, "REP"},
      {OfferCommand::Documents, "REP"},    {OfferCommand::Placements, "REP"}, {OfferCommand::Sms, nullptr},
      {OfferCommand::Anniversaries, nullptr}, {OfferCommand::Registration, nullptr},
      {OfferCommand::Calls, nullptr},      {OfferCommand::History, nullptr},
  };
  // CMS and COS belong to no command in the table, so with either one granted just the commands
  // that need no right may pass.
  const QStringList rights = {"ADD", "REP", "DEL", "PRT", "CMS", "SUP", "COS"};
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));  // rights checked
  for (const QString& granted : rights) {
    QString pass = QStringLiteral("[PASS]\r\n");
    for (const QString& right : rights) pass += right + (right == granted ? "=Y\r\n" : "=N\r\n");
    // The file is rewritten for each granted right, before the commands are asked, so each answer
    // must come from the rights of the current round.
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), pass);
    for (const Case& c : cases) {
      // An empty result means that the command needs no right; otherwise calling it gives the
      // answer. With PRT granted, Print and Mail pass, Modify is refused and Sms passes as in
      // every round.
      const auto right = offerCommandRight(c.command);
      const bool passes = !right || right();
      EXPECT_EQ(passes, !c.right || granted == QLatin1String(c.right)) << granted.toStdString() << " " << int(c.command);
    }
  }
}

}  // namespace
