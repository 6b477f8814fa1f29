/*
 * The tests renumber a small register of records and check that everything hanging on a code moves
 * with it. The fixture opens an audit table, a register with a tag on code and on name, and a
 * dependent table; the register must be positioned in the wanted order before renumberFrom starts.
 * For each changed record renumberFrom calls back into moveSeeker, which rewrites the dependent
 * rows, renames the memo file and notes the call. The tests then compare the tables, audit rows,
 * noted calls and files. One test also reads the tables with an independent library, and others
 * cover the code check, the look-ahead and the file rename alone.
 */
#include "foundation/records/record_renumbering.h"

#include "foundation/audit/audit_log.h"
#include "tests/support/catalogue_fixture.h"
#include "platform/dbf/environment.h"
#include "tests/support/run_program.h"

#include <QFile>
#include <QProcess>

namespace {

// The rows of the table at path as python3-dbf reads them: one line per
// row, fields joined by "|", each in [] so blanks show; empty when
// python3-dbf is not installed.
QStringList readByPythonDbf(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import dbf, sys\n"
                               "t = dbf.Table(sys.argv[1], codepage='cp949')\n"
                               "t.open(dbf.READ_ONLY)\n"
                               "for r in t: print('|'.join('[%s]' % r[f] for f in t.field_names))\n"),
                path});
  // A failed run also gives an empty list, so the caller checks pythonDbfInstalled first; after
  // that an empty result is a real mismatch.
  if (!finishedProgram(python) || python.exitCode() != 0) return {};
  return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// QProcess::execute returns a negative value when the program cannot start or crashes, so a
// missing interpreter also counts as not installed.
bool pythonDbfInstalled() {
  return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbf")}) ==
         0;
}

