/*
 * Connects the bank book, the cash book and the consultation log to the shared import and export
 * code. organiserImports() registers for each book how to open an import session, produce its
 * export rows and name its table file. A session owns the open table and its importer, and
 * sheetImport() wraps the importer's methods in callbacks through captionedSheetImport(). Those
 * callbacks refer to the importer, so a SheetImport may be used only while its session lives.
 */
#include "organiser/exchange/organiser_imports.h"

#include "foundation/excel/export_rows.h"
#include "foundation/excel/sheet_columns.h"
#include "foundation/tables/table_openers.h"
#include "organiser/cash_book/cash_book_exchange.h"
#include "organiser/cash_book/cash_book_month.h"
#include "organiser/front/front_exchange.h"
#include "organiser/money_books/bank_exchange.h"
#include "platform/dbf/table.h"

#include <QDate>

namespace {

using namespace Qt::StringLiterals;

// Gives the indices 0 to size - 1, so three fields give 0, 1, 2 and the export carries each column
// in the declared order.
QList<int> everyColumn(const QList<ExportField>& fields) {
  QList<int> all;
  for (int i = 0; i < fields.size(); ++i) all.append(i);
  return all;
}

// month has the form yyyy.MM. A day is added because QDate parses only whole dates, and then
// dropped again. Text that doesn't parse gives an invalid date, whose year and month are both 0.
CoinMonth coinMonthOf(const QString& month) {
  const QDate first = QDate::fromString(month + u".01"_s, u"yyyy.MM.dd"_s);
  return {first.year(), first.month()};
}

// Imports work in this SLB02 order; the export opens the book the same way and then switches to
// SLB01.
void openBank(const QString& dataFolder, dbf::Table& book) {
  xOpenSLBANK(dataFolder, book, true, false);
  book.setOrder(book.orderOf(u"SLB02"));
}

void openCoin(const QString& dataFolder, const QString& month, dbf::Table& table) {
  openCoinMonth(dataFolder, table, coinMonthOf(month));
  table.setOrder(table.orderOf(u"SLB02"));
}

class BankImportSession : public ImportSession {
 public:
  // Members are built in declaration order, so m_book has to stand before m_importer, whose
  // constructor takes it. The table is still closed at that point and is opened in the body.
  explicit BankImportSession(const QString& dataFolder) : m_importer(m_book) { openBank(dataFolder, m_book); }
  SheetImport sheetImport() override { return bankSheetImport(m_importer); }

 private:
  dbf::Table m_book;
  TSLBankimport m_importer;
};

void openFront(const QString& dataFolder, dbf::Table& table) {
  xOpenSLFRONT(dataFolder, table, true, false);
  table.setOrder(table.orderOf(u"SLFRONT01"));
}

class FrontImportSession : public ImportSession {
 public:
  explicit FrontImportSession(const QString& dataFolder) {
    openFront(dataFolder, m_table);
    // This importer gets its table through a pointer. It must be set before sheetImport() runs,
    // because frontSheetImport() copies the pointer into the target.
    m_importer.Table = &m_table;
  }
  SheetImport sheetImport() override { return frontSheetImport(m_importer); }

 private:
  dbf::Table m_table;
  FrontRowImporter m_importer;
};

class CoinImportSession : public ImportSession {
 public:
  // The same month goes to the importer and to the file opened, so the two can't differ.
  CoinImportSession(const QString& dataFolder, const QString& month) : m_importer(m_table, coinMonthOf(month)) {
    openCoin(dataFolder, month, m_table);
  }
  SheetImport sheetImport() override { return coinSheetImport(m_importer); }

