/*
 * Prints payment slips for the grid rows whose tick box is clear. Print reads the month's
 * settings, opens the bill table and starts the report engine, which calls back RowWanted as its
 * filter and PrintPage for each page. PrintPage prints the cursor row's slip and, on the second
 * form, moves the engine's Row on for up to two more. The callbacks reach the table and the engine
 * through m_bills and m_engine, which Print sets before the run and clears after it. Slip lines
 * are placed by relative steps, so each slip's position depends on what was printed above it.
 */
#include "cms/billing/giro/giro_print.h"

#include <QAbstractItemModel>
#include <QList>
#include <QScopeGuard>

#include "cms/billing/giro/grid_report.h"
#include "foundation/print/line_printer.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"

namespace {

// One line of a slip: rows below the previous line, column, vertical shift
// in fractions of a line, text.
struct SlipLine {
  int step;
  int column;
  double shift;
  QString text;
};

// Each step counts from the row the entry before it left, so the order of the list matters; a step
// of 0 stays on that row for another column.
void printLines(TxPrtOn& prt, const QList<SlipLine>& lines) {
  for (const SlipLine& line : lines)
    prt.PrintLineAtScaled(prt.CurrentRow() + line.step, line.column, line.text, line.shift, 0);
}

// Vertical shifts do not count. The second form's steps 2+2+3+0+0+2+1+2+0+1 give 13 rows, whatever
// the texts are.
int heightOf(const QList<SlipLine>& lines) {
  int rows = 0;
  for (const SlipLine& line : lines) rows += line.step;
  return rows;
}

// "yyyy.mm.dd" as year, month and day with their words and the separator.
QString spelledDate(const QString& date, const QString& gap) {
  // Cuts at fixed positions: "2024.05.31" with a blank as gap gives "2024년 05월 31일".
  return date.mid(0, 4) + QStringLiteral("년") + gap + date.mid(5, 2) + QStringLiteral("월") + gap + date.mid(8, 2) + QStringLiteral("일");
}

// The second form's lines, the same in all three places.
QList<SlipLine> slipLinesB2(const QString& due, const QString& code, const QString& good, const QString& dueDate,
                            const SeekerAddress& a) {
  return {{2, 75, -0.2, QStringLiteral("#F12") + due + QStringLiteral("#L")},
          {2, 8, 0.3, due},
          {3, 5, 0.3, code},
          {0, 34, 0, code},
          {0, 61, 0, a.out4},
          {2, 34, 0.5, QStringLiteral("#F09") + a.address1.trimmed() + u' ' + a.address2.trimmed() + QStringLiteral("#L")},
          {1, 5, 0, a.out4},
          {2, 34, 0.2, good},
          {0, 61, 0.2, spelledDate(dueDate, QStringLiteral(" "))},
          {1, 5, -0.2, good}};
}

// The due (BCMS96) as the slips print it.
QString dueOf(const dbf::Table& bill) {
  return xFormatMask(QString::number(qint64(bill.number(u"BCMS96"))), u"99,999,999");
}

// Rows between two slips of the second form.
constexpr int kSlipGapB2 = 15;

const QString kUp = QStringLiteral("UP");

}  // namespace

void TWWPrtB0::Print(const QString& title) {
  m_settings = readCashBillSettings(Month, Today.isValid() ? Today : QDate::currentDate());
  for (QString& text : m_settings.MEMO) text = trimRightSpaceAndControls(text);
  for (QString& text : m_settings.ADDR) text = trimRightSpaceAndControls(text);
  if (m_settings.PDATE == u"YYYY.MM") {
    xShowMsg(QStringLiteral("[ 월별인쇄환경 ]을 먼저 하셔야 합니다.\r\r검침일자, 납기일자등이 설정되지 않은 "
                            "상태에서는 고지서출력이 안됩니다"));
    return;
  }
  // toInt gives 0 for text that is no number, which would pass as the first form without this
  // flag. "0" becomes m_form 1 and "1" becomes 2.
  bool numeric = false;
  const int form = m_settings.GFORM.trimmed().toInt(&numeric);
  if (!numeric || (form != 0 && form != 1) || Grid == nullptr) return;
  m_form = form + 1;

  dbf::Table bills;
  // The opener takes the month undotted, "202405" for "2024.05"; the removal works on a copy, so
  // Month keeps its dot.
  xOpenBillM(DataFolder, bills, false, false, QString(Month).remove(u'.'));
  bills.setOrder(bills.orderOf(u"BCMS01"));

  TxGridReport2 engine;
  engine.Title = title;
  engine.ReportKey = m_form == 1 ? QStringLiteral("WWPRT#B1.TXT") : QStringLiteral("WWPRT#B2.TXT");
  engine.FirstRow = 0;
  // An empty grid gives -1, so a walk from row 0 ends before its first page.
  engine.LastRow = Grid->rowCount() - 1;
  engine.CurrentRow = SelectedRow;
  engine.ScopeChoosable = Option == 1;
  engine.NoAutoBreak = true;  // the slips stand where the form has them
  engine.OnPage = [this] { PrintPage(); };
  engine.OnFilter = [this] { return RowWanted(); };
  m_bills = &bills;
  m_engine = &engine;
  // Both pointers lead to locals of this call. The guard clears them on every way out, a thrown
  // Failure included, so none is left dangling.
  const auto forget = qScopeGuard([this] {
    m_bills = nullptr;
    m_engine = nullptr;
  });
  engine.Run();
}

