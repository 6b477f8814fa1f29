/*
 * Drives TVirtComm and checks what it leaves in the DBF tables. QueryDeposits fetches deposit
 * lines from a scripted peer, StoreDeposits turns them into SLCMSP.DBF rows, and ApplyDeposits
 * matches stored rows with the bill files of this and last month, marking both sides paid and
 * raising the member's total. Fetching needs the peer started with its dialogue beforehand, while
 * applying and logging work on the tables alone. Within a test the tables carry the state, so a
 * later TVirtComm meets what an earlier one stored.
 */
#include "cms/members/link/virtual_account_client.h"
#include "foundation/tables/period_tables.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"
#include "tests/support/table_peer.h"


using namespace virtual_service;

class VirtualDepositsTest : public BankLinkTest {
 protected:
  void SetUp() override {
    BankLinkTest::SetUp();
    // CMSBK12 differs between the banks: 11 has 1 and its name reaches the stored deposits, 20 has
    // 0 and the bank text of its deposits stays empty.
    dbf::Table::create(dataPath("SLCMSBK.DBF"), {{QStringLiteral("CMSBK01"), 'C', 2, 0},
                                                 {QStringLiteral("CMSBK02"), 'C', 20, 0},
                                                 {QStringLiteral("CMSBK12"), 'C', 1, 0}});
    addRow("SLCMSBK.DBF", {{"CMSBK01", "11"}, {"CMSBK02", "농협"}, {"CMSBK12", "1"}});
    addRow("SLCMSBK.DBF", {{"CMSBK01", "20"}, {"CMSBK02", "우리"}, {"CMSBK12", "0"}});
    // SLCMS91 is the key that deposit lines are matched on: a line for U5 is stored under customer
    // 5 with P0005.
    addMember(QStringLiteral("5"), {{"SLCMS02", "P0005"}, {"SLCMS91", "U5"}});
  }

  // Fetches the deposit lines through the peer, then stores them.
  void fetchAndStore(const QStringList& lines) {
    QJsonArray steps = accepted();
    for (const QString& line : lines) steps.append(send(line));
    steps.append(send(endLine()));
    startPeer(script({steps}));
    // Each call has its own TVirtComm, so a line repeated in a later call has to be recognised
    // from the stored rows, not from the object's memory.
    TVirtComm comm(notifier());
    comm.Init();
    QString out;
    // A fatal assertion leaves this helper but not the calling test, so after a failed query
    // nothing is stored and the caller's checks still run.
    ASSERT_TRUE(comm.QueryDeposits(QString(), out)) << out.toStdString();
    comm.StoreDeposits();
  }

  // The rows of a table as python3-dbf reads them: the fields' trimmed
  // texts joined by "|", numbers as integers.
  static QStringList rowsOf(const QString& path, const QStringList& fields) {
    const QJsonDocument dump = tableAsPeerDumps(QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), path);
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      QStringList values;
      for (const QString& field : fields) {
        qsizetype column = 0;
        while (dump["fields"][column][0] != field) ++column;
        const QJsonValue value = row[u"values"][column];
        // Anything that is not a number goes through toString, which gives an empty text for a
        // null. An unpaid bill's BCMS98 thus shows as empty, while a stored 0 shows as "0".
        values.append(value.isDouble() ? QString::number(qint64(value.toDouble())) : value.toString().trimmed());
      }
      rows.append(values.join(u'|'));
    }
    return rows;
  }

  // The bill file of month "yyyymm" in its layout, one row per bill
  // (customer, state, due amount).
  void writeBills(const QString& month, const QList<std::tuple<QString, QString, int>>& bills) {
    for (const TableLayout& layout : periodTableLayouts())
      if (layout.name.startsWith(u"BILL/")) {
        ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/BILL")));
        dbf::Table::create(billPath(month), layout.fields);
      }
    dbf::Table table;
    table.setTableName(billPath(month));
    table.open();
    for (const auto& [customer, state, due] : bills) {
      table.append();
      table.setText(u"BCMS01", xPadLeft(customer, 10));
      table.setText(u"BCMS21", state);
      table.setNumber(u"BCMS96", due);
      table.commit();
    }
  }

  static QString billPath(const QString& month) { return dataFolder() + QStringLiteral("/BILL/M") + month + QStringLiteral(".DBF"); }

  static const inline QStringList kHistory{"SLCMSP01", "SLCMSP02", "SLCMSP03", "SLCMSP04", "SLCMSP05", "SLCMSP06",
                                           "SLCMSP07", "SLCMSP08", "SLCMSP11", "SLCMSP12", "SLCMSP13", "SLCMSP51",
                                           "SLCMSP91"};
};

