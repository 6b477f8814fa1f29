// The four member imports over small sheets written with openpyxl, read as
// the import screen reads them: what each row answers, the member and
// history rows python3-dbf then reads, and the failure lists.
#include "cms/members/imports/member_importers.h"

#include "cms/members/imports/bank_aliases.h"
#include "cms/members/imports/member_imports.h"
#include "foundation/excel/import_rows.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/text/cp949.h"
#include "tests/cms/members/cms_member_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/run_program.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QDate kMemberImportersToday(2024, 5, 20);

class MemberImportTest : public CmsMemberFolderTest {
 protected:
  // The sheet of rows (a Python list of lists of texts, a caption row
  // first), as the import screen loads it.
  QList<QStringList> sheet(const QString& rows) { return sheet::readFirstSheet(sheetFile(rows)); }
  // The file of that sheet; a Python number in rows is a number cell.
  QString sheetFile(const QString& rows) {
    const QString path = root() + QStringLiteral("/sheet%1.xlsx").arg(++m_sheets);
    const QString script = QStringLiteral(
                               "import sys, openpyxl\nbook = openpyxl.Workbook(write_only=True)\n"
                               "sheet = book.create_sheet()\nfor row in %1: sheet.append(row)\nbook.save(sys.argv[1])\n")
                               .arg(rows);
    const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    EXPECT_EQ(code, 0) << output.toStdString();
    return path;
  }

  // Runs importer over grid in mode as the import screen does; the
  // answers, one letter a row.
  template <typename Importer>
  static QString run(Importer& importer, const QList<QStringList>& grid, const QString& mode) {
    QString answers;
    importRows(grid, mode, [&](const QString& m, const QStringList& cells) {
      const QString answer = importer.ImportRow(m, cells);
      answers += answer.left(1);
      return answer;
    });
    return answers;
  }

  // The member import over the job-seeker host table, on the tests' day.
  static void overJobSeekers(TSLCashGuestimport& importer) {
    importer.HostTable = QStringLiteral("iLM.DBF");
    importer.HostKeyField = QStringLiteral("ILM01");
    importer.HostSearchField = QStringLiteral("SLM55");
    importer.Today = kMemberImportersToday;
  }

  QString importMembers(const QString& layout, const QList<QStringList>& grid, const QString& mode) {
    TSLCashGuestimport importer;
    importer.Layout = layout;
    overJobSeekers(importer);
    EXPECT_EQ(importer.Begin(dataFolder()), u"");
    // Mode "init" replaces the members as the import screen does (no
    // answers then).
    QString answers;
    if (mode == u"init") {
      ReplacingSteps steps;
      steps.replacing = [&importer](dbf::Table* replaced) { importer.SetReplaced(replaced); };
      steps.carryOver = [&importer] { importer.CarryOver(); };
      importRowsReplacing(*importer.target(), gridRows(grid),
                          [&](const QString& m, const QStringList& cells) { return importer.ImportRow(m, cells); }, steps);
    } else {
      answers = run(importer, grid, mode);
    }
    importer.End();
    return answers;
  }

