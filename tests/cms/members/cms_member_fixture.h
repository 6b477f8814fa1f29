#pragma once

#include "cms/members/records/cms_member_tables.h"
#include "foundation/routines/text_routines.h"
#include "tests/placement/ledger/ledger_fixture.h"

#include <QDate>

// A program folder that is also the data folder, with the CMS member
// tables in their layouts.
class CmsMemberFolderTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerCmsMemberTables();
    for (const char* file : {"SLCMS.DBF", "SLCMSP.DBF", "SLCMSH.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }

  // Appends a member with customer number customer (right-aligned in 10)
  // and the further fields given; deleted when asked.
  static qint64 addMember(const QString& customer, const QList<std::pair<const char*, QString>>& more = {},
                          bool deleted = false) {
    QList<std::pair<const char*, QString>> values{{"SLCMS01", xPadLeft(customer, 10)}};
    values.append(more);
    return addRow("SLCMS.DBF", values, deleted);
  }

  // The texts of fields of the member with customer number customer, as
  // python3-dbf reads them (trimmed), joined by "|"; "" when absent.
  static QString memberAsPeerReads(const QString& customer, const QStringList& fields) {
    for (const QString& row : rowsAsPeerReads("SLCMS.DBF", QStringList{QStringLiteral("SLCMS01")} + fields))
      if (row.startsWith(u'+') && row.section(u'|', 0, 0).mid(1) == customer) return row.section(u'|', 1);
    return {};
  }

  // The rows of file as python3-dbf reads them, as rowsAsPeerReads, with
  // numbers in decimal (blank numbers empty).
  static QStringList rowsWithNumbers(const char* file, const QStringList& fields) {
    const QJsonDocument dump = peerDump(file);
    QList<qsizetype> columns;
    for (const QString& field : fields) {
      qsizetype column = 0;
      while (column < dump["fields"].toArray().size() && dump["fields"][column][0] != field) ++column;
      columns.append(column);
    }
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      QStringList values;
      for (const qsizetype column : columns) values.append(row[u"values"][column].toVariant().toString().trimmed());
      rows.append((row[u"deleted"].toBool() ? u'-' : u'+') + values.join(u'|'));
    }
    return rows;
  }

  static QString today(const char* format) { return QDate::currentDate().toString(QString::fromLatin1(format)); }
};
