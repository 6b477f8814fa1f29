/*
 * Describes the company register's filter as plain data for the filter dialog. The description is
 * built on the first call; later calls return a const reference to the same object, so callers
 * share it.
 */
#include "companies/register/company_scope.h"

namespace {

ScopeCondition condition(const char* caption, const char* field, ScopeKind kind, ScopeEntry entry, int width = 0,
                         bool trimmed = false) {
  ScopeCondition c{QString::fromUtf8(caption), QString::fromLatin1(field), kind, entry, width};
  c.trimmed = trimmed;
  return c;
}

}  // namespace

const ScopeDescription& companyScope() {
  static const ScopeDescription scope = [] {
    // Built apart from the list below because condition() sets neither the lookup aid nor its list
    // code.
    ScopeCondition kind = condition("고객분류*", "SLM04", ScopeKind::Equal, ScopeEntry::Text, 10);
    kind.aid = ScopeAid::List;
    kind.listCode = QStringLiteral("SLM04");
    return ScopeDescription{
        QStringLiteral("CORPSCOPE"),
        {condition("관리번호", "SLM05", ScopeKind::Range, ScopeEntry::Code),
         condition("업체명%", "SLM01", ScopeKind::Contains, ScopeEntry::Text, 30, true), kind,
         condition("구분코드", "SLC06", ScopeKind::Equal, ScopeEntry::Text, 24),
         condition("구분일자", "SLM07", ScopeKind::Range, ScopeEntry::Date),
         condition("사업부주소%", "SLM22", ScopeKind::Contains, ScopeEntry::Text, 34, true),
         condition("본사주소%", "SLM32", ScopeKind::Contains, ScopeEntry::Text, 22, true)},
        QStringLiteral("SLSCOPE.INI"),
        QStringLiteral("SLCorpScope"),
        220,
        300};
  }();
  return scope;
}
