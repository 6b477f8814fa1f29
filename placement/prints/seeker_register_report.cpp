/*
 * Prints the job-seeker register through the list engine. PrintSeekerRegister is the entry point
 * for the screen: it sets up a report over the caller's data set and starts it, and the engine
 * then calls rowTokens for the rows it prints. Some values are composed or formatted on the way,
 * the others are passed on as stored.
 */
#include "placement/prints/seeker_register_report.h"

#include "platform/dbf/table.h"
#include "foundation/print/report_engine_run.h"
#include "placement/prints/template_list_report.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"

namespace {

// A new field needs just a line in the table below; its place there decides its spreadsheet
// column.
struct FieldToken {
  const char* field;  // also the token, after a dot
  const char* caption;
};

// The tokens that are the field as stored, after ".ILM04_" and ".ILM04"
// and before ".ADDR_", in column order.
const FieldToken kPlainFields[] = {
    {"ILM08", "양음"},         {"ILM07", "나이"},     {"ILM45", "국적"},     {"ILM46", "출신지역"},
    {"ILM40", "학력"},         {"ILM47", "운전"},     {"ILM16", "종료"},     {"ILM23", "특기"},
    {"ILM48", "애완동물"},     {"ILM49", "결혼"},     {"SLM18", "메일"},     {"ILM30", "기타1"},
    {"ILM31", "기타2"},        {"ILM09", "우편번호"}, {"ILM10", "주소(시,구,동)"},
    {"ILM11", "주소(번지,호)"}, {"ILM12", "전화번호"}, {"ILM14", "휴대폰"},   {"ILM13", "비상전화"},
    {"ILM50", "비상관계"},     {"ILM51", "계좌번호"}, {"ILM43", "구직분류"}, {"ILM44", "구직상태"},
    {"ILM17", "근무시간"},     {"ILM41", "근무지역"}, {"ILM42", "희망급여"}, {"ILM25", "회비납입"},
    {"ILM24", "등급"},         {"ILM21", "예약여부"}, {"ILM22", "예약번호"}, {"ILM20", "근무여부"},
};

}  // namespace

// Makes 8 entries here, 31 from kPlainFields and the joined address at the end, 40 in all.
TemplateEntries TiKPrt3A::rowTokens(int rowNumber) const {
  const dbf::Table& row = *DataSet;
  const auto field = [&row](const char* name) { return row.text(QString::fromLatin1(name)); };
  // ".ILM04_" has to come before ".ILM04": entries fill a line in order, and the shorter token
  // would otherwise match the start of the longer one and leave its "_" behind. Its value joins
  // two fields, so "A" in ILM04 and "B" in ILM08 give "A(B)".
  TemplateEntries entries = {
      {QStringLiteral(".SEQ"), xIntToStrPad(rowNumber, 4), QStringLiteral("순번")},
      {QStringLiteral(".ILM01"), field("ILM01").trimmed(), QStringLiteral("관리번호")},
      {QStringLiteral(".ILM02"), field("ILM02"), QStringLiteral("등록일자")},
      {QStringLiteral(".ILM03"), field("ILM03"), QStringLiteral("성명")},
      {QStringLiteral(".ILM06"), field("ILM06"), QStringLiteral("주민번호")},
      {QStringLiteral(".ILM05"), field("ILM05"), QStringLiteral("성별")},
      {QStringLiteral(".ILM04_"), field("ILM04") + u'(' + field("ILM08") + u')', QStringLiteral("생년월일")},
      {QStringLiteral(".ILM04"), field("ILM04"), QStringLiteral("생년월일")},
  };
  for (const FieldToken& token : kPlainFields) {
    // ILM07 alone passes through the mask "99"; the names are compared as text because the table
    // holds plain C strings.
    const QString value = field(token.field);
    entries.append({u'.' + QString::fromLatin1(token.field),
                    qstrcmp(token.field, "ILM07") == 0 ? xFormatMask(value, u"99") : value,
                    QString::fromUtf8(token.caption)});
  }
  // Both parts are trimmed before joining, so padding in the first does not open a gap; the single
  // space stays even when one part is empty.
  entries.append({QStringLiteral(".ADDR_"), field("ILM10").trimmed() + u' ' + field("ILM11").trimmed(),
                  QStringLiteral("주소")});
  return entries;
}

void TiKPrt3A::PrintRegister(const QString& title) {
  // Takes 20 template lines and keeps 12 rows free for the footer. The header gets no extra
  // tokens, and the footer callback returns the same empty ".xxxxx" entry whatever its argument.
  TemplateListReport report(registerLayout(kReportKey, 20, 12, true),
                            {{},
                             [this](int rowNumber) { return rowTokens(rowNumber); },
                             [](bool) { return TemplateEntries{{QStringLiteral(".xxxxx"), {}, {}}}; }});
  report.Today = Today;
  report.Print(*DataSet, title, ScopeChoosable);
}

void PrintSeekerRegister(const QString&, const QString&, const QString&, bool scopeChoosable, bool,
                         dbf::Table& dataSet) {
  // Runs before the report is made, so that it is in effect for messages raised while printing.
  letReportMessagesRun();
  // Today is left unset, so the date comes from the clock. The report only borrows dataSet and is
  // gone when this function returns.
  TiKPrt3A report;
  report.DataSet = &dataSet;
  report.ScopeChoosable = scopeChoosable;
  report.PrintRegister(QStringLiteral("구직자 관리대장"));
}