// A cancellation repeats the deposit's line, sequence included, with kind C instead of D.
// Recognising repeats by the sequence alone would drop it, so the two kinds have to be told apart.
TEST_F(VirtualDepositsTest, DepositsAreStoredOnceAndACancellationOnceNegative) {
  const QString first = depositLine(QStringLiteral("U5"), QStringLiteral("D"), QStringLiteral("20261201"),
                                    QStringLiteral("11"), QStringLiteral("79012345678901"), 50000,
                                    QStringLiteral("0000000001"), QStringLiteral("홍길동"));
  const QString stranger = depositLine(QStringLiteral("U9"), QStringLiteral("D"), QStringLiteral("20261201"),
                                       QStringLiteral("20"), QStringLiteral("123456"), 700, QStringLiteral("12        "),
                                       QStringLiteral("누구"));
  const QString cancelled = depositLine(QStringLiteral("U5"), QStringLiteral("C"), QStringLiteral("20261201"),
                                        QStringLiteral("11"), QStringLiteral("79012345678901"), 50000,
                                        QStringLiteral("0000000001"), QStringLiteral("홍길동"));
  // The account is split after three and six digits: 79012345678901 becomes 790-123-45678901, and
  // 123456 becomes 123-456- with nothing after the last dash. U9 belongs to no member, so its row
  // is kept with an empty customer.
  fetchAndStore({first, stranger});
  fetchAndStore({first, stranger});  // listed again: nothing new
  // (the stranger's bank offers no virtual accounts: no bank text)
  EXPECT_EQ(rowsOf(dataPath("SLCMSP.DBF"), kHistory),
            (QStringList{"5|P0005|2026.12.01|13|50000|||0000000001|11 농협|790-123-45678901|홍길동|2|U5",
                         "||2026.12.01|13|700|||12||123-456-|누구|2|U9"}));

  fetchAndStore({cancelled, first});
  fetchAndStore({cancelled});
  EXPECT_EQ(rowsOf(dataPath("SLCMSP.DBF"), kHistory).mid(2),
            (QStringList{"5|P0005|2026.12.01|13|-50000|<입금취소>||0000000001|11 농협|790-123-45678901|홍길동|2|U5"}));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(VirtualDepositsTest, DepositsPayThisOrLastMonthsBillAndCancellationsOfPaidOnesAreCounted) {
  const QDate today = QDate::currentDate();
  // The bill months follow today's date while the deposits below are dated 2026.12.05, so the bill
  // is looked for by the current date and not by the deposit's.
  const QString thisMonth = today.toString(QStringLiteral("yyyyMM"));
  const QString lastMonth = today.addMonths(-1).toString(QStringLiteral("yyyyMM"));
  // Bills in state 10 or 15 take a payment here, those in 12 or 18 do not. Customer 2's bill of
  // this month is already 12, so the 30000 goes to last month's bill in state 15, which becomes
  // 12.
  writeBills(thisMonth, {{"1", "10", 50000}, {"2", "12", 30000}, {"3", "10", 1000}, {"4", "18", 4000}});
  writeBills(lastMonth, {{"2", "15", 30000}, {"4", "15", 4000}});
  auto deposit = [&](const char* customer, int amount, const char* sequence, const char* state = "13") {
    addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QString::fromLatin1(customer), 10)},
                          {"SLCMSP03", QStringLiteral("2026.12.05")},
                          {"SLCMSP04", QString::fromLatin1(state)},
                          {"SLCMSP05", QString::number(amount)},
                          {"SLCMSP08", QString::fromLatin1(sequence)},
                          {"SLCMSP51", QStringLiteral("2")}});
  };
  deposit("1", 50000, "S1");
  deposit("2", 30000, "S2");
  deposit("3", 999, "S3");         // no bill of that amount
  deposit("4", 4000, "S4");        // this month's bill carried over, last month's open
  deposit("7", 20000, "S7", "11"); // applied earlier ...
  deposit("7", -20000, "S7");      // ... and cancelled since
  deposit("8", -500, "S8");        // cancelled, never applied
  addMember(QStringLiteral("1"));
  // Member 2 starts with 70000, so the 30000 must be added to it, giving 100000; member 1 starts
  // without a total and ends at 50000.
  addMember(QStringLiteral("2"), {{"SLCMS16", "70000"}});

  TVirtComm comm(notifier());
  comm.Init();
  comm.ApplyDeposits();
  EXPECT_EQ(comm.appliedCount(), 3);
  // Customer 7's 20000 in state 11 with the -20000 beside it is the one counted; the -500 of
  // customer 8 has no applied deposit to go with.
  EXPECT_EQ(comm.cancelledAppliedCount(), 1);

  const QString thisLabel = today.toString(QStringLiteral("yyyy.MM"));
  const QString lastLabel = today.addMonths(-1).toString(QStringLiteral("yyyy.MM"));
  EXPECT_EQ(rowsOf(dataPath("SLCMSP.DBF"), {"SLCMSP01", "SLCMSP04", "SLCMSP07"}),
            (QStringList{"1|11|" + thisLabel, "2|11|" + lastLabel, "3|13|", "4|11|" + lastLabel, "7|11|", "7|13|",
                         "8|13|"}));
  const QStringList billFields{"BCMS01", "BCMS21", "BCMS22", "BCMS92", "BCMS98"};
  EXPECT_EQ(rowsOf(billPath(thisMonth), billFields),
            (QStringList{"1|12|2026.12.05|S1|50000", "2|12|||", "3|10|||", "4|18|||"}));
  EXPECT_EQ(rowsOf(billPath(lastMonth), billFields),
            (QStringList{"2|12|2026.12.05|S2|30000", "4|12|2026.12.05|S4|4000"}));
  // A deposit applied is paid: the member's total paid grows by it.
  const auto paid = [this] {
    QStringList rows = rowsOf(dataPath("SLCMS.DBF"), {"SLCMS01", "SLCMS16"});
    rows.removeIf([](const QString& row) { return !row.startsWith(u"1|") && !row.startsWith(u"2|"); });
    return rows;
  };
  EXPECT_EQ(paid(), (QStringList{"1|50000", "2|100000"}));
  // Nothing left to apply: nothing changes.
  comm.ApplyDeposits();
  // The counts belong to the latest run and are not running sums: applied falls to 0, and customer
  // 7's pair is found again in the table, giving 1 rather than 2.
  EXPECT_EQ(comm.appliedCount(), 0);
  EXPECT_EQ(comm.cancelledAppliedCount(), 1);
  EXPECT_EQ(paid(), (QStringList{"1|50000", "2|100000"}));
}

