#pragma once

// The job ledgers' data folder with SLDOC.DBF and ASDOC.DBF in their
// registered layouts besides, and python3-dbf to write call logs and read
// tables back as another program would.

#include "companies/ledger/company_table_layouts.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/run_program.h"

class AttachmentsTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerCompanyTables();
    for (const char* file : {"SLDOC.DBF", "ASDOC.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }

  // One row as python3-dbf reads it: each field's value (texts trimmed,
  // numbers as texts) and "-" under the name "deleted" for a deleted row.
  using PeerRow = QHash<QString, QString>;

  static QList<PeerRow> peerRows(const char* file) {
    const QJsonDocument dump = peerDump(file);
    const QJsonArray fields = dump["fields"].toArray();
    QList<PeerRow> rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      PeerRow values;
      for (qsizetype i = 0; i < fields.size(); ++i) {
        const QJsonValue value = row[u"values"][i];
        values.insert(fields[i][0].toString(),
                      value.isDouble() ? QString::number(value.toDouble()) : value.toString().trimmed());
      }
      if (row[u"deleted"].toBool()) values.insert(QStringLiteral("deleted"), QStringLiteral("-"));
      rows.append(values);
    }
    return rows;
  }

  // Creates file with python3-dbf, as another program would: character
  // fields of the widths given, and the rows (texts in field order; a row
  // whose first text is "-" is written deleted, without that text).
  // python3-dbf strips the blanks before a text, so the texts are then
  // written again byte for byte, keeping codes right-aligned as the
  // records store them.
  static void writeWithPeer(const char* file, const QList<std::pair<const char*, int>>& fields,
                            const QList<QStringList>& rows) {
    QJsonArray fieldList;
    for (const auto& [name, width] : fields) fieldList.append(QJsonArray{QLatin1String(name), width});
    QJsonArray rowList;
    for (QStringList values : rows) {
      const bool deleted = values.first() == u"-";
      if (deleted) values.removeFirst();
      rowList.append(QJsonObject{{"deleted", deleted}, {"values", QJsonArray::fromStringList(values)}});
    }
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromLatin1(kWriteScript), dataPath(file)});
    peer.write(QJsonDocument(QJsonObject{{"fields", fieldList}, {"rows", rowList}}).toJson());
    peer.closeWriteChannel();
    ASSERT_TRUE(finishedProgram(peer));
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  }

 private:
  static constexpr char kWriteScript[] = R"(
import json, struct, sys
import dbf
request = json.load(sys.stdin)
fields, rows = request['fields'], request['rows']
table = dbf.Table(sys.argv[1], '; '.join('%s C(%d)' % (n, w) for n, w in fields), dbf_type='db3', codepage='cp949')
with table.open(dbf.READ_WRITE):
    for row in rows:
        table.append(tuple(row['values']))
        if row['deleted']:
            dbf.delete(table[-1])
with open(sys.argv[1], 'r+b') as f:
    header = f.read(12)
    header_length, record_length = struct.unpack('<HH', header[8:12])
    for i, row in enumerate(rows):
        f.seek(header_length + i * record_length + 1)
        f.write(b''.join(v.encode('cp949').ljust(w)[:w] for v, (n, w) in zip(row['values'], fields)))
)";
};
