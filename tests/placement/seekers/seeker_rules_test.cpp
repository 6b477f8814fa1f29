// The rules of the job-seeker screen that need no window: ages, settings,
// the duplicate check, the photo files and when each command may be pressed.
#include "placement/records/birth_dates.h"
#include "tests/placement/records/records_fixture.h"
#include "placement/seekers/seeker_commands.h"
#include "placement/seekers/seeker_duplicates.h"
#include "placement/seekers/seeker_photos.h"
#include "placement/seekers/seeker_settings.h"

#include "platform/failure.h"
#include "tests/support/program_folder_fixture.h"

#include <QImage>

namespace {

// Checks the job-seeker rules by calling them directly, without a screen. The birth date and
// command tests are pure calls with fixed input, today's date included. The settings tests write
// and read an INI file in a program folder, the duplicate tests count on an open seeker table, and
// the photo tests store real image files; these check what is left behind as well as the result,
// above all after a refused write.
TEST(BirthDates, ResidentNumberGivesItsCentury) {
  // The digit after the hyphen picks the century: 1, 2 and 5 give 19, 3, 4 and 7 give 20, and 9
  // gives 18. So 990101 is 1999 with a 5 but 1899 with a 9. Without that digit, or with an
  // impossible day, the date is empty.
  const struct {
    const char* number;
    const char* birthDate;
  } cases[] = {
      {"750312-1234567", "1975.03.12"},  // men and women of the 1900s
      {"750312-2234567", "1975.03.12"},
      {"050601-3234567", "2005.06.01"},  // born from 2000 on: not 1905
      {"050601-4234567", "2005.06.01"},
      {"990101-5234567", "1999.01.01"},  // foreigners
      {"100101-7234567", "2010.01.01"},
      {"990101-9234567", "1899.01.01"},
      {"750231-1234567", ""},  // no such day
      {"7503-1-1234567", ""},
      {"750312-", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(birthDateFromResidentNumber(QString::fromLatin1(c.number)), QString::fromLatin1(c.birthDate))
        << c.number;
}

TEST(BirthDates, AgesByDays) {
  const QDate today(2026, 12, 13);
  EXPECT_EQ(ageByDays(QStringLiteral("2005.06.01"), today), QStringLiteral("21"));
  // One day short of the 51st birthday, yet the age is 51: the 13 leap days since 1975 make 18627
  // days, and 18627 / 365 is just over 51.
  EXPECT_EQ(ageByDays(QStringLiteral("1975.12.14"), today), QStringLiteral("51"));  // 51 * 365 days, leap days counted
  EXPECT_EQ(ageByDays(QStringLiteral("1900.01.01"), today), QString());  // the bounds are outside
  EXPECT_EQ(ageByDays(QStringLiteral("    .  .  "), today), QString());
}

class SeekerSettingsTest : public ProgramFolderTest {};

TEST_F(SeekerSettingsTest, MissingFileGivesDefaultsAndSaveWritesAllKeys) {
  SeekerSettings settings = readSeekerSettings();
  EXPECT_FALSE(settings.goMemo);
  EXPECT_EQ(settings.supTitle, QStringLiteral("구직"));
  ASSERT_EQ(settings.labels.size(), 4);
  EXPECT_EQ(settings.labelOf(QStringLiteral("ILM51"))->caption(), QStringLiteral("계좌번호"));

  settings.addPic = true;
  SeekerFieldLabel& mail = settings.labels[0];
  // A ticked label counts even when empty, so caption() must give the empty text and not fall back
  // to the default.
  mail.relabelled = true;
  mail.label = QString();  // ticked but empty: an empty label
  mail.englishInput = true;
  writeSeekerSettings(settings);

  const QString ini = QString::fromUtf8(bytesOf(home() + QStringLiteral("LOG/iKSup.INI")));
  // Counting the equals signs counts the keys written; this works only while no value contains
  // one.
  EXPECT_EQ(ini.count(u'='), 16) << ini.toStdString();
  const SeekerSettings read = readSeekerSettings();
  EXPECT_TRUE(read.addPic);
  EXPECT_EQ(read.labelOf(QStringLiteral("SLM18"))->caption(), QString());
  EXPECT_TRUE(read.labelOf(QStringLiteral("SLM18"))->englishInput);
}

TEST_F(SeekerSettingsTest, KeysAreReadWithoutRegardToCaseAndBadTextIsRefused) {
  writeFile(home() + QStringLiteral("LOG/iKSup.INI"),
            QStringLiteral("[base]\nADDPIC=Y\ngomemo=y\n[SCRN]\nchk30=Y\nFLD30=  비고  \n"));
  const SeekerSettings settings = readSeekerSettings();
  EXPECT_TRUE(settings.addPic);
  EXPECT_FALSE(settings.goMemo);  // only "Y" is yes
  EXPECT_EQ(settings.labelOf(QStringLiteral("ILM30"))->caption(), QStringLiteral("비고"));

  SeekerSettings bad = settings;
  // A line break inside a value would start a new line in the INI file, which could read as
  // another key, so the write throws.
  bad.supTitle = QStringLiteral("a\nb");
  EXPECT_THROW(writeSeekerSettings(bad), Failure);
  EXPECT_FALSE(readSeekerSettings().supMode);
}

class SeekerDuplicatesTest : public RecordsFolderTest {};

// The text loses its blanks and hyphens and is put in capitals before the search. An empty text
// gives an empty filter. For phones one more digit decides: five are too few, six are enough.
TEST_F(SeekerDuplicatesTest, SearchTextIsCappedAndQuoted) {
  EXPECT_EQ(duplicateSearchText(QStringLiteral(" 홍 길동-abc ")), QStringLiteral("홍길동ABC"));
  EXPECT_EQ(duplicateFilter(QStringLiteral("A\"B")), QStringLiteral("'A\"B' $ SLM55"));
  EXPECT_EQ(duplicateFilter(QString()), QString());
  EXPECT_FALSE(phoneWorthChecking(QStringLiteral("010-12")));
  EXPECT_TRUE(phoneWorthChecking(QStringLiteral("010-123")));
}

TEST_F(SeekerDuplicatesTest, CountsLiveSeekersAndKeepsTheCursor) {
  // This name is also inside the key of seeker 2, so the count goes by the search key and not by
  // the name: 홍길동 gives 2.
  addRow("ILM.DBF", {{"ILM01", code(1)}, {"ILM03", QStringLiteral("홍길동")}, {"SLM55", QStringLiteral("홍길동01012345678,ABC")}});
  addRow("ILM.DBF", {{"ILM01", code(2)}, {"ILM03", QStringLiteral("김철수")}, {"SLM55", QStringLiteral("김철수홍길동")}});
  addRow("ILM.DBF", {{"ILM01", code(3)}, {"ILM03", QStringLiteral("홍길동")}, {"SLM55", QStringLiteral("홍길동")}}, true);
  seekers.close();
  xOpenILM(dataFolder(), seekers, true, false);
  seekers.setOrder(seekers.orderOf(u"ILM01"));
  seekers.goTop();
  const qint64 row = seekers.recNo();

  EXPECT_EQ(countDuplicates(seekers, duplicateSearchText(QStringLiteral("홍길동"))), 2);  // the deleted one left out
  EXPECT_EQ(countDuplicates(seekers, duplicateSearchText(QStringLiteral("abc"))), 1);
  EXPECT_EQ(countDuplicates(seekers, QStringLiteral("A'B\"C")), 0);  // quotes stay text
  EXPECT_TRUE(nameTaken(seekers, QStringLiteral(" 김철수 ")));
  EXPECT_FALSE(nameTaken(seekers, QStringLiteral("이영희")));
  // Counting and the name check run on the caller's own open table, so its row, filter and order
  // must be as they were before.
  EXPECT_EQ(seekers.recNo(), row);
  EXPECT_EQ(seekers.filter(), QString());
  EXPECT_EQ(seekers.orderTagName(), QStringLiteral("ILM01"));
}

class SeekerPhotosTest : public RecordsFolderTest {
 protected:
  // The format is passed to save(), so the file holds a real BMP whatever its name says.
  QString picture(const QString& name) {
    const QString path = root() + u'/' + name;
    QImage image(28, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }
};

TEST_F(SeekerPhotosTest, UploadReplacesOldPhotosUnderTheLastExtension) {
  writeFile(imagePath(QStringLiteral("7.jpg")), QStringLiteral("old"));
  // The extension is what follows the last dot, so a.b.bmp is stored as 7.bmp. The old 7.jpg has
  // to go, or code 7 would have two photos.
  const QString stored = storeSeekerPhoto(dataFolder(), code(7), picture(QStringLiteral("a.b.bmp")));
  EXPECT_TRUE(stored.endsWith(QStringLiteral("/7.bmp"))) << stored.toStdString();
  EXPECT_FALSE(QFile::exists(imagePath(QStringLiteral("7.jpg"))));
  EXPECT_EQ(findSeekerPhoto(dataFolder(), code(7)), stored);
}

TEST_F(SeekerPhotosTest, UnreadablePictureLeavesTheOldPhoto) {
  writeFile(imagePath(QStringLiteral("7.jpg")), QStringLiteral("old"));
  const QString broken = root() + QStringLiteral("/broken.bmp");
  writeFile(broken, QStringLiteral("no picture"));
  // The picture must prove readable before the old photo is removed; otherwise a failed upload
  // would lose both.
  EXPECT_THROW(storeSeekerPhoto(dataFolder(), code(7), broken), Failure);
  EXPECT_EQ(bytesOf(imagePath(QStringLiteral("7.jpg"))), QByteArray("old"));
  EXPECT_EQ(findSeekerPhoto(dataFolder(), code(8)), QString());
}

// The rights are positional flags: clearing the second turns off Settings, clearing the third
// turns off Print. History needs none of them. The mode counts too: with all rights, UploadPhoto
// is on in Modify but off in Insert.
TEST(SeekerCommands, ModesAndRights) {
  const SeekerRights all{true, true, true};
  const SeekerRights none{};
  EXPECT_TRUE(seekerCommandEnabled(SeekerCommand::Settings, ScreenMode::Browse, all, true));
  EXPECT_FALSE(seekerCommandEnabled(SeekerCommand::Settings, ScreenMode::Browse, {true, false, true}, true));
  EXPECT_TRUE(seekerCommandEnabled(SeekerCommand::History, ScreenMode::Browse, none, true));
  EXPECT_FALSE(seekerCommandEnabled(SeekerCommand::Picture, ScreenMode::Browse, none, true));
  EXPECT_FALSE(seekerCommandEnabled(SeekerCommand::Print, ScreenMode::Browse, {true, true, false}, true));
  EXPECT_FALSE(seekerCommandEnabled(SeekerCommand::Family, ScreenMode::Browse, all, false));  // not in the program
  EXPECT_FALSE(seekerCommandEnabled(SeekerCommand::UploadPhoto, ScreenMode::Insert, all, true));
  EXPECT_TRUE(seekerCommandEnabled(SeekerCommand::UploadPhoto, ScreenMode::Modify, all, true));
  EXPECT_FALSE(seekerCommandEnabled(SeekerCommand::Sms, ScreenMode::Modify, all, true));
}

}  // namespace
