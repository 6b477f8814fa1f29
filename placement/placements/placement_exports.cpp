/*
 * Builds the column lists that tell the spreadsheet export which placement fields to write, in
 * what order and under which titles. One list covers the offer side followed by five candidate
 * blocks and marks the code fields apart from the rest; the other leaves the candidates out and
 * holds places for columns without a field. Those places are blanked by a callback during the
 * export. The functions keep no state, and each call returns a fresh list.
 */
#include "placement/placements/placement_exports.h"

namespace {

using namespace Qt::StringLiterals;

// Titles are Korean and read as UTF-8; field names are plain Latin letters and digits. asStored
// keeps its default here.
ExportField field(const char* name, const char* caption) {
  return {QString::fromLatin1(name), QString::fromUtf8(caption)};
}

}  // namespace

QList<ExportField> placementExportFields(const QString& candidateNameTitle) {
  QList<ExportField> fields = {
      field("ILS01", "상담번호"),       field("ILS51", "상담자"),   field("ILS52", "상담일자"),
      field("ILS53", "상담"),           field("ILS12", "구인자명"), field("ILS11", "구인자번호"),
      field("ILS31", "우편번호"),       field("ILS32", "주소(행정구역)"), field("ILS33", "주소(상세주소)"),
      field("ILS34", "전화번호"),       field("ILS35", "휴대폰"),   field("ILS43", "구인분류"),
      field("ILS45", "업무대상"),       field("ILS17", "근무시간"), field("ILS42", "급여"),
      field("ILS04", "근무시작"),       field("ILS48", "알선상태"), field("ILS44", "근무기간"),
      field("ILS13", "회비관리"),       field("ILS46", "납부현황"), field("ILS47", "구인결과"),
      field("ILS61", "비고1"),          field("ILS62", "비고2"),    field("ILS54", "처리자"),
      field("ILS55", "처리일자"),       field("ILS56", "처리"),
  };
  // Adds the four columns of one candidate: index 2 gives ILSC1 to ILSC4 with titles ending in 3.
  const auto block = [&](int index) {
    // Built by joining: in "ILS%11" arg() would take "%11" for its marker.
    const QString block = QStringLiteral("ILS") + QChar(u'A' + index);
    const QString n = QString::number(index + 1);
    fields.append({block + u'1', candidateNameTitle + n});
    fields.append({block + u'2', QStringLiteral("알선자번호") + n});
    fields.append({block + u'3', QStringLiteral("알선내용") + n});
    fields.append({block + u'4', QStringLiteral("알선진행") + n});
  };
  for (int index = 0; index < 5; ++index) block(index);
  // Each field once, and every field but the codes as stored, so the
  // ledger's import brings each row back exactly.
  static const QStringList codes = {u"ILS01"_s, u"ILS11"_s, u"ILSA2"_s, u"ILSB2"_s,
                                    u"ILSC2"_s, u"ILSD2"_s, u"ILSE2"_s};
  // Runs after the blocks are appended, so the candidates' fields are marked too. The seven codes
  // get false.
  for (ExportField& field : fields) field.asStored = !codes.contains(field.name);
  return fields;
}

// Shares most fields with the other list but not all titles: ILS13 is "근무지역" here and "회비관리"
// there.
QList<ExportField> seekerPlacementExportFields() {
  return {field("ILS01", "상담번호"),  field("ILS51", "상담자"),         field("ILS52", "상담일자"),
          field("ILS53", "상담"),      field("ILS12", "구인자명"),       field("ILS11", "구인자번호"),
          field("ILS31", "우편번호"),  field("ILS32", "주소(행정구역)"), field("ILS33", "주소(상세주소)"),
          field("ILS34", "전화번호"),  field("ILS35", "휴대폰"),         field("ILS43", "구인직종"),
          field("ILS13", "근무지역"),  field("ILS04", "근무시작"),       field("UDF-05", "근무종료"),
          field("ILS17", "근무시간"),  field("ILS42", "급여"),           field("UDF-14", "기타1"),
          field("UDF-15", "기타2"),    field("UDF-16", "기타3"),         field("ILS61", "비고1"),
          field("ILS62", "비고2"),     field("UDF-63", "비고3"),         field("ILS54", "처리자"),
          field("ILS55", "처리일자"),  field("ILS56", "처리")};
}

// Clears the value whatever the column, so it is meant for "UDF-" columns alone; the unnamed
// parameters only complete the signature.
void emptyUdfColumns(int, dbf::Table&, QString& value, int) { value.clear(); }
