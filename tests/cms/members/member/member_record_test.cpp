// The member screen's record without a window: loading, the save with its
// payer numbers and states, the refused method changes; rows read back
// through python3-dbf.
#include "cms/members/member/member_record.h"

#include "cms/members/member/member_pictures.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"

#include "platform/failure.h"
#include "tests/cms/members/cms_member_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The helpers take each change along the path the screen uses: load an entry, alter it, save it
// whole. The tests then check both the returned MemberSave and the row as python3-dbf reads it, so
// a wrong answer and a wrong write show separately.
class MemberRecordTest : public CmsMemberFolderTest {
 protected:
  // The unique id is UID plus the customer number, so customer 101 is stored with UID101 in
  // SLCMS91. The name and mobile number given here come back as defaults on a member with no row.
  static MemberCaller caller(const QString& customer) {
    return {QStringLiteral("UID") + customer, customer, QStringLiteral("홍길동"), QStringLiteral("길동상사"),
            QStringLiteral("김담당"), QString(), QString(), QStringLiteral("010-1234-5678"),
            QStringLiteral("hong@example.com")};
  }

  // The date is pinned to 20 May 2024, so the default start month is 2024.06 whatever day the test
  // runs.
  static MemberEntry load(const QString& customer) {
    return loadMemberEntry(dataFolder(), caller(customer), {}, QDate(2024, 5, 20));
  }

  // The entry is loaded afresh on every call, so change works on what the folder holds at that
  // moment, and fields it leaves alone go back as they were loaded.
  static MemberSave save(const QString& customer, const std::function<void(MemberEntry&)>& change) {
    MemberEntry entry = load(customer);
    change(entry);
    return saveMemberEntry(dataFolder(), caller(customer), entry);
  }

  // All four values are needed for a member to reach N1. Leave one out, as the cases below do with
  // the holder, and the state stays at 00.
  static void fullAccount(MemberEntry& e) {
    e.bank = QStringLiteral("11 농협");
    e.account = QStringLiteral("123-45-678");
    e.holder = QStringLiteral("홍길동");
    e.birth = QStringLiteral("800101");
  }

  // The order here is the order of the values in the joined strings the tests compare: payer
  // number, state, unique id, name, notice name.
  static const QStringList& savedFields() {
    static const QStringList fields{QStringLiteral("SLCMS02"), QStringLiteral("SLCMS21"), QStringLiteral("SLCMS91"),
                                    QStringLiteral("SLCMS03"), QStringLiteral("SLCMS52")};
    return fields;
  }
};

TEST_F(MemberRecordTest, NewMembersGetTheNextPayerNumberAndAStateByTheirAccount) {
  // The number 41 already in the table sets the start: the next member must get 42, padded to
  // eleven digits, and the one after it 43.
  addMember(QStringLiteral("900"), {{"SLCMS02", QStringLiteral("00000000041")}, {"SLCMS21", QStringLiteral("11")}});

  const MemberSave full = save(QStringLiteral("101"), fullAccount);
  EXPECT_TRUE(full.ok());
  EXPECT_EQ(full.state, u"N1");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("101"), savedFields()), u"00000000042|N1|UID101|홍길동|홍길동");

  // An account number without bank, holder and birth date is not enough for N1, but the member is
  // still stored and still takes a payer number.
  const MemberSave bare = save(QStringLiteral("102"), [](MemberEntry& e) { e.account = QStringLiteral("1"); });
  EXPECT_EQ(bare.state, u"00");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("102"), savedFields()), u"00000000043|00|UID102|홍길동|홍길동");

  // Saved again, each keeps its row and its number.
  save(QStringLiteral("101"), [](MemberEntry&) {});
  // Three rows are 900, 101 and 102. A fourth would mean the repeated save had appended a row
  // where it should have updated one.
  EXPECT_EQ(rowsAsPeerReads("SLCMS.DBF", "SLCMS01").size(), 3);
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("101"), {QStringLiteral("SLCMS02")}), u"00000000042");
}

