#pragma once

// A program folder whose settings name a data folder beside it, with the
// phrase book (SLSMS.DBF) and a contact table in it; SMS provider "5" is
// chosen. Helpers build contact rows and read tables back through
// python3-dbf.

#include "tests/support/catalogue_fixture.h"
#include "messaging/messaging_tables.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "office/callbacks/sms_handover.h"
#include "office/counsellors/counsellor_records.h"
#include "platform/dbf/table.h"
#include "foundation/tables/table_layouts.h"
#include "tests/support/run_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// One row of the contact table: key, name, mobile, fall-back phone, consent.
struct Contact {
  const char* key;
  const char* name;
  const char* mobile;
  const char* phone = "";
  const char* consent = "1";
};

class SmsFolderTest : public CatalogueTest {
 protected:
  void SetUp() override {
    // Secrets go to the store's file in the test's settings folder, never
    // to a desktop keyring.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    CatalogueTest::SetUp();
    registerMessagingTables();
    dbf::Table::create(dataPath(QStringLiteral("SLSMS.DBF")), findTableLayout(u"SLSMS.DBF")->fields);
    dbf::Table::create(contactsPath(), fieldList({"KEY C10", "NAME C20", "MOBILE C20", "PHONE C20", "CONSENT C1"}));
    writeSettings(QStringLiteral("[SMS]\r\nSMS=5\r\n"));
  }

  // The per-PC SLUSER.INI: the data folder, then sms.
  void writeSettings(const QString& sms) {
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()) + sms);
  }

  QString contactsPath() const { return dataPath(QStringLiteral("CONTACTS.DBF")); }

  // The counsellor table ILN.DBF with four counsellors: 101 홍길동
  // 010-1111-2222, 102 김철수 010-3333-4444 (left out of group messages),
  // 103 이영희 "011 555 6666" and 104 박민수 02-123-4567.
  void createCounsellors() {
    registerShellTables();
    dbf::Table::create(dataPath(QStringLiteral("ILN.DBF")), findTableLayout(u"ILN.DBF")->fields);
    dbf::Table table;
    xOpenILN(dataFolder(), table, false, false);
    const struct {
      const char* number;
      const char* name;
      const char* mobile;
      bool leftOut;
    } counsellors[] = {{"101", "홍길동", "010-1111-2222", false},
                       {"102", "김철수", "010-3333-4444", true},
                       {"103", "이영희", "011 555 6666", false},
                       {"104", "박민수", "02-123-4567", false}};
    for (const auto& c : counsellors) {
      table.append();
      CounsellorRecord record;
      record.number = QString::fromUtf8(c.number);
      record.name = QString::fromUtf8(c.name);
      record.mobile = QString::fromUtf8(c.mobile);
      record.leftOutOfGroupSms = c.leftOut;
      writeCounsellor(table, record);
    }
  }

  void addContacts(const QList<Contact>& contacts) {
    dbf::Table table;
    table.setTableName(contactsPath());
    table.open();
    table.setFastMode(true);
    for (const Contact& c : contacts) {
      table.append();
      table.setText(u"KEY", QString::fromUtf8(c.key));
      table.setText(u"NAME", QString::fromUtf8(c.name));
      table.setText(u"MOBILE", QString::fromUtf8(c.mobile));
      table.setText(u"PHONE", QString::fromUtf8(c.phone));
      table.setText(u"CONSENT", QString::fromUtf8(c.consent));
    }
    table.setFastMode(false);
  }

  // A group request over table, by the contact table's field names.
  static TxSMS groupRequest(dbf::Table& table) {
    TxSMS request;
    request.DataSet = &table;
    request.Mode = QStringLiteral("A");
    request.KeyField = QStringLiteral("KEY");
    request.Name1 = QStringLiteral("NAME");
    request.Phone1 = QStringLiteral("MOBILE");
    request.Phone2 = QStringLiteral("PHONE");
    request.FlagField = QStringLiteral("CONSENT");
    return request;
  }

  // The character fields of the rows of path as python3-dbf reads them,
  // without their trailing blanks (memo fields passed over: the peer does
  // not know our memo file); a leading "-" marks a deleted row.
  static QList<QStringList> peerRows(const QString& path, const QStringList& fields) {
    QProcess peer;
    const QString script = QStringLiteral(
        "import sys, json, dbf\n"
        "table = dbf.Table(sys.argv[1], codepage='cp949', ignore_memos=True)\n"
        "with table.open(dbf.READ_ONLY):\n"
        "    rows = [[('-' if dbf.is_deleted(r) else '') + r[sys.argv[2].lower()].rstrip(' ')] +\n"
        "            [r[f.lower()].rstrip(' ') for f in sys.argv[3:]]\n"
        "            for r in table]\n"
        "json.dump(rows, sys.stdout, ensure_ascii=False)\n");
    peer.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script, path} + fields);
    EXPECT_TRUE(finishedProgram(peer));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(peer.readAllStandardOutput()).array()) {
      QStringList cells;
      for (const QJsonValue& cell : row.toArray()) cells << cell.toString();
      rows << cells;
    }
    return rows;
  }
};
