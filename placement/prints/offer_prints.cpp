/*
 * Fills two templates from a data set of job offers. The register goes through the list engine
 * with the 22 entries of a token table, the card through the card engine with a plain list of
 * field names and a memo file. In both cases the engine gets callbacks that read DataSet at the
 * moment they are called, so the values belong to the row the cursor stands on then.
 */
#include "placement/prints/offer_prints.h"

#include "platform/dbf/table.h"
#include "placement/prints/template_card_report.h"
#include "placement/prints/template_list_report.h"
#include "foundation/routines/date_routines.h"

namespace {

// Token and field are kept apart because they can differ: ".Y04" shows ILY04 and ".ILY19" shows
// SLM04.
struct RegisterToken {
  const char* token;
  const char* field;  // empty: the entry's value is empty
  const char* caption;
};

// Entries 20 and 21 repeat tokens that entries 12 and 17 have already
// replaced, and entry 11 has none: they fill nothing, but are columns of
// the spreadsheet as the register has always had them.
const RegisterToken kRegisterTokens[] = {
    {".ILY01", "ILY01", "관리번호"}, {".ILY02", "ILY02", "등록일자"}, {".ILY03", "ILY03", "환자성명"},
    {".Y04", "ILY04", "성별"},       {".Y05", "ILY05", "나이"},       {".ILY14", "ILY14", "전화번호"},
    {".ILY15", "ILY15", "휴대폰"},   {".ILY06", "ILY06", "종교"},     {".ILY20", "ILY20", "환자구분"},
    {".ILY07", "ILY07", "간병시간"}, {"", "", ""},                    {".ILY09", "ILY09", "간병종료일"},
    {".ILY10", "ILY10", "병원지역"}, {".ILY11", "ILY20", "병원이름"}, {".ILY12", "", "입원호실"},
    {".ILY13", "", "병명"},          {".ILY16", "ILY16", "간병인"},   {".ILY19", "SLM04", "현재상태"},
    {".ILY08", "", "간병시작"},      {".ILY09", "", "간병종료"},      {".ILY16", "", "간병인"},
    {".ILY17", "", "관리번호"},
};

// The token of these is the field name after a dot. ILY01 is not listed because cardTokens() adds
// it trimmed.
const char* const kCardFields[] = {"ILY02", "ILY03", "ILY04", "ILY05", "ILY06", "ILY07", "ILY09",
                                   "ILY10", "ILY13", "ILY14", "ILY15", "ILY16", "ILY20", "ILY21",
                                   "ILY22", "ILY31", "ILY32", "ILY33", "SLM18"};

// A default QDate is invalid, so leaving Today unset prints the current date.
QString today(const QDate& fixed) { return xDateToStr(fixed.isValid() ? fixed : QDate::currentDate()); }

}  // namespace

// --- Register ----------------------------------------------------------------------

TemplateEntries TIKPrt3B::registerTokens() const {
  // An entry without a field never asks the data set: ".ILY12" gets an empty value, which blanks
  // the token on the line, yet still brings its caption to the spreadsheet. The order of the table
  // must be kept, since it decides both the columns and which of two equal tokens is filled.
  TemplateEntries entries;
  for (const RegisterToken& token : kRegisterTokens) {
    const QString field = QString::fromLatin1(token.field);
    entries.append({QString::fromLatin1(token.token), field.isEmpty() ? QString() : DataSet->text(field),
                    QString::fromUtf8(token.caption)});
  }
  return entries;
}

void TIKPrt3B::PrintRegister(const QString& title) {
  // Loads 15 template lines and keeps 8 rows free at the bottom. The header and footer token sets
  // stay empty, as just the row lines need values from the data set.
  TemplateListReport report(registerLayout(kReportKey, 15, 8, false), {{}, [this](int) { return registerTokens(); }, {}});
  report.Today = Today;
  report.Print(*DataSet, title, ScopeChoosable);
}

// --- Card ------------------------------------------------------------------------------

TemplateEntries TIKPrt3D::cardTokens() const {
  // The code is trimmed here as it is in the memo file's name, so the card and the file show the
  // same code.
  TemplateEntries tokens{{QStringLiteral(".ILY01"), DataSet->text(u"ILY01").trimmed(), {}}};
  for (const char* name : kCardFields) {
    const QString field = QString::fromLatin1(name);
    tokens.append({u'.' + field, DataSet->text(field), {}});
  }
  tokens.append({QStringLiteral(".DATE"), today(Today), {}});
  return tokens;
}

void TIKPrt3D::PrintCard(const QString& title) {
  // The callbacks hold this object, which therefore has to live until the call returns. For an
  // offer with the code "12 " the memo name is "ILY-12.TXT".
  printTemplateCards({.reportKey = kReportKey,
                      .table = DataSet,
                      .scopeChoosable = ScopeChoosable,
                      .fromStartOnly = FromStartOnly,
                      .tokens = [this] { return cardTokens(); },
                      .memoName =
                          [this] {
                            return QStringLiteral("ILY-") + DataSet->text(u"ILY01").trimmed() + QStringLiteral(".TXT");
                          }},
                     title);
}
