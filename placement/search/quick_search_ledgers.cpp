#include "search/quick_search_ledgers.h"

#include "agency/job_agency_openers.h"

namespace {

const QString kNameOrder = QStringLiteral("관리번호순이 아닌 이름순으로 정렬합니다");
const QString kMissingCode = QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요");

QStringList names(std::initializer_list<const char*> fields) {
  QStringList list;
  for (const char* field : fields) list.append(QString::fromLatin1(field));
  return list;
}

}  // namespace

const QuickSearchLedger& jobSeekerSearch() {
  static const QuickSearchLedger ledger{
      QStringLiteral("iKSupSeekX4"),
      xOpenILM,
      QStringLiteral("ILM.DBF"),
      {QStringLiteral("1.성명+연락처+휴대폰+계좌번호+/관리번호 ( 2,3번 연속검색 )"),
       QStringLiteral("2.메일주소+기타1+기타2"), QStringLiteral("3.주소검색")},
      {QStringLiteral("SLM55")},
      {QString(), QStringLiteral("SLM57"), QStringLiteral("SLM66")},
      {QStringLiteral("SLM57"), QStringLiteral("SLM66")},
      QStringLiteral("ILM01"),
      QStringLiteral("ILM03"),
      kNameOrder,
      kMissingCode,
      xOpenILTABLE15,
      {QStringLiteral("ILM03"), QStringLiteral("ILM44")},
      QStringLiteral("ILM44"),
      {QStringLiteral("ILM01")},
      names({"ILM01", "ILM02", "ILM03", "ILM06", "ILM05", "ILM26", "ILM04", "ILM08", "ILM07", "ILM45",
             "ILM46", "ILM40", "ILM47", "ILM16", "ILM23", "ILM48", "ILM49", "SLM18", "ILM30", "ILM31",
             "ILM09", "ILM10", "ILM11", "ILM12", "ILM14", "ILM13", "ILM50", "ILM51", "ILM43", "ILM17",
             "ILM42", "ILM41", "ILM21", "ILM44", "ILM22", "ILM25", "ILM24", "ILM20"}),
      QStringLiteral("ILM01"),
      QStringLiteral("ILM03"),
      QStringLiteral("ILM13"),
      QStringLiteral("ILM14")};
  return ledger;
}

const QuickSearchLedger& jobOfferSearch() {
  static const QuickSearchLedger ledger{
      QStringLiteral("iKCliSeek2"),
      xOpenILY,
      QStringLiteral("ILY.DBF"),
      {QStringLiteral("1.구인자명+전회번호+휴대폰+/관리번호 ( 2,3번 연속검색 )"), QStringLiteral("2.주소검색")},
      {QStringLiteral("SLM55")},
      {QString(), QStringLiteral("SLM66")},
      {QStringLiteral("SLM66")},
      QStringLiteral("ILY01"),
      QStringLiteral("ILY03"),
      kNameOrder,
      kMissingCode,
      nullptr,
      {},
      QString(),
      {},
      names({"ILY01", "ILY02", "ILY03", "ILY04", "ILY05", "ILY13", "ILY10", "ILY15", "ILY20", "ILY31", "ILY32", "ILY33",
             "SLM18"}),
      QStringLiteral("ILY01"),
      QStringLiteral("ILY03"),
      QStringLiteral("ILY13"),
      QStringLiteral("ILY10")};
  return ledger;
}

const QuickSearchLedger& placementSearch() {
  static const QuickSearchLedger ledger{
      QStringLiteral("iKSerSeekX10"),
      xOpenILS,
      QStringLiteral("ILS.DBF"),
      {QStringLiteral("1.구인자+알선자+전화번호+/알선번호 ( 2,3번 연속검색 )"), QStringLiteral("2.구인자주소")},
      {QStringLiteral("SLM55"), QStringLiteral("SLM68")},
      {QString(), QStringLiteral("SLM66")},
      {QStringLiteral("SLM66")},
      QStringLiteral("ILS01"),
      QStringLiteral("ILS12"),
      QStringLiteral("알선번호순이 아닌 구인자명순으로 정렬합니다"),
      QStringLiteral("상담번호가 없습니다. 찾을 자료를 다시 입력하세요"),
      xOpenILTABLE16,
      {QStringLiteral("ILS52"), QStringLiteral("ILS48")},
      QStringLiteral("ILS48"),
      {QStringLiteral("ILS01"), QStringLiteral("ILS11")},
      names({"ILS01", "ILS52", "ILS53", "ILS51", "ILS11", "ILS12", "ILS34", "ILS35", "ILS32", "ILS44", "ILS48"}),
      QStringLiteral("ILS11"),
      QStringLiteral("ILS12"),
      QStringLiteral("ILS34"),
      QStringLiteral("ILS35")};
  return ledger;
}
