// Seeks read the index without its lock while no writer begins, on a local
// disk: a writer that begins meanwhile sends them back under the lock, and
// what it writes is what they find.

#include "platform/dbf/index_file.h"
#include "tests/platform/dbf/index_test_table.h"

namespace {

using dbf::Table;
using dbf::nsx::IndexFile;
using indextest::IndexTest;

class IndexGlanceTest : public IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    fillThreeTaggedRows();
  }

  IndexFile openIndex() const { return IndexFile::open(indexPath(), dbf::DataFile::Access::ReadWrite); }
};

TEST_F(IndexGlanceTest, AGlanceStandsOnlyWhenNoWriterBeganMeanwhile) {
  {
    // A shared write first, so that the journal has room and an update
    // writes nothing before it commits.
    Table table;
    open(table);
    append(table, {QStringLiteral("4"), QStringLiteral("Kim"), QStringLiteral("B")});
  }
  IndexFile reader = openIndex();
  IndexFile writer = openIndex();
  // Not before the header was read under the lock once.
  EXPECT_FALSE(reader.beginGlance());
  { IndexFile::Reading reading(reader); }
  ASSERT_TRUE(reader.beginGlance());
  EXPECT_TRUE(reader.endGlance());

  ASSERT_TRUE(reader.beginGlance());
  {
    // A writer that holds the lock and has written nothing yet.
    IndexFile::Update update(writer);
    EXPECT_FALSE(reader.endGlance());
    EXPECT_FALSE(reader.beginGlance());
  }
  // Its update dropped: the reader still looks under the lock first.
  EXPECT_FALSE(reader.beginGlance());
  { IndexFile::Reading reading(reader); }
  ASSERT_TRUE(reader.beginGlance());

  // A close with nothing to write (the journal is empty) writes nothing.
  writer.close();
  EXPECT_TRUE(reader.endGlance());
}

TEST_F(IndexGlanceTest, SeeksFindWhatAnotherCursorWroteBetweenThem) {
  Table reader, writer;
  open(reader);
  open(writer);
  reader.setOrder(reader.orderOf(u"CODE"));
  for (int round = 0; round < 2; ++round) {  // the first seek under the lock, the second glancing
    ASSERT_TRUE(reader.seek(u"2"));
    EXPECT_EQ(reader.recNo(), 3);
  }

  writer.go(3);
  writer.setText(u"CODE", QStringLiteral("7"));
  writer.commit();
  writer.unlockRecord();
  EXPECT_FALSE(reader.seek(u"2"));
  EXPECT_EQ(reader.recNo(), 1);  // soft: the next code, "3"
  ASSERT_TRUE(reader.seek(u"7"));
  EXPECT_EQ(reader.recNo(), 3);

  append(writer, {QStringLiteral("5"), QStringLiteral("Kim"), QStringLiteral("B")});
  ASSERT_TRUE(reader.seek(u"5"));
  EXPECT_EQ(reader.recNo(), 4);
  EXPECT_EQ(reader.text(u"NAME").trimmed(), u"Kim");
}

}  // namespace
