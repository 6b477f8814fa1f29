/*
 * Turns the current row of the anniversary table into template tokens and prints the rows through
 * TemplateListReport. Print picks the line layout for the object's form and hands the report
 * engine a callback that builds the tokens of each row. The same token builder serves both forms;
 * the long form only appends to the short form's list.
 */
#include "organiser/anniversaries/anniversary_reports.h"

#include "platform/dbf/table.h"
#include "placement/prints/template_list_report.h"

namespace {

QString field(const dbf::Table& table, const char16_t* name) { return table.text(QStringView(name)); }

// The space is put in even when a part is blank, so an address without its second part ends in a
// space.
QString joinedTrimmed(const dbf::Table& table, const char16_t* first, const char16_t* second) {
  return field(table, first).trimmed() + u' ' + field(table, second).trimmed();
}

// The line numbers follow from headerLines, but loadedLines is set apart and must agree with them.
// Long form: head 7, separator 8, row 9 to 10, foot 11 and 12, so 12 lines; short form: 6, 7, 8, 9
// and 10, so 10.
ListTemplateLayout layoutOf(bool longForm, bool noLine) {
  ListTemplateLayout layout;
  layout.reportKey = longForm ? QStringLiteral("SLPRT#04") : QStringLiteral("SLPRT#05");
  layout.loadedLines = longForm ? 12 : 10;
  layout.headerLines = longForm ? 7 : 6;
  layout.titleToken = QStringLiteral(".TITLE");
  layout.titleLine = 4;
  // A separator line of 0 stands for no separator.
  layout.separatorLine = noLine ? 0 : layout.headerLines + 1;
  layout.rowFrom = layout.headerLines + 2;
  layout.rowTo = longForm ? layout.rowFrom + 1 : layout.rowFrom;
  layout.footerLines = {layout.rowTo + 1, layout.rowTo + 2};
  layout.footerReserve = 6;
  layout.landscape = longForm;
  return layout;
}

}  // namespace

TemplateEntries anniversaryRowTokens(const dbf::Table& table, int rowNumber, bool longForm) {
  TemplateEntries entries = {
      {QStringLiteral(".SEQ"), QStringLiteral("%1").arg(rowNumber, 3), QStringLiteral("순번")},
      {QStringLiteral(".D01"), field(table, u"SLMS06"), QStringLiteral("성명")},
      {QStringLiteral(".D02"), field(table, u"SLDM02"), QStringLiteral("성")},
      {QStringLiteral(".D03"), field(table, u"SLMS04"), QStringLiteral("참고")},
      {QStringLiteral(".D04"), field(table, u"SLDM04"), QStringLiteral("연령")},
      {QStringLiteral(".D05"),
       field(table, u"SLDM05") + u'/' + field(table, u"SLDM06") + u' ' + field(table, u"SLMS03"),
       QStringLiteral("양력/음력/구분")},
      {QStringLiteral(".D08"), field(table, u"SLDM08"), QStringLiteral("전화번호#1")},
      {QStringLiteral(".D09"), field(table, u"SLDM09"), QStringLiteral("전화번호#2")},
  };
  if (!longForm) return entries;
  // Only "1" prints the work address; a row with "2", "3" or "0" prints the home address.
  const bool work = field(table, u"SLDM39") == u"1";
  entries += {
      {QStringLiteral(".D11"), field(table, u"SLDM11"), QStringLiteral("휴대폰번호")},
      {QStringLiteral(".D12"), field(table, u"SLDM12"), QStringLiteral("고객분류")},
      {QStringLiteral(".ADDR"), work ? joinedTrimmed(table, u"SLDM22", u"SLDM23") : joinedTrimmed(table, u"SLDM32", u"SLDM33"),
       QStringLiteral("주소")},
  };
  return entries;
}

// The key depends on the form alone, so the value passed for noLine does not matter here.
QString AnniversaryReport::reportKey() const { return layoutOf(m_form == Form::Long, false).reportKey; }

bool AnniversaryReport::Print(const QString& title) {
  const bool longForm = m_form == Form::Long;
  dbf::Table& table = *DataSet;
  TemplateListReport report(layoutOf(longForm, NoLine == u"Y"),
                            {{}, [&table, longForm](int row) { return anniversaryRowTokens(table, row, longForm); }, {}});
  report.Today = Today;
  return report.Print(table, title, ScopeFlag);
}
