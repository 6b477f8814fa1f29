/*
 * Checks what the member register's tabs show: the counts on the state buttons, the rows listed
 * under the chosen button and the text of each cell. Members are written to the table first, then
 * load() opens it and passes it to loadRegisterTab with a tab and a button index. The last three
 * tests need no table; they cover searching loaded rows, end months with the report filter, and
 * recognising the register's own export captions.
 */
#include "cms/members/register/register_tabs.h"

#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tests/cms/members/cms_member_fixture.h"

namespace {

using Values = QList<std::pair<const char*, QString>>;

QString s(const char* text) { return QString::fromUtf8(text); }

class RegisterTabsTest : public CmsMemberFolderTest {
 protected:
  // Opens the table anew, so members added before the call are seen. The table is gone when the
  // result is used, so a RegisterLoad must own its text.
  static RegisterLoad load(int tab, int downState) {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, false, false);
    return loadRegisterTab(members, tab, downState);
  }
};

// Cell 1 is the customer number, padded to ten characters in the row and trimmed here.
QStringList customers(const RegisterLoad& load) {
  QStringList out;
  for (const QStringList& row : load.rows) out << row[1].trimmed();
  return out;
}

// counts[i] belongs to the button states[i], so the counts must not be the longer list. A tab
// without counts gives no captions.
QStringList captions(int tab, const RegisterLoad& load) {
  QStringList out;
  for (int i = 0; i < load.counts.size(); ++i)
    out << registerStateCaption(registerTab(tab).states[i].word, load.counts[i]);
  return out;
}

