// The table file's bytes: what create() and writes put on disk, what other
// writers' tables look like to us, and what is refused as not a table.

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/support/failure_kind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using dbf::FieldDef;
using dbf::Table;

// A file that cannot be opened reads as an empty array, just as an empty file does, so a caller
// has to check the size or compare with expected bytes to tell that something was there.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this helper: when the open fails, the test is marked failed but
// the caller goes on. Truncating lets the loops below write one case after another to the same
// path, and the QFile closes on return, so the bytes are out before a Table opens them.
void headerWriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// A table as another dBASE writer lays it out: descriptors, then extra
// header bytes, then the rows as given.
QByteArray foreignTable(quint8 version, const QList<FieldDef>& fields, const QList<QByteArray>& rows,
                        int extraHeaderBytes = 0, bool terminator = true) {
  // All 32 bytes start as zero, and those not set below stay so, among them the date at 1 to 3 and
  // the code page mark at 29; a test that needs a mark patches it in afterwards.
  QByteArray head(32, '\0');
  head[0] = char(version);
  // The one byte is the deletion flag ahead of the fields: widths 4, 3 and 4 give a record of 12.
  int recordLength = 1;
  for (const FieldDef& field : fields) {
    QByteArray descriptor(32, '\0');
    // Latin-1 gives one byte per character, so as many bytes go in as come out and the descriptor
    // stays 32 long, with the rest of the name NUL-padded.
    descriptor.replace(0, field.name.size(), field.name.toLatin1());
    descriptor[11] = field.type;
    descriptor[16] = char(field.width);
    descriptor[17] = char(field.decimals);
    head += descriptor;
    recordLength += field.width;
  }
  if (terminator) head += '\x0D';
  head += QByteArray(extraHeaderBytes, '\0');
  // Counts and lengths go in last because the header's size is known only once terminator and
  // extra bytes are on. Three fields, the terminator and 263 extra bytes make 32 + 96 + 1 + 263 =
  // 392, which is where the rows start.
  qToLittleEndian<quint32>(quint32(rows.size()), head.data() + 4);
  qToLittleEndian<quint16>(quint16(head.size()), head.data() + 8);
  qToLittleEndian<quint16>(quint16(recordLength), head.data() + 10);
  return head + rows.join();
}

class HeaderTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
  // Each test gets its own fixture and so its own empty folder, removed with the fixture; this is
  // what lets tests check the complete list of files left behind.
  QTemporaryDir m_dir;
};

TEST_F(HeaderTest, CreateWritesStandardHeaderDescriptorsAndMarkers) {
  Table::create(path(QStringLiteral("SLB.DBF")),
                {{QStringLiteral("SLB01"), 'C', 2, 0}, {QStringLiteral("SLB11"), 'N', 9, 2},
                 {QStringLiteral("SLB09"), 'M', 10, 0}, {QStringLiteral("DAY"), 'D', 0, 0},
                 {QStringLiteral("OK"), 'L', 1, 0}});
  QByteArray bytes = fileBytes(path(QStringLiteral("SLB.DBF")));
  // Header, five descriptors and the terminator: 193 bytes.
  const int headerLength = 32 + 5 * 32 + 1;
  // Flag byte plus field widths, 31 in all; DAY counts as 8 although it was given width 0.
  const int recordLength = 1 + 2 + 9 + 10 + 8 + 1;
  // Fatal on purpose: the checks after it index into the array, which must not be shorter than
  // this. The one byte past the header is the end mark, as there are no rows yet.
  ASSERT_EQ(bytes.size(), headerLength + 1);
  EXPECT_EQ(quint8(bytes[0]), 0x83);  // a memo field
  const QDate today = QDate::currentDate();
  // The year is one byte counted from 1900, so 2024 is stored as 124.
  EXPECT_EQ(quint8(bytes[1]), today.year() - 1900);
  EXPECT_EQ(quint8(bytes[2]), today.month());
  EXPECT_EQ(quint8(bytes[3]), today.day());
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 0u);
  EXPECT_EQ(quint8(bytes[29]), 0x79);  // Korean Windows text, for readers that look
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 8), headerLength);
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 10), recordLength);
  // Offset 64 skips the header and the first descriptor, which leaves SLB11's.
  const QByteArray second = bytes.mid(64, 32);
  // The length is spelled out because a QByteArray made from a bare literal would end at the first
  // NUL.
  EXPECT_EQ(second.left(11), QByteArray("SLB11\0\0\0\0\0\0", 11));
  EXPECT_EQ(second[11], 'N');
  EXPECT_EQ(second[16], 9);
  EXPECT_EQ(second[17], 2);
  // Byte 144, the width byte of the fourth descriptor, DAY.
  EXPECT_EQ(bytes.mid(32 + 3 * 32 + 16, 1), QByteArray(1, 8));  // D gets its width
  EXPECT_EQ(bytes[headerLength - 1], '\x0D');
  EXPECT_EQ(bytes[headerLength], '\x1A');
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("SLB.SMT"))));

  // The same file now goes through a Table: one live row with text, one row deleted right after it
  // is appended. The bytes are read again only after close().
  Table table;
  table.setFolder(m_dir.path());
  table.setTableName(QStringLiteral("SLB.DBF"));
  table.open();
  table.append();
  table.setText(u"SLB01", u"가");
  table.append();
  table.deleteRecord();
  table.close();
  bytes = fileBytes(path(QStringLiteral("SLB.DBF")));
  // 193 + 2 * 31 + 1 = 256: the end mark has moved behind the rows, and there is still just one.
  ASSERT_EQ(bytes.size(), headerLength + 2 * recordLength + 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 2u);
  EXPECT_EQ(bytes.mid(headerLength, 3), QByteArray(" \xB0\xA1"));  // live flag, CP949 "가"
  // The second row's flag, at 193 + 31 = 224. A deleted row stays in the file and in the count of
  // 2 above.
  EXPECT_EQ(bytes[headerLength + recordLength], '*');
  EXPECT_EQ(bytes.right(1), QByteArray("\x1A"));
}

