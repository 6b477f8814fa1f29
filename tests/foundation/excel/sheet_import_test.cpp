// One import run as a batch (sheet_import.h): a sheet brought before, one
// stopped midway, one another PC is bringing in, and what every row of a
// sheet comes to, with a row function that records what it is given.
#include "foundation/excel/import_batch.h"
#include "foundation/excel/import_journal.h"
#include "foundation/excel/read_ahead.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/excel/sheet_amount.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <string_view>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace Qt::StringLiterals;

class SheetImportTest : public ProgramFolderTest {
 protected:
  // Runs sheet into scope; the row function records the first cell of each
  // row and throws at the row whose first cell is failAt. Questions are
  // answered again, and counted.
  SheetImportResult run(const QList<QStringList>& sheet, bool again, const QString& scope = {},
                        const QString& failAt = {}) {
    SheetImport import;
    import.name = u"시험"_s;
    import.scope = scope;
    import.begin = begin;
    import.importRow = [&](const QString&, const QStringList& cells) {
      if (cells[0] == failAt) throw Failure(Failure::Kind::IoError, u"쓰기 실패"_s);
      applied.append(cells[0] + u'|' + cells[1]);
      return u"N"_s;
    };
    const ImportDialogue dialogue{[&, again](const QString& question) {
                                    questions.append(question);
                                    return again;
                                  },
                                  [&](const QString& message) { told.append(message); }};
    return runSheetImport(home(), import, gridRows(sheet), u"skip"_s, dialogue);
  }

  QStringList applied, questions, told;
  std::function<void(const QString& journalFile, bool goingOn)> begin;
};

const QList<QStringList> kSheet = {{u"번호"_s, u"내용"_s}, {u"1"_s, u"가"_s}, {u"2"_s, u"나"_s}, {u"3"_s, u"다"_s}};

// The same sheet again changes nothing unless the user says so, after being
// told when it came; another sheet, or the same into another scope, is a
// batch of its own.
TEST_F(SheetImportTest, ASheetBroughtBeforeIsAppliedAgainOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* what;
    QList<QStringList> sheet;
    QString scope;
    bool again;
    int appliedRows;  // by this run
    bool asked;
  };
  QList<QStringList> changed = kSheet;
  changed[3][1] = u"라"_s;
  const QList<Case> cases = {
      {"first time", kSheet, {}, false, 3, false},
      {"again, declined", kSheet, {}, false, 0, true},
      {"again, on purpose", kSheet, {}, true, 3, true},
      {"one cell changed", changed, {}, false, 3, false},
      {"another month", kSheet, u"2024.03"_s, false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    applied.clear();
    questions.clear();
    const SheetImportResult result = run(c.sheet, c.again, c.scope);
    EXPECT_EQ(applied.size(), c.appliedRows);
    EXPECT_EQ(result.ran, c.appliedRows > 0);
    ASSERT_EQ(questions.size(), c.asked ? 1 : 0);
    if (c.asked) { EXPECT_TRUE(questions[0].contains(u"이미 가져왔습니다"_s)) << u8(questions[0]); }
  }
}

