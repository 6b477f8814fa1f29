/*
 * Prints a list of companies in one of three template layouts. printCompanyRoster turns the stored
 * choice into a form number and sets up a CompanyRoster, whose Print joins the layout geometry
 * with a token callback and leaves the paging to TemplateListReport. The form number links the two
 * halves: it selects both the template from companyRosterLayout and the token set from
 * companyRosterTokens, so a new layout needs an entry in each and in the list of accepted choices.
 */
#include "companies/prints/company_roster_report.h"

#include "platform/dbf/table.h"
#include "companies/prints/company_print_fields.h"
#include "companies/prints/company_roster_form.h"
#include "placement/prints/template_list_report.h"

namespace {

constexpr int kFooterReserve = 10;  // a page ends when fewer usable lines are left
constexpr int kTitleMargin = 4;     // the title is centred in line 1's width less this

struct CompanyRosterReportToken {
  const char* field;  // also the token, after a dot
  const char* caption;
};

// The field name doubles as the token, so "SLM01" fills ".SLM01". The text is passed on untrimmed,
// and the caption is decoded as UTF-8 because it holds Korean.
ExcelRowEntry stored(const dbf::Table& companies, const char* field, const char* caption) {
  const QString name = QString::fromLatin1(field);
  return {u'.' + name, companies.text(name), QString::fromUtf8(caption)};
}

ExcelRowEntry numbered(int number) {
  // The number is right-aligned in four places: 7 becomes three blanks and "7", while 12345 keeps
  // all five digits.
  return {QStringLiteral(".SEQ"), QStringLiteral("%1").arg(number, 4), QStringLiteral("순번")};
}

QString joinedTrimmed(const dbf::Table& companies, const char* first, const char* second, QStringView separator) {
  QString joined = companies.text(QString::fromLatin1(first)).trimmed();
  // The separator goes in even when one part is blank, so an empty first part and "3" give " 3".
  joined += separator;
  joined += companies.text(QString::fromLatin1(second)).trimmed();
  return joined;
}

TemplateEntries firstLayoutTokens(const dbf::Table& companies, int number) {
  TemplateEntries tokens{numbered(number)};
  for (const CompanyRosterReportToken& token : {CompanyRosterReportToken{"SLM01", "업체명"}, CompanyRosterReportToken{"SLM05", "업체번호"}, CompanyRosterReportToken{"SLM27", "전화번호"},
                             CompanyRosterReportToken{"SLM28", "팩스번호"}, CompanyRosterReportToken{"SLC08", "대표자명"}})
    tokens.append(stored(companies, token.field, token.caption));
  // A blank between the two lines, or "테헤란 1" and "3" would read "테헤란 13".
  tokens.append({QStringLiteral(".JUSO"), joinedTrimmed(companies, "SLM22", "SLM23", u" "), QStringLiteral("주소")});
  return tokens;
}

// The second and the third layout: the third captions the number
// "관리번호" instead of "업체번호", swaps the tokens under "기타(2)" and
// "기타(3)", and adds the e-mail and the home page.
TemplateEntries fullTokens(const dbf::Table& companies, int number, bool third) {
  TemplateEntries tokens{numbered(number)};
  tokens.append({QStringLiteral(".SLM05"), companyNumber(companies),
                 third ? QStringLiteral("관리번호") : QStringLiteral("업체번호")});
  for (const CompanyRosterReportToken& token : {CompanyRosterReportToken{"SLM07", "구분일자"}, CompanyRosterReportToken{"SLM01", "업체명"}, CompanyRosterReportToken{"SLC08", "대표자명"},
                             CompanyRosterReportToken{"SLC06", "구분코드"}, CompanyRosterReportToken{"SLC18", "담당자명"}, CompanyRosterReportToken{"SLC19", "담당직책"},
                             CompanyRosterReportToken{"SLC09", "개업일자"}, CompanyRosterReportToken{"SLC12", "년매출액"}, CompanyRosterReportToken{"SLC13", "종업원수"},
                             CompanyRosterReportToken{"SLM21", "사업부:우편번호"}, CompanyRosterReportToken{"SLM22", "사업부:시,구,동"},
                             CompanyRosterReportToken{"SLM23", "사업부:번지,호"}, CompanyRosterReportToken{"SLM27", "사업부:전화번호"},
                             CompanyRosterReportToken{"SLM28", "사업부:팩스번호"}, CompanyRosterReportToken{"SLM31", "본  사:우편번호"},
                             CompanyRosterReportToken{"SLM32", "본  사:시,구,동"}})
    tokens.append(stored(companies, token.field, token.caption));
  // This token carries the shortened detail, whereas .ADDR2_ below joins the whole SLM33 to the
  // address.
  tokens.append({QStringLiteral(".SLM33"), headOfficeDetail(companies), QStringLiteral("본  사:번지,호")});
  // The captions keep their order and only the fields change places: the second layout shows SLC43
  // under "기타(2)", the third shows SLC42 there.
  const CompanyRosterReportToken second = third ? CompanyRosterReportToken{"SLC42", "기타(2)"} : CompanyRosterReportToken{"SLC43", "기타(2)"};
  const CompanyRosterReportToken thirdItem = third ? CompanyRosterReportToken{"SLC43", "기타(3)"} : CompanyRosterReportToken{"SLC42", "기타(3)"};
  for (const CompanyRosterReportToken& token : {CompanyRosterReportToken{"SLM34", "본  사:전화번호"}, CompanyRosterReportToken{"SLM35", "본  사:팩스번호"},
                             CompanyRosterReportToken{"SLM04", "분류"}, CompanyRosterReportToken{"SLC41", "기타(1)"}, second, thirdItem,
                             CompanyRosterReportToken{"SLC44", "기타(4)"}, CompanyRosterReportToken{"SLM12", "휴대폰#1"}, CompanyRosterReportToken{"SLM13", "휴대폰#2"}})
    tokens.append(stored(companies, token.field, token.caption));
  // The postcode is taken as stored and only the two address parts are trimmed. "123-456", "서울"
  // and "1" give "123-456 서울 1".
  tokens.append({QStringLiteral(".ADDR1_"),
                 companies.text(u"SLM21") + u' ' + joinedTrimmed(companies, "SLM22", "SLM23", u" "),
                 QStringLiteral("사업부주소")});
  tokens.append({QStringLiteral(".ADDR2_"),
                 companies.text(u"SLM31") + u' ' + joinedTrimmed(companies, "SLM32", "SLM33", u" "),
                 QStringLiteral("본사주소")});
  if (third) {
    tokens.append(stored(companies, "SLM18", "E-Mail"));
    tokens.append(stored(companies, "SLM40", "HomePage"));
  }
  return tokens;
}

}  // namespace

