/*
 * Defines which seeker fields the register shows and which its export writes, as two separate
 * ordered lists. The grid list is built anew for each caller, because its first column depends on
 * the caller's mark, while the export list is built once and shared. Order within each list is the
 * order of the columns, and the two differ, so a new field has to be placed in each by hand.
 */
#include "placement/registers/seeker_register_columns.h"

namespace {

// Only a "0", with or without blanks around it, gives the word; a blank or another value shows an
// empty cell.
QString excludedWhenZero(const QString& flag) { return flag.trimmed() == u"0" ? QStringLiteral("제외") : QString(); }

}  // namespace

QList<dbf::GridColumn> seekerRegisterColumns(std::function<QString()> currentMark) {
  using dbf::GridColumn;
  // Field names are plain ASCII, but the titles hold Hangul and have to be read as UTF-8.
  const auto plain = [](const char* field, const char* title) {
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(title));
  };
  QList<GridColumn> columns{
      GridColumn(QStringLiteral("SLM99"), QStringLiteral("선택"), Qt::AlignCenter,
                 [currentMark = std::move(currentMark)](const QString& mark) {
                   // The mark is asked for at each call, so a mark that changes later needs no new
                   // columns.
                   return mark == currentMark() ? QStringLiteral("선택") : QString();
                 }),
      GridColumn(QStringLiteral("SLM39"), QStringLiteral("우편"), Qt::AlignCenter, excludedWhenZero),
      GridColumn(QStringLiteral("SLM49"), QStringLiteral("문자"), Qt::AlignCenter, excludedWhenZero),
      GridColumn(QStringLiteral("ILM01"), QStringLiteral("관리번호"), Qt::AlignRight | Qt::AlignVCenter)};
  // These 38 follow the four above. The title "우편" occurs twice, for SLM39 and ILM09, so a column
  // is identified by its field.
  for (const auto& [field, title] : std::initializer_list<std::pair<const char*, const char*>>{
           {"ILM02", "등록일자"}, {"ILM03", "성명"},     {"ILM43", "구직분류"}, {"ILM17", "근무시간"},
           {"ILM42", "희망급여"}, {"ILM41", "업무대상"}, {"ILM21", "관련경력"}, {"ILM44", "알선상태"},
           {"ILM22", "예약번호"}, {"ILM25", "회비관련"}, {"ILM24", "납부현황"}, {"ILM20", "구직결과"},
           {"ILM06", "주민번호"}, {"ILM05", "성"},       {"ILM26", "평점"},     {"ILM04", "생년월일"},
           {"ILM08", "양"},       {"ILM07", "나이"},     {"ILM45", "국적"},     {"ILM46", "출신지역"},
           {"ILM40", "학력"},     {"ILM47", "운전여부"}, {"ILM16", "종교"},     {"ILM23", "특기"},
           {"ILM48", "애완동물"}, {"ILM49", "결혼여부"}, {"SLM18", "E-Mail"},   {"ILM30", "기타1"},
           {"ILM31", "기타2"},    {"ILM09", "우편"},     {"ILM10", "주소(시,구,동)"}, {"ILM11", "주소(번지,호)"},
           {"ILM15", "교통편"},   {"ILM12", "전화번호"}, {"ILM14", "휴대폰"},   {"ILM13", "비상전화"},
           {"ILM50", "비상관계"}, {"ILM51", "계좌번호"}})
    columns.append(plain(field, title));
  return columns;
}

const QList<ExportField>& seekerExportFields() {
  // Every field but the code as stored, so the ledger's import brings each
  // row back exactly; the last three are the ones only this export carries.
  static const QList<ExportField> fields = [] {
    QList<ExportField> list{
      {"ILM01", "관리번호"}, {"ILM02", "등록일자"}, {"ILM03", "성명"},     {"ILM06", "주민번호"},
      {"ILM05", "성별"},     {"ILM04", "생년월일"}, {"ILM08", "양음"},     {"ILM07", "나이"},
      {"ILM45", "국적"},     {"ILM46", "출신지역"}, {"ILM40", "학력"},     {"ILM47", "운전"},
      {"ILM16", "종교"},     {"ILM23", "특기"},     {"ILM48", "애완동물"}, {"ILM49", "결혼"},
      {"SLM18", "메일"},     {"ILM30", "기타1"},    {"ILM31", "기타2"},    {"ILM09", "우편번호"},
      {"ILM10", "주소(시,구,동)"}, {"ILM11", "주소(번지,호)"}, {"ILM12", "전화번호"}, {"ILM14", "휴대폰"},
      {"ILM51", "계좌번호"}, {"ILM50", "비상관계"}, {"ILM13", "비상전화"}, {"ILM43", "구직분류"},
      {"ILM17", "근무시간"}, {"ILM42", "희망급여"}, {"ILM41", "업무대상"}, {"ILM21", "관련경력"},
      {"ILM44", "알선상태"}, {"ILM22", "예약일자"}, {"ILM25", "회비납입"}, {"ILM24", "납부현황"},
      {"ILM20", "구직결과"}, {"ILM26", "평점"},     {"ILM15", "교통"},     {"SLM39", "D.M"},
      {"SLM49", "SMS수신"}};
    // Set in one pass over the finished list, so a field added above is exported as stored without
    // further work.
    for (ExportField& field : list) field.asStored = field.name != u"ILM01";
    return list;
  }();
  return fields;
}