  QString list(const char* name) const {
    QFile file(home() + QStringLiteral("DOC/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? cp949::decode(file.readAll()) : QStringLiteral("(none)");
  }

  static QStringList members(const QStringList& fields) {
    return rowsWithNumbers("SLCMS.DBF", QStringList{QStringLiteral("SLCMS01")} + fields);
  }

 private:
  int m_sheets = 0;
};

TEST_F(MemberImportTest, BankTextsFollowTheAliasOrder) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"한국씨티은행", "27 씨티은행"}, {"0081", "81 하나은행"},   {"농협중앙회", "11 농협"},
               {"SC제일은행", "23 제일은행"},   {"주택은행", "04 국민은행"}, {"동양증권", "09 동양증권"},
               {"0021", "26 신한은행"},         {"외국은행", ""},           {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(memberBankText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

// Layout 1: customer, name, contract date, amount, day, arrears, start,
// end, bank, account, holder, birth, approval date, payer, work kind,
// amount at maturity, contract months.
const QString kLayout1 = QStringLiteral(
    "[['관리번호','고객명','계약일자','월납입액','약정일','미수금','시작년월','종료년월','출금은행','계좌번호','예금주','주민번호',"
    "'승인일','납부자번호','작업구분','만기금액','개월'],"
    "['007','홍길동','20240105','30,000','25','1000','201403','','한국씨티은행','\"123_456\"','홍?길동','800101',"
    "'2024.01.10','0','','360000','12'],"
    "['8','김영희','2024-02','20000','2024년 3월 5일','0','2024.03','','0081','999','김영희','750505','','12345','해지',"
    "'0',''],"
    "['9','박보검','24.03.02','10000','7','0','2024.04','2025-12','농협중앙회','111','박보검','','','0','','0',''],"
    "['','이름만','','','','','','','','','','','','','','','']]");

TEST_F(MemberImportTest, Layout1StoresMembersAndSkipsOrRewritesThemOnASecondImport) {
  const QList<QStringList> grid = sheet(kLayout1);
  EXPECT_EQ(importMembers(QStringLiteral("1"), grid, QStringLiteral("skip")), u"NNNE");
  const QStringList fields{"SLCMS02", "SLCMS03", "SLCMS11", "SLCMS07", "SLCMS06", "SLCMS13", "SLCMS31", "SLCMS32",
                           "SLCMS42", "SLCMS43", "SLCMS44", "SLCMS21", "SLCMS15", "SLCMS51"};
  const QStringList first = members(fields);
  EXPECT_EQ(first, QStringList({
                       "+7|240520-0001|홍길동|2024.01.05|30000|25|1000|2014.03|2015.02|27 씨티은행|123456|홍길동|N1|360000|1",
                       "+8|00000012345|김영희|2024.02.01|20000|05|0|2024.03|2099.01|81 하나은행|999|김영희|12|0|1",
                       "+9|240520-0002|박보검|2024.03.02|10000|07|0|2024.04|2025.12|11 농협|111|박보검|N1|0|1",
                   }));
  EXPECT_EQ(list("PNERR.TXT"), u"");

  // Again in "skip": every member is listed and left alone.
  EXPECT_EQ(importMembers(QStringLiteral("1"), grid, QStringLiteral("skip")), u"DDDE");
  EXPECT_EQ(list("PNERR.TXT"), QStringLiteral("   1  [누락]          7 - 홍길동\r\n\r\n"
                                              "   2  [누락]          8 - 김영희\r\n\r\n"
                                              "   3  [누락]          9 - 박보검\r\n\r\n"));
  // And in "over": the same members rewritten; a member's payer number
  // stays when the sheet gives none.
  EXPECT_EQ(importMembers(QStringLiteral("1"), grid, QStringLiteral("over")), u"NNNE");
  EXPECT_EQ(members(fields), first);
  EXPECT_EQ(list("PNERR.TXT"), u"");
}

// A customer number is one member: the same member typed twice in one
// sheet keeps its first row, and the second is named in the closing box
// and the failure list instead of being written over the first, in every
// mode, on an empty table and over members stored before.
TEST_F(MemberImportTest, AMemberTypedTwiceInOneSheetKeepsItsFirstRowAndTheSecondIsNamed) {
  const QList<QStringList> grid = sheet(QStringLiteral(
      "[['관리번호','고객명','계약일자','월납입액','약정일','미수금','시작년월','종료년월','출금은행','계좌번호'],"
      "['7','홍길동','20240105','30000','25','0','202403','','국민','111'],"
      "['8','김영희','20240105','20000','25','0','202403','','국민','222'],"
      "['007','홍길동','20240105','30000','25','0','202403','','국민','999']]"));
  const QString repeated = QStringLiteral("   1  [중  복]          7 - 홍길동 - 앞 행과 같은 관리번호\r\n\r\n");
  // "over" goes over the members "skip" stored; "init" has emptied the table.
  for (const char* mode : {"skip", "over", "init"}) {
    SCOPED_TRACE(mode);
    if (QLatin1StringView(mode) == "init") {
      dbf::Table emptied;
      emptied.setFolder(dataFolder());
      emptied.setTableName(u"SLCMS.DBF"_s);
      emptied.setExclusive(true);
      emptied.open();
      emptied.zap();
    }
    TSLCashGuestimport importer;
    importer.HostTable = QStringLiteral("iLM.DBF");
    importer.HostKeyField = QStringLiteral("ILM01");
    importer.HostSearchField = QStringLiteral("SLM55");
    importer.Today = kMemberImportersToday;
    ASSERT_EQ(importer.Begin(dataFolder()), u"");
    const ImportCounts counts = importRows(grid, QLatin1String(mode), [&](const QString& m, const QStringList& cells) {
      return importer.ImportRow(m, cells);
    });
    importer.End();
    ASSERT_EQ(counts.invalidRows.size(), 1);
    EXPECT_EQ(counts.invalidRows[0].first, 4);
    EXPECT_TRUE(importReport(counts).contains(u"엑셀 4행 관리번호(7)가 앞 행과 같은 회원이라 앞 행만 저장하였습니다"_s))
        << importReport(counts).toStdString();
    EXPECT_EQ(members({"SLCMS43"}), (QStringList{"+7|111", "+8|222"}));
    EXPECT_TRUE(list("PNERR.TXT").endsWith(repeated)) << list("PNERR.TXT").toStdString();
  }
}

// The bank's state of a member and the day it approved the account are the
// bank's: a sheet imported again over them leaves both.
TEST_F(MemberImportTest, AnOverwriteKeepsTheBanksStateAndApprovalDate) {
  const QList<QStringList> grid = sheet(kLayout1);
  EXPECT_EQ(importMembers(QStringLiteral("1"), grid, QStringLiteral("skip")), u"NNNE");
  {
    dbf::Table table;
    table.setFolder(dataFolder());
    table.setTableName(u"SLCMS.DBF"_s);
    table.open();
    for (table.goTop(); !table.eof(); table.skip()) {
      table.lockRecord();
      table.setText(u"SLCMS21", u"11");
      table.setText(u"SLCMS22", u"2024.04.01");
      table.commit();
      table.unlockRecord();
    }
  }
  EXPECT_EQ(importMembers(QStringLiteral("1"), grid, QStringLiteral("over")), u"NNNE");
  EXPECT_EQ(members({"SLCMS21", "SLCMS22"}),
            (QStringList{"+7|11|2024.04.01", "+8|11|2024.04.01", "+9|11|2024.04.01"}));
}

// An overwrite that changes the account of a member the bank knows plans
// its change request as the member screen's save does; while a request for
// the account is under way at the bank the row is refused and named. An
// account number in full-width digits is stored as the digits the bank takes.
TEST_F(MemberImportTest, AnOverwriteChangingAnAccountPlansItsChangeRequest) {
  const struct {
    const char* state;   // SLCMS21 before
    const char* latest;  // SLCMS24 before
    const char* account;
    const char* after;   // SLCMS21 after, or "X" refused
    bool carried = false;  // a money request in flight carries the member
  } cases[] = {
      {"11", "", "999-111", "U1"},       {"13", "", "999-111", "U1"}, {"11", "", "123456", "11"},
      {"N1", "", "999-111", "N1"},       {"N2", "", "999-111", "X"},  {"U2", "", "999-111", "X"},
      {"11", "13", "999-111", "X"},      {"11", "", "999-111", "X", true},   {"11", "", "１２３－４５６", "U1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + c.latest + " " + c.account);
    // A fresh folder: no member, no payer number handed out.
    for (const char* file : {"SLCMS.DBF", "SLCMS.NSX", "LOG/SLNUMBER.INI"}) QFile::remove(dataPath(file));
    dbf::Table::create(dataPath("SLCMS.DBF"), findTableLayout(u"SLCMS.DBF")->fields);
    ASSERT_EQ(importMembers(QStringLiteral("1"), sheet(kLayout1), QStringLiteral("skip")), u"NNNE");
    {
      dbf::Table table;
      xOpenSLCMS(dataFolder(), table, false, false);
      ASSERT_TRUE(table.seek(xPadLeft(u"7"_s, 10)));
      table.lockRecord();
      table.setText(u"SLCMS21", QString::fromLatin1(c.state));
      table.setText(u"SLCMS24", QString::fromLatin1(c.latest));
      table.commit();
      table.unlockRecord();
    }
    if (c.carried) {
      ASSERT_EQ(swapDocumentMark(dataFolder(), memberDocument(u"7"_s), {}, u"#AB12"_s), MarkSwap::Done);
    }
    const QString row = QStringLiteral(
        "[['관리번호','고객명'],['007','홍길동','20240105','30,000','25','1000','201403','','한국씨티은행','%1','홍길동',"
        "'800101','2024.01.10','0','','360000','12']]").arg(QString::fromUtf8(c.account));
    const QString answer = importMembers(QStringLiteral("1"), sheet(row), QStringLiteral("over"));
    if (QByteArray(c.after) == "X") {
      EXPECT_EQ(answer, u"X");
      EXPECT_EQ(memberAsPeerReads(QStringLiteral("7"), {QStringLiteral("SLCMS43")}), u"123456");
    } else {
      EXPECT_EQ(answer, u"N");
      EXPECT_EQ(memberAsPeerReads(QStringLiteral("7"), {QStringLiteral("SLCMS21")}), QString::fromLatin1(c.after));
    }
  }
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("7"), {QStringLiteral("SLCMS43")}), u"123-456");
}

TEST_F(MemberImportTest, Layout1GivesAGeneratedPayerNumberThatIsFree) {
  addMember(QStringLiteral("50"), {{"SLCMS02", QStringLiteral("240520-0001")}});
  EXPECT_EQ(importMembers(QStringLiteral("1"), sheet(kLayout1), QStringLiteral("skip")), u"NNNE");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("7"), {QStringLiteral("SLCMS02")}), u"240520-0002");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("9"), {QStringLiteral("SLCMS02")}), u"240520-0003");
}

