// The staff of a company and the customer-master rows of its registered
// members, written through the save of the staff screen and read back with
// python3-dbf.
#include "tests/companies/satellite_fixture.h"

#include "platform/dbf/environment.h"
#include "platform/failure.h"
#include "companies/staff/staff_records.h"
#include "foundation/tables/table_openers.h"

namespace {

const QDate kToday(2024, 5, 6);

class StaffRecordsTest : public SatelliteTest {
 protected:
  void SetUp() override {
    SatelliteTest::SetUp();
    prepareTables();
  }

  // The tables as every test starts from them: an unrelated customer under
  // number 5, and a member of another company under number 8, not
  // registered.
  void prepareTables() {
    m_staff.close();
    m_customers.close();
    for (const char* file : {"SLCMEM", "SLM"}) {
      for (const char* extension : {".DBF", ".NSX"}) QFile::remove(dataPath(QLatin1String(file) + QLatin1String(extension)));
      const QString table = QLatin1String(file) + QStringLiteral(".DBF");
      dbf::Table::create(dataPath(table), findTableLayout(table)->fields);
    }
    addRow("SLM.DBF", {{"SLM05", number(5)}, {"SLM01", QStringLiteral("외부고객")},
                       {"SLM07", QStringLiteral("2020.01.01")}});
    addRow("SLCMEM.DBF", {{"SLCMEM01", number(8)}, {"SLCMEM04", QStringLiteral("이영희")},
                          {"SLCMEM05", kStaffNotRegistered}, {"SLCMEM06", number(2)}});
    xOpenSLCMEM(dataFolder(), m_staff, true, false);
    m_staff.setOrder(m_staff.orderOf(u"SLCMEM06"));
    m_staff.setFilter(staffOfCompanyFilter(kOwner.number));
    xOpenSLM(dataFolder(), m_customers, false, false);
    m_customers.setOrder(m_customers.orderOf(u"SLM05"));
  }

  // Saves member as new, or as a change of the company's first staff row.
  StaffRefusal save(const StaffMember& member, bool change) {
    std::optional<StaffMember> stored;
    if (change) {
      m_staff.goTop();
      stored = readStaffMember(m_staff);
    }
    return saveStaffMember(m_staff, m_customers, kOwner, member, stored, kToday);
  }

  static StaffMember member(int n, const QString& registration) {
    return {n ? QString::number(n) : QString(), QStringLiteral("영업부"), QStringLiteral("과장"),
            QStringLiteral("김 철수"), registration};
  }

