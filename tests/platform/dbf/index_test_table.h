#pragma once

#include "dbf/environment.h"
#include "dbf/table.h"
#include "dbf/tag.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A table for the index tests: CODE (C 6), NAME (C 10, Hangul or ASCII),
// GRP (C 2) and QTY (N 5), in a temporary folder of its own, and helpers to
// fill it and walk its orders.
namespace indextest {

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

  QByteArray indexBytes() const {
    QFile file(indexPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void writeIndex(const QByteArray& bytes) const {
    QFile file(indexPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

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
};

}  // namespace indextest