// Replacing the members whole, no old member's number is handed out while
// the import runs. Once the old table is gone, the number of a member the
// bank knew (approved, terminated) stays taken, though no marks file nor
// journal kept it: the new table keeps it with a deleted copy of the
// member. The number of a member the bank never knew is free to be typed.
TEST_F(MemberImportTest, AReplacedTablesPayerNumbersTheBankKnewAreNeverGivenAgain) {
  addMember(u"50"_s, {{"SLCMS02", u"00000000001"_s}, {"SLCMS21", u"11"_s}});
  addMember(u"51"_s, {{"SLCMS02", u"00000000002"_s}, {"SLCMS21", u"N1"_s}});
  addMember(u"52"_s, {{"SLCMS02", u"00000000003"_s}, {"SLCMS21", u"12"_s}}, true);
  addMember(u"53"_s, {{"SLCMS02", u"240520-0001"_s}, {"SLCMS21", u"N1"_s}});
  importMembers(u"1"_s, sheet(kLayout1), u"init"_s);
  EXPECT_EQ(memberAsPeerReads(u"50"_s, {u"SLCMS02"_s}), u"");
  EXPECT_EQ(memberAsPeerReads(u"7"_s, {u"SLCMS02"_s}), u"240520-0002");
  EXPECT_EQ(memberAsPeerReads(u"9"_s, {u"SLCMS02"_s}), u"240520-0003");
  const QString typed = u"[['관리번호','고객명'],"
                        u"['61','하나','20240105','10000','5','0','202403','','국민','111','하나','','','1','','0',''],"
                        u"['62','둘','20240105','10000','5','0','202403','','국민','111','둘','','','2','','0',''],"
                        u"['63','셋','20240105','10000','5','0','202403','','국민','111','셋','','','3','','0','']]"_s;
  EXPECT_EQ(importMembers(u"1"_s, sheet(typed), u"skip"_s), u"XNX");
  EXPECT_EQ(memberAsPeerReads(u"62"_s, {u"SLCMS02"_s}), u"00000000002");
}

// The numbers an import gave stay marked once it ends, though their rows go
// (a table put back from a copy of before): none is given again. A typed
// one a bank registration went out under is refused to another member.
TEST_F(MemberImportTest, TheNumbersAnImportGaveStayMarkedWhenTheirRowsAreGone) {
  EXPECT_EQ(importMembers(u"1"_s, sheet(kLayout1), u"skip"_s), u"NNNE");
  {
    RequestJournal journal(dataFolder(), RequestJournal::Check::None);
    journal.open({u"BANK"_s, memberDocument(u"8"_s), u"register"_s, u"2024.05.20|00000012345|N|1"_s, 0});
  }
  for (const char* file : {"SLCMS.DBF", "SLCMS.NSX"}) QFile::remove(dataPath(file));
  dbf::Table::create(dataPath("SLCMS.DBF"), findTableLayout(u"SLCMS.DBF"_s)->fields);
  // Customer 8 typed 12345; the same sheet under other customer numbers.
  QList<QStringList> others = sheet(kLayout1);
  for (qsizetype i = 1; i <= 3; ++i) others[i][0] += u"0"_s;
  EXPECT_EQ(importMembers(u"1"_s, others, u"skip"_s), u"NXNE");
  EXPECT_EQ(memberAsPeerReads(u"70"_s, {u"SLCMS02"_s}), u"240520-0003");
  EXPECT_EQ(memberAsPeerReads(u"90"_s, {u"SLCMS02"_s}), u"240520-0004");
}

// A payer number the bank may hold for a member (one kept, one deleted, one
// of the table a mode-3 import replaces, or one whose member an earlier
// mode-3 import removed from every table) is never given to another member
// by any mode: the sheet's row typing it is refused and names the holder or
// the mark of numbers handed out.
TEST_F(MemberImportTest, APayerNumberAnotherMemberHoldsOrHeldIsNeverGivenByAnyMode) {
  const struct {
    const char* mode;
    bool holderDeleted;
    const char* answers;  // "" for mode "init", which the screen answers
    bool replacedFirst = false;  // a mode-3 import of another member removed the holder before
  } cases[] = {
      {"skip", false, "NXNE"}, {"over", false, "NXNE"},       {"skip", true, "NXNE"},
      {"over", true, "NXNE"},  {"init", false, ""},           {"init", true, ""},
      {"skip", false, "NXNE", true}, {"over", false, "NXNE", true}, {"init", false, "", true},
  };
  const QString other = u"[['관리번호','고객명'],['70','다른회원','20240105','10000','5','0','202403','','국민','111',"
                        u"'다른회원','','','0','','0','']]"_s;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.holderDeleted ? " deleted" : " kept") + (c.replacedFirst ? " replaced" : ""));
    for (const QString& name : QDir(dataFolder()).entryList({u"SLCMS*"_s}, QDir::Files))
      QFile::remove(dataFolder() + u'/' + name);
    QFile::remove(dataFolder() + u"/LOG/SLNUMBER.INI"_s);
    dbf::Table::create(dataPath("SLCMS.DBF"), findTableLayout(u"SLCMS.DBF"_s)->fields);
    addMember(u"60"_s, {{"SLCMS02", u"00000012345"_s}, {"SLCMS21", u"11"_s}}, c.holderDeleted);
    if (c.replacedFirst) {
      importMembers(u"1"_s, sheet(other), u"init"_s);
      ASSERT_EQ(memberAsPeerReads(u"60"_s, {u"SLCMS02"_s}), u"");
    }
    // Customer 8 of the sheet types 12345.
    EXPECT_EQ(importMembers(u"1"_s, sheet(kLayout1), QString::fromLatin1(c.mode)), QString::fromLatin1(c.answers));
    EXPECT_EQ(memberAsPeerReads(u"8"_s, {u"SLCMS02"_s}), u"");
    EXPECT_EQ(memberAsPeerReads(u"9"_s, {u"SLCMS03"_s}), u"박보검");
  }
  // Numbers typed by the new members of one sheet, none handed out before
  // it, are theirs in any order: each row is held against the marks as they
  // stood before the sheet.
  const QString descending = u"[['관리번호','고객명'],"
                             u"['81','하나','20240105','10000','5','0','202403','','국민','111','하나','','','20002','','0',''],"
                             u"['82','둘','20240105','10000','5','0','202403','','국민','111','둘','','','20001','','0','']]"_s;
  EXPECT_EQ(importMembers(u"1"_s, sheet(descending), u"skip"_s), u"NN");
  EXPECT_EQ(memberAsPeerReads(u"82"_s, {u"SLCMS02"_s}), u"00000020001");
}

