// How far this PC found the journal agreeing with its folder: trusted only
// for the journal whose row there is the one checked, in the folder of the
// same name reached by the same path.

#include "foundation/journal/folder_identity.h"
#include "foundation/journal/journal_checked.h"
#include "foundation/journal/request_journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class JournalChecked : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid() && office.isValid() && copy.isValid());
    qputenv("PLACEON_HOME", QFile::encodeName(home.path()));
  }
  void TearDown() override { qunsetenv("PLACEON_HOME"); }

  // Writes count requests that never went out into the journal of folder.
  static void writeRows(const QString& folder, int count, const QString& prefix) {
    RequestJournal journal(folder, RequestJournal::Check::None);
    for (int n = 1; n <= count; ++n) {
      JournalEntry entry = journal.open({u"CARD"_s, prefix + QString::number(n), u"charge"_s, prefix, 0});
      journal.closeUnsent(entry, u"보내지 않음"_s);
    }
  }
  static qint64 checked(const QString& folder) {
    RequestJournal journal(folder, RequestJournal::Check::None);
    return journalCheckedThrough(folder, journal);
  }
  static void noteAll(const QString& folder) {
    RequestJournal journal(folder, RequestJournal::Check::None);
    noteJournalChecked(folder, *journal.at(journal.rowCount()));
  }

  QTemporaryDir home, office, copy;
};

TEST_F(JournalChecked, TheRowCheckedCountsOnlyForTheJournalThatHoldsItInThatFolder) {
  makeFolderIdentity(office.path());
  writeRows(office.path(), 3, u"office"_s);
  EXPECT_EQ(checked(office.path()), 0);
  noteAll(office.path());
  EXPECT_EQ(checked(office.path()), 3);
  writeRows(office.path(), 2, u"later"_s);
  EXPECT_EQ(checked(office.path()), 3) << "rows written since are read, the checked ones not";

  // A copy of the folder (its name), its journal grown apart: its own
  // folder keeps nothing checked, and its journal put in the office's place
  // counts for nothing checked there.
  QFile::copy(office.path() + u"/SLFOLDER.ID"_s, copy.path() + u"/SLFOLDER.ID"_s);
  writeRows(copy.path(), 5, u"copy"_s);
  EXPECT_EQ(checked(copy.path()), 0);
  for (const QString& name : QDir(copy.path()).entryList({u"SLREQ.*"_s}, QDir::Files)) {
    QFile::remove(office.path() + u'/' + name);
    ASSERT_TRUE(QFile::copy(copy.path() + u'/' + name, office.path() + u'/' + name));
  }
  EXPECT_EQ(checked(office.path()), 0);
}

}  // namespace