// A small register of job seekers (code ILM01, name ILM02) with tags by code
// and by name, a dependent table whose rows hang on "M" + code, and a memo
// file per record named after its code. The owner's callback moves the
// dependent rows and renames the files, as the registers do.
class RecordRenumberingTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
    xOpenSLEVENT(dataFolder(), m_audit, true, false);

    dbf::Table::create(dataPath(QStringLiteral("ILM.DBF")), {{QStringLiteral("ILM01"), 'C', 10, 0},
                                                            {QStringLiteral("ILM02"), 'C', 10, 0}});
    m_register.setFolder(dataFolder());
    m_register.setTableName(QStringLiteral("ILM.DBF"));
    m_register.setExclusive(true);
    m_register.open();
    // Each tag bears the name of its field, so the field name given to renumberFrom and
    // checkNewCode also finds the tag.
    m_register.createTag(tagOn(QStringLiteral("ILM01")));
    m_register.createTag(tagOn(QStringLiteral("ILM02")));

    // OWNER is 11 wide: the letter M and the full ten-character code with its leading blanks.
    dbf::Table::create(dataPath(QStringLiteral("ILMHIS.DBF")), {{QStringLiteral("OWNER"), 'C', 11, 0}});
    m_history.setFolder(dataFolder());
    m_history.setTableName(QStringLiteral("ILMHIS.DBF"));
    m_history.open();
  }

  static dbf::TagDef tagOn(const QString& field) {
    dbf::TagDef tag;
    tag.name = field;
    tag.key = field;
    return tag;
  }

  // Appends a seeker with a history row and a memo file.
  void addSeeker(const QString& code, const QString& name) {
    // The code is stored right-aligned in ten characters, so "7" becomes nine blanks and a 7. All
    // lookups and owner keys must use this form.
    const QString stored = renumberingCode(code);
    m_register.append();
    m_register.setText(u"ILM01", stored);
    m_register.setText(u"ILM02", name);
    m_register.commit();
    m_history.append();
    m_history.setText(u"OWNER", u'M' + stored);
    m_history.commit();
    // The memo holds the seeker's name, so after a renaming its content still tells whose file it
    // was.
    writeFile(memoPath(stored), name);
  }

  // Trimming lets both forms of a code lead to the same file: "100" and "       100" both give
  // MEMO100.TXT.
  QString memoPath(const QString& storedCode) const {
    return dataPath(QStringLiteral("MEMO%1.TXT").arg(storedCode.trimmed()));
  }

  // The owner's callback: dependent rows and files follow the code.
  void moveSeeker(const QString& oldCode, const QString& newCode) {
    m_calls.append({oldCode, newCode});
    // The dependent table gets no tag, so the walk runs in record order and rewriting OWNER cannot
    // move a row ahead of or behind the cursor.
    for (m_history.goTop(); !m_history.eof(); m_history.skip())
      if (m_history.text(u"OWNER") == u'M' + oldCode) {
        m_history.lockRecord();
        m_history.setText(u"OWNER", u'M' + newCode);
        m_history.unlockRecord();
      }
    m_history.commit();
    // The outcome is kept instead of asserted here, so each test decides what it expects.
    m_renames.append(renameRecordFile(memoPath(oldCode), memoPath(newCode)));
  }

  // The lambda captures the fixture itself, so it may be used only while the test object lives.
  RenumberingCallback owner() {
    return [this](const QString& oldCode, const QString& newCode) { moveSeeker(oldCode, newCode); };
  }

  // Reads in whatever order is set and leaves the table at its end. Callers that want record order
  // call setOrder(0) first.
  QStringList column(dbf::Table& table, QStringView field) {
    QStringList values;
    for (table.goTop(); !table.eof(); table.skip()) values.append(table.text(field));
    return values;
  }

  QStringList auditRows() {
    QStringList rows;
    // Record order is the order of writing, so the rows tell the sequence of events.
    m_audit.setOrder(0);
    for (m_audit.goTop(); !m_audit.eof(); m_audit.skip())
      rows.append(m_audit.text(u"SLEVENT03").trimmed() + u'|' + m_audit.text(u"SLEVENT04").trimmed() + u'|' +
                  m_audit.text(u"SLEVENT05").trimmed() + u'|' + m_audit.text(u"SLEVENT06").trimmed());
    return rows;
  }

  // Positions the register, in name order, on the seeker named name.
  void goToName(const QString& name) {
    // This also leaves the name order set, and the renumbering follows it. A failed seek ends only
    // this helper, not the test.
    m_register.setOrder(m_register.orderOf(u"ILM02"));
    ASSERT_TRUE(m_register.seek(name));
  }

  dbf::Table m_audit;
  dbf::Table m_register;
  dbf::Table m_history;
  // The old and new code of each callback, in calling order.
  QList<std::pair<QString, QString>> m_calls;
  QList<RecordFileRename> m_renames;
};

TEST_F(RecordRenumberingTest, RenumbersInTheCurrentOrderToTheEndMovingRowsAndFiles) {
  // Natural and code order differ from name order: the run follows the names.
  addSeeker(QStringLiteral("7"), QStringLiteral("C"));
  addSeeker(QStringLiteral("9"), QStringLiteral("A"));
  addSeeker(QStringLiteral("8"), QStringLiteral("B"));
  goToName(QStringLiteral("A"));
  int steps = 0;
  // The last argument runs once per record, and returning false lets the run go on.
  const RenumberingEnd end = renumberFrom(m_register, m_audit, QStringLiteral("ILM01"), renumberingCode(u"100"),
                                          owner(), [&] { ++steps; return false; });

  EXPECT_EQ(end, RenumberingEnd::EndOfTable);
  EXPECT_EQ(steps, 3);
  m_register.setOrder(0);
  // By name the run meets codes 9, 8 and 7 and gives them 100, 101 and 102. Read in record order,
  // where 7 was added first, that is 102, 100, 101.
  EXPECT_EQ(column(m_register, u"ILM01"),
            QStringList({QStringLiteral("       102"), QStringLiteral("       100"), QStringLiteral("       101")}));
  // One ALL row opens the run with its first old and new code, then each record adds a ONE row.
  EXPECT_EQ(auditRows(), QStringList({QStringLiteral("ALL|자동|9|100"), QStringLiteral("ONE|변경|9|100"),
                                      QStringLiteral("ONE|변경|8|101"), QStringLiteral("ONE|변경|7|102")}));
  ASSERT_EQ(m_calls.size(), 3);
  // The callback gets both codes in the stored, padded form, so they can be compared with OWNER
  // directly.
  EXPECT_EQ(m_calls[0], std::make_pair(QStringLiteral("         9"), QStringLiteral("       100")));
  EXPECT_EQ(column(m_history, u"OWNER"),
            QStringList({QStringLiteral("M       102"), QStringLiteral("M       100"), QStringLiteral("M       101")}));
  EXPECT_EQ(m_renames, QList<RecordFileRename>(3, RecordFileRename::Renamed));
  EXPECT_EQ(bytesOf(memoPath(QStringLiteral("100"))), "A");
  EXPECT_FALSE(QFile::exists(memoPath(QStringLiteral("9"))));

  // Another reader sees the same codes and owner keys in the files.
  m_register.close();
  m_history.close();
  if (!pythonDbfInstalled()) GTEST_SKIP() << "python3-dbf is not installed (scripts/setup installs it)";
  // The brackets show the padding: codes are filled on the left, names on the right, each to ten
  // characters.
  EXPECT_EQ(readByPythonDbf(dataPath(QStringLiteral("ILM.DBF"))),
            QStringList({QStringLiteral("[       102]|[C         ]"), QStringLiteral("[       100]|[A         ]"),
                         QStringLiteral("[       101]|[B         ]")}));
  EXPECT_EQ(readByPythonDbf(dataPath(QStringLiteral("ILMHIS.DBF"))),
            QStringList({QStringLiteral("[M       102]"), QStringLiteral("[M       100]"), QStringLiteral("[M       101]")}));
}

