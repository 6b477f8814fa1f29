// The bank book's spreadsheet import: sheets written by python3-openpyxl
// and python3-xlwt, read as the import screen reads them, rows read back
// through python3-dbf; and an export imported again.
#include "organiser/money_books/bank_exchange.h"
#include "organiser/organiser_tables.h"
#include "platform/dbf/table.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"
#include "foundation/excel/export_rows.h"
#include "foundation/excel/import_rows.h"
#include "foundation/tables/table_openers.h"
#include "tests/organiser/money_books/money_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/run_program.h"

namespace {

class BankExchangeTest : public MoneyFolderTest {
 protected:
  void SetUp() override {
    MoneyFolderTest::SetUp();
    registerOrganiserTables();
    freshBook();
  }

  // An empty book, open as the screen opens it, in item order.
  void freshBook() {
    book.close();
    QFile::remove(dataPath("SLBANK.DBF"));
    QFile::remove(dataPath("SLBANK.NSX"));
    dbf::Table::create(dataPath("SLBANK.DBF"), findTableLayout(u"SLBANK.DBF")->fields);
    xOpenSLBANK(dataFolder(), book, true, false);
    book.setOrder(book.orderOf(u"SLB02"));
  }

  // Writes rows (a Python list of lists) with xlwt (".xls") or openpyxl
  // (".xlsx"), as another program would.
  QString writeSheet(const QString& name, const QString& rowsExpression) {
    const QString path = root() + u'/' + name;
    const QString script =
        name.endsWith(QStringLiteral(".xls"))
            // A date is written as a date cell: a number of a date style.
            ? QStringLiteral("import sys, datetime, xlwt\nbook = xlwt.Workbook(encoding='utf-8')\nsheet = book.add_sheet('s')\n"
                             "day = xlwt.easyxf(num_format_str='yyyy-mm-dd')\n"
                             "for r, row in enumerate(%1):\n"
                             "    for c, v in enumerate(row):\n"
                             "        if isinstance(v, datetime.datetime): sheet.write(r, c, v, day)\n"
                             "        elif v is not None: sheet.write(r, c, v)\n"
                             "book.save(sys.argv[1])\n")
                  .arg(rowsExpression)
            : QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook(write_only=True)\nsheet = book.create_sheet()\n"
                             "for row in %1: sheet.append(row)\nbook.save(sys.argv[1])\n")
                  .arg(rowsExpression);
    const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    EXPECT_EQ(code, 0) << output.toStdString();
    return path;
  }

  // The rows imported, and the balances computed as an import ends.
  ImportCounts import(const QList<QStringList>& grid, const QString& mode) {
    TSLBankimport importer(book);
    const ImportCounts counts = importRows(grid, mode, [&importer](const QString& m, const QStringList& cells) {
      return importer.ImportRow(m, cells);
    });
    importer.finish();
    return counts;
  }

  // date|item|bank|withdrawal|deposit|balance|remark of every live row,
  // in file order.
  static QStringList rows() {
    return peerReads(dataPath("SLBANK.DBF"), {"SLB01", "SLB02", "SLB03", "SLB12", "SLB11", "SLB13", "SLB04"});
  }

  dbf::Table book;
};

TEST_F(BankExchangeTest, SheetRowsOfBothFormatsAreImportedAndRowsThatAreNotDatesOrAmountsRefused) {
  // Captions; two deposits of one item on one day; dates with "-" and "/"
  // and a date cell; a blank date; dates and an amount that are none; a
  // row equal to row 2 but for its remark.
  const QString sheetRows = QStringLiteral(
      "[['적요일', '적요', '거래은행', '출금액', '입금액', '잔액', '비고', '기타사항', '참고사항'],"
      " ['2024.03.04', '급여', 'A은행', '0', '1,000,000', '1000000', '3월', None, '첫 줄\\n둘째 줄'],"
      " ['2024.03.04', '급여', 'A은행', 0, 250000, 1250000, None, None, None],"
      " ['2024-3-5', '이체', 'B은행', '30,000', None, '-30000', None, None, None],"
      " ['24/03/06', ' 카드대금 ', 'A은행', '12000', 'abc', '1238000', None, None, None],"
      " [None, '빈날짜', 'A은행', '1', '1', '1', None, None, None],"
      " ['2024.03.04', '급여', 'A은행', '0', '1,000,000', '1000000', None, None, None],"
      " ['2025.13.45', '틀린날', 'A은행', '1', '0', '0', None, None, None],"
      " ['abc', '글자날', 'A은행', '1', '0', '0', None, None, None],"
      " [__import__('datetime').datetime(2024, 3, 7), '날짜칸', 'A은행', '1', '0', '0', None, None, None]]");
  for (const QString& name : {QStringLiteral("bank.xls"), QStringLiteral("bank.xlsx")}) {
    SCOPED_TRACE(name.toStdString());
    freshBook();
    const QList<QStringList> grid = sheet::readFirstSheet(writeSheet(name, sheetRows));
    const ImportCounts counts = import(grid, QStringLiteral("skip"));
    EXPECT_EQ(counts.rows, 9);
    EXPECT_EQ(counts.empty, 1);
    EXPECT_EQ(counts.existing, 0);
    QList<int> refusedRows;
    for (const auto& [row, reason] : counts.invalidRows) refusedRows << row;
    EXPECT_EQ(refusedRows, (QList<int>{5, 8, 9}));
    EXPECT_EQ(counts.processed(), 5);
    // The balances are the book's, per bank in date order, not the sheet's.
    EXPECT_EQ(rows(), (QStringList{"2024.03.04|급여|A은행|0|1000000|1000000|3월", "2024.03.04|급여|A은행|0|250000|1250000|",
                                   "2024.03.05|이체|B은행|30000|0|-30000|", "2024.03.04|급여|A은행|0|1000000|2250000|",
                                   "2024.03.07|날짜칸|A은행|1|0|2249999|"}));
  }
  book.setOrder(0);
  book.goTop();
  EXPECT_EQ(book.text(u"SLB09"), QStringLiteral("첫 줄\r\n둘째 줄"));
  EXPECT_EQ(book.text(u"SLB02"), QStringLiteral("급여        "));
}

