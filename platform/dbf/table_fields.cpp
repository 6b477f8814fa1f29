// Field values of the current row and the changes buffered in it.

#include "platform/dbf/table_state.h"

#include "platform/dbf/field_codec.h"
#include "platform/text/cp949.h"

namespace dbf {

// Reads and changes field values in the row buffer that cursor moves fill. Plain fields are
// decoded from their slice of that buffer and written back into it with a per-field mark, while
// memo text waits apart in a pending map. The marks later let just the changed bytes be laid over
// another copy of the row, until they are cleared.
void refuseType(const FieldDef& field, const QString& kind) {
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("%1 필드가 아닙니다 (형식 %2).").arg(kind, QChar::fromLatin1(field.type)));
}

// An InvalidArgument failure is raised again with the table and field named; other kinds pass
// through unchanged.
void Table::State::refuseValue(int index, const Failure& failure) const {
  if (failure.kind() != Failure::Kind::InvalidArgument) throw failure;
  fail(Failure::Kind::InvalidArgument,
       QStringLiteral("%1 표의 %2 필드: %3").arg(name, layout.fields[index].name, failure.text()));
}

int Table::State::requireField(QStringView fieldName) const {
  requireOpen();
  const int index = indexOf(fieldName);
  if (index < 0) fail(Failure::Kind::NotFound, QStringLiteral("%1 표에 %2 필드가 없습니다.").arg(name, fieldName));
  return index;
}

void Table::State::requireIndex(int index) const {
  requireOpen();
  if (index < 0 || index >= layout.fields.size())
    fail(Failure::Kind::NotFound, QStringLiteral("%1 표에 %2번째 필드가 없습니다.").arg(name).arg(index + 1));
}

void Table::State::requireRow() const {
  requireOpen();
  if (atEnd) fail(Failure::Kind::NotFound, QStringLiteral("%1 표의 끝이라 현재 행이 없습니다.").arg(name));
}

QString Table::State::text(int index) const {
  const FieldDef& field = layout.fields[index];
  const QByteArrayView raw = QByteArrayView(row).sliced(layout.offsets[index], field.width);
  if (field.type != 'M') return codec::readText(field, raw);
  // Pending text comes first: the block number in the row still leads to the old memo.
  if (const auto pending = pendingMemos.constFind(index); pending != pendingMemos.cend())
    return cp949::decode(*pending);
  const std::optional<quint32> block = codec::readMemoBlock(raw);
  if (!block)
    fail(Failure::Kind::Corruption,
         QStringLiteral("%1 표 %2번 행의 %3 필드에 든 메모 번호가 손상되었습니다.").arg(name).arg(recNo).arg(field.name));
  // Block 0 means no memo, so the memo file is not touched.
  if (*block == 0) return {};
  return cp949::decode(memoFile().read(*block));
}

// The bytes must already have the field's width: the copy checks nothing, and a longer value would
// run into the next field.
void Table::State::setBytes(int index, const QByteArray& bytes) {
  std::copy(bytes.begin(), bytes.end(), row.begin() + layout.offsets[index]);
  changed[index] = true;
  dirty = true;
}

void Table::State::setMemo(int index, QStringView text) {
  requireRow();
  requireWritable();
  memoFile();
  QByteArray bytes;
  try {
    bytes = cp949::encode(text);
  } catch (const Failure& failure) {
    refuseValue(index, failure);
  }
  // A later text replaces an earlier one; changed stays unset, so overlayChanges does not carry
  // memos.
  pendingMemos.insert(index, bytes);
  dirty = true;
}

void Table::State::overlayChanges(QByteArray& target) const {
  if (flagChanged) target[0] = row[0];
  // Unmarked fields keep the target's own bytes.
  for (qsizetype i = 0; i < layout.fields.size(); ++i)
    if (changed[i]) target.replace(layout.offsets[i], layout.fields[i].width, row.constData() + layout.offsets[i], layout.fields[i].width);
}

// The row buffer keeps its edited bytes; just the marks and pending memos go.
void Table::State::clearChanges() {
  std::fill(changed.begin(), changed.end(), false);
  flagChanged = false;
  dirty = false;
  pendingMemos.clear();
}

}  // namespace dbf
