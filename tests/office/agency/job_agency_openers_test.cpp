#include "office/agency/job_agency_openers.h"

#include "tests/support/catalogue_fixture.h"

namespace {

class JobAgencyOpenersTest : public CatalogueTest {};

TEST_F(JobAgencyOpenersTest, EveryOpenerBuildsItsTagsInOrderThenOnlyOpens) {
  checkOpeners(jobAgencyOpeners(), jobAgencyCatalogue());

  // With its index deleted, the placements table gets all seventeen tags
  // again, the history its three, with the two-field keys built whole, and
  // lookup tables 18 and 19 both of theirs.
  const struct {
    TableOpener open;
    const char* file;
    const char16_t* tag;
    const char16_t* key;
    int tags;
  } cases[] = {
      {xOpenILS, "ILS.DBF", u"ILS52", u"ILS52+ILS53", 17},
      {xOpenILH, "ILH.DBF", u"ILH02", u"ILH02+ILH03", 3},
      {xOpenILH, "ILH.DBF", u"ILH03", u"ILH03+ILH04", 3},
      {xOpenILM, "ILM.DBF", u"SLM57", u"SLM57", 14},
      {xOpenILTABLE18, "ILTABLE18.DBF", u"DATA", u"DATA", 2},
      {xOpenILTABLE19, "ILTABLE19.DBF", u"SEQ", u"SEQ", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.tag).toStdString());
    QFile::remove(indexPathOf(dataPath(QString::fromLatin1(c.file))));
    dbf::Table dataset;
    c.open(dataFolder(), dataset, false, false);
    EXPECT_EQ(dataset.tags().size(), c.tags);
    const int order = dataset.orderOf(QStringView(c.tag));
    ASSERT_GT(order, 0);
    EXPECT_EQ(dataset.tags()[order - 1].key, QStringView(c.key));
    EXPECT_EQ(dataset.order(), 1);
  }
}

}  // namespace
