#include "placement/registers/offer_export_fields.h"

const QList<ExportField>& offerExportFields() {
  // Every field but the code as stored, so the ledger's import brings each
  // row back exactly; the last two are the ones only this export carries.
  static const QList<ExportField> fields = [] {
    QList<ExportField> list{
      {"ILY01", "관리번호"}, {"ILY02", "등록일자"}, {"ILY03", "구인자명"}, {"ILY16", "관계"},
      {"ILY15", "휴대폰"},   {"ILY20", "구인경로"}, {"ILY07", "주민번호"}, {"ILY04", "성별"},
      {"ILY05", "나이"},     {"ILY06", "종교"},     {"ILY31", "우편번호"}, {"ILY32", "주소1"},
      {"ILY33", "주소2"},    {"ILY21", "교통편"},   {"ILY13", "전화번호"}, {"ILY14", "팩스번호"},
      {"SLM18", "메일"},     {"ILY10", "비상전화"}, {"ILY09", "관계"},     {"ILY22", "기타"},
      {"SLM39", "D.M"},      {"SLM49", "SMS수신"}};
    for (ExportField& field : list) field.asStored = field.name != u"ILY01";
    return list;
  }();
  return fields;
}