 private:
  dbf::Table m_table;
  TSLCoinImport m_importer;
};

// An importer that reads the export's caption row into target: its rows,
// its caption row, every mode, and a stopped batch taken up again.
template <class Importer>
SheetImport captionedSheetImport(const QString& name, Importer& importer, dbf::Table* target,
                                 const QList<ExportField>& columns) {
  // The callbacks capture importer and columns by reference, so both must outlive the returned
  // object; columns must not be a temporary list.
  SheetImport import;
  import.name = name;
  import.ownCaptions = [&columns](const QStringList& row) { return SheetColumns::isCaptionRow(columns, row); };
  import.importRow = [&importer](const QString& mode, const QStringList& cells) { return importer.ImportRow(mode, cells); };
  import.firstRowIsCaptions = [&importer](const QStringList& captions) {
    // The importer receives the captions before the rows that follow them. The answer is true
    // whatever the captions are.
    importer.setCaptionRow(captions);
    return true;
  };
  import.ignoredColumns = [&importer] { return importer.ignoredColumns(); };
  import.target = target;
  import.initAllowed = true;
  import.begin = [&importer](const QString& journalFile, bool goingOn) { importer.beginBatch(journalFile, goingOn); };
  import.replacing = [&importer](dbf::Table* replaced) { importer.setReplaced(replaced); };
  // The last three callbacks are optional. For an importer without the method the branch is not
  // compiled, and the member keeps its default.
  if constexpr (requires { importer.finish(); }) import.finish = [&importer] { importer.finish(); };
  if constexpr (requires { importer.phoneColumns(); })
    import.phoneColumns = [&importer] { return importer.phoneColumns(); };
  if constexpr (requires { importer.recordKey(QStringList()); })
    import.recordKey = [&importer](const QStringList& cells) { return importer.recordKey(cells); };
  return import;
}

}  // namespace

SheetImport bankSheetImport(TSLBankimport& importer) {
  return captionedSheetImport(u"은행장부"_s, importer, &importer.Table, bankExchangeColumns());
}

SheetImport coinSheetImport(TSLCoinImport& importer) {
  return captionedSheetImport(u"금전출납부"_s, importer, &importer.Table, coinExchangeColumns());
}

// Table is already a pointer in this importer, so it is passed on as it stands, unlike in the two
// functions above.
SheetImport frontSheetImport(FrontRowImporter& importer) {
  return captionedSheetImport(u"상담일지"_s, importer, importer.Table, frontExchangeColumns());
}




// Each name equals the one its SheetImport carries, so a rename has to be made in both places.
// Only the cash book uses the month argument, as it is opened by month; the other two ignore it.
QList<RegisteredImport> organiserImports() {
  RegisteredImport bank;
  bank.name = u"은행장부"_s;
  bank.open = [](const QString& dataFolder, const QString&) -> std::unique_ptr<ImportSession> {
    return std::make_unique<BankImportSession>(dataFolder);
  };
  // The exports walk the books in date order, as their screens show them
  // first: a book brought back whole keeps its rows' order within a day,
  // and so its balances.
  bank.exportRows = [](const QString& dataFolder, const QString&) {
    // The export opens a table of its own, which lives only for this call; just the rows leave it.
    dbf::Table book;
    openBank(dataFolder, book);
    book.setOrder(book.orderOf(u"SLB01"));
    return tableExportRows(book, bankExchangeColumns(), everyColumn(bankExchangeColumns()), {}, {}).rows;
  };
  bank.tables = [](const QString& dataFolder, const QString&) { return QStringList{dataFolder + u"/SLBANK.DBF"_s}; };

  RegisteredImport coin;
  coin.name = u"금전출납부"_s;
  coin.open = [](const QString& dataFolder, const QString& month) -> std::unique_ptr<ImportSession> {
    return std::make_unique<CoinImportSession>(dataFolder, month);
  };
  coin.exportRows = [](const QString& dataFolder, const QString& month) {
    dbf::Table table;
    openCoin(dataFolder, month, table);
    // Replaces the SLB02 order that openCoin() set for imports.
    table.setOrder(table.orderOf(u"SLB01"));
    return tableExportRows(table, coinExchangeColumns(), everyColumn(coinExchangeColumns()), {}, {}).rows;
  };
  coin.tables = [](const QString& dataFolder, const QString& month) {
    // The month is parsed by the same function as in openCoin(), so the file named and the table
    // opened belong to the same month.
    return QStringList{coinMonthFile(dataFolder, coinMonthOf(month))};
  };
  RegisteredImport front;
  front.name = u"상담일지"_s;
  front.open = [](const QString& dataFolder, const QString&) -> std::unique_ptr<ImportSession> {
    return std::make_unique<FrontImportSession>(dataFolder);
  };
  // No order is switched here: the log is exported in the SLFRONT01 order that openFront() sets,
  // the same as for an import.
  front.exportRows = [](const QString& dataFolder, const QString&) {
    dbf::Table table;
    openFront(dataFolder, table);
    return tableExportRows(table, frontExchangeColumns(), everyColumn(frontExchangeColumns()), {}, {}).rows;
  };
  front.tables = [](const QString& dataFolder, const QString&) { return QStringList{dataFolder + u"/SLFRONT.DBF"_s}; };
  return {bank, coin, front};
}
