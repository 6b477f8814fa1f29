/*
 * Describes the list's columns as tables of field names and captions and turns them into grid and
 * export definitions. The grid gets three columns whose text is worked out from a flag, followed
 * by kDataColumns in order. anniversaryOrderColumn relies on that layout to turn a field name into
 * a grid index. The export has a table of its own, with its own order and captions.
 */
#include "organiser/anniversaries/anniversary_columns.h"

namespace {

constexpr quint32 kAnniversaryColumnsLightBlue = 0xDAEBFA;

struct ColumnDef {
  const char* field;
  const char16_t* title;
};

// The data columns after the three calculated ones, in grid order.
constexpr ColumnDef kDataColumns[] = {
    {"SLMS00", u"관리번호"}, {"SLMS06", u"고객정보"}, {"SLDM02", u"性"},
    {"SLMS02", u"기념일자"}, {"SLMS03", u"음"},       {"SLMS05", u"연중"},
    {"SLMS04", u"기념내용"}, {"SLMS08", u"참고사항"}, {"SLDM04", u"연령"},
    {"SLDM05", u"양력일자"}, {"SLDM06", u"음력일자"}, {"SLDM12", u"고객분류"},
    {"SLDM11", u"휴대폰"},   {"SLDM08", u"전화번호1"}, {"SLDM09", u"전화번호2"},
    {"SLDM31", u"자택우편"}, {"SLDM32", u"자택(행정주소)"}, {"SLDM33", u"자택(상세주소)"},
    {"SLDM21", u"직장우편"}, {"SLDM22", u"직장(행정주소)"}, {"SLDM23", u"직장(상세주소)"},
    {"SLDM24", u"직장상호"}, {"SLDM25", u"직장부서"}, {"SLDM26", u"직장직책"},
};
// Must equal the number of columns written out in anniversaryListColumns; otherwise the order mark
// and the background land on the wrong column.
constexpr int kCalculatedColumns = 3;

}  // namespace

// The digit is the index: "2" gives "자택". An empty text, "12", "7" or a blank (which comes out
// negative) falls outside and gives "오류".
QString labelKindText(const QString& value) {
  static const QStringList kinds = {QStringLiteral("제외"), QStringLiteral("직장"), QStringLiteral("자택"),
                                    QStringLiteral("모두")};
  const int kind = value.size() == 1 ? value.at(0).unicode() - u'0' : -1;
  return kind >= 0 && kind < kinds.size() ? kinds[kind] : QStringLiteral("오류");
}

// currentMark is called for each text worked out, so a newly drawn mark takes effect without
// rebuilding the columns. Whatever it captures must outlive them.
QList<dbf::GridColumn> anniversaryListColumns(std::function<QString()> currentMark) {
  const Qt::Alignment centre = Qt::AlignCenter;
  QList<dbf::GridColumn> columns = {
      {QStringLiteral("SLDM99"), QStringLiteral("선택"), centre,
       [currentMark = std::move(currentMark)](const QString& mark) {
         return mark == currentMark() ? QStringLiteral("선택") : QString();
       }},
      {QStringLiteral("SLDM39"), QStringLiteral("우편"), centre, labelKindText},
      {QStringLiteral("SLDM49"), QStringLiteral("문자"), centre,
       [](const QString& flag) { return flag == u"0" ? QStringLiteral("제외") : QString(); }},
  };
  for (const ColumnDef& column : kDataColumns)
    columns.append({QString::fromLatin1(column.field), QString::fromUtf16(column.title)});
  // SLDM05 is entry 9 of the table, hence column 12. The field must stay in kDataColumns, as -1
  // would index outside the list.
  columns[anniversaryOrderColumn(QStringLiteral("SLDM05"))].background = kAnniversaryColumnsLightBlue;
  return columns;
}

// The calculated columns are not searched, so a tag named SLDM99, SLDM39 or SLDM49 gives -1.
int anniversaryOrderColumn(const QString& tagName) {
  for (int i = 0; i < int(std::size(kDataColumns)); ++i)
    if (tagName.compare(QLatin1String(kDataColumns[i].field), Qt::CaseInsensitive) == 0) return kCalculatedColumns + i;
  return -1;
}

QList<ExportField> anniversaryExportFields() {
  // The customer number, information, notes and calendar come from the
  // fields the grid shows under those captions.
  const std::pair<const char*, const char16_t*> fields[] = {
      {"SLMS00", u"고객번호"}, {"SLMS06", u"고객정보"}, {"SLDM02", u"性"},
      {"SLMS08", u"참고사항"}, {"SLDM04", u"비고"},     {"SLDM05", u"양력일자"},
      {"SLDM06", u"음력일자"}, {"SLMS03", u"음"},       {"SLDM12", u"고객분류"},
      {"SLDM11", u"휴대폰번호"}, {"SLDM08", u"전화번호#1"}, {"SLDM09", u"전화번호#2"},
      {"SLDM21", u"직장우편"}, {"SLDM22", u"직장주소(1)"}, {"SLDM23", u"직장주소(2)"},
      {"SLDM24", u"직장상호"}, {"SLDM25", u"직장부서"}, {"SLDM26", u"직장직책"},
      {"SLDM31", u"자택우편"}, {"SLDM32", u"자택주소(1)"}, {"SLDM33", u"자택주소(2)"},
  };
  QList<ExportField> list;
  for (const auto& [name, caption] : fields) list.append({QString::fromLatin1(name), QString::fromUtf16(caption)});
  return list;
}