TEST_F(BankExchangeTest, OnlyRowsThatWereThereBeforeTheImportExistAndEachForOneSheetRow) {
  const QStringList deposit = {"2024.03.04", "급여", "A은행", "0", "80000", "80000", "처음"};
  TSLBankimport earlier(book);
  ASSERT_EQ(earlier.ImportRow(QStringLiteral("skip"), deposit), QStringLiteral("N"));
  // Within one import an equal row is another transaction: the row the book
  // held stands for the first, the second arrives beside it.
  TSLBankimport first(book);
  ASSERT_EQ(first.ImportRow(QStringLiteral("skip"), deposit), QStringLiteral("D"));
  ASSERT_EQ(first.ImportRow(QStringLiteral("skip"), deposit), QStringLiteral("N"));
  ASSERT_EQ(book.recordCount(), 2);

  TSLBankimport importer(book);
  struct Case {
    const char* mode;
    QStringList cells;
    const char* answer;
  };
  const QList<Case> cases = {
      {"skip", deposit, "D"},
      {"init", deposit, "D"},
      // Both rows that were there stand for one sheet row each.
      {"skip", deposit, "N"},
      // Another bank, amount or remark is another transaction.
      {"skip", {"2024.03.04", "급여", "B은행", "0", "80000", "80000", "처음"}, "N"},
      {"skip", {"2024.03.04", "급여", "A은행", "0", "70000", "80000", "처음"}, "N"},
      {"skip", {"2024.03.04", "급여", "A은행", "0", "80000", "80000", "다음"}, "N"},
      {"skip", {"  ", "급여"}, "E"},
      {"skip", {"2024.03.05", "큰돈", "A은행", "0", "99,999,999,999"}, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.cells.join(u',').toStdString());
    EXPECT_TRUE(importer.ImportRow(QString::fromLatin1(c.mode), c.cells).startsWith(QLatin1String(c.answer)));
  }
  EXPECT_EQ(book.recordCount(), 6);
}

// Mode "over" takes a row edited in the sheet (its date and item kept) as
// the book's row of that date and item and writes it there; mode "skip"
// takes it for another transaction.
TEST_F(BankExchangeTest, AnEditedRowOverwritesItsRowInModeOverAndIsAddedInModeSkip) {
  const QStringList captions{"적요일", "적요", "거래은행", "출금액", "입금액", "잔액", "비고"};
  const QStringList typed{"2024.03.04", "급여", "A은행", "0", "1000", "1000", "처음"};
  const QStringList edited{"2024.03.04", "급여", "A은행", "0", "1200", "0", "고침"};
  for (const auto& [mode, expected] :
       {std::pair{"over", QStringList{"2024.03.04|급여|A은행|0|1200|1200|고침", "2024.03.05|이체|B은행|300|0|-300|"}},
        std::pair{"skip", QStringList{"2024.03.04|급여|A은행|0|1000|1000|처음", "2024.03.05|이체|B은행|300|0|-300|",
                                      "2024.03.04|급여|A은행|0|1200|2200|고침"}}}) {
    SCOPED_TRACE(mode);
    freshBook();
    ASSERT_EQ(import({captions, typed, {"2024.03.05", "이체", "B은행", "300", "0", "-300"}}, QStringLiteral("skip")).processed(),
              2);
    EXPECT_EQ(import({captions, edited}, QLatin1String(mode)).processed(), 1);
    EXPECT_EQ(rows(), expected);
  }
}

