#pragma once

#include "platform/dbf/table.h"
#include "tests/support/failure_kind.h"
#include "platform/fs/path_case.h"
#include "tests/support/program_folder_fixture.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_openers.h"

#include <gtest/gtest.h>

// A program folder (PLACEON_HOME) with a data folder beside it, and tables
// made to suit the catalogue's rows: one character field for every field
// that a tag's key names, and three rows whose fields all hold "K1", "K3"
// and "K2", so the first row of an order tells ascending from descending.
class CatalogueTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
  }

  // Without a trailing '/', as the openers take it.
  QString dataFolder() const { return root() + QStringLiteral("/data"); }
  QString dataPath(const QString& fileName) const { return dataFolder() + u'/' + fileName; }

  static QString indexPathOf(const QString& tablePath) {
    return fs::resolveCase(QFileInfo(tablePath).path() + u'/' + QFileInfo(tablePath).completeBaseName() +
                           QStringLiteral(".NSX"));
  }

  static void createTableFor(const QString& path, const QList<dbf::TagDef>& tags) {
    QList<dbf::FieldDef> fields;
    for (const dbf::TagDef& tag : tags)
      for (const QString& name : tag.key.split(u'+')) {
        const dbf::FieldDef field{name.toUpper(), 'C', 6, 0};
        if (!fields.contains(field)) fields.append(field);
      }
    dbf::Table::create(path, fields);
    dbf::Table table;
    table.setTableName(path);
    table.open();
    for (const char* value : {"K1", "K3", "K2"}) {
      table.append();
      for (const dbf::FieldDef& field : fields) table.setText(field.name, QString::fromLatin1(value));
      table.commit();
    }
  }

  // Replaces the table's index by one holding only tag.
  static void replaceIndexWithOneTag(const QString& tablePath, const dbf::TagDef& tag) {
    QFile::remove(indexPathOf(tablePath));
    dbf::Table table;
    table.setTableName(tablePath);
    table.setExclusive(true);
    table.open();
    table.createTag(tag);
  }

  static void writeAutoSaveMode(const QString& home, const char* value) {
    const QString path = home + QStringLiteral("LOG/SLUSER.INI");
    QFile::remove(path);
    if (value) writeFile(path, QStringLiteral("[SERVER]\r\nAutoSaveMode=%1\r\n").arg(QLatin1String(value)));
  }

  // Every opener against its row: with the index missing it builds the
  // row's tags in order and selects the default order; with the index
  // present it only opens (shared: it works while another cursor has the
  // table open, and leaves the index as it was, even when a rebuild is
  // asked for while the table is in use); with the table free, rebuild
  // renews the index exactly on the rows that honour it.
  void checkOpeners(const QList<NamedOpener>& openers, const QList<CatalogueRow>& rows) {
    ASSERT_EQ(openers.size(), rows.size());
    for (const CatalogueRow& row : rows) {
      SCOPED_TRACE(row.fileName.toStdString());
      const auto opener = std::find_if(openers.begin(), openers.end(),
                                       [&](const NamedOpener& o) { return o.fileName == row.fileName; });
      ASSERT_NE(opener, openers.end());
      const QString path = dataPath(row.fileName);
      createTableFor(path, row.tags);

      dbf::Table dataset;
      opener->open(dataFolder(), dataset, false, false);
      ASSERT_TRUE(dataset.isOpen());
      EXPECT_FALSE(dataset.isExclusive());
      EXPECT_EQ(dataset.tags(), row.tags);
      EXPECT_EQ(dataset.order(), row.defaultOrder);
      dataset.goTop();
      const bool descending = row.tags[row.defaultOrder - 1].descending;
      EXPECT_EQ(dataset.text(0), descending ? u"K3    " : u"K1    ");

      const QByteArray index = bytesOf(indexPathOf(path));
      {
        dbf::Table other;
        other.setTableName(path);
        other.open();
        opener->open(dataFolder(), dataset, false, true);
        EXPECT_EQ(bytesOf(indexPathOf(path)), index);
        EXPECT_EQ(dataset.order(), row.defaultOrder);
      }

      dataset.close();
      replaceIndexWithOneTag(path, row.tags.first());
      opener->open(dataFolder(), dataset, false, true);
      EXPECT_EQ(dataset.tags(), row.honoursRebuild ? row.tags : row.tags.mid(0, 1));
    }
  }
};