// A cancellation takes money back whatever sign its amount is given, and
// nothing of 0 won or less ever pays a bill; a deposit is kept whatever its
// line holds, with a remark for what could not be read.
TEST_F(VirtualDepositsTest, ACancellationOfAnyFormIsStoredNegativeAndNeverPays) {
  const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
  // The due amounts are set to invite a wrong match: 10000 equals the cancelled amount without its
  // sign, and 0 equals the zero deposit of U6.
  writeBills(thisMonth, {{"5", "10", 10000}, {"6", "10", 0}});
  addMember(QStringLiteral("6"), {{"SLCMS02", "P0006"}, {"SLCMS91", "U6"}});
  const auto line = [](const char* id, const char* kind, const char* sequence, const char* amount) {
    QString text = depositLine(QString::fromLatin1(id), QString::fromLatin1(kind), QStringLiteral("20261201"),
                               QStringLiteral("11"), QStringLiteral("79012345678901"), 0, QString::fromLatin1(sequence),
                               QStringLiteral("홍길동"));
    // The amount begins after 1 + 15 + 20 + 1 + 8 + 2 + 15 = 62 characters and is 12 wide. It is
    // put in afterwards because depositLine takes an int, which cannot express these forms.
    return text.replace(62, 12, QString::fromLatin1(amount));
  };
  // Kind X is stored like a cancellation, a minus sign on a D line is kept without a remark, and
  // 1O000, with the letter O, cannot be read and becomes 0 with a remark.
  fetchAndStore({line("U5", "C", "0000000001", "-00000010000"), line("U5", "C", "0000000002", "      -10000"),
                 line("U5", "D", "0000000003", "-10000      "), line("U5", "X", "0000000004", "000000010000"),
                 line("U6", "D", "0000000005", "000000000000"), line("U5", "D", "0000000006", "1O000       ")});
  EXPECT_EQ(rowsOf(dataPath("SLCMSP.DBF"), {"SLCMSP05", "SLCMSP06", "SLCMSP08"}),
            (QStringList{"-10000|<입금취소>|0000000001", "-10000|<입금취소>|0000000002", "-10000||0000000003",
                         "-10000|<입금취소>|0000000004", "0||0000000005", "0|<금액오류>|0000000006"}));

  TVirtComm comm(notifier());
  comm.Init();
  comm.ApplyDeposits();
  EXPECT_EQ(comm.appliedCount(), 0);
  EXPECT_EQ(rowsOf(billPath(thisMonth), {"BCMS01", "BCMS21", "BCMS98"}), (QStringList{"5|10|", "6|10|"}));
}

