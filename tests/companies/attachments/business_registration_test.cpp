// Business registrations: company 7, CMS member 7 and job offer 7 keep
// three rows through the dialog, the offer's delete and its restore.
#include "companies/attachments/business_registration_dialog.h"
#include "tests/companies/attachments/attachments_fixture.h"
#include "office/callbacks/record_callbacks.h"
#include "foundation/edit/masked_edit.h"
#include "placement/ledger/dependant_delete.h"
#include "foundation/widgets/message_boxes.h"

#include <QTest>
#include <QGroupBox>
#include <QLabel>

namespace {

// Saves registrations through the dialog and reads ASDOC.DBF back with a separate program, so a
// mistake shared by the program's own writing and reading would show. Rows are told apart by
// number and owner kind together: "C", "M" or blank for an offer. The first test follows one row
// from proposals to a second opening; the other takes three owners of the same number through
// saves, a delete and a restore. The number is right-aligned in ten characters, as the tables
// store it.
const QString kBusinessRegistrationSeven = QStringLiteral("         7");

// RecordCallbacks needs screens to be built, but the restore tested here opens none, so the jumps
// do nothing and a search finds no business.
class NoScreens : public RecordScreens {
 public:
  void jumpToCompany(QObject*, const QString&, const QString&, const QString&) override {}
  void jumpToSeeker(QObject*, const QString&, const QString&, const QString&) override {}
  void jumpToOffer(QObject*, const QString&, const QString&, const QString&) override {}
  std::optional<BusinessRegistration> searchBusiness() override { return std::nullopt; }
};

class BusinessRegistrationTest : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    // Deleting and restoring an offer reaches past ASDOC.DBF into its dependants, so their tables
    // must be there; the SLMS.DBF row is checked below.
    for (const char* file : {"SLFAM.DBF", "SLMS.DBF"}) createDependantTable(file, 11);
  }

  // Opens the dialog for owner kind, lets fill change it, and saves.
  static void saveThroughDialog(const QString& kind, const QString& tradeName) {
    TFormSLSaup dialog;
    // Owner number and kind are set before show(), after which the dialog already displays the
    // matching row or the proposals.
    dialog.OwnerNo = kBusinessRegistrationSeven;
    dialog.OwnerKind = kind;
    dialog.show();
    dialog.edit("xEdit03")->setText(tradeName);
    dialog.edit("xEdit12")->setText(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(dialog.saveRegistration());
  }

  // "kind:trade name" of each row, "-" before a deleted one.
  static QStringList registrations() {
    QStringList rows;
    // Deleted rows are listed too, in file order. A deleted offer's row reads "-:구인처2", because
    // its kind is blank.
    for (const PeerRow& row : peerRows("ASDOC.DBF"))
      rows.append(row.value(QStringLiteral("deleted")) + row["ASDOC35"] + u':' + row["ASDOC03"]);
    return rows;
  }
};