  const StaffOwner kOwner{number(3),          QStringLiteral("한빛 상사"), QStringLiteral("463-400"),
                          QStringLiteral("경기 성남시"), QStringLiteral("2층 A-1"), QStringLiteral("031 -777-1234"),
                          QStringLiteral("02  -555-6666")};
  dbf::Table m_staff;
  dbf::Table m_customers;
};

TEST_F(StaffRecordsTest, NextNumberContinuesTheCustomerMaster) {
  EXPECT_EQ(nextStaffNumber(m_customers).next, number(6));

  // A member switched to "안함" keeps the number its deleted row had: the
  // next member is offered the one after it, which the save takes.
  ASSERT_EQ(save(member(6, kStaffRegistered), false), StaffRefusal::None);
  ASSERT_EQ(save(member(6, kStaffNotRegistered), true), StaffRefusal::None);
  const StaffNumbers afterDeleted = nextStaffNumber(m_customers);
  EXPECT_EQ(afterDeleted.last, number(6));
  EXPECT_EQ(save({afterDeleted.next, {}, {}, QStringLiteral("박영수"), kStaffRegistered}, false), StaffRefusal::None);
  EXPECT_EQ(peerColumn(peerRecords("SLM.DBF"), "SLM05"), QStringList({"+5", "-6", "+7"}));

  // The first member ever, with an empty customer master.
  m_customers.close();
  for (const char* file : {"SLM.DBF", "SLM.NSX"}) QFile::remove(dataPath(QString::fromLatin1(file)));
  dbf::Table::create(dataPath(QStringLiteral("SLM.DBF")), findTableLayout(u"SLM.DBF")->fields);
  xOpenSLM(dataFolder(), m_customers, false, false);
  m_customers.setOrder(m_customers.orderOf(u"SLM05"));
  const StaffNumbers first = nextStaffNumber(m_customers);
  EXPECT_EQ(first.last, QStringLiteral("         0"));
  EXPECT_EQ(first.next, QStringLiteral("         1"));
}

// Each case starts from the fixture's tables, saves a member of company 3
// (after storing `before` as new, for a change) and reads both tables back.
TEST_F(StaffRecordsTest, RegistrationKeepsTheCustomerMasterInStep) {
  struct Case {
    const char* what;
    std::optional<StaffMember> before;  // stored first, as new; the case then changes it
    StaffMember typed;
    StaffRefusal refusal;
    QStringList customers;  // SLM05 and SLM01 of every row, "+"/"-" for live/deleted
    QStringList staff;      // SLCMEM01 and SLCMEM05 of every row
  };
  const QString reg = kStaffRegistered;
  const QString no = kStaffNotRegistered;
  const Case cases[] = {
      {"new, registered", {}, member(6, reg), StaffRefusal::None, {"+5 외부고객", "+6 김 철수"}, {"+8 안함", "+6 등록"}},
      {"new, not registered", {}, member(6, no), StaffRefusal::None, {"+5 외부고객"}, {"+8 안함", "+6 안함"}},
      {"new, registered without a number", {}, member(0, reg), StaffRefusal::BlankNumber, {"+5 외부고객"}, {"+8 안함"}},
      {"new, not registered, without a number", {}, member(0, no), StaffRefusal::None, {"+5 외부고객"},
       {"+8 안함", "+ 안함"}},
      {"new, under an unrelated customer's number", {}, member(5, reg), StaffRefusal::DuplicateNumber,
       {"+5 외부고객"}, {"+8 안함"}},
      {"new, under another company's member's number", {}, member(8, reg), StaffRefusal::DuplicateNumber,
       {"+5 외부고객"}, {"+8 안함"}},
      {"new, not registered, under an unrelated customer's number: the customer stays", {}, member(5, no),
       StaffRefusal::None, {"+5 외부고객"}, {"+8 안함", "+5 안함"}},
      {"change to not registered deletes the member's row", member(6, reg), member(6, no), StaffRefusal::None,
       {"+5 외부고객", "-6 김 철수"}, {"+8 안함", "+6 안함"}},
      {"change back to registered writes it again under the number", member(6, no), member(6, reg),
       StaffRefusal::None, {"+5 외부고객", "+6 김 철수"}, {"+8 안함", "+6 등록"}},
      {"change to registered under an unrelated customer's number", member(5, no), member(5, reg),
       StaffRefusal::DuplicateNumber, {"+5 외부고객"}, {"+8 안함", "+5 안함"}},
      {"change of a registered member rewrites its row", member(6, reg),
       {number(6), QStringLiteral("총무부"), QStringLiteral("부장"), QStringLiteral("김철수"), reg},
       StaffRefusal::None, {"+5 외부고객", "+6 김철수"}, {"+8 안함", "+6 등록"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepareTables();
    if (c.before) {
      ASSERT_EQ(save(*c.before, false), StaffRefusal::None);
    }
    EXPECT_EQ(save(c.typed, bool(c.before)), c.refusal);
    m_staff.close();
    m_customers.close();

    const QList<PeerRow> customers = peerRecords("SLM.DBF");
    QStringList customerRows;
    for (const PeerRow& row : customers)
      customerRows << (row.deleted ? u'-' : u'+') + row["SLM05"].trimmed() + u' ' + row["SLM01"].trimmed();
    EXPECT_EQ(customerRows, QStringList(c.customers.begin(), c.customers.end()));
    QStringList staffRows;
    for (const PeerRow& row : peerRecords("SLCMEM.DBF"))
      staffRows << (row.deleted ? u'-' : u'+') + row["SLCMEM01"].trimmed() + u' ' + row["SLCMEM05"].trimmed();
    EXPECT_EQ(staffRows, QStringList(c.staff.begin(), c.staff.end()));
  }
}

// A save stopped by another PC's lock writes nothing, in either table, and
// the same save goes through once the lock is gone.
TEST_F(StaffRecordsTest, ASaveALockStopsWritesNothing) {
  struct Case {
    const char* what;
    std::optional<StaffMember> before;  // stored first, as new; the case then changes it
    StaffMember typed;
    const char* held;     // the table another cursor holds
    bool wholeTable;      // that cursor locks the whole table, else the company's first staff row
    QStringList customers;  // SLM05 of every row, before and after the refused save
    QStringList staff;      // SLCMEM01 and SLCMEM05 of every row after the refused save
  };
  const Case cases[] = {
      {"a change to not registered, the member's row held", member(6, kStaffRegistered), member(6, kStaffNotRegistered),
       "SLCMEM.DBF", false, {"+5", "+6"}, {"+8 안함", "+6 등록"}},
      {"a new registration, the staff table held", {}, member(6, kStaffRegistered), "SLCMEM.DBF", true, {"+5"},
       {"+8 안함"}},
      {"a new registration, the customer master held", {}, member(6, kStaffRegistered), "SLM.DBF", true, {"+5"},
       {"+8 안함", "- "}},
  };
  const auto lockTimeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(50));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepareTables();
    if (c.before) {
      ASSERT_EQ(save(*c.before, false), StaffRefusal::None);
    }
    {
      dbf::Table other;
      other.setTableName(dataPath(QString::fromLatin1(c.held)));
      other.open();
      if (c.wholeTable) {
        other.lockTable();
      } else {
        other.go(2);
        other.lockRecord();
      }
      try {
        save(c.typed, bool(c.before));
        ADD_FAILURE() << "the save went through the lock";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::Busy);
      }
      EXPECT_EQ(peerColumn(peerRecords("SLM.DBF"), "SLM05"), c.customers);
      QStringList staffRows;
      for (const PeerRow& row : peerRecords("SLCMEM.DBF"))
        staffRows << (row.deleted ? u'-' : u'+') + row["SLCMEM01"].trimmed() + u' ' + row["SLCMEM05"].trimmed();
      EXPECT_EQ(staffRows, c.staff);
    }
    EXPECT_EQ(save(c.typed, bool(c.before)), StaffRefusal::None);
  }
  dbf::Environment::setLockTimeout(lockTimeout);
}