// Bytes CP949 cannot hold in a deposit line lose no deposit.
TEST_F(VirtualDepositsTest, ADepositWithBytesCp949CannotHoldIsStoredWithThemTurned) {
  QByteArray bytes = cp949::encode(depositLine(QStringLiteral("U5"), QStringLiteral("D"), QStringLiteral("20261201"),
                                               QStringLiteral("11"), QStringLiteral("79012345678901"), 50000,
                                               QStringLiteral("0000000001"), QStringLiteral("홍길동")));
  bytes.replace(84, 2, "\xff\xff");  // the depositor's first character
  QJsonArray steps = accepted();
  // The frame is built by hand and passed as hex, since these bytes are not valid text for send.
  // It holds 0x04, the length with the high byte first, then the line: 84 + 20 = 104 bytes gives
  // 00 68.
  steps.append(QJsonObject{{QStringLiteral("raw"), QString::fromLatin1(
                                                       (QByteArray("\x04") + char(bytes.size() >> 8) + char(bytes.size() & 0xff) + bytes).toHex())}});
  steps.append(send(endLine()));
  startPeer(script({steps}));
  TVirtComm comm(notifier());
  comm.Init();
  QString out;
  ASSERT_TRUE(comm.QueryDeposits(QString(), out)) << out.toStdString();
  comm.StoreDeposits();
  EXPECT_EQ(rowsOf(dataPath("SLCMSP.DBF"), {"SLCMSP05", "SLCMSP06", "SLCMSP13"}),
            QStringList{"50000|<글자대체>|??길동"});
}

TEST_F(VirtualDepositsTest, AnAccountEventIsLoggedForToday) {
  TVirtComm comm(notifier());
  comm.Init();
  // No amount or P number is passed, so those fields stay empty although member 5 has P0005; the
  // date, the month and the sequence 000000 are filled in by the call.
  comm.LogAccountEvent(QStringLiteral("21"), QStringLiteral("U5"), xPadLeft(QStringLiteral("5"), 10),
                       QStringLiteral("11 농협"), QStringLiteral("790-123-45678901"), QStringLiteral("홍길동"));
  EXPECT_EQ(rowsOf(dataPath("SLCMSP.DBF"), kHistory),
            QStringList{"5||" + today("yyyy.MM.dd") + "|21|||" + today("yyyy.MM") +
                        "|000000|11 농협|790-123-45678901|홍길동|2|U5"});
}
