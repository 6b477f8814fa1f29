/*
 * Turns table rows into the fixed-width sort bytes of one tag and keeps the tag's trees in step as
 * rows change. The key and condition are compiled once per tag object; each key is then brought to
 * the tag's width and followed by the record number, so equal keys still make distinct entries. An
 * update compares the sort bytes of the old and new row, then flags, removes or inserts. A unique
 * tag has a second tree with one entry per key, and the full tree is changed first because it is
 * searched for the row that belongs there.
 */
#include "platform/dbf/index_tag.h"

#include "platform/dbf/dbf_header.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

namespace dbf::nsx {
namespace {

[[noreturn]] void refuse(const QString& text) { throw Failure(Failure::Kind::InvalidArgument, text); }

Expression compileCondition(const QString& condition, const QList<FieldDef>& fields) {
  return condition.isEmpty() ? Expression() : Expression::compileLogical(condition, fields);
}

// Keys are compared only up to this width, so rows that differ past kMaxKeyWidth count as having
// the same key, in unique tags too.
int widthOf(const Expression& key) { return std::min(key.width(), kMaxKeyWidth); }

}  // namespace

TagRecord IndexTag::define(const TagDef& def, const QList<FieldDef>& fields) {
  if (!isTagName(def.name))
    refuse(QStringLiteral("태그 이름 \"%1\"은(는) 쓸 수 없습니다: 영문자, 숫자, _로 10자까지입니다.").arg(def.name));
  const Expression key = Expression::compile(def.key, fields);
  // Compiled only so that a bad condition fails here; the result is dropped.
  compileCondition(def.condition, fields);
  if (widthOf(key) < 1) refuse(QStringLiteral("태그 %1의 키 \"%2\"은(는) 늘 빈 값입니다.").arg(def.name, def.key));
  TagRecord record;
  record.def = def;
  record.keyType = key.type();
  record.width = widthOf(key);
  return record;
}

IndexTag::IndexTag(const TagRecord& record, const QList<FieldDef>& fields, int place)
    : m_def(record.def),
      m_place(place),
      m_key(Expression::compile(record.def.key, fields)),
      m_condition(compileCondition(record.def.condition, fields)) {
  // Set in the body because both members are declared before m_key and would be initialized before
  // it. They come from the compiled key, not from record, which is what gives matches() something
  // to compare.
  m_keyType = m_key.type();
  m_width = widthOf(m_key);
}

Geometry IndexTag::geometry() const {
  TagRecord record;
  record.def = m_def;
  record.keyType = m_keyType;
  record.width = m_width;
  return record.geometry();
}

Tree IndexTag::allTree(IndexFile& file) const {
  TagRecord& record = file.tags()[m_place];
  return {&file, &record.all, treeId(m_place, false), record.geometry()};
}

Tree IndexTag::walkTree(IndexFile& file) const {
  if (!m_def.unique) return allTree(file);
  TagRecord& record = file.tags()[m_place];
  return {&file, &record.firsts, treeId(m_place, true), record.geometry()};
}

bool IndexTag::includes(const RowView& row) const { return m_condition.isTrue(row); }

// The key fitted to the tag's width into out.
void IndexTag::fit(const QByteArray& key, char* out) const {
  qsizetype size = key.size();
  // The cut may fall one byte short of the width: at width 5, a key of two-byte characters is cut
  // to 4 bytes and the padding below fills the fifth.
  if (size > m_width) size = m_keyType == Value::Type::Character ? cp949::cutPoint(key, m_width) : m_width;
  std::memcpy(out, key.constData(), size_t(size));
  std::memset(out + size, m_keyType == Value::Type::Character ? ' ' : '\0', size_t(m_width - size));
  // Runs after the padding so that the filler is inverted too. 'A' (0x41) becomes 0xBE and 'B'
  // (0x42) becomes 0xBD, which puts B first.
  if (m_def.descending)
    for (int i = 0; i < m_width; ++i) out[i] = char(~quint8(out[i]));
}

void IndexTag::sortBytes(const RowView& row, char* out, QByteArray& scratch) const {
  m_key.key(row, scratch);
  fit(scratch, out);
  // Big-endian makes memcmp follow the numbers: 255 ends in 00 FF and 256 in 01 00. out must have
  // room for these four bytes after the key.
  qToBigEndian<quint32>(quint32(row.recNo), out + m_width);
}

QByteArray IndexTag::seekBytes(QStringView text) const {
  QByteArray bytes = m_keyType == Value::Type::Numeric ? numericKey(text.trimmed().toDouble()) : cp949::encode(text);
  // Nothing is padded here, unlike in fit(), so a short text stays a prefix that lowerBound() can
  // match against longer keys.
  bytes.truncate(cp949::cutPoint(bytes, m_width));
  if (m_def.descending)
    for (char& c : bytes) c = char(~quint8(c));
  return bytes;
}

void IndexTag::update(IndexFile& file, const RowView* before, const RowView& after) const {
  const size_t sortSize = size_t(m_width + kRecNoSize);
  SortBytes oldSort, newSort;
  const bool wasIn = before && includes(*before);
  const bool isIn = includes(after);
  if (wasIn) sortBytes(*before, oldSort.data());
  if (isIn) sortBytes(after, newSort.data());
  const bool wasDeleted = before && before->bytes[0] == header::kDeletedFlag;
  const bool isDeleted = after.bytes[0] == header::kDeletedFlag;
  // The buffers are filled only for a row that is in the tag, so both flags must be tested before
  // the comparison.
  if (wasIn && isIn && std::memcmp(oldSort.data(), newSort.data(), sortSize) == 0) {
    if (wasDeleted == isDeleted) return;
    treeSetDeleted(allTree(file), newSort.data(), isDeleted);
    // A row that is not the first of its key is not in the second tree.
    if (m_def.unique) treeSetDeleted(walkTree(file), newSort.data(), isDeleted);
    return;
  }
  // A changed key runs both calls; a row that enters or leaves the tag through its condition runs
  // just one.
  if (wasIn) removeRow(file, oldSort.data());
  if (isIn) insertRow(file, newSort.data(), isDeleted);
}

void IndexTag::insertRow(IndexFile& file, const char* sort, bool deleted) const {
  const Tree all = allTree(file);
  treeInsert(all, sort, deleted);
  if (!m_def.unique) return;

  // The row is the first of its key when no row of a lower number has it;
  // it then takes the key's place from the row that had it.
  const size_t sortSize = size_t(m_width + kRecNoSize);
  // Searching by the key alone lands on its lowest record number. With rows 5 and 9 present,
  // adding 7 finds 5 and stops; adding 3 finds itself and displaces 5.
  TreeCursor first(all);
  first.lowerBound(sort, m_width);
  if (!first.onEntry() || std::memcmp(first.entry(), sort, sortSize) != 0) return;
  const Tree firsts = walkTree(file);
  TreeCursor previous(firsts);
  previous.lowerBound(sort, m_width);
  if (previous.onEntry() && std::memcmp(previous.entry(), sort, size_t(m_width)) == 0) {
    SortBytes displaced;
    std::memcpy(displaced.data(), previous.entry(), sortSize);
    treeRemove(firsts, displaced.data());
  }
  treeInsert(firsts, sort, deleted);
}

void IndexTag::removeRow(IndexFile& file, const char* sort) const {
  const Tree all = allTree(file);
  treeRemove(all, sort);
  // A false result from the second tree means the row was not the first of its key, so that tree
  // needs no change.
  if (!m_def.unique || !treeRemove(walkTree(file), sort)) return;

  // The first row of the key left: the next row with the key, if any,
  // takes its place.
  TreeCursor next(all);
  // The row is already out of the full tree, so this finds its successor: with rows 3, 5 and 9,
  // removing 3 brings in 5 with its own deleted flag.
  next.lowerBound(sort, m_width);
  if (!next.onEntry() || std::memcmp(next.entry(), sort, size_t(m_width)) != 0) return;
  SortBytes taking;
  std::memcpy(taking.data(), next.entry(), size_t(m_width + kRecNoSize));
  treeInsert(walkTree(file), taking.data(), next.deleted());
}

}  // namespace dbf::nsx