TEST_F(MemberRecordTest, StoredStatesMoveOnlyByTheRules) {
  struct Case {
    const char* what;
    const char* stored;
    std::function<void(MemberEntry&)> change;
    const char* expected;
  };
  // A change of account or bank moves 11 and 13 to U1. The bank is compared by its leading code:
  // "11 농협" to "11 NH농협" keeps code 11 and the state, while "20 우리" changes it. 99 becomes N1
  // without any edit because the stored account is whole, and N2 holds even when the account
  // differs.
  const QList<Case> cases{
      {"approved, account changed", "11", [](MemberEntry& e) { e.account = QStringLiteral("999-99"); }, "U1"},
      {"held, bank changed", "13", [](MemberEntry& e) { e.bank = QStringLiteral("20 우리"); }, "U1"},
      {"approved, remark only", "11", [](MemberEntry& e) { e.remark = QStringLiteral("메모"); }, "11"},
      {"approved, bank renamed", "11", [](MemberEntry& e) { e.bank = QStringLiteral("11 NH농협"); }, "11"},
      {"unregistered, whole account", "99", [](MemberEntry&) {}, "N1"},
      {"unregistered, no holder", "00", [](MemberEntry& e) { e.holder.clear(); }, "00"},
      {"pending, account changed", "N2", [](MemberEntry& e) { e.account = QStringLiteral("5"); }, "N2"},
  };
  // The increment comes before the use, so the first customer is 201 and each case works on a row
  // of its own.
  int n = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString customer = QString::number(++n);
    // Every case starts from the same complete account, so the stored state and the one edit
    // decide the outcome. The text in SLCMS79 is there to be seen cleared by the save.
    addMember(customer, {{"SLCMS02", QStringLiteral("00000000007")}, {"SLCMS21", QString::fromLatin1(c.stored)},
                         {"SLCMS42", QStringLiteral("11 농협")}, {"SLCMS43", QStringLiteral("123-45-678")},
                         {"SLCMS44", QStringLiteral("홍길동")}, {"SLCMS45", QStringLiteral("800101")},
                         {"SLCMS79", QStringLiteral("오류")}});
    EXPECT_EQ(save(customer, c.change).state, QString::fromLatin1(c.expected));
    // The row must agree with the returned state, keep its payer number, and have SLCMS79 empty,
    // even in the cases where the state did not move.
    EXPECT_EQ(memberAsPeerReads(customer, {QStringLiteral("SLCMS21"), QStringLiteral("SLCMS02"), QStringLiteral("SLCMS79")}),
              QString::fromLatin1(c.expected) + QStringLiteral("|00000000007|"));
  }
}

TEST_F(MemberRecordTest, NewCardAndCashMembersBecomeActiveOnSave) {
  addMember(QStringLiteral("301"), {{"SLCMS02", QStringLiteral("00000000001")}});
  addMember(QStringLiteral("302"), {{"SLCMS02", QStringLiteral("00000000002")}, {"SLCMS71", QStringLiteral("2")}});
  // In order: the collection method, the card state and the cash state. An empty place between the
  // bars is a state the save has not set.
  const QStringList states{QStringLiteral("SLCMS51"), QStringLiteral("SLCMS71"), QStringLiteral("SLCMS81")};

  // Choosing method 3 alone stores the method but leaves the card state blank until there is a
  // card number.
  save(QStringLiteral("301"), [](MemberEntry& e) { e.method = QStringLiteral("3"); });
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("301"), states), u"3||");  // no card number yet
  // The method comes from the row saved just before; adding the number is what turns the card
  // state to 1.
  save(QStringLiteral("301"), [](MemberEntry& e) { e.cardNumber = QStringLiteral("1234-5678-9012-3456"); });
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("301"), states), u"3|1|");
  save(QStringLiteral("302"), [](MemberEntry& e) {
    e.method = QStringLiteral("3");
    e.cardNumber = QStringLiteral("1234-5678-9012-3456");
  });
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("302"), states), u"3|2|");  // terminated stays so
  // Customer 303 has no row yet. Method 4 needs no number to go with it, so the first save already
  // sets SLCMS81 to 1.
  save(QStringLiteral("303"), [](MemberEntry& e) { e.method = QStringLiteral("4"); });
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("303"), states), u"4||1");
}

