#pragma once

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/dbf/tag.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A table for the index tests: CODE (C 6), NAME (C 10, Hangul or ASCII),
// GRP (C 2) and QTY (N 5), in a temporary folder of its own, and helpers to
// fill it and walk its orders.
namespace indextest {

// Where an index file keeps what the tests of damaged and half-written
// indexes spoil: numbers of its header, and its first tree page.
namespace layout {
constexpr int kPageSize = 4096;
constexpr int kCount = 32;
constexpr int kPageCount = 40;
constexpr int kJournalPage = 64;
constexpr int kJournalPages = 68;
constexpr int kJournalEnd = 72;
constexpr int kFirstRoot = 160;
constexpr int kDefinitions = 1184;
constexpr int kFirstPage = 8192;
}  // namespace layout

// A tag of codes and a unique tag of names.
inline const QList<dbf::TagDef>& codeAndUniqueName() {
  static const QList<dbf::TagDef> tags = {
      {QStringLiteral("CODE"), QStringLiteral("CODE"), {}, false, false},
      {QStringLiteral("UNAME"), QStringLiteral("NAME"), {}, false, true},
  };
  return tags;
}

struct Row {
  QString code;
  QString name;
  QString grp;
  int qty = 0;
  bool deleted = false;
};

class IndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    dbf::Table::create(tablePath(), {{QStringLiteral("CODE"), 'C', 6, 0},
                                     {QStringLiteral("NAME"), 'C', 10, 0},
                                     {QStringLiteral("GRP"), 'C', 2, 0},
                                     {QStringLiteral("QTY"), 'N', 5, 0}});
  }
  void TearDown() override {
    dbf::Environment::setDeletedHidden(true);
    dbf::Environment::setSoftSeek(true);
  }

  QString folder() const { return m_dir.path(); }
  QString tablePath() const { return m_dir.filePath(QStringLiteral("SLC.DBF")); }
  QString indexPath() const { return m_dir.filePath(QStringLiteral("SLC.NSX")); }

  void open(dbf::Table& table, bool exclusive = false) const {
    table.setFolder(folder());
    table.setTableName(QStringLiteral("SLC.DBF"));
    table.setExclusive(exclusive);
    table.open();
  }

  // Appends rows as the program does: lock, set, commit, unlock.
  static void append(dbf::Table& table, const Row& row) {
    table.append();
    table.setText(u"CODE", row.code);
    table.setText(u"NAME", row.name);
    table.setText(u"GRP", row.grp);
    table.setNumber(u"QTY", row.qty);
    if (row.deleted) table.deleteRecord();
    table.commit();
    table.unlockRecord();
  }

  void fill(const QList<Row>& rows) const {
    dbf::Table table;
    open(table);
    for (const Row& row : rows) append(table, row);
  }

  void createTags(const QList<dbf::TagDef>& tags) const {
    dbf::Table table;
    open(table, true);
    for (const dbf::TagDef& tag : tags) table.createTag(tag);
  }

  // Three rows out of code order (3, 1, 2) under the tags on CODE and on
  // unique NAME: the small table the tests of sharing an index start from.
  void fillThreeTaggedRows() const {
    fill({{QStringLiteral("3"), QStringLiteral("Cho"), QStringLiteral("A")},
          {QStringLiteral("1"), QStringLiteral("Ahn"), QStringLiteral("B")},
          {QStringLiteral("2"), QStringLiteral("Baek"), QStringLiteral("A")}});
    createTags(codeAndUniqueName());
  }

  QByteArray indexBytes() const { return bytesOf(indexPath()); }
  void writeIndex(const QByteArray& bytes) const { writeBytes(indexPath(), bytes); }
  QByteArray tableBytes() const { return bytesOf(tablePath()); }
  void writeTable(const QByteArray& bytes) const { writeBytes(tablePath(), bytes); }

  // The record numbers of the current order and filter, first to last.
  static QList<qint64> walk(dbf::Table& table) {
    QList<qint64> seen;
    for (table.goTop(); !table.eof() && seen.size() <= table.recordCount(); table.skip()) seen.append(table.recNo());
    return seen;
  }
  // The same from the last to the first.
  static QList<qint64> walkBack(dbf::Table& table) {
    QList<qint64> seen;
    for (table.goBottom(); !table.eof() && !table.bof() && seen.size() <= table.recordCount(); table.skip(-1))
      seen.append(table.recNo());
    return seen;
  }

  QTemporaryDir m_dir;

 private:
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
};

}  // namespace indextest
