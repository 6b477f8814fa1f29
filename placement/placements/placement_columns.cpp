/*
 * Turns a list of field names into grid columns with Korean titles. The columns follow the order
 * of the names given, and the titles come from one fixed table in this file.
 */
#include "placement/placements/placement_columns.h"

#include <QHash>

namespace {

// The table is built at the first call and shared by the later ones, so the reference returned
// stays valid.
const QHash<QString, QString>& placementColumnsTitles() {
  static const QHash<QString, QString> byField = {
      {QStringLiteral("ILS01"), QStringLiteral("알선번호")},
      {QStringLiteral("ILS04"), QStringLiteral("근무시작일")},
      {QStringLiteral("ILS11"), QStringLiteral("구인자번호")},
      {QStringLiteral("ILS12"), QStringLiteral("구인자명")},
      {QStringLiteral("ILS13"), QStringLiteral("회비관리")},
      {QStringLiteral("ILS17"), QStringLiteral("근무시간")},
      {QStringLiteral("ILS31"), QStringLiteral("우편")},
      {QStringLiteral("ILS32"), QStringLiteral("구인자주소(행정구역)")},
      {QStringLiteral("ILS33"), QStringLiteral("구인자주소(상세주소)")},
      {QStringLiteral("ILS34"), QStringLiteral("구인자전화")},
      {QStringLiteral("ILS35"), QStringLiteral("구인자휴대폰")},
      {QStringLiteral("ILS42"), QStringLiteral("급여")},
      {QStringLiteral("ILS43"), QStringLiteral("구인분류")},
      {QStringLiteral("ILS44"), QStringLiteral("근무기간")},
      {QStringLiteral("ILS45"), QStringLiteral("업무대상")},
      {QStringLiteral("ILS46"), QStringLiteral("납부현황")},
      {QStringLiteral("ILS47"), QStringLiteral("구인결과")},
      {QStringLiteral("ILS48"), QStringLiteral("알선상태")},
      {QStringLiteral("ILS51"), QStringLiteral("상담자")},
      {QStringLiteral("ILS52"), QStringLiteral("상담일자")},
      {QStringLiteral("ILS53"), QStringLiteral("상담")},
      {QStringLiteral("ILS54"), QStringLiteral("처리자")},
      {QStringLiteral("ILS55"), QStringLiteral("처리일자")},
      {QStringLiteral("ILS56"), QStringLiteral("처리")},
      {QStringLiteral("ILS61"), QStringLiteral("비고1")},
      {QStringLiteral("ILS62"), QStringLiteral("비고2")},
      {QStringLiteral("SLM68"), QStringLiteral("알선자")},
  };
  return byField;
}

}  // namespace

QList<dbf::GridColumn> placementColumns(const QStringList& fields) {
  QList<dbf::GridColumn> columns;
  // The name itself is the fallback of the lookup: "ILS01" is titled "알선번호", while a name not in
  // the table, say "ILS99", shows as "ILS99". A name given twice makes two columns, and an empty
  // list makes none.
  for (const QString& field : fields) columns.append({field, placementColumnsTitles().value(field, field)});
  return columns;
}
