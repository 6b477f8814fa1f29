/*
 * Builds a door from the table's own field width, passes the cell through it and words any
 * refusal; the character-field check reuses that path.
 */
#include "foundation/excel/field_width.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

QString fieldRefusal(const dbf::Table& table, QStringView field, DoorKind kind, const QString& caption,
                     const QString& cell, DoorValue& value) {
  const int index = table.fieldIndex(field);
  if (index < 0) throw Failure(Failure::Kind::NotFound, QStringLiteral("필드가 없습니다: ") + field.toString());
  const DoorField door{kind, caption, table.fields()[index].width};
  // Assigned before the verdict, so a refused cell also overwrites the caller's value.
  value = throughDoor(door, cell);
  return value.ok() ? QString() : doorRefusal(door, cell, value.reason);
}

QString fieldWidthRefusal(const dbf::Table& table, QStringView field, const QString& caption, const QString& text) {
  // Discarded on return: this caller learns only whether the text fits.
  DoorValue value;
  return fieldRefusal(table, field, DoorKind::Text, caption, text, value);
}
