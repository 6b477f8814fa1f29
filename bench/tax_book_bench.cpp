// The tax-invoice book over 100,000 documents: showing it (the tables, the
// stored order, a new selection and the first screen of the grid), the
// range of one month through its range dialog (the filter and its count),
// and marking 100 rows with Space.
#include "foundation/audit/audit_log.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_book_screen.h"
#include "tax/invoices/tax_invoice_tables.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;

// The program folder (which is the data folder) with kRows documents of
// the years 2020 to 2024, one line each, and their indexes.
const QString& dataFolder() {
  // The lambda runs once, on the first call, and the static pointer keeps the directory until the
  // program exits.
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    registerTaxTables();
    const QString path = dir->path() + u'/';
    dbf::Table::create(path + QStringLiteral("SLEVENT.DBF"), auditLogLayout().fields);
    for (const char* file : {"SLTAX.DBF", "SLTAXB.DBF"})
      dbf::Table::create(path + QString::fromLatin1(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table headers, lines;
    headers.setTableName(path + QStringLiteral("SLTAX.DBF"));
    lines.setTableName(path + QStringLiteral("SLTAXB.DBF"));
    headers.open();
    lines.open();
    headers.setFastMode(true);
    lines.setFastMode(true);
    for (int row = 1; row <= kRows; ++row) {
      // Header and line share this number, which ties them together. Five padded digits keep text
      // order equal to row order up to 1000-99999; the last row has six digits.
      const QString number = QStringLiteral("1000-%1").arg(row, 5, 10, QChar(u'0'));
      headers.append();
      headers.setText(u"SLTAX01", number);
      // Year, month and day come from separate remainders, and days stop at 28 so that every date
      // exists. Row 49 gives 2024.02.22. Year and month together repeat every 60 rows, so 1,666 of
      // the 100,000 documents fall in 2024.02, the month the range benchmark asks for.
      headers.setText(u"SLTAX02", QStringLiteral("%1.%2.%3")
                                      .arg(2020 + row % 5)
                                      .arg(row % 12 + 1, 2, 10, QChar(u'0'))
                                      .arg(row % 28 + 1, 2, 10, QChar(u'0')));
      headers.setText(u"SLTAX05", QStringLiteral("한빛상사%1").arg(row % 500));
      headers.setText(u"SLTAX21", row % 10 == 0 ? QStringLiteral("제외") : QStringLiteral("청구"));
      headers.setText(u"SLTAX29", row % 3 == 0 ? QStringLiteral("발행완료") : QStringLiteral("연동예정"));
      headers.setNumber(u"SLTAX15", 11000);
      headers.commit();
      headers.unlockRecord();
      lines.append();
      lines.setText(u"SLTAXB01", number);
      lines.setText(u"SLTAXB02", u"1");
      lines.setText(u"SLTAXB04", u"용역");
      lines.setNumber(u"SLTAXB08", 10000);
      lines.commit();
      lines.unlockRecord();
    }
    // Both tables are closed before they are opened again through the openers that build the
    // indexes.
    headers.close();
    lines.close();
    dbf::Table indexed;
    xOpenSLTAX(dir->path(), indexed, false, false);  // builds the tags
    xOpenSLTAXB(dir->path(), indexed, false, false);
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

// Answers the range dialog the book opens with the month 2024.02.
void answerMonthRange() {
  // Call this just before the dialog is opened. The modal dialog blocks its caller, but its own
  // event loop runs the timer, which then finds it as the active modal window. If no dialog is up
  // yet, the function schedules itself again, and goes on doing so until one appears.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return answerMonthRange();
    for (QRadioButton* option : dialog->findChildren<QRadioButton*>())
      if (option->text() == QStringLiteral("월  별")) option->click();
    dialog->findChild<QWidget*>(QStringLiteral("xEdit2_FDate"))->setProperty("text", QStringLiteral("2024.02"));
    // The button is matched by the start of its caption, so whatever follows that word does not
    // matter.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text().startsWith(u"설정")) b->click();
  });
}

void BM_ShowBook(benchmark::State& state) {
  // Called for its effects: the home folder must be set and the tables must exist before the book
  // is constructed.
  dataFolder();
  TFormSLTaxMain book;
  for (auto _ : state) {
    book.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(book.grid()->model()->rowCount());
    // Closing the book and handling the events that follow are left out of the time, so each pass
    // measures showing it again.
    state.PauseTiming();
    book.close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_MonthRange(benchmark::State& state) {
  dataFolder();
  TFormSLTaxMain book;
  book.show();
  QApplication::processEvents();
  for (auto _ : state) {
    // The answer has to be queued first, because chooseRange does not return until the dialog has
    // been dealt with.
    answerMonthRange();
    book.chooseRange();
    if (book.bookSelection().rangeRows == 0) state.SkipWithError("no row in range");
    state.PauseTiming();
    // Goes back to the whole book outside the timing, so each pass starts from all the documents
    // and not from the month already selected.
    book.showAllDocuments();
    state.ResumeTiming();
  }
}

void BM_Mark100Rows(benchmark::State& state) {
  dataFolder();
  TFormSLTaxMain book;
  book.show();
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    // Every pass needs a selection without marks and the cursor on the first row, or the count
    // checked below would be off.
    book.showAllDocuments();
    book.documents().goTop();
    state.ResumeTiming();
    // The total reaches 100 only if each call marks a fresh row. Toggling the same row again would
    // take its mark away, so the check also shows that the cursor moves on.
    for (int row = 0; row < 100; ++row) book.toggleMark();
    if (book.bookSelection().markedCount != 100) state.SkipWithError("not 100 marked");
  }
}

BENCHMARK(BM_ShowBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mark100Rows)->Unit(benchmark::kMillisecond);

}  // namespace

// The book is a window: the benchmarks run in an application without a
// display.
int main(int argc, char** argv) {
  // Qt picks its platform while the application object is constructed, so the variable has to be
  // set before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
