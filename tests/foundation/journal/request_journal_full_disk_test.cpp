// The request journal on a disk that fills up: whichever change to
// SLREQ.DBF or SLREQ.NSX a row's write makes is refused, the write says so,
// the journal and its index stay as one, the row is there whole or not at
// all, and the next run goes on.

#include "foundation/journal/request_journal.h"
#include "platform/dbf/table.h"
#include "platform/dbf/write_fault.h"
#include "platform/failure.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

const QStringList kJournalFiles = {u"SLREQ.DBF"_s, u"SLREQ.NSX"_s};

const JournalRequest kCharge{u"CARD"_s, u"BILL|202405|P1|000001"_s, u"charge"_s, u"2024.05.07 000001"_s, 10000};

// One write of a row, from a journal that holds one request in flight.
struct RowWrite {
  const char* name;
  std::function<void(RequestJournal&, JournalEntry&)> write;
  // What a row in the journal may be after it: before or after the write.
  std::function<bool(const std::optional<JournalEntry>&)> asBefore, asAfter;
};

bool isSecondCharge(const std::optional<JournalEntry>& row) {
  return row && row->request.document == u"BILL|202405|P2|000001"_s && row->state == RequestState::Opened &&
         row->request.amount == 20000;
}

const RowWrite kRowWrites[] = {
    {"append",
     [](RequestJournal& journal, JournalEntry&) {
       journal.open({u"CARD"_s, u"BILL|202405|P2|000001"_s, u"charge"_s, u"2024.05.07 000002"_s, 20000});
     },
     [](const std::optional<JournalEntry>& row) { return !row; },
     isSecondCharge},
    {"change",
     [](RequestJournal& journal, JournalEntry& entry) { journal.answer(entry, u"Y 승인"_s); },
     [](const std::optional<JournalEntry>& row) { return !row; },
     [](const std::optional<JournalEntry>&) { return false; }},
};

void PrintTo(const RowWrite& rowWrite, std::ostream* out) { *out << rowWrite.name; }

class RequestJournalFullDiskTest : public ::testing::TestWithParam<RowWrite> {
 protected:
  QString folder() const { return m_dir->path(); }

  // The first request written and on its way, the files as they then are.
  JournalEntry start() {
    m_dir.emplace();
    RequestJournal journal(folder(), RequestJournal::Check::None);
    JournalEntry entry = journal.open(kCharge);
    journal.leaveOpen(entry, {});
    return entry;
  }

  // Every tag of the journal walked to its end lands on every row once: a
  // row whose keys the index holds otherwise is refused where the walk
  // lands on it, a row it lacks is missing.
  void expectIndexHoldsEveryRow(const std::string& context) const {
    dbf::Table table;
    table.setFolder(folder());
    table.setTableName(u"SLREQ.DBF"_s);
    table.open();
    QSet<qint64> rows;
    for (table.goTop(); !table.eof(); table.skip()) rows.insert(table.recNo());
    for (int order = 1; order <= table.tags().size(); ++order) {
      table.setOrder(order);
      QSet<qint64> walked;
      for (table.goTop(); !table.eof() && walked.size() <= rows.size(); table.skip()) walked.insert(table.recNo());
      EXPECT_EQ(walked, rows) << context << ", tag " << table.orderTagName().toStdString();
    }
  }

  std::optional<QTemporaryDir> m_dir;
};

TEST_P(RequestJournalFullDiskTest, ARefusedWriteLeavesTheJournalWholeAndTheNextRunGoesOn) {
  const RowWrite& rowWrite = GetParam();
  int changes = 0;
  {
    JournalEntry entry = start();
    RequestJournal journal(folder(), RequestJournal::Check::None);
    const dbf::ScopedWriteFault counting(kJournalFiles, 0);
    rowWrite.write(journal, entry);
    changes = dbf::WriteFault::counted();
  }
  ASSERT_GT(changes, 4);
  for (int nth = 1; nth <= changes; ++nth) {
    const std::string context = std::string(rowWrite.name) + ": change " + std::to_string(nth) + " of " +
                                std::to_string(changes) + " refused";
    JournalEntry entry = start();
    bool failed = false;
    {
      RequestJournal journal(folder(), RequestJournal::Check::None);
      const dbf::ScopedWriteFault fault(kJournalFiles, nth);
      try {
        rowWrite.write(journal, entry);
      } catch (const Failure&) {
        failed = true;
      }
      ASSERT_TRUE(dbf::WriteFault::fired()) << context;
    }
    expectIndexHoldsEveryRow(context);

    // The next run holds the journal against the documents and goes on.
    std::optional<RequestJournal> next;
    try {
      next.emplace(folder());
    } catch (const Failure& failure) {
      ADD_FAILURE() << context << ": the next run stops: " << failure.text().toStdString();
      continue;
    }
    const std::optional<JournalEntry> first = next->at(1);
    const std::optional<JournalEntry> second = next->at(2);
    ASSERT_TRUE(first) << context;
    if (rowWrite.asAfter(second) || (first->state == RequestState::Answered && first->answer == u"Y 승인"_s)) {
      // Written whole (success said, or said failed when only what came
      // after the row's write was refused).
    } else {
      EXPECT_TRUE(failed) << context << ": success said of a row not written";
      EXPECT_TRUE(rowWrite.asBefore(second)) << context;
      EXPECT_EQ(first->state, RequestState::Sending) << context;
    }
    // The journal takes the next request.
    const JournalEntry third =
        next->open({u"CARD"_s, u"BILL|202405|P3|000001"_s, u"charge"_s, u"2024.05.07 000003"_s, 30000});
    EXPECT_EQ(next->last(u"CARD"_s, u"BILL|202405|P3|000001"_s)->row, third.row) << context;
    expectIndexHoldsEveryRow(context + ", then a row appended");
  }
}

INSTANTIATE_TEST_SUITE_P(Writes, RequestJournalFullDiskTest, ::testing::ValuesIn(kRowWrites),
                         [](const ::testing::TestParamInfo<RowWrite>& info) { return std::string(info.param.name); });

}  // namespace