TEST_F(BusinessRegistrationTest, ANewOwnerStartsFromTheProposalsAndThenFromItsRow) {
  // Stands for the whole test, which ends by checking that no box appeared: a wrong check digit is
  // told by a label in the dialog only.
  ScriptedMessageBoxes boxes;
  {
    TFormSLSaup dialog;
    dialog.OwnerNo = kBusinessRegistrationSeven;
    dialog.OwnerKind = QStringLiteral("C");
    dialog.DefName = QStringLiteral(" 한빛 상사 ");
    dialog.DefRep = QStringLiteral("홍길동");
    dialog.DefMobile = QStringLiteral("010-1234-5678");
    dialog.show();
    EXPECT_EQ(dialog.group()->title(), QStringLiteral(" 사업자정보 ( 신규 ) "));
    EXPECT_EQ(dialog.typed().tradeName, QStringLiteral("한빛 상사"));
    EXPECT_EQ(dialog.typed().receiptKind, QStringLiteral("개인"));
    EXPECT_FALSE(dialog.registrationError()->isVisible());

    // Leaving the fields: a wrong check digit is only told, a mobile number
    // gets its dashes.
    dialog.activateWindow();
    // Focus moves between widgets only in an active window. Without this wait the fields would not
    // be left, and the checks made on leaving them would not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.edit("xEdit12")->setFocus();
    dialog.edit("xEdit12")->setText(QStringLiteral("123-45-67890"));
    dialog.edit("xEdit25")->setFocus();
    EXPECT_TRUE(dialog.registrationError()->isVisible());
    dialog.edit("xEdit12")->setFocus();
    // The weights 1, 3, 7, 1, 3, 7, 1, 3, 5 over the first nine digits sum to 165; the tens of the
    // last product, 45, add 4. 169 needs 1 to reach a full ten, so the last digit must be 1 and
    // the 0 above is wrong.
    dialog.edit("xEdit12")->setText(QStringLiteral("123-45-67891"));
    dialog.edit("xEdit34")->setFocus();
    EXPECT_FALSE(dialog.registrationError()->isVisible());
    dialog.edit("xEdit34")->setText(QStringLiteral("999-99-99999"));
    dialog.edit("xEdit25")->setFocus();
    // The second number field has an error label of its own, apart from the one for xEdit12.
    EXPECT_TRUE(dialog.subWorkplaceError()->isVisible());
    dialog.edit("xEdit12")->setText(QStringLiteral("123-45-67890"));
    dialog.edit("xEdit25")->setText(QStringLiteral("01098765432"));
    dialog.edit("xEdit26")->setFocus();
    EXPECT_EQ(dialog.edit("xEdit25")->text(), QStringLiteral("010-9876-5432"));
    // Typed and saved at once with F12, without leaving the field.
    dialog.edit("xEdit25")->setFocus();
    // The field is never left here, yet the row below holds 010-1111-2222, so saving has to add
    // the dashes itself.
    dialog.edit("xEdit25")->setText(QStringLiteral("01011112222"));
    EXPECT_TRUE(dialog.saveRegistration());
  }
  const QList<PeerRow> rows = peerRows("ASDOC.DBF");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["ASDOC01"], u"7");
  EXPECT_EQ(rows[0]["ASDOC35"], u"C");
  EXPECT_EQ(rows[0]["ASDOC12"], u"123-45-67890");  // saved as typed, the wrong check digit too
  EXPECT_EQ(rows[0]["ASDOC25"], u"010-1111-2222");
  EXPECT_EQ(rows[0]["ASDOC31"], u"개인");
  // The last part is empty although a mobile number was saved, so that number does not feed the
  // key.
  EXPECT_EQ(rows[0]["ASDOC65"], u"1234567890,홍길동,한빛상사,");

  TFormSLSaup again;
  again.OwnerNo = kBusinessRegistrationSeven;
  again.OwnerKind = QStringLiteral("C");
  // A proposal that differs from the stored name, to show that an existing row wins over it.
  again.DefName = QStringLiteral("다른 이름");
  again.show();
  EXPECT_EQ(again.group()->title(), QStringLiteral(" 사업자정보 ( 수정 ) "));
  EXPECT_EQ(again.typed().tradeName, QStringLiteral("한빛 상사"));
  EXPECT_EQ(again.typed().registrationNo, QStringLiteral("123-45-67890"));
  EXPECT_EQ(again.typed().subWorkplaceNo, QStringLiteral("999-99-99999"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(BusinessRegistrationTest, CompanyCmsMemberAndOfferOfOneNumberKeepTheirOwnRows) {
  ScriptedMessageBoxes boxes;
  addRow("ILY.DBF", {{"ILY01", kBusinessRegistrationSeven}});
  // The offer's dependant row carries the letter T before the same ten-character number.
  addRow("SLMS.DBF", {{"SLMS01", u'T' + kBusinessRegistrationSeven}});
  saveThroughDialog(QStringLiteral("C"), QStringLiteral("업체"));
  saveThroughDialog(QStringLiteral("M"), QStringLiteral("회원"));
  saveThroughDialog(QString(), QStringLiteral("구인처"));
  // The second save of an owner must change its row in place: five saves leave three rows, in the
  // order of the first saves.
  saveThroughDialog(QStringLiteral("M"), QStringLiteral("회원2"));
  saveThroughDialog(QString(), QStringLiteral("구인처2"));
  EXPECT_EQ(registrations(), QStringList({"C:업체", "M:회원2", ":구인처2"}));

  // The offer goes: its row and its anniversaries, no other owner's row.
  {
    dbf::Table offers;
    offers.setTableName(dataPath("ILY.DBF"));
    offers.open();
    DeleteOfferDependants(kBusinessRegistrationSeven);
    offers.deleteRecord();
  }
  EXPECT_EQ(registrations(), QStringList({"C:업체", "M:회원2", "-:구인처2"}));
  EXPECT_EQ(peerRows("SLMS.DBF")[0].value(QStringLiteral("deleted")), u"-");

  // The company is deleted meanwhile; the offer's restore brings back only
  // what was the offer's.
  {
    dbf::Table companies;
    companies.setTableName(dataPath("ASDOC.DBF"));
    // Opening leaves the table on its first record, which is the company's row because it was
    // saved first; the delete relies on that.
    companies.open();
    companies.deleteRecord();
  }
  NoScreens screens;
  RecordCallbacks callbacks(
      screens, [] { return dataFolder(); }, [](const QString& text) { xShowMsg(text); });
  // The number is passed without its leading blanks, and the right-aligned rows still have to be
  // found.
  EXPECT_TRUE(callbacks.RestoreDeletedOffer(QStringLiteral("7")));
  EXPECT_EQ(registrations(), QStringList({"-C:업체", "M:회원2", ":구인처2"}));
  EXPECT_EQ(peerRows("SLMS.DBF")[0].value(QStringLiteral("deleted")), QString());
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