// The question before a sheet comes again says what the mode does with it:
// rows added once more, records overwritten with the sheet's values, or the
// books emptied and stored anew.
TEST(ImportBatchQuestion, SaysWhatTheModeDoesWithTheSheetAgain) {
  ImportBatchEntry before;
  before.started = u"2024.03.05 10:00:00"_s;
  before.pc = u"PC1"_s;
  before.user = u"김"_s;
  before.finished = true;
  const struct {
    const char* mode;
    SkipMode skip;
    QString says;
  } cases[] = {
      {"skip", SkipMode::Skips, u"이미 있는 자료는 건너뛰고 없는 자료만 들어갑니다"_s},
      {"skip", SkipMode::AppliesAgain, u"같은 수납이 한 번 더 들어갑니다"_s},
      {"skip", SkipMode::ReplacesWhole, u"목록을 이 엑셀 자료로 다시 바꿉니다"_s},
      {"over", SkipMode::Skips, u"이미 있는 자료를 이 엑셀 자료로 다시 덮어씁니다"_s},
      {"init", SkipMode::Skips, u"기존 자료를 모두 삭제하고 이 엑셀 자료로 새로 저장합니다"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(u8(c.says));
    const QString question = importBatchQuestion(before, QString::fromLatin1(c.mode), c.skip);
    EXPECT_TRUE(question.startsWith(u"이 엑셀 자료는 2024.03.05 10:00:00에 PC1 김에서 이미 가져왔습니다.\r"_s)) << u8(question);
    EXPECT_TRUE(question.contains(c.says)) << u8(question);
    EXPECT_EQ(question.contains(u"한 번 더"_s), c.skip == SkipMode::AppliesAgain) << u8(question);
  }
}

// Of a run that stopped, the question says whether the next one goes on
// or starts again: a replacing run and a run that stored no row (a killed
// replacing run among them) start from the first row, never "0행까지".
TEST(ImportBatchQuestion, AStoppedRunGoesOnOnlyAfterARowItStored) {
  const struct {
    const char* mode;
    int lastRow;
    bool rowUncertain;
    QString says;
  } cases[] = {
      {"skip", 5, false, u"엑셀 5행까지 저장하고 멈추었습니다.\r\r나머지 행을 이어서 가져오겠습니까 ?"_s},
      {"over", 0, false, u"저장된 행은 없고 장부는 가져오기 전 그대로입니다.\r\r첫 행부터 다시 가져오겠습니까 ?"_s},
      {"skip", 0, true, u"멈추었습니다.\r\r첫 행부터 다시 가져오겠습니까 ?"_s},
      {"init", 0, false, u"기존 자료를 모두 삭제하고 이 엑셀 자료를 첫 행부터 다시 저장합니다."_s},
      {"init", 5, false, u"기존 자료를 모두 삭제하고 이 엑셀 자료를 첫 행부터 다시 저장합니다."_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(u8(c.says));
    ImportBatchEntry before;
    before.started = u"2024.03.05 10:00:00"_s;
    before.user = u"김"_s;
    before.lastRow = c.lastRow;
    before.rowUncertain = c.rowUncertain;
    const QString question = importBatchQuestion(before, QString::fromLatin1(c.mode));
    EXPECT_TRUE(question.startsWith(u"이 엑셀 자료는 2024.03.05 10:00:00에 김에서 가져오다가 "_s)) << u8(question);
    EXPECT_TRUE(question.contains(c.says)) << u8(question);
    EXPECT_FALSE(question.contains(u"0행까지"_s)) << u8(question);
  }
}

// A run that stopped (a failure, a killed program) goes on after its last
// applied row when the user says so; a run another PC holds is refused.
TEST_F(SheetImportTest, AStoppedBatchGoesOnAfterItsLastRowAndOneRunningElsewhereIsRefused) {
  EXPECT_THROW(run(kSheet, false, {}, u"3"_s), Failure);
  EXPECT_EQ(applied, (QStringList{u"1|가"_s, u"2|나"_s}));
  applied.clear();
  EXPECT_TRUE(run(kSheet, true).ran);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains(u"엑셀 3행까지"_s)) << u8(questions[0]);
  EXPECT_EQ(applied, (QStringList{u"3|다"_s}));

  // Another PC's run holds its entry of the log: this one changes nothing.
  QList<QStringList> other = kSheet;
  other.append({u"4"_s, u"라"_s});
  SheetDigest digest;
  for (qsizetype row = 0; row < other.size(); ++row) digest.addRow(int(row), other[row]);
  ImportBatchLog elsewhere(home());
  ASSERT_TRUE(elsewhere.begin({u"시험"_s, QString(), digest.result()}, std::nullopt, u"다른PC"_s));
  applied.clear();
  told.clear();
  EXPECT_FALSE(run(other, true).ran);
  EXPECT_TRUE(applied.isEmpty());
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(u"지금 이 엑셀 자료를 가져오고 있습니다"_s)) << u8(told[0]);
}

// Control characters reach no importer; a row CP949 cannot hold is named in
// the batch error list with its sheet row.
TEST_F(SheetImportTest, RowsAreCleanedOrRefusedAndNamed) {
  const QList<QStringList> sheet = {{u"번호"_s, u"내용"_s}, {u"1"_s, u"가\u0001나\t다\r\n라"_s}, {u"2"_s, u"😀"_s}};
  const SheetImportResult result = run(sheet, false);
  EXPECT_EQ(applied, (QStringList{u"1|가 나 다\r\n라"_s}));
  EXPECT_EQ(result.counts.refusedRows, QList<int>{3});
  QFile list(importErrorListPath());
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_EQ(cp949::decode(list.readAll()), u"[자료오류] 엑셀 3행 - 저장할 수 없는 글자가 있습니다\r\n\r\n"_s);
}