TEST_F(RegisterTabsTest, CountsComeFromTheStateFiltersAndListsFollowTheButtonDown) {
  // Auto-transfer members of every state, added out of customer order.
  const QList<std::pair<const char*, const char*>> cash = {
      {"9", "11"}, {"2", "11"}, {"3", "N1"}, {"4", "U1"}, {"5", "D1"}, {"6", "N2"},
      {"7", "D2"}, {"8", "12"}, {"10", "13"}, {"11", "99"}, {"12", ""}};
  for (const auto& [customer, state] : cash)
    addMember(s(customer), {{"SLCMS51", "1"}, {"SLCMS21", s(state)}});
  addMember("13", {{"SLCMS51", "1"}, {"SLCMS21", "11"}}, /*deleted=*/true);
  // Card members; one whose SLCMS81 is "3" (no hold on the cash tab).
  addMember("20", {{"SLCMS51", "3"}, {"SLCMS71", "1"}, {"SLCMS81", "3"}});
  addMember("21", {{"SLCMS51", "3"}, {"SLCMS71", "3"}});
  // A state that none of the card buttons covers.
  addMember("22", {{"SLCMS51", "3"}, {"SLCMS71", "7"}});
  // Cash and other, and virtual-account members of any state.
  addMember("30", {{"SLCMS51", "4"}, {"SLCMS81", "3"}});
  addMember("31", {{"SLCMS51", "4"}, {"SLCMS81", "2"}});
  addMember("40", {{"SLCMS51", "2"}, {"SLCMS61", "3"}});
  addMember("41", {{"SLCMS51", "2"}});

  // The second argument is the index of the button pressed; 5 is 승인완료 on tab 0.
  const RegisterLoad approved = load(0, 5);
  // 미승인 counts N1, U1 and D1, and 승인중 counts N2 and D2. The five states add up to 9, so "99" and
  // the empty state are in no count. The deleted member 13 would have made three approved.
  EXPECT_EQ(captions(0, approved), QStringList({s("전체회원 ( 9 )"), s("보류회원 ( 1 )"), s("해지회원 ( 1 )"),
                                                s("미 승 인 ( 3 )"), s("승 인 중 ( 2 )"), s("승인완료 ( 2 )")}));
  EXPECT_EQ(customers(approved), QStringList({"2", "9"}));  // customer-number order
  // 전체회원 lists by its own filter: the state "99" is in, no count covers it.
  EXPECT_EQ(customers(load(0, 0)), QStringList({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(customers(load(0, 3)), QStringList({"3", "4", "5"}));
  EXPECT_EQ(customers(load(0, 4)), QStringList({"6", "7"}));

  // Member 22 is listed but not counted, which gives three rows under a count of 2.
  const RegisterLoad cards = load(2, 0);
  EXPECT_EQ(captions(2, cards), QStringList({s("전체회원 ( 2 )"), s("보류회원 ( 1 )"), s("해지회원 ( 0 )"), s("승인완료 ( 1 )")}));
  EXPECT_EQ(customers(cards), QStringList({"20", "21", "22"}));

  const RegisterLoad four = load(3, 1);
  // The order is all, on hold, cancelled, approved. Member 20 also has "3" in SLCMS81, and the
  // hold count would be 2 if the filter did not look at SLCMS51 as well.
  EXPECT_EQ(four.counts, QList<int>({2, 1, 1, 0}));
  EXPECT_EQ(customers(four), QStringList({"30"}));  // the hold count and list agree

  // The virtual-account tab has no state counts and lists its members whatever their SLCMS61 says.
  const RegisterLoad virt = load(1, 0);
  EXPECT_TRUE(virt.counts.isEmpty());
  EXPECT_EQ(customers(virt), QStringList({"40", "41"}));
}

// The note is shown without the mark a request in flight leaves at its end.
TEST_F(RegisterTabsTest, RowsShowWordsMasksAndTheVirtualAccountOnlyWhileIssued) {
  // Fields given alike to the four members, so a tab that shows or hides one of them does so by
  // its own rules.
  const Values common = {{"SLCMS02", "0000000077"}, {"SLCMS03", s("홍길동")}, {"SLCMS04", s("서울 지점")},
                         {"SLCMS06", "05"}, {"SLCMS07", "1234567"}, {"SLCMS79", s("오류 없음 #JXHN")},
                         {"SLCMS14", s("김담당")}, {"SLCMS17", s("일반")}, {"SLCMS15", "50000"}, {"SLCMS16", "123456789"},
                         {"SLCMS29", "2026.11.05"}, {"SLCMS31", "2026.01"}, {"SLCMS32", "2027.12"},
                         {"SLCMS52", s("수신인")}, {"SLCMS53", "010-1234-5678"}, {"SLCMS91", "U000000001"},
                         {"SLCMS63", s("11 농협")}, {"SLCMS64", "7900123456"}, {"SLCMS65", s("홍길동")}};
  addMember("1", common + Values{{"SLCMS51", "1"}, {"SLCMS21", "N2"}, {"SLCMS42", s("국민은행")},
                                  {"SLCMS43", "12345678901234567890"}, {"SLCMS44", s("홍예금")},
                                  {"SLCMS45", "8001011234567"}, {"SLCMS61", "1"}});
  addMember("2", common + Values{{"SLCMS51", "2"}, {"SLCMS61", "9"}});
  addMember("3", common + Values{{"SLCMS51", "3"}, {"SLCMS71", "7"}, {"SLCMS72", s("카드주")},
                                  {"SLCMS73", "1234-5678-9012-3456"}, {"SLCMS74", "2029.01"},
                                  {"SLCMS75", "8001011234567"}, {"SLCMS76", "Y"}});
  addMember("4", common + Values{{"SLCMS51", "4"}, {"SLCMS81", "7"}, {"SLCMS12", s("현금 납부")}, {"SLCMS61", "2"}});

  // The first seven cells, which the tabs share: row number in four places, customer number in
  // ten, name, info, day, amount and note.
  const QStringList head = {"   1", xPadLeft(u"1", 10), s("홍길동"), s("서울 지점"), " 05", "1,234,567", s("오류 없음")};
  // Amounts whole, however wide (the mask is 9,999,999).
  const QStringList tail = {"   50,000", "123,456,789", "2026.11.05", xPadRight(u"U000000001", 20)};  // as stored
  // Just the customer number differs. The row number stays 1 because each tab lists a single
  // member here.
  auto headOf = [&](const char* customer) {
    QStringList h = head;
    h[1] = xPadLeft(s(customer), 10);
    return h;
  };
  // An account loses its first two digits to stars, a card number its first four, and
  // 8001011234567 is cut to 800101. Member 1 shows its virtual account because SLCMS61 is "1";
  // member 4 has "2" and gets three empty cells. On the virtual-account tab it appears even with
  // "9". An unknown state "7" is shown as stored on the card tab and as nothing on the cash tab.
  const QList<std::pair<int, QStringList>> cases = {
      {0, headOf("1") + QStringList{s("신규접수"), s("국민은행"),
                                    "**345678901234567890", s("홍예금"), " 800101", "0000000077 ", s("김담당"), s("일반"),
                                    s("11 농협"), "7900123456", s("홍길동"), "2026.01", "2027.12"} + tail},
      {1, headOf("2") + QStringList{"9", s("11 농협"), "7900123456", s("홍길동"), s("수신인"), "010-1234-5678", "2026.01",
                                    "2027.12", s("김담당"), s("일반")} + tail},
      {2, headOf("3") + QStringList{"7", s("카드주"), "****-5678-9012-3456", "2029.01", " 800101", "Y", s("수신인"),
                                    "010-1234-5678", "2026.01", "2027.12", s("김담당"), s("일반")} + tail},
      {3, headOf("4") + QStringList{"", s("현금 납부"), s("수신인"), "010-1234-5678", "2026.01", "2027.12", s("김담당"),
                                    s("일반"), "", "", ""} + tail},
  };
  for (const auto& [tab, expected] : cases) {
    SCOPED_TRACE(tab);
    const RegisterLoad got = load(tab, 0);
    ASSERT_EQ(got.rows.size(), 1);
    // Cells are matched to headings by position, so a column added to one must be added to the
    // other.
    EXPECT_EQ(got.rows[0].size(), registerTab(tab).headings.size());
    EXPECT_EQ(got.rows[0], expected);
  }
}

TEST_F(RegisterTabsTest, ATabListsTheFirstFiveThousandButCountsThemAll) {
  {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, false, false);
    // Appended from the highest number down, so the file order is the reverse of the order the tab
    // must show.
    for (int n = 5003; n >= 1; --n) {
      members.append();
      members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
      members.setText(u"SLCMS51", u"4");
      members.setText(u"SLCMS81", u"1");
      members.commit();
    }
  }
  const RegisterLoad got = load(3, 3);
  // The counts go past the row limit: 5003 for all and for approved.
  EXPECT_EQ(got.counts, QList<int>({5003, 0, 0, 5003}));
  ASSERT_EQ(got.rows.size(), kRegisterTabRows);
  EXPECT_EQ(got.rows.front()[1].trimmed(), "1");
  // The rows dropped are the highest customer numbers, not the last ones in the file.
  EXPECT_EQ(got.rows.back()[1].trimmed(), "5000");
  EXPECT_EQ(got.rows.back()[0], "5000");
}

TEST(RegisterSearch, FindsByTheTabsColumnsFromTheStartRow) {
  // A leading slash asks for a customer number: the rest is right-aligned to ten characters, as in
  // the rows. Other text is just trimmed.
  EXPECT_EQ(registerSearchText("  /12 "), "        12");
  EXPECT_EQ(registerSearchText(s(" 홍길동 ")), s("홍길동"));

  // Tab 1 looks in name, info, payer number, holder and customer number.
  auto row = [](const QString& customer, const QString& name, const QString& payer, const QString& holder) {
    // As wide as a row of tab 0, with the cells left unset empty. The indices must follow that
    // tab's columns.
    QStringList r(24);
    r[1] = xPadLeft(customer, 10);
    r[2] = name;
    r[12] = payer;
    r[10] = holder;
    r[9] = "**7777";  // the account is not searched
    return r;
  };
  const QList<QStringList> rows = {row("12", s("이몽룡"), "P1", "A"), row("112", "B", "P2", s("홍길동")),
                                   row("3", "C", "P3", "D")};
  struct Case {
    QString typed;
    int start, found;
  };
  // "/12" matches the whole number in row 0 and, from row 1 on, finds nothing, while "12" also
  // matches inside 112. Empty text finds nothing, and neither does a start past the last row.
  const QList<Case> cases = {{"/12", 0, 0},  {"/12", 1, -1},      {"12", 1, 1},   {s("홍길"), 0, 1},
                             {"P3", 0, 2},   {"7777", 0, -1},     {"", 0, -1},    {"C", 3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + " from " + std::to_string(c.start));
    EXPECT_EQ(findRegisterRow(0, rows, registerSearchText(c.typed), c.start), c.found);
  }
  // The card tab looks in the card holder (8), not in column 10.
  EXPECT_EQ(findRegisterRow(2, rows, "A", 0), -1);
}

TEST(RegisterEndMonth, PastOrMissingEndMonthsAreHighlightedAndTheReportFilterQuotesItsMonths) {
  // Months are year first with two-digit months, so text order is time order. A blank end month
  // counts as ended, while the current month itself does not.
  EXPECT_TRUE(registerRowEnded("2026.11", "2026.12"));
  EXPECT_TRUE(registerRowEnded("       ", "2026.12"));
  EXPECT_TRUE(registerRowEnded("", "2026.12"));
  EXPECT_FALSE(registerRowEnded("2026.12", "2026.12"));
  EXPECT_FALSE(registerRowEnded("2027.01", "2026.12"));

  // The state word becomes a code test, and both months belong to the range.
  EXPECT_EQ(registerEndMonthFilter(s("승인완료"), "2026.01", "2026.12"),
            "( SLCMS21 = \"11\" ) .and. ( SLCMS32 >= \"2026.01\" ) .and. ( SLCMS32 <= \"2026.12\" )");
  // A month with a double quote in it is put in single quotes, so that it cannot end the text
  // early. 전체 turns into a test for states above "0".
  EXPECT_EQ(registerEndMonthFilter(s("전체"), "2026\"01", "2026.12"),
            "( SLCMS21 > \"0\" ) .and. ( SLCMS32 >= '2026\"01' ) .and. ( SLCMS32 <= \"2026.12\" )");
}

TEST(RegisterExportCaptions, TheRegistersOwnColumnsInAnyChoiceAreKnownButNoImportLayout) {
  // A row is known if its captions all belong to the register and 고객번호 is among them. Order, empty
  // captions and leading blanks do not matter, but one foreign caption such as 비고 is enough to
  // refuse it.
  const std::pair<QStringList, bool> rows[] = {
      {registerTab(0).headings, true},
      {registerTab(2).headings, true},
      {{"  고객명", "", "고객번호", "출금계좌번호"}, true},  // columns chosen in the export dialog
      {{"관리번호", "고객명", "계약일자", "월납입액", "약정일"}, false},  // the import layouts' headings
      {{"순번", "고객명", "월납입액"}, false},  // no customer number
      {{"고객번호", "고객명", "비고"}, false},
      {{}, false},
  };
  for (const auto& [captions, known] : rows)
    EXPECT_EQ(isRegisterExportCaptionRow(captions), known) << captions.join(u',').toStdString();
}

}  // namespace
