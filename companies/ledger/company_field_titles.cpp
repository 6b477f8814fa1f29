/*
 * Turns field names into grid titles through one constant table. The table is a hash built on the
 * first lookup and shared by the later ones; the list function sends its fields one by one through
 * the single-field function, so both give the same title.
 */
#include "companies/ledger/company_field_titles.h"

#include <QHash>

namespace {

const QHash<QString, QString>& titles() {
  // The static is initialised once, even when threads race for the first call, and is only read
  // afterwards; the lookups therefore need no lock.
  static const QHash<QString, QString> byField = [] {
    const std::pair<const char*, const char*> pairs[] = {
        {"SLM05", "관리번호"},       {"SLM01", "업체명"},         {"SLM04", "고객분류"},
        {"SLC06", "구분코드"},       {"SLM07", "구분일자"},       {"SLC08", "대표자명"},
        {"SLM13", "대표자휴대폰"},   {"SLC18", "담당자명"},       {"SLC19", "담당직책"},
        {"SLM12", "담당자휴대폰"},   {"SLM18", "E-Mail"},         {"SLM40", "HomePage"},
        {"SLC09", "개업일자"},       {"SLC12", "년매출액"},       {"SLC13", "종업원수"},
        {"SLC20", "비고-1"},         {"SLC14", "비고-2"},         {"SLC15", "비고-3"},
        {"SLC41", "기타-1"},         {"SLC43", "기타-2"},         {"SLC42", "기타-3"},
        {"SLC44", "기타-4"},         {"SLM21", "사업부우편번호"}, {"SLM22", "사업부(행정주소)"},
        {"SLM23", "사업부(상세주소)"}, {"SLM27", "사업부전화"},   {"SLM29", "사업부전화2"},
        {"SLM28", "사업부팩스"},     {"SLM31", "본사우편번호"},   {"SLM32", "본사(행정주소)"},
        {"SLM33", "본사(상세주소)"}, {"SLM34", "본사전화"},       {"SLM36", "본사전화2"},
        {"SLM35", "본사팩스"},       {"SLM17", "D.M우편"},
    };
    QHash<QString, QString> map;
    for (const auto& [field, title] : pairs) map.insert(QString::fromLatin1(field), QString::fromUtf8(title));
    return map;
  }();
  return byField;
}

}  // namespace

// The field is passed as its own default, so "SLM99", which has no row, comes back as "SLM99".
QString companyFieldTitle(const QString& field) { return titles().value(field, field); }

QStringList companyFieldTitles(const QStringList& fields) {
  QStringList shown;
  for (const QString& field : fields) shown << companyFieldTitle(field);
  return shown;
}