TEST_F(MemberRecordTest, LoadingShowsWordsAndDefaults) {
  // Nothing is stored for 401, so all the values checked below are defaults made from the caller
  // and the pinned date.
  const MemberEntry fresh = load(QStringLiteral("401"));
  EXPECT_FALSE(fresh.stored);
  // The month after the given date: 20 May 2024 gives 2024.06.
  EXPECT_EQ(fresh.startMonth, u"2024.06");
  EXPECT_EQ(fresh.endMonth, u"2099.12");
  EXPECT_EQ(fresh.virtHolder, u"홍길동");
  EXPECT_EQ(fresh.noticeMobile, u"010-1234-5678");
  EXPECT_EQ(fresh.virtBank, u"");
  // The third argument can bring a bank for the virtual account. The helper passes it empty, which
  // is why the bank was blank just above.
  EXPECT_EQ(loadMemberEntry(dataFolder(), caller(QStringLiteral("401")), {QStringLiteral("Y"), QStringLiteral("20 우리")})
                .virtBank,
            u"20 우리");

  // The row mixes values that are used with values that must be passed over: two dates, a "-" for
  // the mobile number and a method 7 that the loader does not know.
  addMember(QStringLiteral("402"), {{"SLCMS21", QStringLiteral("12")}, {"SLCMS22", QStringLiteral("2024.01.02")},
                                    {"SLCMS28", QStringLiteral("2024.03.04")}, {"SLCMS24", QStringLiteral("13")},
                                    {"SLCMS61", QStringLiteral("1")}, {"SLCMS53", QStringLiteral("-")},
                                    {"SLCMS52", QStringLiteral("수신인")}, {"SLCMS51", QStringLiteral("7")}});
  const MemberEntry stored = load(QStringLiteral("402"));
  EXPECT_TRUE(stored.stored);
  EXPECT_EQ(stored.approvalCaption, u"계좌해지");
  // Both SLCMS22 and SLCMS28 are filled; for this row the date shown is the one from SLCMS28.
  EXPECT_EQ(stored.approvalDate, u"2024.03.04");
  EXPECT_EQ(stored.bankStateWord, u"해지회원");
  EXPECT_EQ(stored.latestWord, u"접수");
  EXPECT_EQ(stored.method, u"1");  // an unknown method leaves the first
  EXPECT_EQ(stored.noticeName, u"수신인");
  // A stored "-" counts as no number, so the caller's mobile is shown, while the stored notice
  // name wins over the caller's name.
  EXPECT_EQ(stored.noticeMobile, u"010-1234-5678");
  EXPECT_FALSE(accountEditable(stored));  // a withdrawal is under way
  EXPECT_FALSE(virtualBankEditable(stored));

  // The state N2 is enough by itself to lock the account, with no other field filled.
  addMember(QStringLiteral("403"), {{"SLCMS21", QStringLiteral("N2")}});
  EXPECT_FALSE(accountEditable(load(QStringLiteral("403"))));
  // An error text beside U1 raises the alert but leaves the account open to editing, unlike N2
  // above.
  addMember(QStringLiteral("404"), {{"SLCMS21", QStringLiteral("U1")}, {"SLCMS79", QStringLiteral("E001 오류")}});
  EXPECT_TRUE(load(QStringLiteral("404")).bankStateAlert);
  EXPECT_TRUE(accountEditable(load(QStringLiteral("404"))));
}