void TWWPrtB0::PrintPage() {
  PrintSlip(kUp);
  if (m_form == 1 || m_engine->PrtOn->Scope == u"현재위치") return;
  // Moving the engine's own Row makes its walk resume after the last slip printed. With rows 0 to
  // 4 all wanted, the first page takes 0, 1 and 2, the second 3 and 4.
  for (const QString& position : {QStringLiteral("DN"), QStringLiteral("3P")}) {
    if (!NextWantedRow()) return;
    PrintSlip(position);
  }
}

bool TWWPrtB0::RowWanted() const {
  // A cell without a tick box gives an invalid value, whose toInt is 0 just like Qt::Unchecked;
  // the validity test keeps such rows from printing.
  const QVariant tick = Grid->index(m_engine->Row, TickColumn).data(Qt::CheckStateRole);
  return tick.isValid() && tick.toInt() == Qt::Unchecked;
}

// Moves the cursor on to the next wanted row; at the last row when there is
// none.
bool TWWPrtB0::NextWantedRow() {
  while (m_engine->Row < m_engine->LastRow) {
    ++m_engine->Row;
    if (RowWanted()) return true;
  }
  return false;
}

void TWWPrtB0::PrintSlip(const QString& position) {
  const QString customer = Grid->index(m_engine->Row, CustomerColumn).data().toString().trimmed();
  // The seek relies on the BCMS01 order set in Print and on the number being padded on the left to
  // ten characters. An empty cell counts as not found without a seek.
  const bool found = !customer.isEmpty() && m_bills->seek(xPadLeft(customer, 10));
  if (!found) {
    // The place stays empty: the next slip still goes to its own place.
    if (m_form == 2)
      m_engine->PrtOn->Row += (position == kUp ? 0 : kSlipGapB2) + heightOf(slipLinesB2({}, {}, {}, {}, {}));
    return;
  }
  SeekerAddress address;
  if (LookupAddress) LookupAddress(m_bills->text(u"BCMS01"), address);
  if (m_form == 1)
    PrintSlipB1(address);
  else
    PrintSlipB2(position, address);
}

void TWWPrtB0::PrintSlipB1(const SeekerAddress& a) {
  const CashBillSettings& s = m_settings;
  const QString due = dueOf(*m_bills);
  const QString code = m_bills->text(u"BCMS01");
  const QString month = s.PDATE.mid(5, 2) + QStringLiteral("월");
  const QString dueDate = spelledDate(s.NDATE, QString());
  printLines(*m_engine->PrtOn, {{12, 3, 0, s.ADDR[0]},   {0, 72, 0, s.MEMO[0]},   {1, 3, 0, s.ADDR[1]},
                                {1, 3, 0, s.ADDR[2]},    {0, 45, 0, a.address1},  {1, 45, 0, a.address2},
                                {2, 45, 0, a.out5},      {2, 62, 0, a.zip},       {12, 8, 0.3, due},
                                {2, 3, 0.5, code},       {0, 18, 0.5, month},     {0, 30, 0, s.MEMO[1]},
                                {2, 4, 0.1, a.out5},     {0, 30, 0, s.MEMO[2]},   {1, 4, 0.5, s.GOOD},
                                {1, 30, 0, s.MEMO[3]},   {2, 4, -0.5, dueDate},   {0, 30, 0, s.MEMO[4]},
                                {11, 70, 0, due},        {2, 8, 0, due},          {2, 3, 0.5, code},
                                {0, 18, 0.5, month},     {0, 30, 0.5, code},      {0, 45, 0.5, month},
                                {2, 4, 0, a.out5},       {0, 30, 0, a.out5},      {1, 4, 0.5, s.GOOD},
                                {0, 30, 0.5, s.GOOD},    {2, 4, -0.2, dueDate},   {0, 30, -0.2, dueDate}});
}

void TWWPrtB0::PrintSlipB2(const QString& position, const SeekerAddress& address) {
  TxPrtOn& prt = *m_engine->PrtOn;
  // The gap of 15 rows comes on top of the 13 a slip takes, so slips start 28 rows apart.
  // PrintSlip moves by the same sum when a bill is not found; the two must stay equal.
  if (position != kUp) prt.PrintLine(prt.CurrentRow() + kSlipGapB2, 1, QString());
  const QString due = dueOf(*m_bills);
  const QString code = m_bills->text(u"BCMS01").trimmed();
  printLines(prt, slipLinesB2(due, code, m_settings.GOOD, m_settings.NDATE, address));
}
