/*
 * Prints the counsellor table by filling lines of a text template. Print loads the template, gives
 * the list engine its callbacks and runs it; the engine calls back for page heads, rows and page
 * foots, which send the filled lines to its printer. The callbacks reach the engine through
 * m_engine, which Print sets just before the run, so they have no use outside it. Row texts come
 * from the table's current row, while the page and row counters are set by the start callback.
 */
#include "office/counsellors/counsellor_list_print.h"

#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/report_engine.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"

#include "platform/dbf/table.h"

#include <array>

namespace {

constexpr int kHeadLines = 7;
constexpr int kColumnLine = 7;              // line 8, counted from 0
constexpr std::array kRowLines = {8, 9};    // lines 9 and 10
constexpr std::array kFootLines = {10, 11};  // lines 11 and 12

struct RowToken {
  const char* field;  // also the token, after a dot
  const char* title;
};

const RowToken kRowTokens[] = {
    {"ILN01", "관리번호"}, {"ILN02", "등록일자"}, {"ILN03", "성명"},
    {"ILN31", "우편번호"}, {"ILN32", "주소(행정구역)"}, {"ILN33", "주소(상세주소)"},
    {"ILN34", "전화번호"}, {"ILN35", "휴대폰"}, {"ILN41", "기타1"},
    {"ILN42", "기타2"}, {"ILN43", "기타3"}, {"ILN44", "기타4"},
    {"ILN45", "기타5"}, {"ILN46", "기타6"},
};

}  // namespace

bool TIKPrt02::Print(const QString& title) {
  if (!xLoadPrintForm(xPrintFormFile(QStringLiteral("IKPRT#02.txt")), m_lines, 14)) return false;
  m_title = title;
  TxDBReport engine;
  engine.Title = title;
  engine.ReportKey = QStringLiteral("IKPRT#02");
  engine.FooterLines = 12;
  engine.Table = &m_table;
  engine.Landscape = true;
  engine.ScopeChoosable = true;
  engine.FontSize = 8;
  engine.OnStart = [this] {
    m_page = 1;
    m_row = 0;
  };
  engine.OnPageHeader = [this] { header(); };
  engine.OnDetail = [this] { detail(); };
  engine.OnPageFooter = [this] { footer(); };
  m_engine = &engine;
  engine.Run();
  m_engine = nullptr;
  return true;
}

// Prints on the row below the printer's current one, so rows and foot follow whatever was printed
// last. The page head uses fixed rows 1 to 7 instead.
void TIKPrt02::line(const QString& text) { m_engine->PrtOn->PrintLine(m_engine->PrtOn->CurrentRow() + 1, 1, text); }

void TIKPrt02::header() {
  const TemplateEntries entries = {
      {QStringLiteral(".HEAD"), xCenter(m_title, xByteLen(m_lines[3])), {}},
      {QStringLiteral(".DATE"), xDateToStr(QDate::currentDate()), {}},
      {QStringLiteral(".PG"), xIntToStrPad(m_page, 3), {}},
  };
  for (int i = 0; i < kHeadLines; ++i) m_engine->PrtOn->PrintLine(i + 1, 1, xFillTemplate(m_lines[i], entries, false));
  ++m_page;
  // The head only marks the column titles as due; detail() prints them before the page's first
  // row, so a page without rows gets no titles.
  m_columnLineDue = true;
}

void TIKPrt02::detail() {
  ++m_row;
  if (m_columnLineDue) {
    line(m_lines[kColumnLine]);
    m_columnLineDue = false;
  }
  TemplateEntries entries = {{QStringLiteral(".SEQ"), xIntToStrPad(m_row, 4), QStringLiteral("순번")}};
  // ILN01 yields the token ".ILN01", the row's ILN01 text and the title. The same entries fill
  // both template lines and then go to ExcelRow.
  for (const RowToken& token : kRowTokens)
    entries.append({u'.' + QString::fromLatin1(token.field), m_table.text(QString::fromLatin1(token.field)),
                    QString::fromUtf8(token.title)});
  for (const int index : kRowLines) line(xFillTemplate(m_lines[index], entries, false));
  m_engine->PrtOn->ExcelRow(entries);
}

void TIKPrt02::footer() {
  for (const int index : kFootLines) line(m_lines[index]);
}