TEST_F(MemberRecordTest, MethodChangesAreRefusedWhileAnAccountOrCardIsHeld) {
  // The four rows pair a method with a state that holds it or does not: 11 holds the bank method
  // and N1 does not; card state 3 holds the card method and 2 does not.
  addMember(QStringLiteral("501"), {{"SLCMS51", QStringLiteral("1")}, {"SLCMS21", QStringLiteral("11")}});
  addMember(QStringLiteral("502"), {{"SLCMS51", QStringLiteral("1")}, {"SLCMS21", QStringLiteral("N1")}});
  addMember(QStringLiteral("503"), {{"SLCMS51", QStringLiteral("3")}, {"SLCMS71", QStringLiteral("3")}});
  addMember(QStringLiteral("504"), {{"SLCMS51", QStringLiteral("3")}, {"SLCMS71", QStringLiteral("2")}});
  const QString bank = QStringLiteral("자동이체를 해지하고 나서 수납방식 변경이 가능합니다");
  const QString card = QStringLiteral("신용카드를 해지하고 나서 수납방식 변경이 가능합니다");
  // The check is given the folder and the customer, not an entry, so it judges by the stored row
  // and not by what is typed on a screen.
  EXPECT_EQ(methodChangeRefusal(dataFolder(), QStringLiteral("501"), QStringLiteral("2")), bank);
  // Picking the method already stored is no change, so it passes even for an approved member.
  EXPECT_EQ(methodChangeRefusal(dataFolder(), QStringLiteral("501"), QStringLiteral("1")), u"");
  EXPECT_EQ(methodChangeRefusal(dataFolder(), QStringLiteral("502"), QStringLiteral("2")), u"");
  EXPECT_EQ(methodChangeRefusal(dataFolder(), QStringLiteral("503"), QStringLiteral("4")), card);
  EXPECT_EQ(methodChangeRefusal(dataFolder(), QStringLiteral("504"), QStringLiteral("4")), u"");
  // Customer 599 has no row, so no account or card stands in the way of a method.
  EXPECT_EQ(methodChangeRefusal(dataFolder(), QStringLiteral("599"), QStringLiteral("3")), u"");
}