// Mode "init" run as the import screen runs it, answered yes, over members
// the sheet leaves out (or whose row it refuses): a member a request in
// flight carries, one with a live virtual account and one whose bank file
// is not answered stay whole in the new table and are named with why at
// the question; a member nothing carries goes.
TEST_F(MemberImportTest, ReplacingTheMembersKeepsEveryMemberARequestInFlightCarries) {
  const struct {
    const char* customer;
    QList<std::pair<const char*, QString>> fields;
    bool marked;         // a virtual-account issue in flight marks the member
    const char* reason;  // why it is kept, or null: deleted
    bool billInFlight = false;  // a card charge of its bill is open in the journal
  } cases[] = {
      {"50", {{"SLCMS21", u"11"_s}}, true, "회원 50에 진행 중인 요청(#AB12)"},
      // Its row in the sheet changes its account: refused, and kept.
      {"7", {{"SLCMS21", u"11"_s}, {"SLCMS43", u"999"_s}}, true, "회원 7에 진행 중인 요청(#AB12)"},
      {"51", {{"SLCMS21", u"11"_s}, {"SLCMS61", u"1"_s}}, false, "가상계좌가 발급되어 있습니다"},
      {"52", {{"SLCMS21", u"N2"_s}}, false, "은행에 보낸 신청("},
      {"53", {{"SLCMS21", u"U2"_s}}, false, "은행에 보낸 신청("},
      {"54", {{"SLCMS21", u"D2"_s}}, false, "은행에 보낸 신청("},
      {"55", {{"SLCMS21", u"11"_s}, {"SLCMS61", u"2"_s}}, false, nullptr},
      {"56", {{"SLCMS21", u"N1"_s}}, false, nullptr},
      {"57", {{"SLCMS21", u"11"_s}}, false, "청구 2024.05 P57-1에 진행 중인 요청이 있어", true},
  };
  const QStringList fields{u"SLCMS02"_s, u"SLCMS03"_s, u"SLCMS21"_s, u"SLCMS43"_s, u"SLCMS61"_s, u"SLCMS79"_s};
  QMap<QString, QString> before;
  for (const auto& c : cases) {
    const QString customer = QString::fromLatin1(c.customer);
    addMember(customer, QList<std::pair<const char*, QString>>{{"SLCMS02", u"P"_s + customer},
                                                                {"SLCMS03", u"회원"_s + customer}} + c.fields);
    if (c.marked) {
      ASSERT_EQ(swapDocumentMark(dataFolder(), memberDocument(customer), {}, u"#AB12"_s), MarkSwap::Done);
    }
    if (c.billInFlight) {
      RequestJournal journal(dataFolder(), RequestJournal::Check::None);
      journal.open({u"CARD"_s, billDocument(u"202405"_s, customer, u"P"_s + customer, u"1"_s), u"charge"_s, u"1"_s, 1000});
    }
    before[customer] = memberAsPeerReads(customer, fields);
  }

  TSLCashGuestimport importer;
  overJobSeekers(importer);
  ASSERT_EQ(importer.Begin(dataFolder()), u"");
  QStringList questions;
  const ImportDialogue dialogue{[&](const QString& question) {
                                  questions.append(question);
                                  return true;
                                },
                                [](const QString&) {}};
  const SheetImportResult result =
      runSheetImport(dataFolder(), memberSheetImport(importer), gridRows(sheet(kLayout1)), u"init"_s, dialogue);
  importer.End();
  ASSERT_TRUE(result.ran);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].startsWith(u"엑셀의 1개 행은 저장할 수 없습니다.\r  엑셀 2행 회원 7에 진행 중인 요청"_s))
      << questions[0].toStdString();
  for (const auto& c : cases) {
    const QString customer = QString::fromLatin1(c.customer);
    SCOPED_TRACE(c.customer);
    const QString named = u"\r - 관리번호 %1 회원%1: "_s.arg(customer);
    if (c.reason) {
      EXPECT_EQ(memberAsPeerReads(customer, fields), before[customer]);
      EXPECT_TRUE(questions[0].contains(named + QString::fromUtf8(c.reason))) << questions[0].toStdString();
    } else {
      EXPECT_EQ(memberAsPeerReads(customer, fields), u"");
      EXPECT_FALSE(questions[0].contains(named)) << questions[0].toStdString();
    }
  }
  // The sheet's other members came in beside them.
  EXPECT_EQ(memberAsPeerReads(u"8"_s, {u"SLCMS03"_s}), u"김영희");
}

// While a bank send holds the request journal alone, an import that must
// read it (a row changing a stored member's account, the members replaced,
// a member put on hold) stops saying so and to try again once the send is
// done, never naming only the table; nothing is written.
TEST_F(MemberImportTest, AnImportMeetingTheJournalHeldByABankSendSaysToTryAgainAfterIt) {
  addMember(u"7"_s, {{"SLCMS21", u"11"_s}, {"SLCMS42", u"04 국민은행"_s}, {"SLCMS43", u"999"_s}});
  { RequestJournal made(dataFolder(), RequestJournal::Check::None); }
  dbf::Table send;
  send.setFolder(dataFolder());
  send.setTableName(u"SLREQ.DBF"_s);
  send.setExclusive(true);
  send.open();
  const QStringList row7 = sheet(kLayout1).value(1);
  const struct {
    const char* what;
    std::function<void()> import;
  } cases[] = {
      {"a row changing the account",
       [&] {
         TSLCashGuestimport importer;
         overJobSeekers(importer);
         ASSERT_EQ(importer.Begin(dataFolder()), u"");
         const auto end = qScopeGuard([&] { importer.End(); });
         importer.ImportRow(u"over"_s, row7);
       }},
      {"the members replaced", [&] { importMembers(u"1"_s, sheet(kLayout1), u"init"_s); }},
      {"a member put on hold",
       [&] {
         TSLCashNapImport importer;
         importer.Begin(dataFolder());
         const auto end = qScopeGuard([&] { importer.End(); });
         importer.ImportRow(u"skip"_s, {u"7"_s});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.import();
      ADD_FAILURE() << "imported beside the send";
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), Failure::Kind::Busy);
      EXPECT_TRUE(f.text().contains(u"은행 송신"_s) && f.text().contains(u"송신이 끝난 뒤에 다시"_s))
          << f.text().toStdString();
    }
    EXPECT_EQ(members({"SLCMS21", "SLCMS43"}), QStringList({"+7|11|999"}));
  }
}

// A run cut off between appending a member row and writing into it leaves
// the row all blank: the batch going on removes it (the row is written
// again, whole), and no member with anything in it; a batch begun anew
// leaves the table as it is.
TEST_F(MemberImportTest, ABatchGoingOnRemovesTheMemberRowItsCutOffLeftBlank) {
  for (const bool goingOn : {true, false}) {
    SCOPED_TRACE(goingOn ? "going on" : "begun anew");
    QFile::remove(dataPath("SLCMS.DBF"));
    QFile::remove(dataPath("SLCMS.NSX"));
    dbf::Table::create(dataPath("SLCMS.DBF"), findTableLayout(u"SLCMS.DBF")->fields);
    addMember(u"7"_s, {{"SLCMS03", u"홍길동"_s}});
    addRow("SLCMS.DBF", {});
    addMember(u"8"_s);
    TSLCashGuestimport importer;
    overJobSeekers(importer);
    ASSERT_EQ(importer.Begin(dataFolder()), u"");
    memberSheetImport(importer).begin(QString(), goingOn);
    importer.End();
    EXPECT_EQ(members({"SLCMS03"}), goingOn ? QStringList({"+7|홍길동", "-|", "+8|"})
                                            : QStringList({"+7|홍길동", "+|", "+8|"}));
  }
}

// A layout-1 row of a member: its customer, name (and holder), monthly
// amount and payer number, an account at 국민.
QStringList layout1Row(const QString& customer, const QString& name, const QString& amount, const QString& payer) {
  QStringList cells(kImportCells);
  cells[0] = customer;
  cells[1] = name;
  cells[3] = amount;
  cells[8] = u"국민"_s;
  cells[9] = u"123"_s;
  cells[10] = name;
  cells[11] = u"800101"_s;
  cells[13] = payer;
  return cells;
}