TEST_F(HeaderTest, TableWithoutMemoHasVersion03AndNoMemoFile) {
  Table::create(path(QStringLiteral("ILTABLE01.DBF")), {{QStringLiteral("SEQ"), 'C', 3, 0}});
  EXPECT_EQ(quint8(fileBytes(path(QStringLiteral("ILTABLE01.DBF")))[0]), 0x03);
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("ILTABLE01.SMT"))));
}

TEST_F(HeaderTest, RefusesBadFieldListsNamingTheField) {
  struct Case {
    const char* what;
    QList<FieldDef> fields;
    // Text the failure message must contain; held as UTF-8 because one of the names is Korean.
    const char* named;
  };
  const FieldDef ok{QStringLiteral("SLM01"), 'C', 10, 0};
  // In the N case of width 3 with 2 decimals, the point and the decimals fill the whole width and
  // leave no place for a digit before the point.
  const QList<Case> cases = {
      {"no fields", {}, ""},
      {"duplicate without regard to case", {ok, {QStringLiteral("slm01"), 'N', 5, 0}}, "slm01"},
      {"name over 10 characters", {{QStringLiteral("ABCDEFGHIJK"), 'C', 1, 0}}, "ABCDEFGHIJK"},
      {"name starting with a digit", {{QStringLiteral("1ABC"), 'C', 1, 0}}, "1ABC"},
      {"name with a dash", {{QStringLiteral("A-B"), 'C', 1, 0}}, "A-B"},
      {"Korean name", {{QStringLiteral("이름"), 'C', 1, 0}}, "이름"},
      {"unknown type", {{QStringLiteral("X1"), 'X', 1, 0}}, "X1"},
      {"C width 0", {{QStringLiteral("C0"), 'C', 0, 0}}, "C0"},
      {"C width 255", {{QStringLiteral("C255"), 'C', 255, 0}}, "C255"},
      {"N width 21", {{QStringLiteral("N21"), 'N', 21, 0}}, "N21"},
      {"N decimals leave no room", {{QStringLiteral("N3"), 'N', 3, 2}}, "N3"},
      {"decimals on C", {{QStringLiteral("CD"), 'C', 5, 1}}, "CD"},
      {"D width 9", {{QStringLiteral("D9"), 'D', 9, 0}}, "D9"},
      {"M width 4", {{QStringLiteral("M4"), 'M', 4, 0}}, "M4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Table::create(path(QStringLiteral("BAD.DBF")), c.fields);
      // Reached only if create() did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
      EXPECT_TRUE(failure.text().contains(QString::fromUtf8(c.named))) << failure.what();
    }
  }
  // No refusal may leave a file, neither table nor memo. The cases also share one name, so a
  // leftover BAD.DBF would get in the way of the next one.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(HeaderTest, CreateFindsTheFolderWithoutCaseAndKeepsTheCallersSpelling) {
  // The folder on disk is "Coin" and the path asks for "COIN": the files must land in the existing
  // folder, while their own names stay as the caller wrote them.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Coin")));
  Table::create(path(QStringLiteral("COIN/DB202401.DBF")), {{QStringLiteral("SLB09"), 'M', 10, 0}});
  EXPECT_EQ(QDir(path(QStringLiteral("Coin"))).entryList(QDir::Files),
            (QStringList{QStringLiteral("DB202401.DBF"), QStringLiteral("DB202401.SMT")}));
}