TEST_F(MemberRecordTest, FieldsTakeTheirPicturesAsTheyAreLeft) {
  struct Case {
    const char* typed;
    // The picture is held by reference, so each case must name a QString that outlives the list. A
    // temporary put here would dangle.
    const QString& picture;
    const char* shown;
  };
  // Bare digits are split by the picture, and a short part is padded: "2024.5" gives 2024.05 and
  // "2024-1-5" gives 2024.01.05. A mask with only its dot left counts as empty, and text that
  // cannot fit, such as the letters in the card number, comes back unchanged.
  const QList<Case> cases{
      {"202512", kMemberMonthPicture, "2025.12"},      // not "2025.02"
      {"2024.5", kMemberMonthPicture, "2024.05"},
      {"    .  ", kMemberMonthPicture, ""},
      {"2025123", kMemberMonthPicture, "2025.123"},    // kept whole, for the save to refuse
      {"20241201", kMemberDatePicture, "2024.12.01"},
      {"2024-1-5", kMemberDatePicture, "2024.01.05"},
      {"2024.12.01", kMemberDatePicture, "2024.12.01"},
      {"1234567812345678", kMemberCardPicture, "1234-5678-1234-5678"},
      {"1234 5678 1234 5678", kMemberCardPicture, "1234-5678-1234-5678"},
      {"1234-abcd", kMemberCardPicture, "1234-abcd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(appliedPicture(QString::fromUtf8(c.typed), c.picture), QString::fromUtf8(c.shown)) << c.typed;
  // One digit is padded to two, but a blank day must stay blank and not become "00".
  EXPECT_EQ(normalizedDay(QStringLiteral("5")), u"05");
  EXPECT_EQ(normalizedDay(QStringLiteral(" ")), u"");
}

TEST_F(MemberRecordTest, ASaveRefusesWhatTheBankOrAPictureCannotHoldAndWritesNothing) {
  // refusalHas is only a part of the message, so the wording around it may change without breaking
  // the case.
  struct Case {
    const char* what;
    std::function<void(MemberEntry&)> change;
    const char* refusalHas;  // "" when the save goes through
  };
  // The changes write into the entry directly, so no picture is applied on the way: "20241201" is
  // refused here although a field would have dotted it. 2024.02.30 and 2025.13 have the right
  // shape but are no real day or month. For the maturity amount, 3,000,000,000 is past a signed
  // 32-bit integer yet fits, and the thirteen digits of 1234567890123 do not.
  const QList<Case> cases{
      {"monthly at the limit", [](MemberEntry& e) { e.monthly = QStringLiteral("9,999,999"); }, ""},
      {"monthly over the limit", [](MemberEntry& e) { e.monthly = QStringLiteral("12,345,678"); }, "9,999,999"},
      {"monthly with a fraction", [](MemberEntry& e) { e.monthly = QStringLiteral("1234.5"); }, "원 단위로 떨어지지"},
      {"maturity past 32 bits", [](MemberEntry& e) { e.maturity = QStringLiteral("3,000,000,000"); }, ""},
      {"maturity beyond its field", [](MemberEntry& e) { e.maturity = QStringLiteral("1234567890123"); }, "12자리를 넘는"},
      {"total paid unreadable", [](MemberEntry& e) { e.totalPaid = QStringLiteral("많이"); }, "납부총액 \"많이\": 금액이 아닙니다"},
      {"contract date unpictured", [](MemberEntry& e) { e.contractDate = QStringLiteral("20241201"); }, "9999.99.99"},
      {"contract date impossible", [](MemberEntry& e) { e.contractDate = QStringLiteral("2024.02.30"); }, "9999.99.99"},
      {"start month 13", [](MemberEntry& e) { e.startMonth = QStringLiteral("2025.13"); }, "9999.99"},
      {"card expiry cut", [](MemberEntry& e) { e.cardExpiry = QStringLiteral("2028.1"); }, "9999.99"},
      {"card number without dashes", [](MemberEntry& e) { e.cardNumber = QStringLiteral("1234567812345678"); },
       "####-####-####-####"},
      {"all pictured", [](MemberEntry& e) {
         e.contractDate = QStringLiteral("2024.12.01");
         e.cardNumber = QStringLiteral("1234-5678-1234-5678");
         e.cardExpiry = QStringLiteral("2028.12");
       }, ""},
  };
  // Customers start at 601 and have no rows beforehand, so a missing row afterwards proves that a
  // refused save wrote nothing.
  int n = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString customer = QString::number(++n);
    const MemberSave saved = save(customer, c.change);
    const QString refusalHas = QString::fromUtf8(c.refusalHas);
    // The empty text needs its own branch: every string contains the empty string, so the check in
    // the other branch would pass whatever the save answered.
    if (refusalHas.isEmpty()) {
      EXPECT_TRUE(saved.ok()) << saved.refusal.toStdString();
      EXPECT_NE(memberAsPeerReads(customer, {QStringLiteral("SLCMS01")}), u"");
    } else {
      EXPECT_TRUE(saved.refusal.contains(refusalHas)) << saved.refusal.toStdString();
      EXPECT_EQ(memberAsPeerReads(customer, {QStringLiteral("SLCMS01")}), u"");  // no row, no payer number taken
    }
  }
  // Exactly one row may hold the full 3000000000; an amount squeezed through 32 bits on its way to
  // the file would not match.
  EXPECT_EQ(rowsWithNumbers("SLCMS.DBF", {QStringLiteral("SLCMS01"), QStringLiteral("SLCMS15")}).filter(u"|3000000000"_s).size(), 1)
      << "the maturity amount is kept whole";
  // A save that fails while its row is written leaves no blank member.
  EXPECT_THROW(save(QStringLiteral("698"), [](MemberEntry& e) { e.remark = QStringLiteral("웃음😀"); }), Failure);
  // The emoji has no CP949 code, and the failure arrives as a thrown Failure, not as a refusal.
  // The member must still not be found afterwards.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("698"), {QStringLiteral("SLCMS01")}), u"");
  // What is already stored is not refused on a save that leaves it.
  addMember(QStringLiteral("699"), {{"SLCMS07", QStringLiteral("12345678")}, {"SLCMS11", QStringLiteral("20241201")}});
  // 12345678 is over the monthly limit and 20241201 lacks its dots, so either would be refused if
  // newly typed. Only the remark differs from the stored row, so the save goes through.
  EXPECT_TRUE(save(QStringLiteral("699"), [](MemberEntry& e) { e.remark = QStringLiteral("메모"); }).ok());
}

TEST_F(MemberRecordTest, AMemberHandedNoUniqueIdGetsOneOfItsOwnAndKeepsTheStoredOne) {
  // The unique id is empty and the fields after the name are left at their defaults.
  const MemberCaller seeker{QString(), QStringLiteral("701"), QStringLiteral("홍길동")};
  MemberEntry entry = loadMemberEntry(dataFolder(), seeker, {});
  EXPECT_EQ(entry.uniqueId, u"CMS701");  // known before the save: a virtual account may be issued first
  ASSERT_TRUE(saveMemberEntry(dataFolder(), seeker, entry).ok());
  const MemberCaller other{QString(), QStringLiteral("702"), QStringLiteral("김철수")};
  // A second member without an id shows that the id is built from the customer number, so the two
  // do not end up sharing one.
  MemberEntry second = loadMemberEntry(dataFolder(), other, {});
  ASSERT_TRUE(saveMemberEntry(dataFolder(), other, second).ok());
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("701"), {QStringLiteral("SLCMS91")}), u"CMS701");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("702"), {QStringLiteral("SLCMS91")}), u"CMS702");

  // A member stored with a blank id takes one on its next save; a stored id stays.
  addMember(QStringLiteral("703"), {{"SLCMS02", QStringLiteral("00000000009")}});
  // The caller offers UID704 for this member, but the row already has an id and that one must win.
  // Member 703 has none and takes the caller's.
  addMember(QStringLiteral("704"), {{"SLCMS91", QStringLiteral("HOST704")}});
  // The empty change still writes the row, which is how the missing id gets filled in.
  save(QStringLiteral("703"), [](MemberEntry&) {});
  save(QStringLiteral("704"), [](MemberEntry&) {});
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("703"), {QStringLiteral("SLCMS91")}), u"UID703");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("704"), {QStringLiteral("SLCMS91")}), u"HOST704");
}