// The customer-master row of a registered member: the person, the company's
// name, address and telephones, and keys built from the whole row, also
// from fields another program wrote; a change keeps the row's date, and a
// row deleted meanwhile comes back with the day of the change.
TEST_F(StaffRecordsTest, CustomerRowCarriesTheCompanyAndKeysOfTheWholeRow) {
  ASSERT_EQ(save(member(6, kStaffRegistered), false), StaffRefusal::None);
  QList<PeerRow> rows = peerRecords("SLM.DBF");
  ASSERT_EQ(rows.size(), 2);
  const PeerRow& row = rows[1];
  EXPECT_EQ(row["SLM05"], number(6));
  EXPECT_EQ(row["SLM07"], QStringLiteral("2024.05.06"));
  EXPECT_EQ(row["SLM24"].trimmed(), QStringLiteral("한빛 상사"));
  EXPECT_EQ(row["SLM25"].trimmed(), QStringLiteral("영업부"));
  EXPECT_EQ(row["SLM26"].trimmed(), QStringLiteral("과장"));
  EXPECT_EQ(row["SLM21"], QStringLiteral("463-400"));
  EXPECT_EQ(row["SLM23"].trimmed(), QStringLiteral("2층 A-1"));
  EXPECT_EQ(row["SLM27"].trimmed(), QStringLiteral("031 -777-1234"));
  EXPECT_EQ(row["SLM28"].trimmed(), QStringLiteral("02  -555-6666"));
  EXPECT_EQ(row["SLM39"], QStringLiteral("1"));
  EXPECT_EQ(row["SLM65"].trimmed(), QStringLiteral("2024.05.06김철수한빛상사0317771234,,,,,,025556666,"));
  EXPECT_EQ(row["SLM66"].trimmed(), QStringLiteral("경기성남시2층A-1"));

  // Another program fills fields the staff screen does not write.
  m_customers.seek(number(6));
  m_customers.lockRecord();
  m_customers.setText(u"SLM02", QStringLiteral("Vip"));
  m_customers.setText(u"SLM29", QStringLiteral("031-1-2"));
  m_customers.setText(u"SLM33", QStringLiteral("B동"));
  m_customers.unlockRecord();
  StaffMember changed = member(6, kStaffRegistered);
  changed.department = QStringLiteral("총무부");
  m_staff.goTop();
  ASSERT_EQ(saveStaffMember(m_staff, m_customers, kOwner, changed, readStaffMember(m_staff), kToday.addDays(1)),
            StaffRefusal::None);
  rows = peerRecords("SLM.DBF");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1]["SLM07"], QStringLiteral("2024.05.06"));
  EXPECT_EQ(rows[1]["SLM02"].trimmed(), QStringLiteral("Vip"));
  EXPECT_EQ(rows[1]["SLM25"].trimmed(), QStringLiteral("총무부"));
  EXPECT_EQ(rows[1]["SLM65"].trimmed(), QStringLiteral("2024.05.06김철수Vip한빛상사0317771234,03112,,,,,025556666,"));
  EXPECT_EQ(rows[1]["SLM66"].trimmed(), QStringLiteral("경기성남시2층A-1B동"));

  m_customers.seek(number(6));
  m_customers.deleteRecord();
  m_staff.goTop();
  ASSERT_EQ(saveStaffMember(m_staff, m_customers, kOwner, changed, readStaffMember(m_staff), kToday.addDays(2)),
            StaffRefusal::None);
  EXPECT_EQ(peerColumn(peerRecords("SLM.DBF"), "SLM07"),
            QStringList({"+2020.01.01", "-2024.05.06", "+2024.05.08"}));
}

}  // namespace