TEST_F(HeaderTest, CreateRefusesExistingFilesAndUnusableFoldersLeavingNothing) {
  // The existing file differs from the requested name only in case, and that must be enough to
  // refuse it and leave its content alone.
  headerWriteBytes(path(QStringLiteral("slc.dbf")), "anything");
  // A memo field, so that create() has two files to make and a stray SMT would show up in the
  // listings below.
  const QList<FieldDef> fields{{QStringLiteral("A"), 'M', 10, 0}};
  EXPECT_EQ(failureOf([&] { Table::create(path(QStringLiteral("SLC.DBF")), fields); }), Failure::Kind::IoError);
  EXPECT_EQ(fileBytes(path(QStringLiteral("slc.dbf"))), QByteArray("anything"));
  EXPECT_EQ(failureOf([&] { Table::create(path(QStringLiteral("NOFOLDER/SLC.DBF")), fields); }),
            Failure::Kind::IoError);
  // Lists folders as well, so a NOFOLDER made on the way would be caught too.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("slc.dbf")});

  // A folder no one may write into: /proc even for root.
  EXPECT_EQ(failureOf([&] { Table::create(QStringLiteral("/proc/SLC.DBF"), fields); }), Failure::Kind::IoError);
  // Root is not held back by permission bits, so the read-only folder would prove nothing.
  if (::geteuid() == 0) return;
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("RO")));
  ::chmod(QFile::encodeName(path(QStringLiteral("RO"))).constData(), 0555);
  EXPECT_EQ(failureOf([&] { Table::create(path(QStringLiteral("RO/SLC.DBF")), fields); }), Failure::Kind::IoError);
  EXPECT_TRUE(QDir(path(QStringLiteral("RO"))).isEmpty());
  ::chmod(QFile::encodeName(path(QStringLiteral("RO"))).constData(), 0755);
}