// The dates, months and agreed days of layout 1 and of the contract import
// go through the door: every spelling it reads is stored as it reads it,
// full-width digits included; anything else refuses the row, naming the
// field.
TEST_F(MemberImportTest, EveryDateMonthAndDayCellGoesThroughTheDoor) {
  const struct {
    int cell;
    const char* typed;
    const char* field;
    const char* stored;  // "" when refused
    const char* refusal;
  } layout1[] = {
      {12, "20240110", "SLCMS22", "2024.01.10", ""},     {12, "2024x01y10", "SLCMS22", "", "승인일"},
      {4, "２５", "SLCMS06", "25", ""},                   {4, "2024년 3월 5일", "SLCMS06", "05", ""},
      {4, "32", "SLCMS06", "", "약정일"},                 {6, "2024년 3월", "SLCMS31", "2024.03", ""},
      {6, "2024.13", "SLCMS31", "", "시작년월"},          {7, "２０２５-１２", "SLCMS32", "2025.12", ""},
      {7, "2025/12x", "SLCMS32", "", "종료년월"},
  };
  TSLCashGuestimport importer;
  overJobSeekers(importer);
  ASSERT_EQ(importer.Begin(dataFolder()), u"");
  int customer = 100;
  for (const auto& c : layout1) {
    SCOPED_TRACE(c.typed);
    const QString number = QString::number(++customer);
    QStringList cells = layout1Row(number, u"회원"_s, u"1000"_s, number);
    cells[c.cell] = QString::fromUtf8(c.typed);
    const QString answer = importer.ImportRow(u"over"_s, cells);
    if (*c.refusal) {
      EXPECT_TRUE(answer.startsWith(u'X') && answer.contains(QString::fromUtf8(c.refusal))) << answer.toStdString();
      EXPECT_EQ(memberAsPeerReads(number, {u"SLCMS03"_s}), u"");
    } else {
      EXPECT_EQ(answer, u"N");
      EXPECT_EQ(memberAsPeerReads(number, {QString::fromLatin1(c.field)}), QString::fromUtf8(c.stored));
    }
  }
  importer.End();

  addMember(u"7"_s, {{"SLCMS31", u"2020.01"_s}, {"SLCMS32", u"2020.12"_s}});
  TSLCashRepImport contracts;
  contracts.Begin(dataFolder());
  EXPECT_EQ(contracts.ImportRow(u"skip"_s, {u"7"_s, u"20240105"_s, u"２０２４０３"_s, u"2024x12"_s}).left(1), u"X");
  EXPECT_EQ(contracts.ImportRow(u"skip"_s, {u"7"_s, u"20240105"_s, u"２０２４０３"_s, u"2025년 2월"_s}), u"N");
  contracts.End();
  EXPECT_EQ(memberAsPeerReads(u"7"_s, {u"SLCMS11"_s, u"SLCMS31"_s, u"SLCMS32"_s}), u"2024.01.05|2024.03|2025.02");
}

// Every cell is read before a member is written: a row is stored whole or
// refused, named, with nothing written; the rows around it go.
TEST_F(MemberImportTest, ARowACellOfWhichCannotBeStoredIsRefusedWholeAndNamed) {
  const auto row = layout1Row;
  struct Case {
    const char* what;
    QStringList cells;
    const char* refusalHas;  // "" when stored
  };
  const QList<Case> cases{
      {"emoji in the name", row(u"2"_s, u"홍😀"_s, u"1000"_s, u"11"_s), "2번째 칸"},
      {"payer climbing folders", row(u"3"_s, u"김"_s, u"1000"_s, u"../../evil"_s), "납부자번호"},
      {"payer with a line break and NUL", row(u"4"_s, u"이"_s, u"1000"_s, u"12\r\n3\u0000"_s), "납부자번호"},
      {"payer of 12 digits", row(u"5"_s, u"박"_s, u"1000"_s, u"123456789012"_s), "납부자번호"},
      {"monthly over the bank's seven digits", row(u"6"_s, u"최"_s, u"12,345,678"_s, u"16"_s), "9,999,999"},
      {"arrears beyond any field", row(u"7"_s, u"정"_s, u"1000"_s, u"17"_s) /* arrears set below */, "미수금"},
      {"monthly with a fraction", row(u"9"_s, u"서"_s, u"1234.56"_s, u"19"_s), "월납입액"},
      {"name beyond its field", row(u"10"_s, u"가"_s.repeated(16), u"1000"_s, u"20"_s), "30바이트까지"},
      {"holder beyond its field", row(u"11"_s, u"가"_s, u"1000"_s, u"21"_s), "20바이트까지"},
      {"payer another member holds", row(u"12"_s, u"나"_s, u"1000"_s, u"50"_s), "고객번호 50의 회원"},
      {"name with a line break", row(u"8"_s, u"한\r\n별"_s, u"9,999,999원"_s, u"18"_s), ""},
  };
  addMember(u"50"_s, {{"SLCMS02", u"00000000050"_s}});
  TSLCashGuestimport importer;
  overJobSeekers(importer);
  ASSERT_EQ(importer.Begin(dataFolder()), u"");
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    if (QString::fromUtf8(c.what).startsWith(u"arrears")) c.cells[5] = u"123456789012345"_s;
    if (QString::fromUtf8(c.what).startsWith(u"holder")) c.cells[10] = u"가"_s.repeated(11);
    const QString answer = importer.ImportRow(u"over"_s, c.cells);
    const QString refusalHas = QString::fromUtf8(c.refusalHas);
    if (refusalHas.isEmpty())
      EXPECT_EQ(answer, u"N");
    else
      EXPECT_TRUE(answer.startsWith(u'X') && answer.contains(refusalHas)) << answer.toStdString();
  }
  importer.End();
  // Only the last row was written, its line break a blank, with the unique
  // id its customer number gives.
  EXPECT_EQ(members({"SLCMS02", "SLCMS03", "SLCMS07", "SLCMS44", "SLCMS91"}),
            (QStringList{"+50|00000000050||||", "+8|00000000018|한  별|9999999|한  별|CMS8"}));
}

class Layout2Test : public MemberImportTest {
 protected:
  void SetUp() override {
    MemberImportTest::SetUp();
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("        11")}, {"ILM03", QStringLiteral("최전화")},
                       {"SLM55", QStringLiteral("최전화,0212345678,01099998888")}});
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("        12")}, {"ILM03", QStringLiteral("남궁이름길")},
                       {"SLM55", QStringLiteral("남궁이름길,0311112222")}});
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("        13")}, {"SLM55", QStringLiteral("동명,0311112222")}});
    addMember(QStringLiteral("30"), {{"SLCMS02", QStringLiteral("00000000777")}});
  }
};

TEST_F(Layout2Test, MembersAreFoundInTheHostByPhoneOrNameOrListed) {
  // 관리번호, payer, name, bank, account, holder, birth, registered, start,
  // end, day, amount, arrears, state, maturity, total, phone, mobile, ...
  // manager (21), info (23).
  const auto row = [](const QStringList& v) {
    return u"['%1','%2','%3','국민','1-2','%3','800101','2024.01','2024.02','%4','15','5000','0','%5','0','15000',"
           u"'%6','%7','','','','담당','','정보'],"_s.arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  };
  const QList<QStringList> grid =
      sheet(u"[['caption'],"_s + row({"A1", "101", "최전화", "1999.12", "정상", "02-1234-5678", ""}) +
            row({"A2", "102", "남궁 이름길", "", "정상", "", ""}) +
            row({"A3", "103", "없는사람이름", "2030.01", "정상", "010-5555-6666", ""}) +
            row({"A4", "104", "없는사람이름", "", "해지", "", ""}) +
            row({"A5", "777", "중복", "", "정상", "", "010-1234-5678"}) + row({"A6", "", "빈칸", "", "", "", ""}) + u"]"_s);
  EXPECT_EQ(importMembers(QStringLiteral("2"), grid, QStringLiteral("skip")), u"NNXXDE");
  EXPECT_EQ(members({"SLCMS02", "SLCMS03", "SLCMS42", "SLCMS11", "SLCMS31", "SLCMS32", "SLCMS06", "SLCMS16",
                     "SLCMS14", "SLCMS04", "SLCMS21"}),
            QStringList({"+30|00000000777||||||||||",
                         "+11|00000000101|최전화|04 국민은행|2024.01.01|2024.02|2099.12|15|15000|담당|정보|N1",
                         "+12|00000000102|남궁 이름길|04 국민은행|2024.01.01|2024.02|2099.12|15|15000|담당|정보|N1"}));
  EXPECT_EQ(list("PNERR.TXT"),
            QStringLiteral("   1 ]    3  [미확인] A3 - 없는사람이름     - 00000000103 - 없는사람이름     - 정상\r\n\r\n"
                           "   2  [중  복] A5 - 중복             - 00000000777 - 010-1234-5678   \r\n\r\n"));
}

