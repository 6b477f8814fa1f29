/*
 * Prints the events list by describing the template's lines to TemplateListReport and giving it a
 * callback that turns the table's current row into tokens.
 */
#include "organiser/events/year_events_print.h"

#include "platform/dbf/table.h"
#include "placement/prints/template_list_report.h"

namespace {

// The running number is padded to three places: 7 gets two leading blanks, while 1000 keeps all
// four digits.
TemplateEntries eventTokens(const dbf::Table& table, int rowNumber) {
  return {
      {QStringLiteral(".SEQ"), QStringLiteral("%1").arg(rowNumber, 3), QStringLiteral("순번")},
      {QStringLiteral(".S02"), table.text(u"SLMS02M"), QStringLiteral("기념일자")},
      {QStringLiteral(".S03"), table.text(u"SLMS03").trimmed() == u"양" ? QStringLiteral(" 양") : QStringLiteral("*음"),
       QStringLiteral("구분")},
      {QStringLiteral(".S04"), table.text(u"SLMS04"), QStringLiteral("기념내용")},
      {QStringLiteral(".S06"), table.text(u"SLMS06"), QStringLiteral("고객성명")},
      {QStringLiteral(".S08"), table.text(u"SLMS08"), QStringLiteral("참고사항")},
  };
}

}  // namespace

bool TSLPrt31::Print(const QString& title) {
  // DataSet starts as null, so the caller must set it before Print().
  dbf::Table& table = *DataSet;
  // rowFrom and rowTo are equal because an event takes a single template line.
  const ListTemplateLayout layout{.reportKey = QStringLiteral("SLPRT#31"),
                                  .loadedLines = 10,
                                  .headerLines = 6,
                                  .separatorLine = 7,
                                  .rowFrom = 8,
                                  .rowTo = 8,
                                  .footerLines = {9, 10},
                                  .footerReserve = 6};
  // The row callback holds table by reference, which is enough because report ends with this
  // function.
  TemplateListReport report(layout, {{{QStringLiteral(".HEAD"), title, {}}},
                                     [&table](int row) { return eventTokens(table, row); },
                                     {}});
  report.Today = Today;
  return report.Print(table, title, ScopeFlag);
}
