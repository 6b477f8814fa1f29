/*
 * Prints one owner's consultation history by handing a fixed line layout and two token sources to
 * the list engine. The owner tokens are copied once from the public fields; the row tokens are
 * read from the table each time the engine asks for a row, so they follow its cursor. Table and
 * the owner texts must be set before Print.
 */
#include "placement/prints/history_card_report.h"

#include "platform/dbf/table.h"
#include "placement/prints/template_list_report.h"

namespace {

struct DetailToken {
  const char* field;
  const char* caption;
};

// The order here is the order of the entries, hence of the spreadsheet columns.
const DetailToken kDetailTokens[] = {
    {"ILH01", "상담번호"},  {"ILH03", "상담일자"},  {"ILH04", "시간"},
    {"ILH05", "상담자"},    {"ILH06", "상담방법"},  {"ILH07", "상담영역"},
    {"ILH21", "상담내용1"}, {"ILH22", "상담내용2"}, {"ILH23", "상담내용3"},
};

}  // namespace

void TIKPrt3E::Print(const QString& title) {
  const ListTemplateLayout layout{.reportKey = kReportKey,
                                  .loadedLines = 14,
                                  .headerLines = 6,
                                  .titleToken = QStringLiteral(".TITLE"),
                                  .rowFrom = 7,
                                  .rowTo = 14,
                                  .footerLines = {},
                                  .footerReserve = 9};
  // The row callback below keeps this reference; it stays valid because the report is a local that
  // ends with this call.
  dbf::Table& table = *Table;
  ListTemplateTokens tokens{{{QStringLiteral(".NAME"), OwnerName, {}},
                             {QStringLiteral(".TELE"), OwnerPhone, {}},
                             {QStringLiteral(".PART"), OwnerPart, {}}},
                            [&table](int) {
                              TemplateEntries entries;
                              // One name serves twice: ILH01 gives the token ".ILH01" and the
                              // field whose text replaces it.
                              for (const DetailToken& token : kDetailTokens) {
                                const QString field = QString::fromLatin1(token.field);
                                entries.append({u'.' + field, table.text(field), QString::fromUtf8(token.caption)});
                              }
                              return entries;
                            },
                            {}};
  TemplateListReport report(layout, std::move(tokens));
  report.Today = Today;
  report.Print(table, title, ScopeMode == 1);
}