TEST_F(BankExchangeTest, AnExportImportedAgainAddsNothing) {
  TSLBankimport importer(book);
  for (const QStringList& row : {QStringList{"2024.03.04", "급여", "A은행", "0", "500", "500", "", "", "메모 첫줄\n둘째줄"},
                                 QStringList{"2024.03.04", " 잔액실사 ", "A은행", "0", "0", "1200"},
                                 QStringList{"2024.03.04", "급여", "A은행", "0", "700", "1200"},
                                 QStringList{"2024.03.02", "이체", "B은행", "300", "0", "-300"}})
    ASSERT_EQ(importer.ImportRow(QStringLiteral("skip"), row), QStringLiteral("N"));
  importer.finish();
  ASSERT_EQ(book.recordCount(), 4);
  QList<int> all;
  for (int i = 0; i < bankExchangeColumns().size(); ++i) all << i;
  book.setOrder(1);
  const ExportRows exported = tableExportRows(book, bankExchangeColumns(), all, {}, {});
  ASSERT_EQ(exported.rows.size(), 5);
  EXPECT_TRUE(exported.rows.contains(QStringList{"2024.03.04", " 잔액실사", "A은행", "0", "0", "0", "", "", ""}))
      << "an item is written as stored";
  EXPECT_EQ(exported.rows[0], (QStringList{"적요일", "적요", "거래은행", "출금액", "입금액", "잔액", "비고", "기타사항", "참고사항"}));
  book.setOrder(book.orderOf(u"SLB02"));
  // As the export screen hands them over, and as they come back from its
  // file: amounts as number cells, the memo's line break the cell's own.
  const QString path = root() + QStringLiteral("/bank.xlsx");
  sheet::writeXlsx(path, exported.rows, {}, fieldKinds(bankExchangeColumns(), all));
  for (const QList<QStringList>& sheetRows : {exported.rows, sheet::readFirstSheet(path)}) {
    const ImportCounts counts = import(sheetRows, QStringLiteral("skip"));
    EXPECT_EQ(counts.existing, 4);
    EXPECT_EQ(counts.processed(), 0);
    EXPECT_EQ(book.recordCount(), 4);
  }

  // The user kept six columns, in another order: read by their captions.
  const ExportRows some = tableExportRows(book, bankExchangeColumns(), {2, 0, 1, 4, 3, 8}, {}, {});
  TSLBankimport byCaptions(book);
  byCaptions.setCaptionRow(some.rows[0]);
  const ImportCounts again = importRows(some.rows, QStringLiteral("skip"), [&byCaptions](const QString& m, const QStringList& cells) {
    return byCaptions.ImportRow(m, cells);
  });
  EXPECT_EQ(again.existing, 4);
  EXPECT_EQ(book.recordCount(), 4);
}

// A memo goes out in the book's own export and comes back with its line
// breaks as they were stored, CR LF, CR and LF alike: the rows are found
// again, none added, and an overwrite leaves each memo as it was.
TEST_F(BankExchangeTest, AnExportedMemoComesBackWithLineBreaksOfEveryKind) {
  const QStringList memos = {"첫줄\r\n둘째줄", "옛 자료\r다음", "붙여넣은\n줄", "섞인\r\n줄\n끝\r"};
  for (qsizetype i = 0; i < memos.size(); ++i) {
    book.append();
    book.setText(u"SLB01", QStringLiteral("2024.03.0%1").arg(i + 1));
    book.setText(u"SLB02", QStringLiteral("적요%1").arg(i));
    book.setNumber(u"SLB11", 100.0 * (i + 1));
    book.setText(u"SLB09", memos[i]);
    book.commit();
  }
  QList<int> all;
  for (int i = 0; i < bankExchangeColumns().size(); ++i) all << i;
  const QString path = root() + QStringLiteral("/memos.xlsx");
  sheet::writeXlsx(path, tableExportRows(book, bankExchangeColumns(), all, {}, {}).rows, {},
                   fieldKinds(bankExchangeColumns(), all));
  const QList<QStringList> sheetRows = sheet::readFirstSheet(path);
  for (const char* mode : {"skip", "over"}) {
    SCOPED_TRACE(mode);
    TSLBankimport importer(book);
    importer.setCaptionRow(sheetRows[0]);
    const ImportCounts counts = importRows(sheetRows, QLatin1String(mode), [&importer](const QString& m, const QStringList& cells) {
      return importer.ImportRow(m, cells);
    });
    EXPECT_EQ(counts.existing + counts.processed(), memos.size());
    EXPECT_EQ(book.recordCount(), memos.size());
    QStringList stored;
    for (book.goTop(); !book.eof(); book.skip()) stored.append(book.text(u"SLB09"));
    stored.sort();
    QStringList expected = memos;
    expected.sort();
    EXPECT_EQ(stored, expected);
  }
}

}  // namespace
