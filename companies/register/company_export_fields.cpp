/*
 * Supplies the ordered pairs of field and column title that the register's export writes, and that
 * companyImport also receives. The list is built on the first call and shared by reference
 * afterwards.
 */
#include "companies/register/company_export_fields.h"

const QList<ExportField>& companyExportFields() {
  // Every field but the number as stored, so the register's import brings
  // each row back exactly.
  static const QList<ExportField> fields = [] {
    QList<ExportField> list{
      {"SLM05", "업체번호"}, {"SLM07", "구분일자"},   {"SLM04", "고객분류"},    {"SLM01", "업 체 명"},
      {"SLC08", "대표자명"}, {"SLM13", "휴대폰#1"},   {"SLC18", "담당자명"},    {"SLM12", "휴대폰#2"},
      {"SLC19", "직    책"}, {"SLC06", "구분코드"},   {"SLM18", "E - Mail"},    {"SLM40", "HomePage"},
      {"SLC09", "개업일자"}, {"SLC12", "년매출액"},   {"SLC13", "종업원수"},    {"SLC41", "기타사항(1)"},
      {"SLC43", "기타사항(2)"}, {"SLC42", "기타사항(3)"}, {"SLC44", "기타사항(4)"}, {"SLM21", "사업우편"},
      {"SLM22", "사업주소(1)"}, {"SLM23", "사업주소(2)"}, {"SLM27", "사업전화"},  {"SLM29", "사업전화2"},
      {"SLM28", "사업팩스"}, {"SLM31", "본사우편"},   {"SLM32", "본사주소(1)"}, {"SLM33", "본사주소(2)"},
      {"SLM34", "본사전화"}, {"SLM36", "본사전화2"},  {"SLM35", "본사팩스"},
      {"SLM39", "D.M(1사업2본사3모두0제외)"}, {"SLM49", "문자(1.발송 0.제외)"}};
    // SLM05 alone gets asStored false; SLM07, for example, gets true. A field added to the list is
    // exported as stored unless it is excepted here.
    for (ExportField& field : list) field.asStored = field.name != u"SLM05";
    return list;
  }();
  return fields;
}
