// Memo fields and the .SMT file: growth, shrinking, reopening, and memo
// pointers or blocks that cannot be trusted.

#include "platform/dbf/memo_file.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using dbf::MemoFile;
using dbf::Table;

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Table::create(path(QStringLiteral("NOTE.DBF")),
                  {{QStringLiteral("CODE"), 'C', 4, 0}, {QStringLiteral("MEMO1"), 'M', 10, 0}});
    m_table.setFolder(m_dir.path());
    m_table.setTableName(QStringLiteral("NOTE.DBF"));
    m_table.open();
  }

  QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
  qint64 memoSize() const { return QFileInfo(path(QStringLiteral("NOTE.SMT"))).size(); }
  // Field 1 is MEMO1, counting from zero. The raw ten bytes show whether a write reused its block
  // or moved, which the text alone cannot tell.
  QByteArray pointer() const { return m_table.recordBytes().sliced(m_table.fieldOffset(1), 10).toByteArray(); }

  // Overwrites bytes of a file at offset, as damage would.
  void damage(const QString& name, qint64 offset, const QByteArray& bytes) {
    // ReadWrite keeps the rest of the file, where WriteOnly would truncate it. Leaving the
    // function closes the file, so the bytes are on disk before the table is reopened.
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(offset);
    file.write(bytes);
  }

  // Leaves the cursor on the new record, so pointer() called next reads that record's memo.
  void appendMemo(const QString& text) {
    m_table.append();
    m_table.setText(u"MEMO1", text);
    m_table.commit();
  }

  // Declared before the table, so it is destroyed after it: the cursor is gone before the folder
  // is removed.
  QTemporaryDir m_dir;
  Table m_table;
};

TEST_F(MemoTest, NewMemoFileHoldsOnlyItsHeaderBlock) {
  QFile file(path(QStringLiteral("NOTE.SMT")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), MemoFile::kBlockSize);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), 1u);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), MemoFile::kBlockSize);
}

TEST_F(MemoTest, MemosGrowShrinkAndSurviveReopening) {
  const QString korean = QStringLiteral("상담 내용: 월요일 오전 면접");
  appendMemo(korean);
  EXPECT_EQ(pointer(), "         1");
  appendMemo(QStringLiteral("second row"));
  EXPECT_EQ(pointer(), "         2");
  const qint64 twoMemos = memoSize();
  // The header block plus one block for each short memo.
  EXPECT_EQ(twoMemos, 3 * MemoFile::kBlockSize);

  m_table.go(1);
  m_table.setText(u"MEMO1", u"짧게");  // fits its block: rewritten in place
  m_table.commit();
  EXPECT_EQ(pointer(), "         1");
  EXPECT_EQ(memoSize(), twoMemos);

  const QString longText = QString(300, u'가');  // 600 bytes: new blocks at the end
  m_table.setText(u"MEMO1", longText);
  m_table.commit();
  // Blocks 0 to 2 are taken by the header and the two memos, so the long text starts at block 3
  // and adds ten blocks.
  EXPECT_EQ(pointer(), "         3");
  EXPECT_EQ(memoSize(), twoMemos + 10 * MemoFile::kBlockSize);

  m_table.close();
  m_table.open();
  EXPECT_EQ(m_table.text(u"MEMO1"), longText);
  m_table.skip();
  EXPECT_EQ(m_table.text(u"memo1"), QStringLiteral("second row"));

  m_table.setText(u"MEMO1", u"");
  m_table.commit();
  // An empty text is stored as a blank pointer, not as a block with no content.
  EXPECT_EQ(pointer(), "          ");
  EXPECT_EQ(m_table.text(u"MEMO1"), QString());
}

TEST_F(MemoTest, PendingMemoIsSeenOnlyByItsCursorUntilCommitted) {
  appendMemo(QStringLiteral("kept"));
  m_table.setText(u"MEMO1", u"pending");
  EXPECT_EQ(m_table.text(u"MEMO1"), QStringLiteral("pending"));
  // The record still points at the committed text; only commit() changes it.
  EXPECT_EQ(pointer(), "         1");
  {
    Table other;
    other.setFolder(m_dir.path());
    other.setTableName(QStringLiteral("NOTE.DBF"));
    other.open();
    EXPECT_EQ(other.text(u"MEMO1"), QStringLiteral("kept"));
  }
  // The emoji has no CP949 form. The refused call must leave the earlier pending text as it was.
  EXPECT_THROW(m_table.setText(u"MEMO1", u"😀"), Failure);
  EXPECT_EQ(m_table.text(u"MEMO1"), QStringLiteral("pending"));
}

