// The label readers over real job-seeker and job-offer tables.
#include "placement/ledger/agency_labels.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "tests/placement/ledger/ledger_fixture.h"

namespace {

// Each test stores rows with addRow, opens the table through its seeker or offer opener, and hands
// the open table, a key and a label to the reader under test. Codes are right-aligned to ten
// characters, in the rows and in the keys sought alike. What a key matches depends on the table's
// current order, so the last test changes that order before reading.
class AgencyLabelsTest : public LedgerFolderTest {};

TEST_F(AgencyLabelsTest, SeekerRowFillsTheLabelWithStoredText) {
  // Every column gets a different value, so two label members filled from each other's columns
  // would fail the comparisons below.
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")},
                     {"ILM03", QStringLiteral("홍길동")},
                     {"ILM05", QStringLiteral("남")},
                     {"ILM12", QStringLiteral("02-1")},
                     {"ILM13", QStringLiteral("02-2")},
                     {"ILM14", QStringLiteral("010")},
                     {"ILM09", QStringLiteral("123-456")},
                     {"ILM10", QStringLiteral("서울")},
                     {"ILM11", QStringLiteral("1층")},
                     {"SLM39", QStringLiteral("1")},
                     {"SLM49", QStringLiteral("0")}});
  dbf::Table seekers;
  xOpenILM(dataFolder(), seekers, false, false);

  aDMRecord label;
  // No column of the row supplies this text, so finding it empty afterwards shows that the reader
  // clears a reused label.
  label.Spare3 = QStringLiteral("left over");
  ReadSeekerLabel(seekers, QStringLiteral("         7"), label);
  // The three syllables take 6 bytes as stored, so four blanks follow; the reader hands the text
  // over untrimmed.
  EXPECT_EQ(label.Name, QStringLiteral("홍길동    "));  // padded to the field's 10 bytes
  EXPECT_EQ(label.Sex, QStringLiteral("남"));
  EXPECT_EQ(label.Phone.trimmed(), QStringLiteral("02-1"));
  EXPECT_EQ(label.EmergencyPhone.trimmed(), QStringLiteral("02-2"));
  EXPECT_EQ(label.Mobile.trimmed(), QStringLiteral("010"));
  EXPECT_EQ(label.ZipCode, QStringLiteral("123-456"));
  EXPECT_EQ(label.Address1.trimmed(), QStringLiteral("서울"));
  EXPECT_EQ(label.Address2.trimmed(), QStringLiteral("1층"));
  EXPECT_EQ(label.DMFlag, QStringLiteral("1"));
  EXPECT_EQ(label.SMSFlag, QStringLiteral("0"));
  EXPECT_TRUE(label.Spare3.isEmpty());
}

TEST_F(AgencyLabelsTest, MissingOrDeletedCodeGivesTheBlankLabel) {
  // This row is marked deleted once written, so code 8 is in the file but must read as absent.
  addRow("ILY.DBF", {{"ILY01", QStringLiteral("         8")}, {"ILY03", QStringLiteral("gone")}}, true);
  addRow("ILY.DBF", {{"ILY01", QStringLiteral("         9")},
                     {"ILY03", QStringLiteral("Acme")},
                     {"ILY04", QStringLiteral("여")},
                     {"ILY13", QStringLiteral("T")},
                     {"ILY10", QStringLiteral("E")},
                     {"ILY15", QStringLiteral("M")},
                     {"ILY31", QStringLiteral("Z")},
                     {"ILY32", QStringLiteral("A1")},
                     {"ILY33", QStringLiteral("A2")},
                     {"SLM39", QStringLiteral("1")},
                     {"SLM49", QStringLiteral("1")}});
  dbf::Table offers;
  xOpenILY(dataFolder(), offers, false, false);

  aDMRecord label;
  ReadOfferLabel(offers, QStringLiteral("         9"), label);
  EXPECT_EQ(QStringList({label.Name.trimmed(), label.Sex, label.Phone.trimmed(), label.EmergencyPhone.trimmed(),
                         label.Mobile.trimmed(), label.ZipCode.trimmed(), label.Address1.trimmed(),
                         label.Address2.trimmed(), label.DMFlag, label.SMSFlag}),
            QStringList({"Acme", "여", "T", "E", "M", "Z", "A1", "A2", "1", "1"}));

  // Code 8 is deleted and code 10 was never stored. The label still holds the Acme values when the
  // first is sought, so equality with the blank label proves a miss resets it.
  for (const char* code : {"         8", "        10"}) {
    ReadOfferLabel(offers, QString::fromLatin1(code), label);
    EXPECT_EQ(label, blankLabel()) << code;
  }
  // A blank label is not wholly empty: both flags hold "0".
  EXPECT_EQ(blankLabel().DMFlag, QStringLiteral("0"));
  EXPECT_EQ(blankLabel().SMSFlag, QStringLiteral("0"));
  EXPECT_TRUE(blankLabel().Name.isEmpty());
}

// The reader seeks in whatever order the host selected.
TEST_F(AgencyLabelsTest, SeeksInTheHostsOrder) {
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         1")}, {"ILM03", QStringLiteral("Kim")}});
  dbf::Table seekers;
  xOpenILM(dataFolder(), seekers, false, false);
  // With the name order selected, the code finds nothing although its row exists, while "Kim"
  // finds it. A caller must therefore select the code order before passing a code.
  selectTag(seekers, QStringLiteral("ILM03"));
  aDMRecord label;
  ReadSeekerLabel(seekers, QStringLiteral("         1"), label);
  EXPECT_EQ(label, blankLabel());
  ReadSeekerLabel(seekers, QStringLiteral("Kim"), label);
  EXPECT_EQ(label.Name.trimmed(), QStringLiteral("Kim"));
}

}  // namespace
