// Mailing labels on a full-size ledger: every row of a 100,000-row table
// from the first one down (the label dialog's F8), composed and laid out on
// 2 x 8 sheets, drawn on a printer that only counts; and the label settings
// of the 22 papers read and written as the dialog does on open and close.
#include "messaging/labels/label_row_reader.h"
#include "messaging/labels/label_settings.h"
#include "messaging/labels/label_sheet.h"
#include "messaging/labels/label_walk.h"

#include "office/callbacks/label_handover.h"
#include "platform/dbf/table.h"
#include "platform/print/print_canvas.h"
#include "foundation/tables/table_layouts.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Sets how far the table is filled, and so how many rows the sheet benchmark walks in one
// iteration.
constexpr int kRows = 100'000;

// The constructor fills the table and then points the request at it. The request keeps the address
// of the table member, so a Ledger has to stay where it was made. The folder is declared before
// the table, so the table is destroyed first, while its file still exists.
struct Ledger {
  Ledger() {
    const QString path = folder.filePath(QStringLiteral("ILM.DBF"));
    dbf::Table::create(path, fieldList({"ILM01 C10", "ILM03 C20", "ILM09 C7", "ILM10 C60", "ILM11 C60", "SLM39 C1"}));
    table.setTableName(path);
    table.open();
    table.setFastMode(true);
    for (int n = 1; n <= kRows; ++n) {
      table.append();
      // Right-aligned in the ten characters of the field: row 42 gets eight blanks and "42".
      table.setText(u"ILM01", QStringLiteral("%1").arg(n, 10));
      table.setText(u"ILM03", QStringLiteral("구직자%1").arg(n));
      table.setText(u"ILM09", QStringLiteral("04524"));
      table.setText(u"ILM10", QStringLiteral("서울특별시 중구 세종대로 %1").arg(n));
      table.setText(u"ILM11", QStringLiteral("한국빌딩 %1호").arg(n % 900));
      // Every tenth row gets "0" and the others "1": 10,000 against 90,000 rows. The request names
      // this field as AddrChoice.
      table.setText(u"SLM39", n % 10 ? QStringLiteral("1") : QStringLiteral("0"));
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    request.DataSet = &table;
    request.AddrChoice = QStringLiteral("SLM39");
    request.WorkZip = QStringLiteral("ILM09");
    request.WorkAddr1 = QStringLiteral("ILM10");
    request.WorkAddr2 = QStringLiteral("ILM11");
    request.NameField = QStringLiteral("ILM03");
    request.KeyField = QStringLiteral("ILM01");
  }
  QTemporaryDir folder;
  dbf::Table table;
  LabelRequest request;
};

// Built on the first call and kept to the end of the process, so repeated calls of a benchmark
// function do not fill the 100,000 rows again.
Ledger& ledger() {
  static Ledger made;
  return made;
}

class CountingCanvas : public PrintCanvas {
 public:
  QString name() const override { return QStringLiteral("count"); }
  void setTitle(const QString&) override {}
  QString title() const override { return {}; }
  bool beginJob() override { return m_active = true; }
  void endJob() override { m_active = false; }
  bool jobActive() const override { return m_active; }
  void newPage() override { ++pages; }
  bool aborted() const override { return false; }
  PrintFont font() const override { return m_font; }
  void setFont(const PrintFont& font) override { m_font = font; }
  // Nothing is drawn; only the length is added, in UTF-16 units, so a Hangul syllable counts as
  // one.
  void drawText(int, int, const QString& text) override { characters += text.size(); }
  qint64 pages = 0;
  qint64 characters = 0;

 private:
  bool m_active = false;
  PrintFont m_font;
};

void BM_AllRowsOnSheets(benchmark::State& state) {
  Ledger& l = ledger();
  const TPaperData paper = builtInPapers()[3];  // 2 x 8
  const LabelGeometry geometry = computeLabelGeometry(paper, measureLabelPage(9917, 14033, 1200, 1200));
  const LabelRowReader reader(l.request);
  int labels = 0;
  for (auto _ : state) {
    CountingCanvas canvas;
    // Rows are taken from the current one down, so each iteration has to go back to the top first.
    l.table.goTop();
    LabelSheet sheet(canvas, paper, geometry, {});
    addRowsFromCurrent(l.table, reader, paper, sheet, [] { return false; });
    sheet.finish();
    labels = sheet.labels();
  }
  // The count of the last iteration, not a sum over all of them.
  state.counters["labels"] = labels;
}
BENCHMARK(BM_AllRowsOnSheets)->Unit(benchmark::kMillisecond);

void BM_SettingsOfTheDialog(benchmark::State& state) {
  QTemporaryDir home;
  qputenv("PLACEON_HOME", QFile::encodeName(home.path() + QStringLiteral("/")));
  for (auto _ : state) {
    QList<TPaperData> papers = readPapers();
    // Raises the margin by one, "5" to "6", so the papers written differ from those just read. A
    // text that is no number reads as 0 and becomes "1".
    papers[0].TOPMARGIN = QString::number(papers[0].TOPMARGIN.toInt() + 1);
    writePapers(papers);
    writePaperNo(1);
  }
}
BENCHMARK(BM_SettingsOfTheDialog)->Unit(benchmark::kMillisecond);

}  // namespace