// Seekers 1, 2 and 101 renumbered from 100 on: the second record would
// take 101, which the third holds.
class RenumberingEndTest : public RecordRenumberingTest, public ::testing::WithParamInterface<int> {};

// Record 1 becomes 100 in both runs, and the second record stays 2. With the stop at step 2 that
// record would also meet the duplicate 101, yet Stopped is expected, so the step callback is asked
// before the duplicate check.
TEST_P(RenumberingEndTest, EndsWithoutChangingTheRecordThatMeetsADuplicateOrAStop) {
  const int stopAtStep = GetParam();  // 0: never
  addSeeker(QStringLiteral("1"), QStringLiteral("A"));
  addSeeker(QStringLiteral("2"), QStringLiteral("B"));
  addSeeker(QStringLiteral("101"), QStringLiteral("C"));
  goToName(QStringLiteral("A"));
  int steps = 0;
  // The counter is raised before comparing, so it starts at 1 and a parameter of 0 never matches.
  EXPECT_EQ(renumberFrom(m_register, m_audit, QStringLiteral("ILM01"), renumberingCode(u"100"), owner(),
                         [&] { return ++steps == stopAtStep; }),
            stopAtStep == 0 ? RenumberingEnd::Duplicate : RenumberingEnd::Stopped);
  m_register.setOrder(0);
  EXPECT_EQ(column(m_register, u"ILM01"),
            QStringList({QStringLiteral("       100"), QStringLiteral("         2"), QStringLiteral("       101")}));
  // The record that was not changed leaves no ONE row, so the audit tells only what really
  // happened.
  EXPECT_EQ(auditRows(), QStringList({QStringLiteral("ALL|자동|1|100"), QStringLiteral("ONE|변경|1|100")}));
  EXPECT_EQ(m_calls.size(), 1);
  // The dependent row of the second seeker must still point to code 2, or it would lose its owner.
  EXPECT_EQ(column(m_history, u"OWNER")[1], QStringLiteral("M         2"));
}

INSTANTIATE_TEST_SUITE_P(DuplicateOrUserStop, RenumberingEndTest, ::testing::Values(0, 2));