// form must be 0, 1 or 2, as it indexes the table directly. The table is built once on the first
// call and lives until the program ends, so the returned reference stays valid.
const ListTemplateLayout& companyRosterLayout(int form) {
  static const auto layout = [](const char* key, int loadedLines, int headerLines, int rowTo,
                                QList<int> footerLines) {
    return ListTemplateLayout{.reportKey = QString::fromLatin1(key),
                              .loadedLines = loadedLines,
                              .headerLines = headerLines,
                              .titleToken = QStringLiteral(".TITLE"),
                              .titleLine = 1,
                              .titleMargin = kTitleMargin,
                              .separatorLine = headerLines + 1,
                              .rowFrom = headerLines + 2,
                              .rowTo = rowTo,
                              .footerLines = std::move(footerLines),
                              .footerReserve = kFooterReserve};
  };
  static const ListTemplateLayout layouts[] = {layout("SLPRT#C0", 12, 6, 9, {10, 11}),
                                               layout("SLPRT#C1", 19, 10, 16, {17, 18}),
                                               layout("SLPRT#C2", 19, 10, 16, {17, 18})};
  return layouts[form];
}

TemplateEntries companyRosterTokens(int form, const dbf::Table& companies, int number) {
  // Form 0 has its own short token set. The other two share fullTokens, where the last argument
  // turns on the third layout's differences.
  return form == 0 ? firstLayoutTokens(companies, number) : fullTokens(companies, number, form == 2);
}

void CompanyRoster::Print(const QString& title) {
  dbf::Table& companies = *DataSet;
  const int form = m_form;
  // The table is captured by reference, so each call reads the row it stands on at that moment;
  // the callback must not outlive this method's use of the table. The form is copied, which fixes
  // the layout for the whole run.
  const auto tokens = [&companies, form](int number) { return companyRosterTokens(form, companies, number); };
  TemplateListReport report(companyRosterLayout(form), {{}, tokens, {}});
  report.Today = Today;
  report.FromStartOnly = FromStartOnly;
  report.Print(companies, title, ScopeChoosable);
}

void printCompanyRoster(bool scopeChoosable, bool fromStartOnly, dbf::Table& companies) {
  static const QStringList kForms = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
  // The position in the list is the form number: "2" gives 2. Any other text, such as "3" or an
  // empty one, gives -1 and ends the call without printing, which also keeps the index into the
  // layouts within range.
  const qsizetype form = kForms.indexOf(readCompanyRosterForm());
  if (form < 0) return;
  CompanyRoster roster{int(form)};
  // The table and both scope flags have to be in place before Print, which dereferences DataSet at
  // once.
  roster.DataSet = &companies;
  roster.ScopeChoosable = scopeChoosable;
  roster.FromStartOnly = fromStartOnly;
  roster.Print(QStringLiteral("업체명부"));
}
