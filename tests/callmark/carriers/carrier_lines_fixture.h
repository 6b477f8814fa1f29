/*
 * Prepares the tables, secrets and account settings a call window starts from, and reads the call
 * log back for comparison. SetUp makes the tables and stores the secrets; a test then calls
 * writeAccounts before it starts the window or its receivers, since that file carries the bridges'
 * addresses. The log is opened anew at each reading, so a test can poll it while the window
 * writes.
 */
#pragma once

// The call window's carrier lines over carrier bridges the test plays.
#include "callmark/settings/raised_text.h"
#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/carriers/fake_carrier_bridge.h"

#include <QList>
#include <QString>

// logRows fills this by position and every field is a string, so a changed order here would still
// compile but mix up the columns.
struct LogRow {
  QString date, time, number, line, memo, buffer, status, key, name;
};

class CarrierLinesTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    secrets().setValue(QStringLiteral("CallerKtAuthKey"), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
    secrets().setValue(QStringLiteral("CallerKtPassword"), QStringLiteral("kt pw"));
    secrets().setValue(QStringLiteral("CallerLgPassword01"), QStringLiteral("lg 1"));
    secrets().setValue(QStringLiteral("CallerLgPassword02"), QStringLiteral("lg2"));
  }

  // SLUSER.INI with the KT account and LG U+ lines 1 and 2 (the second
  // this PC's own), on the test's bridges; SLCALLER.INI with no device.
  void writeAccounts(bool kt, bool lg, const QString& extra = {}) {
    // extra follows the [LGCEN] section, so keys in it belong there unless it opens a section of
    // its own.
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nSiteCode=한국 1\r\n[KT]\r\nUserOK=%1\r\nUserID=%2\r\nBridge=%3\r\n"
                             "[LGCEN]\r\nUserOK=%4\r\nLINE=1\r\nUS01=Y\r\nID01=%5\r\nUS02=Y\r\nID02=%6\r\nBridge=%7\r\n")
                      .arg(kt ? "Y" : "N", raisedText(QStringLiteral("office1")), m_kt.address(), lg ? "Y" : "N",
                           raisedText(QStringLiteral("070-1234-0001")), raisedText(QStringLiteral("070 1234 0002")),
                           m_lg.address()) +
                  extra);
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\nOKCALL=Y\r\nMYCALL=010-9999-0000\r\n"));
  }

  static QList<LogRow> logRows() {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    QList<LogRow> rows;
    // Date, time and memo are kept untrimmed; tests trim the memo themselves.
    for (log.goTop(); !log.eof(); log.skip(1))
      rows.append({log.text(u"CIDDATE"), log.text(u"CIDTIME"), log.text(u"CIDDATA").trimmed(),
                   log.text(u"CIDLINE").trimmed(), log.text(u"CIDMEMO"), log.text(u"CIDBUFF").trimmed(),
                   log.text(u"CIDSTAT").trimmed(), log.text(u"CIDSNUM").trimmed(), log.text(u"CIDNAME").trimmed()});
    return rows;
  }

  // The call keys of the log's rows.
  static QStringList loggedKeys() {
    QStringList keys;
    for (const LogRow& row : logRows()) keys << row.key;
    return keys;
  }

  FakeCarrierBridge m_kt;
  FakeCarrierBridge m_lg;
};

