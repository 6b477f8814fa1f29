#include "foundation/excel/field_width.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

QString fieldWidthRefusal(const dbf::Table& table, QStringView field, const QString& caption, const QString& text) {
  const int index = table.fieldIndex(field);
  if (index < 0) throw Failure(Failure::Kind::NotFound, QStringLiteral("필드가 없습니다: ") + field.toString());
  const int width = table.fields()[index].width;
  if (cp949::byteWidth(text) <= width) return {};
  return QStringLiteral("%1 칸은 %2바이트까지입니다").arg(caption).arg(width);
}
