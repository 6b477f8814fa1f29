/*
 * Prints the release list by handing the shared list report a fixed layout and a callback that
 * turns the table's current row into tokens. The callback holds a reference to the table, so the
 * table must outlive the print run.
 */
#include "companies/releases/release_report.h"

#include "platform/dbf/table.h"
#include "placement/prints/template_list_report.h"
#include "foundation/routines/text_routines.h"

namespace {

struct Token {
  const char16_t* field;
  const char* caption;
};

// The last two characters of each field name become the token's suffix, so SLMODEL04 fills
// ".MODEL04" in the template. The order here is also the column order, after the running number.
const Token kTokens[] = {{u"SLMODEL01", "일련번호(부터)"}, {u"SLMODEL02", "일련번호(까지)"},
                         {u"SLMODEL03", "출고일자"},       {u"SLMODEL04", "모 델 명"},
                         {u"SLMODEL05", "제품사양"},       {u"SLMODEL06", "수 입 원"},
                         {u"SLMODEL07", "판매점코드"},     {u"SLMODEL08", "판매점상호"}};

}  // namespace

const ListTemplateLayout& releaseReportLayout() {
  // Built once, on the first call, and shared by reference afterwards. The line numbers are tied
  // to the template: moving a line there means changing them here. Equal rowFrom and rowTo make
  // each release one line high.
  static const ListTemplateLayout layout{.reportKey = QStringLiteral("SLPRT#A0"),
                                         .loadedLines = 11,
                                         .headerLines = 6,
                                         .titleToken = QStringLiteral(".TITLE"),
                                         .titleLine = 4,
                                         .separatorLine = 7,
                                         .rowFrom = 8,
                                         .rowTo = 8,
                                         .footerLines = {9, 10},
                                         .footerReserve = 6,
                                         .landscape = true,
                                         .cutToColumns = true};
  return layout;
}

TemplateEntries releaseReportTokens(const dbf::Table& releases, int number) {
  // The width of 3 is a minimum: 7 becomes "  7", while 1000 keeps its four digits.
  TemplateEntries tokens{{QStringLiteral(".SEQ"), QStringLiteral("%1").arg(number, 3), QStringLiteral("순번")}};
  for (const Token& token : kTokens) {
    const QString field = QString::fromUtf16(token.field);
    // Without the field's trailing padding a value fits its column in the
    // template; the dealer code keeps its leading blanks.
    tokens.append({QStringLiteral(".MODEL") + field.right(2), trimRightSpaceAndControls(releases.text(field)),
                   QString::fromUtf8(token.caption)});
  }
  return tokens;
}

void TSLPrt3A::Print(const QString& title) {
  // DataSet is dereferenced at once, so it must be set before the call.
  dbf::Table& releases = *DataSet;
  TemplateListReport report(releaseReportLayout(),
                            {{}, [&releases](int number) { return releaseReportTokens(releases, number); }, {}});
  report.Today = Today;
  report.Print(releases, title, StartChoice);
}