TEST_F(MemberRecordTest, AVirtualAccountBankTypedOnANewMemberIsKept) {
  save(QStringLiteral("801"), [](MemberEntry& e) {
    e.method = QStringLiteral("2");
    e.virtBank = QStringLiteral("20 우리은행");
  });
  // The holder was not typed: it is the default taken from the member's name. SLCMS61 stays blank,
  // because saving a bank does not by itself issue an account.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("801"), {QStringLiteral("SLCMS63"), QStringLiteral("SLCMS65"),
                                                      QStringLiteral("SLCMS61")}),
            u"20 우리은행|홍길동|");
  EXPECT_EQ(load(QStringLiteral("801")).virtBank, u"20 우리은행");
}

// While a request about the member, or about one of its bills, is out, the
// save keeps what the request carries (the account, the card); other
// fields still save. The member's own mark, and a card charge's open row
// on its bill, each refuse.
TEST_F(MemberRecordTest, APaymentFieldAnOpenRequestCarriesIsNotSaved) {
  // SLCMS79 holds a note followed by the mark of an open request, #AB12. The payer number P7 is
  // what ties the member to its bill further down.
  addMember(QStringLiteral("7"), {{"SLCMS02", QStringLiteral("P7")}, {"SLCMS21", QStringLiteral("11")},
                                  {"SLCMS79", QStringLiteral("오류 #AB12")}});
  // The same change is tried three times: under the member's mark, under a bill's open charge, and
  // with neither.
  const auto newCard = [](MemberEntry& e) { e.cardNumber = QStringLiteral("1111-2222-3333-4444"); };
  const MemberSave refused = save(QStringLiteral("7"), newCard);
  EXPECT_TRUE(refused.refusal.contains(QStringLiteral("회원 7"))) << refused.refusal.toStdString();
  EXPECT_TRUE(save(QStringLiteral("7"), [](MemberEntry& e) { e.remark = QStringLiteral("메모"); }).ok());
  // The save kept the mark.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("7"), {QStringLiteral("SLCMS79")}), u"#AB12");

  // Swapping the expected mark for an empty one takes it off, so the next refusal can come only
  // from the charge on the bill.
  swapDocumentMark(dataFolder(), memberDocument(QStringLiteral("7")), QStringLiteral("#AB12"), QString());
  {
    RequestJournal journal(dataFolder(), RequestJournal::Check::None);
    // The bill's lock is taken before its journal row is opened, and the block's end releases it
    // before the last save.
    DocumentLock lock(dataFolder(), QStringLiteral("CARD"), QStringLiteral("202405|P7|000001"));
    // The document key is month, payer number and serial. The save finds it through P7, not
    // through customer number 7, and the refusal writes it as 2024.05 P7-000001.
    JournalEntry charge = journal.open({QStringLiteral("CARD"), QStringLiteral("202405|P7|000001"),
                                        QStringLiteral("charge"), QStringLiteral("2024.05.07 000001"), 10000});
    const MemberSave byBill = save(QStringLiteral("7"), newCard);
    EXPECT_TRUE(byBill.refusal.contains(QStringLiteral("청구 2024.05 P7-000001"))) << byBill.refusal.toStdString();
    // Closing the row as unsent ends the request, after which the same card change is accepted.
    journal.closeUnsent(charge, QStringLiteral("보내지 않음"));
  }
  EXPECT_TRUE(save(QStringLiteral("7"), newCard).ok());
}