TEST_F(MemoTest, ZapEmptiesTheMemoFileAndPackKeepsPointers) {
  appendMemo(QStringLiteral("first"));
  appendMemo(QStringLiteral("second"));
  m_table.go(1);
  m_table.deleteRecord();
  m_table.close();
  // The exclusive setting is made while the table is closed and applies at the next open.
  m_table.setExclusive(true);
  m_table.open();
  m_table.pack();
  ASSERT_EQ(m_table.recordCount(), 1);
  EXPECT_EQ(m_table.text(u"MEMO1"), QStringLiteral("second"));
  m_table.zap();
  EXPECT_EQ(memoSize(), MemoFile::kBlockSize);
  appendMemo(QStringLiteral("after zap"));
  // Zap cut the file back to its header, so block numbers start again at 1.
  EXPECT_EQ(pointer(), "         1");
}

TEST_F(MemoTest, UntrustworthyPointersAndBlocksAreCorruptionNamingTheTable) {
  appendMemo(QStringLiteral("a memo of some length"));
  m_table.close();
  const qint64 row = 32 + 2 * 32 + 1;
  // The header is 32 bytes, 32 for each of two fields and one terminator, so row 1 starts at 97.
  // Past its deletion mark and the four bytes of CODE, the pointer is at 102.
  const qint64 pointerAt = row + 1 + 4;
  struct Case {
    const char* what;
    QString file;
    qint64 offset;
    QByteArray bytes;
  };
  const QList<Case> cases = {
      {"pointer past the end", QStringLiteral("NOTE.DBF"), pointerAt, "      9999"},
      {"pointer not a number", QStringLiteral("NOTE.DBF"), pointerAt, "     12x45"},
      {"pointer beyond 32 bits", QStringLiteral("NOTE.DBF"), pointerAt, "9999999999"},
      {"length beyond the file", QStringLiteral("NOTE.SMT"), MemoFile::kBlockSize + 4, "\xFF\xFF\xFF\x7F"},
      {"not the start of a memo", QStringLiteral("NOTE.SMT"), MemoFile::kBlockSize, "\x07\x00\x00\x00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::copy(path(c.file), path(c.file + QStringLiteral(".bak")));
    damage(c.file, c.offset, c.bytes);
    // Outside the try: opening must succeed, and the damage shows only when the memo is read.
    m_table.open();
    try {
      m_table.text(u"MEMO1");
      ADD_FAILURE() << "read";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::Corruption);
      EXPECT_TRUE(failure.text().contains(QStringLiteral("NOTE.DBF"))) << failure.what();
    }
    // Writing a new text over a damaged memo gives it fresh blocks.
    m_table.setText(u"MEMO1", u"healed");
    m_table.commit();
    EXPECT_EQ(m_table.text(u"MEMO1"), QStringLiteral("healed"));
    m_table.close();
    // Neither rename nor copy in QFile overwrites an existing file, so the damaged one goes first,
    // and the rename frees the .bak name for the next case.
    QFile::remove(path(c.file));
    QFile::rename(path(c.file + QStringLiteral(".bak")), path(c.file));
  }
}

TEST_F(MemoTest, MissingOrForeignMemoFile) {
  appendMemo(QStringLiteral("text"));
  m_table.close();
  QFile::rename(path(QStringLiteral("NOTE.SMT")), path(QStringLiteral("NOTE.OLD")));
  m_table.open();  // the table still opens: its other fields are readable
  // CODE was never set, and its text comes back at full width, untrimmed.
  EXPECT_EQ(m_table.text(u"CODE"), QStringLiteral("    "));
  try {
    m_table.text(u"MEMO1");
    ADD_FAILURE() << "read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
  }
  m_table.close();

  QFile foreign(path(QStringLiteral("note.smt")));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write(QByteArray(512, '\0'));
  foreign.close();
  // Unlike a missing memo file, one with a zeroed header stops the open itself.
  try {
    m_table.open();
    ADD_FAILURE() << "opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::Corruption);
  }
}

}  // namespace
