// The rules of the attachments that need no window: slot packing, the names
// of document copies, the document folder, where the memo editor lets the
// user write, and the search key of a business registration.
#include "companies/attachments/business_registration.h"
#include "companies/attachments/document_files.h"
#include "companies/attachments/document_slots.h"
#include "companies/attachments/memo_entry.h"
#include "companies/attachments/record_picture_file.h"
#include "foundation/records/record_files.h"
#include "platform/failure.h"
#include "tests/support/planted_files.h"
#include "tests/support/program_folder_fixture.h"

namespace {

// Sets inputs against expected results for the plain functions behind the attachments, mostly in
// tables whose trace names the failing case. The name rules build on each other: an owner's prefix
// goes before the file name, a free name is then looked for in the folder, and a name may be
// refused outright. Only the tests on DocumentFolderTest touch the disk, below the fixture's root.
// The last of them runs pictures, memos and document copies against places that are already
// occupied by something else.
TEST(DocumentSlots, APackKeepsTheRowsWithAFileInTheirOrder) {
  const struct {
    const char* name;
    QList<std::pair<int, DocumentSlot>> rows;  // row (1 to 9) and what it holds
    QList<DocumentSlot> packed;
  } cases[] = {
      {"rows 2 and 5", {{2, {"견적서", "a.xls"}}, {5, {"", "b.hwp"}}}, {{"견적서", "a.xls"}, {"", "b.hwp"}}},
      {"a description alone goes", {{1, {"계약서", ""}}, {3, {"", " c.doc "}}}, {{"", "c.doc"}}},
      {"nothing", {}, {}},
      {"every row", {{1, {"1", "1"}}, {9, {"9", "9"}}, {4, {"4", "4"}}}, {{"1", "1"}, {"4", "4"}, {"9", "9"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentRows rows;
    // Cases count rows from 1, the array from 0. The last case fills rows 1, 9 and 4 in that order
    // and still expects 1, 4, 9, so the row's position decides and not the order of filling.
    for (const auto& [row, slot] : c.rows) rows[row - 1] = slot;
    EXPECT_EQ(packedDocumentSlots(rows), c.packed);
  }
}

// The prefix is the owner's name without blanks, followed by an underscore. Prefixes already at
// the front of the file name are taken off before one is added, so a name carrying two ends up
// with one, in the owner's own spelling. A blank owner adds nothing, and "a_b.xls" keeps its
// underscore.
TEST(DocumentNames, ACopyCarriesTheOwnersPrefixOnce) {
  const struct {
    const char* owner;
    const char* file;
    const char* copy;
  } cases[] = {
      {"(주) 한빛", "견적서.xls", "(주)한빛_견적서.xls"},
      {"(주) 한빛", "(주)한빛_견적서.xls", "(주)한빛_견적서.xls"},  // a stored copy attached again
      {"Acme Ltd", "ACMELTD_plan.doc", "AcmeLtd_plan.doc"},         // without regard to case
      {"(주) 한빛", "(주)한빛_(주)한빛_x.txt", "(주)한빛_x.txt"},
      {"a\\b/c:d*e?f\"g<h>i|j k", "x.txt", "abcdefghijk_x.txt"},  // what a file name cannot hold
      {"  ", "a_b.xls", "a_b.xls"},                               // no name: no prefix
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(documentCopyName(documentPrefix(QString::fromUtf8(c.owner)), QString::fromUtf8(c.file)),
              QString::fromUtf8(c.copy));
  }
}

// Adds nothing to its base but a suite name. It has to differ from DocumentFolder below, since
// gtest does not let TEST and TEST_F share one suite.
class DocumentFolderTest : public ProgramFolderTest {};

TEST_F(DocumentFolderTest, AFreeNameNumbersTheStemAndPassesOverEveryNameTaken) {
  const QString folder = root() + QStringLiteral("/DOCRUN");
  // The plain quote name and its "(2)" are both taken, so the search must go on to "(3)". One name
  // has no extension, and its number goes at the very end.
  for (const char* taken : {"(주)한빛_견적서.xls", "(주)한빛_견적서(2).xls", "메모", "Plan.DOC"})
    writeFile(folder + u'/' + QString::fromUtf8(taken), QStringLiteral("x"));
  const struct {
    const char* name;
    const char* free;
  } cases[] = {
      {"(주)한빛_견적서.xls", "(주)한빛_견적서(3).xls"},
      {"메모", "메모(2)"},
      {"plan.doc", "plan(2).doc"},  // taken in another letter case
      {"새문서.hwp", "새문서.hwp"},
  };
  for (const auto& c : cases) EXPECT_EQ(freeDocumentName(folder, QString::fromUtf8(c.name)), QString::fromUtf8(c.free));
}

// Length is counted in bytes of the stored encoding, not in characters: 50 Hangul syllables of 2
// bytes make 100 and pass, while one more letter makes 101 and is refused. Backslashes separate
// folders just as slashes do, on every platform. Two dots inside a name are harmless, but a name
// that is only ".." is refused.
TEST(DocumentNames, ANameThatLeavesTheFolderOrCannotBeStoredIsRefused) {
  const struct {
    QString name;
    const char* problemStart;  // empty: accepted
  } cases[] = {
      {QStringLiteral("견적서.xls"), ""},
      {QStringLiteral("a..b.xls"), ""},
      {QString(50, u'가'), ""},  // 100 bytes
      {QStringLiteral("../x.xls"), "파일명에는 폴더를"},
      {QStringLiteral("..\\..\\SLC.DBF"), "파일명에는 폴더를"},
      {QStringLiteral(".."), "파일명에는 폴더를"},
      {QStringLiteral("/etc/passwd"), "파일명에는 폴더를"},
      {QString(50, u'가') + u'a', "파일명이 너무 깁니다"},
      {QStringLiteral("사진😀.png"), "파일명에 저장할 수 없는 문자(😀)"},  // the character whole, not half a pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const QString problem = documentNameProblem(c.name);
    // Only the start of the message is compared; an empty expectation means that no problem may be
    // reported at all.
    if (*c.problemStart == '\0')
      EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    else
      EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.problemStart))) << problem.toStdString();
  }
}

// A network path keeps only its server and a drive path only its drive. Any other path has its
// last folder replaced, with a trailing slash ignored: "/srv/data/" gives "/srv/DOCRUN". The
// separator follows the one used in the input.
TEST(DocumentFolder, TheProposalIsTheDOCRUNOfTheServerOrDriveInTheDataFoldersSpelling) {
  const struct {
    const char* data;
    const char* proposal;
  } cases[] = {
      {"\\\\SERVER\\PELNOR\\DATA", "\\\\SERVER\\DOCRUN"},
      {"//server/pelnor/data", "//server/DOCRUN"},
      {"\\\\SERVER", "\\\\SERVER\\DOCRUN"},
      {"D:\\PELNOR\\DATA", "D:\\DOCRUN"},
      {"/home/office/pelnor/data", "/home/office/pelnor/DOCRUN"},
      {"/srv/data/", "/srv/DOCRUN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(proposedDocumentFolder(QString::fromLatin1(c.data)), QString::fromLatin1(c.proposal));
}

// The caret counts characters in the resulting text. "가\n나" has 3, the added line break makes 4,
// and the caret stands after it. A line of blanks counts as empty, so "가\n " stays as it is with
// the caret at 2, the start of that line. Empty text gets no line at all.
TEST(MemoEntry, NewTextGetsAnEmptyLineAtTopOrBottomUnlessOneIsThere) {
  const struct {
    const char* text;
    bool atTop;
    const char* entered;
    int caret;
  } cases[] = {
      {"가\n나", true, "\n가\n나", 0},  {"  \n가", true, "  \n가", 0}, {"", true, "", 0},
      {"가\n나", false, "가\n나\n", 4}, {"가\n ", false, "가\n ", 2},  {"", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const MemoEntry entry = memoEntry(QString::fromUtf8(c.text), c.atTop);
    EXPECT_EQ(entry.text, QString::fromUtf8(c.entered));
    EXPECT_EQ(entry.caret, c.caret);
  }
}

// Four parts joined by commas: number, representative, trade name, receipt identity. A missing
// part keeps its comma, so the place of a part still tells what it is.
TEST(BusinessRegistration, TheSearchKeyKeepsEmptyPartsAndDropsBlanksAndDashes) {
  BusinessRegistrationRow row;
  row.registrationNo = QStringLiteral("123-45-67890");
  row.tradeName = QStringLiteral("한빛 상사");
  EXPECT_EQ(registrationSearchKey(row), QStringLiteral("1234567890,,한빛상사,"));
  row.representative = QStringLiteral("홍 길동");
  row.receiptIdentity = QStringLiteral("010-1234-5678");
  EXPECT_EQ(registrationSearchKey(row), QStringLiteral("1234567890,홍길동,한빛상사,01012345678"));
}

// Each record file's place holds something planted (a link, a FIFO, a
// folder): reading it is refused at once with the reason, saving over it
// writes nothing outside the data folder, and a document copy takes a
// name of its own.
TEST_F(DocumentFolderTest, PlantedLinksFifosAndFoldersInRecordFilePlacesAreRefused) {
  const QString data = root() + QStringLiteral("/data");
  const QString outside = root() + QStringLiteral("/outside");
  writeFile(outside + QStringLiteral("/secret.txt"), QStringLiteral("outside"));
  const QByteArray png("\x89PNG\r\n\x1a\n picture");
  const QString source = root() + QStringLiteral("/견적서.xls");
  writeFile(source, QStringLiteral("sheet"));
  // Raised once per planted kind and built into the picture, memo and folder names, so no round
  // meets what an earlier one planted.
  int key = 0;
  for (const PlantedFile& planted : kPlantedFiles) {
    SCOPED_TRACE(planted.what);
    const QString reason = QString::fromUtf8(planted.reason);
    // Turns a refusal into its text. Work that goes through returns a marker instead, so the check
    // for the reason fails with something readable.
    const auto refused = [&](const std::function<void()>& work) {
      try {
        work();
        return QStringLiteral("<not refused>");
      } catch (const Failure& failure) {
        return failure.text();
      }
    };
    // The picture of a record.
    RecordPictureFile picture(data, QStringLiteral("C%1").arg(++key));
    // The place comes from the object itself, so the planted thing lies exactly where load and
    // save will look.
    plantFile(planted, picture.path(), outside);
    EXPECT_FALSE(picture.exists());
    EXPECT_TRUE(refused([&] { picture.load(); }).contains(reason));
    EXPECT_TRUE(refused([&] { picture.save(png); }).contains(reason));
    // A memo.
    const QString memo = data + QStringLiteral("/MEMO/SLC-%1.TXT").arg(key);
    plantFile(planted, memo, outside);
    QString text;
    EXPECT_TRUE(refused([&] { xLoadMemo(text, memo); }).contains(reason));
    EXPECT_TRUE(refused([&] { xSaveMemo(QStringLiteral("메모"), memo); }).contains(reason));
    // A document copy.
    const QString folder = data + QStringLiteral("/DOCRUN%1").arg(key);
    plantFile(planted, folder + QStringLiteral("/견적서.xls"), outside);
    // What is planted does not count as a document, yet its name counts as taken, so the copy
    // becomes "(2)". The empty owner leaves the name without a prefix.
    EXPECT_FALSE(documentExists(folder, QStringLiteral("견적서.xls")));
    EXPECT_EQ(attachDocument(source, folder, QString(), QString()), QStringLiteral("견적서(2).xls"));
  }
  // Checked after all rounds: this would show a write into the existing outside file, the next
  // check a new file made beside it.
  EXPECT_EQ(bytesOf(outside + QStringLiteral("/secret.txt")), QByteArray("outside"));
  EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/new.jpg")));
  // A key that would leave the IMAGE folder names no file at all.
  EXPECT_THROW(RecordPictureFile(data, QStringLiteral("../../evil")).path(), Failure);
  // Where path() throws for such a key, exists() answers false, so a caller that only asks needs
  // no handler.
  EXPECT_FALSE(RecordPictureFile(data, QStringLiteral("../../evil")).exists());
}

}  // namespace