TEST(SheetAmount, AmountsAsPeopleWriteThem) {
  const struct {
    const char* cell;
    std::optional<qint64> amount;
  } cases[] = {
      {"30000", 30000}, {" 1,234,567 ", 1234567}, {"27,000원", 27000}, {"₩5,000", 5000}, {"￦ 5,000 ", 5000},
      {"\\300", 300},   {"-5", -5},               {"1234.00", 1234},   {"1234.56", {}},  {"5천원", {}},
      {"12a3", {}},     {"", {}},                 {",100", {}},        {"1,,000", {}},   {"9999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(readSheetAmount(QString::fromUtf8(c.cell)), c.amount) << c.cell;
}

// The rows read on their own thread reach the visitor all, in order, across
// the batches they travel in; a failure of the reading comes after the rows
// before it, and a visitor that stops ends the reading (no run hangs).
TEST(ReadAhead, EveryRowInOrderThenTheReadersFailureOrTheVisitorsStop) {
  struct Case {
    int rows;
    int failAt;  // the reader throws before this row; -1 never
    int stopAt;  // the visitor stops at this row; -1 never
  };
  const Case cases[] = {{0, -1, -1}, {1, -1, -1},  {64, -1, -1}, {65, -1, -1},  {5000, -1, -1},
                        {200, 130, -1}, {200, -1, 3}, {5000, -1, 70}, {200, 150, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, fail at " << c.failAt << ", stop at " << c.stopAt);
    const SheetRows source = [c](const sheet::RowVisitor& visit) {
      for (int row = 0; row < c.rows; ++row) {
        if (row == c.failAt) throw Failure(Failure::Kind::Corruption, u"읽기 실패"_s);
        if (!visit(row, {QString::number(row)})) return;
      }
    };
    QList<int> seen;
    bool failed = false;
    try {
      readAhead(source)([&](int row, const QStringList& cells) {
        EXPECT_EQ(cells.value(0), QString::number(row));
        seen.append(row);
        return row != c.stopAt;
      });
    } catch (const Failure&) {
      failed = true;
    }
    const bool stopsFirst = c.stopAt >= 0 && (c.failAt < 0 || c.stopAt < c.failAt);
    const int last = stopsFirst ? c.stopAt + 1 : c.failAt >= 0 ? c.failAt : c.rows;
    QList<int> expected;
    for (int row = 0; row < last; ++row) expected.append(row);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(failed, !stopsFirst && c.failAt >= 0);
  }
}

// A batch's journal stays while the batch can go on, and goes once its
// batch finished, was put back or left the log: a batch finishing removes
// every such journal of the data folder, a stopped batch's kept for it.
TEST_F(SheetImportTest, JournalsStayOnlyWhileTheirBatchCanGoOn) {
  ImportJournal journal;
  QStringList kept;  // what the journal held when the batch began
  begin = [&](const QString& file, bool goingOn) {
    kept = journal.open(file, goingOn);
    if (kept.isEmpty()) journal.add(u"시작"_s);
  };
  const auto journalOf = [&](const QList<QStringList>& sheet) {
    return importJournalPath(home(), {u"시험"_s, QString(), summarizeSheet(gridRows(sheet)).digest});
  };
  const auto journals = [&] { return QDir(home()).entryList({u"IMPBATCH-*.TXT"_s}, QDir::Files); };

  // A stopped batch; one that finished but whose journal stayed behind (its
  // program died before removing it); one the log no longer knows.
  EXPECT_THROW(run(kSheet, false, {}, u"3"_s), Failure);
  QList<QStringList> finished = kSheet;
  finished[1][1] = u"마"_s;
  EXPECT_TRUE(run(finished, false).ran);
  for (const QString& file : {journalOf(finished), QDir(home()).filePath(u"IMPBATCH-0123456789ABCDEF.TXT"_s)}) {
    QFile leftOver(file);
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
  }
  ASSERT_EQ(journals().size(), 3);

  // Another batch finishing keeps only the stopped batch's journal.
  QList<QStringList> another = kSheet;
  another[1][1] = u"바"_s;
  EXPECT_TRUE(run(another, false).ran);
  EXPECT_EQ(journals(), QStringList{QFileInfo(journalOf(kSheet)).fileName()});

  // The stopped batch goes on with what its journal kept, and once it
  // finished its journal is gone too.
  EXPECT_TRUE(run(kSheet, true).ran);
  EXPECT_EQ(kept, QStringList{u"시작"_s});
  EXPECT_EQ(journals(), QStringList());
}

}  // namespace