// A deleted seeker's code is taken too: the live seeker would own its
// placements, and a recall would make two seekers of one code.
TEST_F(RecordRenumberingTest, NewCodeIsRefusedWhenBlankOrHeldByAnyRecord) {
  addSeeker(QStringLiteral("1"), QStringLiteral("A"));
  addSeeker(QStringLiteral("2"), QStringLiteral("B"));
  addSeeker(QStringLiteral("3"), QStringLiteral("C"));
  // Record 3 is the seeker with code 3, who is deleted but still in the file.
  m_register.go(3);
  m_register.deleteRecord();
  goToName(QStringLiteral("B"));
  // The check has to look in the code tag, so the order and row the user stands on are noted here
  // and must be the same after each pass.
  const int nameOrder = m_register.order();

  // The outcome must not depend on whether deleted rows are shown. The setting lasts as long as
  // the optional, which ends with each pass.
  for (const bool showDeleted : {false, true}) {
    std::optional<dbf::ShowDeletedRows> shown;
    if (showDeleted) shown.emplace();
    EXPECT_EQ(checkNewCode(m_register, QStringLiteral("ILM01"), renumberingCode(u"  ")), NewCodeCheck::Blank);
    // Codes become part of file names, as in memoPath, so path separators, dots, inner blanks and
    // control characters are refused.
    for (const char16_t* refused : {u"../../evil", u"a\\b", u"1 2", u"9.OLE", u"\x01"})
      EXPECT_EQ(checkNewCode(m_register, QStringLiteral("ILM01"), renumberingCode(refused)), NewCodeCheck::Refused);
    EXPECT_EQ(checkNewCode(m_register, QStringLiteral("ILM01"), renumberingCode(u"1")), NewCodeCheck::Exists);
    EXPECT_EQ(checkNewCode(m_register, QStringLiteral("ILM01"), renumberingCode(u"3")), NewCodeCheck::Exists);
    EXPECT_EQ(checkNewCode(m_register, QStringLiteral("ILM01"), renumberingCode(u"4")), NewCodeCheck::Accepted);
    EXPECT_EQ(m_register.order(), nameOrder);
    EXPECT_EQ(m_register.recNo(), 2);
  }
  // Without the tag the check could not find a holder of the code, so it throws instead of
  // accepting.
  EXPECT_THROW(checkNewCode(m_register, QStringLiteral("NOTAG"), renumberingCode(u"4")), Failure);
}

TEST_F(RecordRenumberingTest, FollowingRecordIsTakenInTheCurrentOrder) {
  addSeeker(QStringLiteral("1"), QStringLiteral("B"));
  addSeeker(QStringLiteral("2"), QStringLiteral("A"));
  goToName(QStringLiteral("A"));
  // In name order record 1 (B) comes after record 2 (A), although record 2 is the last in the
  // file. Looking ahead must not move the register.
  EXPECT_EQ(followingRecord(m_register), std::optional<qint64>(1));
  EXPECT_EQ(m_register.recNo(), 2);
  goToName(QStringLiteral("B"));
  // B is the last name, so nothing follows it, even though record 2 comes next in the file.
  EXPECT_EQ(followingRecord(m_register), std::nullopt);
  EXPECT_EQ(m_register.recNo(), 1);
}

TEST_F(RecordRenumberingTest, RenamingARecordFileNeverOverwritesAnother) {
  writeFile(dataPath(QStringLiteral("OLD.TXT")), QStringLiteral("old"));
  writeFile(dataPath(QStringLiteral("TAKEN.TXT")), QStringLiteral("taken"));
  EXPECT_EQ(renameRecordFile(dataPath(QStringLiteral("OLD.TXT")), dataPath(QStringLiteral("TAKEN.TXT"))),
            RecordFileRename::TargetExists);
  // After a refusal both files must be unchanged, the source still under its old name.
  EXPECT_EQ(bytesOf(dataPath(QStringLiteral("OLD.TXT"))), "old");
  EXPECT_EQ(bytesOf(dataPath(QStringLiteral("TAKEN.TXT"))), "taken");
  // A missing source is an ordinary result and not an error, since a record need not have a file.
  EXPECT_EQ(renameRecordFile(dataPath(QStringLiteral("NONE.TXT")), dataPath(QStringLiteral("X.TXT"))),
            RecordFileRename::NoFile);
  EXPECT_EQ(renameRecordFile(dataPath(QStringLiteral("OLD.TXT")), dataPath(QStringLiteral("NEW.TXT"))),
            RecordFileRename::Renamed);
  EXPECT_EQ(bytesOf(dataPath(QStringLiteral("NEW.TXT"))), "old");
}

}  // namespace