// A phone matches a customer only as one whole number of its search field,
// and the payer number the bank knows a member by is never replaced.
TEST_F(Layout2Test, OnlyWholeNumbersMatchAndAnApprovedMembersPayerNumberStays) {
  addMember(QStringLiteral("11"), {{"SLCMS02", QStringLiteral("00000000555")}, {"SLCMS21", QStringLiteral("11")}});
  const auto row = [](const QString& reference, const QString& payer, const QString& name, const QString& mobile,
                      const QString& phone) {
    return u"['%1','%2','%3','국민','1-2','%3','800101','2024.01','2024.02','','15','5000','0','정상','0','0',"
           u"'%5','%4'],"_s.arg(reference, payer, name, mobile, phone);
  };
  const QList<QStringList> grid = sheet(u"[['caption'],"_s + row(u"B1"_s, u"201"_s, u"가"_s, u"2345678"_s, u""_s) +
                                        row(u"B2"_s, u"556"_s, u"최전화"_s, u""_s, u"02-1234-5678"_s) + u"]"_s);
  EXPECT_EQ(importMembers(QStringLiteral("2"), grid, QStringLiteral("skip")), u"XD");
  EXPECT_EQ(members({"SLCMS02", "SLCMS21"}), QStringList({"+30|00000000777|", "+11|00000000555|11"}));
  EXPECT_EQ(list("PNERR.TXT"),
            QStringLiteral("   1 ]    1  [미확인] B1 - 가               - 00000000201 - 가               - 정상\r\n\r\n"
                           "   2  [승인회원] B2 - 최전화           - 00000000555 -> 00000000556 (납부자번호 유지)\r\n\r\n"));
}

// A sheet of many members whose customers the host table lacks: the
// closing box names why they were not stored, once, with their count and
// first rows, and never as rows with a blank key; the failure list names
// each row the office must look at.
TEST_F(Layout2Test, ManyRowsWithoutTheirCustomerAreOneReasonWithItsCountInTheClosingBox) {
  constexpr int kRows = 300;
  QList<QStringList> grid{{u"관리번호"_s, u"납부자번호"_s}};
  for (int n = 1; n <= kRows; ++n)
    grid.append({u"R%1"_s.arg(n), QString::number(5000 + n), u"없는고객%1"_s.arg(n), u"국민"_s, u"1-2"_s, u"예금주"_s,
                 u"800101"_s, u"2024.01"_s, u"2024.02"_s, QString(), u"15"_s, u"5000"_s, u"0"_s,
                 n % 2 ? u"정상"_s : u"해지"_s, u"0"_s, u"0"_s, u"02-9999-%1"_s.arg(n, 4, 10, QChar(u'0'))});
  TSLCashGuestimport importer;
  importer.Layout = u"2"_s;
  overJobSeekers(importer);
  ASSERT_EQ(importer.Begin(dataFolder()), u"");
  const ImportDialogue yes{[](const QString&) { return true; }, [](const QString&) {}};
  const SheetImportResult result =
      runSheetImport(dataFolder(), memberSheetImport(importer), gridRows(grid), u"skip"_s, yes);
  importer.End();
  ASSERT_TRUE(result.ran);
  const QString box = importReport(result.counts);
  EXPECT_TRUE(box.contains(u"\r  전화번호, 휴대폰번호, 고객명으로 찾은 고객이 없습니다 - 300건 (엑셀 행: 2, 3, 4, 5, 6, ...)"_s))
      << box.toStdString();
  EXPECT_FALSE(box.contains(u"열쇠 칸"_s)) << box.toStdString();
  EXPECT_FALSE(box.contains(u"301"_s)) << "every row is listed: " << box.toStdString();
  EXPECT_EQ(members({"SLCMS02"}), QStringList{u"+30|00000000777"_s});
  // The failure list names the rows not cancelled ("해지"), one line each.
  EXPECT_EQ(list("PNERR.TXT").count(u"[미확인]"_s), kRows / 2);
}

// A mobile number typed into a General cell, which the sheet keeps as a
// number without its zero, finds its customer by the number typed (the
// last number of the customer's search field, which the field's padding
// follows); one the numbering cannot tell (a Seoul or a local number)
// refuses its row, naming its cell, before a customer is looked for by
// name.
TEST_F(Layout2Test, APhoneTypedIntoANumberCellFindsItsCustomerByTheNumberTyped) {
  const auto row = [](const char* payer, const char* name, const char* phone, const char* mobile) {
    return u"['R','%1','%2','국민','1-2','%2','800101','2024.01','2024.02','','15','5000','0','정상','0','0',%3,%4],"_s
        .arg(QString::fromUtf8(payer), QString::fromUtf8(name), QString::fromUtf8(phone), QString::fromUtf8(mobile));
  };
  const QString path = sheetFile(u"[['관리번호'],"_s + row("101", "가", "''", "1099998888") +
                                 row("102", "최전화", "21234567", "''") + u"]"_s);
  TSLCashGuestimport importer;
  importer.Layout = u"2"_s;
  overJobSeekers(importer);
  ASSERT_EQ(importer.Begin(dataFolder()), u"");
  const ImportDialogue yes{[](const QString&) { return true; }, [](const QString&) {}};
  const SheetImportResult result = runSheetImport(dataFolder(), memberSheetImport(importer), sheetFileRows(path), u"skip"_s, yes);
  importer.End();
  ASSERT_TRUE(result.ran);
  ASSERT_EQ(result.counts.invalidRows.size(), 1) << result.counts.invalidRows[0].second.toStdString();
  EXPECT_EQ(result.counts.invalidRows[0].first, 3);
  EXPECT_TRUE(result.counts.invalidRows[0].second.startsWith(u"Q열 \"21234567\": 숫자 칸이어서"_s))
      << result.counts.invalidRows[0].second.toStdString();
  EXPECT_EQ(members({"SLCMS02", "SLCMS03"}), QStringList({"+30|00000000777|", "+11|00000000101|가"}));
}