// The trace a card booking leaves with the total paid, in SLCMS79 before
// any mark, outlives every writer of the field (the save, a request's mark
// put on and taken off, a note cut to leave it room, a typed look-alike),
// is never read as a mark, and is never shown.
TEST_F(MemberRecordTest, TheTraceOfTheTotalPaidOutlivesEveryWriterOfTheNoteAndIsNeverShown) {
  // The trace begins with ~ and the mark with #; that first character is how the two are told
  // apart in the shared field.
  const QString trace = QStringLiteral("~2FAB"), mark = QStringLiteral("#AB12");
  const QString document = memberDocument(QStringLiteral("8"));
  addMember(QStringLiteral("8"), {{"SLCMS02", QStringLiteral("P8")}, {"SLCMS21", QStringLiteral("11")},
                                  {"SLCMS79", QStringLiteral("오류 ~2FAB")}});
  EXPECT_TRUE(save(QStringLiteral("8"), [](MemberEntry& e) { e.remark = QStringLiteral("메모"); }).ok());
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("8"), {QStringLiteral("SLCMS79")}), trace);
  // With only the trace in the field no mark is reported, which is also why the next swap,
  // expecting none, succeeds.
  EXPECT_EQ(readDocumentMark(dataFolder(), document).mark, QString());
  EXPECT_EQ(swapDocumentMark(dataFolder(), document, QString(), mark), MarkSwap::Done);
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("8"), {QStringLiteral("SLCMS79")}), trace + u' ' + mark);

  // Each 가 takes two bytes, so twenty fill all 40. The tail " ~2FAB #AB12" needs 12, which leaves
  // 28 bytes, or fourteen characters, for the note.
  const QString stored = textKeepingMark(QString(20, u'가'), trace + u' ' + mark, 40);
  EXPECT_EQ(stored, QString(14, u'가') + u' ' + trace + u' ' + mark);
  // What is left for showing is the cut note alone, without trace, mark or the spaces between
  // them.
  EXPECT_EQ(textWithoutMark(stored), QString(14, u'가'));
  EXPECT_EQ(std::pair(traceIn(stored), markIn(stored)), std::pair(trace, mark));
  // The typed ~9ZZZ looks like a trace, so it is dropped and the real one put in its place.
  EXPECT_EQ(textKeepingMark(QStringLiteral("메모 ~9ZZZ"), trace, 40), QStringLiteral("메모 ~2FAB"));

  // Taking the mark off must leave the field exactly as it was before the mark went on.
  EXPECT_EQ(swapDocumentMark(dataFolder(), document, mark, QString()), MarkSwap::Done);
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("8"), {QStringLiteral("SLCMS79")}), trace);
}

}  // namespace