TEST_F(HeaderTest, OpensTablesOfOtherWriters) {
  const QList<FieldDef> fields{{QStringLiteral("NAME"), 'C', 4, 0},
                               {QStringLiteral("QTY"), 'N', 3, 0},
                               {QStringLiteral("RAW"), 'I', 4, 0}};
  // Twelve bytes, as the fields demand: flag, 4 for NAME, 3 for QTY, 4 for RAW. The explicit
  // lengths keep the NULs, which are part of the data.
  const QByteArray row1 = QByteArray(" ab\0\0", 5) + QByteArray(" 12") + QByteArray("\x01\x00\x00\x00", 4);
  const QByteArray row2 = QByteArray("*xyzw  7ABCD");
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The cases move the start of the rows: 129 with the terminator alone, 392 with the 263 extra
  // bytes, 128 without a terminator. The same checks must hold for each.
  const QList<Case> cases = {
      {"dBASE IV, end marker", foreignTable(0x8B, fields, {row1, row2}) + '\x1A'},
      {"version 0xF5, no end marker", foreignTable(0xF5, fields, {row1, row2})},
      {"version 0x30 with 263 bytes after the descriptors", foreignTable(0x30, fields, {row1, row2}, 263)},
      {"no terminator", foreignTable(0x03, fields, {row1, row2}, 0, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headerWriteBytes(path(QStringLiteral("OTHER.DBF")), c.bytes);
    Table table;
    table.setFolder(m_dir.path());
    // The file was written as OTHER.DBF; the lower-case name has to find it.
    table.setTableName(QStringLiteral("other.dbf"));
    // Lives until the end of this round, so that skip() stops on the deleted second row instead of
    // passing over it.
    dbf::ShowDeletedRows show;
    table.open();
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.fields().value(2), (FieldDef{QStringLiteral("RAW"), 'I', 4, 0}));
    EXPECT_EQ(table.text(u"name"), QStringLiteral("ab  "));  // NUL padding reads as blanks
    EXPECT_EQ(table.number(u"QTY"), 12);
    // Row 1 holds control bytes and NULs here, so only the length is checked; row 2 has letters in
    // the same field and is compared in full.
    EXPECT_EQ(table.text(u"RAW").size(), 4);
    table.skip();
    EXPECT_TRUE(table.isDeleted());
    EXPECT_EQ(table.text(u"RAW"), QStringLiteral("ABCD"));
    table.skip();
    EXPECT_TRUE(table.eof());
  }
}

TEST_F(HeaderTest, ATableOfAnotherWriterKeepsItsCodePageMarkThroughWritesAndPack) {
  const QList<FieldDef> fields{{QStringLiteral("NAME"), 'C', 4, 0}};
  QByteArray bytes = foreignTable(0x03, fields, {QByteArray(" abc"), QByteArray("*xyz")}) + '\x1A';
  bytes[29] = char(0x57);  // the ANSI mark of another writer
  headerWriteBytes(path(QStringLiteral("OTHER.DBF")), bytes);
  Table table;
  table.setFolder(m_dir.path());
  table.setTableName(QStringLiteral("OTHER.DBF"));
  table.setExclusive(true);
  table.open();
  table.append();
  table.setText(u"NAME", u"가");
  table.commit();
  table.pack();
  table.close();
  bytes = fileBytes(path(QStringLiteral("OTHER.DBF")));
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 2u);
  // Not the 0x79 that create() writes: a header rewritten by append, commit or pack has to carry
  // over the mark it found.
  EXPECT_EQ(quint8(bytes[29]), 0x57);
}

TEST_F(HeaderTest, RefusesWhatIsNotATable) {
  const QList<FieldDef> fields{{QStringLiteral("NAME"), 'C', 4, 0}};
  QByteArray wrongLength = foreignTable(0x03, fields, {});
  // The fields add up to 1 + 4 = 5. The high byte at 11 is already zero, so the header now claims
  // records of 9.
  wrongLength[10] = 9;
  QByteArray damagedDescriptor = foreignTable(0x03, fields, {});
  // Byte 43, the type of the first and only field.
  damagedDescriptor[32 + 11] = '\0';
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The cut at 20 falls inside the 32-byte header, the one at 50 inside the first descriptor,
  // which spans bytes 32 to 63. The case without fields gets 32 blanks after its 33 header bytes,
  // so it is not short of data as well.
  const QList<Case> cases = {
      {"empty file", {}},
      {"a text file", "This is not a table, but it is long enough to hold a header."},
      {"header cut short", foreignTable(0x03, fields, {}).left(20)},
      {"descriptors cut short", foreignTable(0x03, fields, {}).left(50)},
      {"record length not the fields'", wrongLength},
      {"damaged descriptor", damagedDescriptor},
      {"no fields", foreignTable(0x03, {}, {}) + QByteArray(32, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headerWriteBytes(path(QStringLiteral("BAD.DBF")), c.bytes);
    Table table;
    table.setFolder(m_dir.path());
    table.setTableName(QStringLiteral("BAD.DBF"));
    try {
      table.open();
      ADD_FAILURE() << "opened";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::Corruption);
      EXPECT_TRUE(failure.text().contains(QStringLiteral("BAD.DBF"))) << failure.what();
    }
    // A failed open() must leave the table closed, not half open.
    EXPECT_FALSE(table.isOpen());
  }
}

TEST_F(HeaderTest, MissingTableIsNotFound) {
  Table table;
  table.setFolder(m_dir.path());
  table.setTableName(QStringLiteral("NONE.DBF"));
  // The folder exists and only the file is missing; that is a kind of its own, apart from the
  // Corruption reported for a file that is there but is no table.
  EXPECT_EQ(failureOf([&] { table.open(); }), Failure::Kind::NotFound);
}

}  // namespace