// The register's own export an office put a title and an empty row above
// is refused whole as the one with its caption row first is: read in a
// layout's cell order, its rows would rewrite members with other columns'
// values.
TEST_F(MemberImportTest, TheRegistersOwnExportUnderHeadingRowsIsRefusedWhole) {
  addMember(QStringLiteral("3"), {{"SLCMS03", QStringLiteral("삼번")}});
  const QStringList before = members({"SLCMS02", "SLCMS03", "SLCMS07"});
  const QString path = sheetFile(QStringLiteral(
      "[['계좌관리 회원 명단'], [], ['순번', '고객번호', '고객명', '월납입액', '출금계좌번호'],"
      " ['3', '77', '김칠칠', 10000, '**3456789']]"));
  TSLCashGuestimport importer;
  overJobSeekers(importer);
  ASSERT_EQ(importer.Begin(dataFolder()), u"");
  QStringList told;
  const ImportDialogue dialogue{[](const QString&) { return true; }, [&told](const QString& text) { told.append(text); }};
  for (const char* mode : {"skip", "over"})
    EXPECT_FALSE(runSheetImport(dataFolder(), memberSheetImport(importer), sheetFileRows(path), QString::fromLatin1(mode),
                                dialogue)
                     .ran);
  importer.End();
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0].startsWith(u"계좌관리에서 엑셀로 저장한 파일은 붙여넣을 수 없습니다."_s)) << told[0].toStdString();
  EXPECT_TRUE(told[0].contains(u"제목 줄: 엑셀 3행"_s)) << told[0].toStdString();
  EXPECT_EQ(members({"SLCMS02", "SLCMS03", "SLCMS07"}), before);
}

TEST_F(Layout2Test, Layout3IsRefusedOnTheJobSeekerTable) {
  TSLCashGuestimport importer;
  importer.Layout = QStringLiteral("3");
  importer.HostTable = QStringLiteral("iLM.DBF");
  importer.HostKeyField = QStringLiteral("ILM01");
  importer.HostSearchField = QStringLiteral("SLM55");
  const QString refusal = importer.Begin(dataFolder());
  EXPECT_TRUE(refusal.contains(u"iLM.DBF"_s)) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(u"WWM02, SLM01, SLM24"_s)) << refusal.toStdString();
  importer.End();
  EXPECT_EQ(list("PNERR.TXT"), u"(none)");
}

TEST_F(MemberImportTest, Layout3WritesMemberAndCustomerOnAHostThatHasTheFields) {
  QList<dbf::FieldDef> fields{{QStringLiteral("SLM05"), 'C', 10, 0}, {QStringLiteral("SLM55"), 'C', 90, 0},
                              {QStringLiteral("WEM98"), 'C', 3, 0}};
  for (const char* name : {"WWM02", "SLM01", "SLM24", "SLM08", "SLM32", "SLM33", "SLM27", "SLM12", "SLM13", "SLM34",
                           "SLM04", "WWM03", "WWM06", "WWM09", "WWM10", "WWM11", "WWM13", "WWM17", "SLM39", "SLM49",
                           "SLM65", "SLM66", "SLM67"})
    fields.append({QString::fromLatin1(name), 'C', 60, 0});
  dbf::Table::create(dataPath("CUST.DBF"), fields);
  {
    dbf::Table host;
    host.setFolder(dataFolder());
    host.setTableName(QStringLiteral("CUST.DBF"));
    host.setExclusive(true);
    host.open();
    dbf::TagDef byKey;
    byKey.name = byKey.key = QStringLiteral("SLM05");
    host.createTag(byKey);
  }
  addMember(QStringLiteral("1"));
  addMember(QStringLiteral("3"));  // the row count's next number is taken
  const QList<QStringList> grid = sheet(QStringLiteral(
      "[['납부자번호'],['555','한결','대표','서울 강남구 역삼동 1-2','0212345678','01012345678','800101','30000',"
      "'2024.01.05','2024.02.25','Y','국민은행','123','0012']]"));
  // The sheet's rows in mode as the import screen runs them, mode "init"
  // replacing the members; the answers, one letter a row.
  const auto import = [&](const QList<QStringList>& rows, const char* mode) {
    TSLCashGuestimport importer;
    importer.Layout = QStringLiteral("3");
    importer.HostTable = QStringLiteral("CUST.DBF");
    importer.HostKeyField = QStringLiteral("SLM05");
    importer.HostSearchField = QStringLiteral("SLM55");
    importer.Today = kMemberImportersToday;
    EXPECT_EQ(importer.Begin(dataFolder()), u"");
    QString answers;
    const ImportRowFunction row = [&](const QString& m, const QStringList& cells) {
      const QString answer = importer.ImportRow(m, cells);
      answers += answer.left(1);
      return answer;
    };
    if (QByteArray(mode) == "init")
      importRowsReplacing(*importer.target(), gridRows(rows), row,
                          {.replacing = [&importer](dbf::Table* replaced) { importer.SetReplaced(replaced); }});
    else
      importRows(rows, QString::fromLatin1(mode), row);
    importer.End();
    return answers;
  };
  EXPECT_EQ(import(grid, "skip"), u"N");
  EXPECT_EQ(import(grid, "skip"), u"D");
  EXPECT_EQ(import(grid, "over"), u"N");
  EXPECT_EQ(members({"SLCMS02", "SLCMS03", "SLCMS06", "SLCMS07", "SLCMS21", "SLCMS31", "SLCMS32", "SLCMS42"}),
            QStringList({"+1||||||||", "+3||||||||", "+4|00000000555|한결|25|30000|N1|2024.02|2025.01|04 국민은행"}));
  EXPECT_EQ(rowsAsPeerReads("CUST.DBF", QStringList{"SLM05", "SLM01", "SLM24", "SLM32", "WEM98", "SLM39"}),
            QStringList({"+4|한결|대표|서울 강남구 역삼동|CMS|2"}));

  // Replacing the members: the member of a known payer keeps its customer
  // number; a new one takes a number no member, old or new, and no customer
  // holds, and leaves the customer of that number alone.
  {
    dbf::Table host;
    host.setFolder(dataFolder());
    host.setTableName(QStringLiteral("CUST.DBF"));
    host.open();
    host.append();
    host.setText(u"SLM05", xPadLeft(u"2"_s, 10));
    host.setText(u"SLM01", u"다른고객"_s);
    host.commit();
  }
  const QList<QStringList> replacing = sheet(QStringLiteral(
      "[['납부자번호'],['555','한결','대표','서울 강남구 역삼동 1-2','0212345678','01012345678','800101','30000',"
      "'2024.01.05','2024.02.25','Y','국민은행','123','0012'],['777','새솔','','','','','810202','20000',"
      "'2024.01.05','2024.02.25','Y','국민은행','456','0012']]"));
  EXPECT_EQ(import(replacing, "init"), u"NN");
  EXPECT_EQ(members({"SLCMS02", "SLCMS03"}), QStringList({"+4|00000000555|한결", "+5|00000000777|새솔"}));
  EXPECT_EQ(rowsAsPeerReads("CUST.DBF", QStringList{"SLM05", "SLM01"}), QStringList({"+4|한결", "+2|다른고객", "+5|새솔"}));

  // The bank approved member 4: a new account in full-width digits plans
  // the change request with the digits the bank takes; while a request is
  // under way at the bank the account cannot change, and the row is refused.
  const auto setMember4 = [](const char* state, const char* latest) {
    dbf::Table table;
    xOpenSLCMS(dataFolder(), table, false, false);
    ASSERT_TRUE(table.seek(xPadLeft(u"4"_s, 10)));
    table.lockRecord();
    table.setText(u"SLCMS21", QString::fromLatin1(state));
    table.setText(u"SLCMS24", QString::fromLatin1(latest));
    table.commit();
    table.unlockRecord();
  };
  const QList<QStringList> changed = sheet(QStringLiteral(
      "[['납부자번호'],['555','한결','대표','서울 강남구 역삼동 1-2','0212345678','01012345678','800101','30000',"
      "'2024.01.05','2024.02.25','Y','국민은행','１２３－９','0012']]"));
  setMember4("11", "");
  EXPECT_EQ(import(changed, "over"), u"N");
  EXPECT_EQ(members({"SLCMS21", "SLCMS43"}).value(0), u"+4|U1|123-9");
  setMember4("11", "13");
  EXPECT_EQ(import(grid, "over"), u"X");
  EXPECT_EQ(members({"SLCMS21", "SLCMS22", "SLCMS43"}), QStringList({"+4|11|2024.01.05|123-9", "+5|N1|2024.01.05|456"}));

  // The layout has no holder cell: the approved member keeps the holder of
  // its account (a parent's) and what it owes, and is no change request;
  // its dates are read in any spelling, never cut by position, and one that
  // is no date refuses the row.
  setMember4("11", "");
  {
    dbf::Table table;
    xOpenSLCMS(dataFolder(), table, false, false);
    ASSERT_TRUE(table.seek(xPadLeft(u"4"_s, 10)));
    table.lockRecord();
    table.setText(u"SLCMS44", u"한부모"_s);
    table.setNumber(u"SLCMS13", 5000);
    table.commit();
    table.unlockRecord();
  }
  const auto startingOn = [this](const char* start) {
    return sheet(QStringLiteral("[['납부자번호'],['555','한결','대표','서울 강남구 역삼동 1-2','0212345678','01012345678',"
                                "'800101','30000','2024.01.05','%1','Y','국민은행','123-9','0012']]")
                     .arg(QString::fromUtf8(start)));
  };
  EXPECT_EQ(import(startingOn("20250101"), "over"), u"N");
  EXPECT_EQ(members({"SLCMS21", "SLCMS44", "SLCMS13", "SLCMS06", "SLCMS31"}).value(0), u"+4|11|한부모|5000|01|2025.01");
  EXPECT_EQ(import(startingOn("2025x01y01"), "over"), u"X");
  EXPECT_EQ(members({"SLCMS31"}).value(0), u"+4|2025.01");
}

TEST_F(MemberImportTest, PastWithdrawalsImportedTwiceAreStoredOnce) {
  const QList<QStringList> grid = sheet(QStringLiteral(
      "[['고객','납부자','출금일','상태','금액','비고','해당월','-','비고2'],"
      "['7','123','2024-01-25','11','30000','자동','2024-01','','1회'],"
      "['7','123','2024-02-25','11','30000','자동','2024-02','',''],"
      "['7','123','2024-02-25','15','30000','실패','2024-02','',''],"
      "['8','','2024-02-25','11','1','','2024-02','','']]"));
  const auto import = [&](const char* mode) {
    TSLCashPriImport importer;
    importer.Begin(dataFolder());
    const QString answers = run(importer, grid, QString::fromLatin1(mode));
    importer.End();
    return answers;
  };
  const QStringList fields{"SLCMSP01", "SLCMSP02", "SLCMSP03", "SLCMSP04", "SLCMSP05", "SLCMSP06", "SLCMSP07"};
  EXPECT_EQ(import("skip"), u"NNNE");
  const QStringList stored = rowsWithNumbers("SLCMSP.DBF", fields);
  EXPECT_EQ(stored, QStringList({"+7|00000000123|2024.01.25|11|30000|자동 1회|2024.01",
                                 "+7|00000000123|2024.02.25|11|30000|자동|2024.02",
                                 "+7|00000000123|2024.02.25|15|30000|실패|2024.02"}));
  EXPECT_EQ(import("skip"), u"DDDE");
  EXPECT_EQ(import("over"), u"NNNE");
  EXPECT_EQ(rowsWithNumbers("SLCMSP.DBF", fields), stored);
  EXPECT_EQ(list("PNMISS.TXT"), u"");
}

TEST_F(MemberImportTest, ContractDataUpdatesMembersAndListsTheMissing) {
  addMember(QStringLiteral("7"), {{"SLCMS11", QStringLiteral("2020.01.01")}, {"SLCMS31", QStringLiteral("2020.01")},
                                  {"SLCMS32", QStringLiteral("2099.12")}, {"SLCMS06", QStringLiteral("10")}});
  addMember(QStringLiteral("8"), {{"SLCMS11", QStringLiteral("2020.01.01")}, {"SLCMS31", QStringLiteral("2020.01")},
                                  {"SLCMS32", QStringLiteral("2099.12")}, {"SLCMS06", QStringLiteral("10")}});
  const QList<QStringList> grid = sheet(QStringLiteral(
      "[['관리번호','계약일','시작','종료','-','약정'],"
      "['7','20240105','202402','2025.01','','약정일자 (매월) 25일'],"
      "['8','','','','','약정없음'],"
      "['99','2024-03-04','','','',''],"
      "['','','','','','']]"));
  TSLCashRepImport importer;
  importer.Begin(dataFolder());
  // The blank last row is no row of the sheet.
  EXPECT_EQ(run(importer, grid, QStringLiteral("over")), u"NNN");
  importer.End();
  EXPECT_EQ(importer.Summary(), u"3 자료중에 1건이 누락되었습니다");
  EXPECT_EQ(members({"SLCMS11", "SLCMS31", "SLCMS32", "SLCMS06"}),
            QStringList({"+7|2024.01.05|2024.02|2025.01|25", "+8|2020.01.01|2020.01|2099.12|10"}));
  EXPECT_EQ(list("PNERR.TXT"), QStringLiteral("[누락] 99 - 2024.03.04\r\n\r\n"));
  EXPECT_EQ(importer.target(), nullptr);  // "init" is not offered: nothing to empty
}

// A member whose bank file is not answered, or whom a request in flight
// carries, keeps its state: its row is refused with why.
TEST_F(MemberImportTest, OnHoldMarksMembersAndListsTheMissing) {
  addMember(QStringLiteral("7"), {{"SLCMS21", QStringLiteral("11")}});
  addMember(QStringLiteral("8"), {{"SLCMS21", QStringLiteral("13")}});
  addMember(QStringLiteral("9"), {{"SLCMS21", QStringLiteral("N2")}});
  addMember(QStringLiteral("10"), {{"SLCMS21", QStringLiteral("11")}});
  ASSERT_EQ(swapDocumentMark(dataFolder(), memberDocument(u"10"_s), {}, u"#AB12"_s), MarkSwap::Done);
  TSLCashNapImport importer;
  importer.Begin(dataFolder());
  QStringList refusals;
  importRows(sheet(QStringLiteral("[['관리번호'],['7'],[' 8 '],['77'],['9'],['10'],['']]")), u"skip"_s,
             [&](const QString& mode, const QStringList& cells) {
               const QString answer = importer.ImportRow(mode, cells);
               refusals.append(answer.startsWith(u'X') ? answer.mid(1) : QString());
               return answer;
             });
  importer.End();
  EXPECT_TRUE(refusals.value(3).contains(u"은행에 보낸 신청"_s)) << refusals.join(u'\n').toStdString();
  EXPECT_TRUE(refusals.value(4).contains(u"진행 중인 요청(#AB12)"_s)) << refusals.join(u'\n').toStdString();
  EXPECT_EQ(importer.Summary(), u"5 자료중에 1건이 누락되었습니다");
  EXPECT_EQ(members({"SLCMS21"}), QStringList({"+7|13", "+8|13", "+9|N2", "+10|11"}));
  EXPECT_EQ(list("PNERR.TXT"), QStringLiteral("[누락] 77\r\n\r\n"));
}

}  // namespace
