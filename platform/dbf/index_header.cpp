// The header page of an index file: its signature, its numbers and the tag
// definitions, read, checked and written.

#include "platform/dbf/index_file.h"

#include "platform/dbf/crc32.h"
#include "platform/dbf/index_layout.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QRandomGenerator>

#include <array>

namespace dbf::nsx {

using namespace layout;

namespace {

// Turns the header of an index file into the fields of IndexFile and back. Opening goes through
// fromFile(), which rebuilds the tags from the checksummed definitions, then readVolatile(), which
// needs those tags to read their slots, then catchUp(), which reads the journal the header points
// at. Damaged definitions throw, while an earlier format or volatile fields that do not hold
// together leave an open index with the reason in m_problem.
const QByteArray kSignature = QByteArrayLiteral("PLCNSX03");
// Earlier versions of the format, whose tags are built again in this one:
// the first (index_layout.h) and the second, whose entries had heads of
// two bytes in pages laid out as now.
const QByteArray kFirstSignature = QByteArrayLiteral("PLCNSX01");
const QByteArray kSecondSignature = QByteArrayLiteral("PLCNSX02");
constexpr int kMaxNameLength = 10;

template <typename T>
void appendLe(QByteArray& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian<T>(value, bytes);
  out.append(bytes, sizeof(T));
}

// Besides its texts a definition takes 9 bytes: 1 for the name's length, 2 each for those of key
// and condition, 1 for flags, 1 for the key type and 2 for the width. A name and a key of 4 bytes
// each, with no condition, make 17. DefinitionReader::read() takes the fields in this same order.
QByteArray definitionBytes(const TagRecord& tag) {
  QByteArray out;
  const QByteArray name = tag.def.name.toLatin1();
  const QByteArray key = cp949::encode(tag.def.key);
  const QByteArray condition = cp949::encode(tag.def.condition);
  out.append(char(name.size())).append(name);
  appendLe<quint16>(out, quint16(key.size()));
  out.append(key);
  appendLe<quint16>(out, quint16(condition.size()));
  out.append(condition);
  out.append(char((tag.def.descending ? 1 : 0) | (tag.def.unique ? 2 : 0)));
  out.append(char(tag.keyType));
  appendLe<quint16>(out, quint16(tag.width));
  return out;
}

// Reads the definitions; false when they are damaged.
class DefinitionReader {
 public:
  DefinitionReader(const char* bytes, int size) : m_p(bytes), m_end(bytes + size) {}

  bool read(TagRecord& tag) {
    QByteArrayView name, key, condition;
    quint8 flags = 0, type = 0;
    quint16 width = 0;
    // Each length is read before its take() runs, so a length cut short has already cleared m_ok
    // and take() fails. The condition may be empty; the name and the key may not.
    if (!take(name, byte()) || !isTagName(QString::fromLatin1(name)) || !take(key, word()) || key.isEmpty() || !take(condition, word()))
      return false;
    flags = byte();
    type = byte();
    width = word();
    // A read past the end gives 0, which would pass for valid flags and a valid type, so m_ok is
    // tested as well. It is never set back to true, so one test covers all three reads.
    if (!m_ok || flags > 3 || type > quint8(Value::Type::Date) || width < 1 || width > kMaxKeyWidth) return false;
    tag.def = {QString::fromLatin1(name), cp949::decode(key), cp949::decode(condition), (flags & 1) != 0, (flags & 2) != 0};
    tag.keyType = Value::Type(type);
    tag.width = width;
    return true;
  }
  bool atEnd() const { return m_p == m_end; }

 private:
  quint8 byte() {
    if (m_end - m_p < 1) return m_ok = false, 0;
    return quint8(*m_p++);
  }
  quint16 word() {
    if (m_end - m_p < 2) return m_ok = false, 0;
    const quint16 value = readLe<quint16>(m_p);
    m_p += 2;
    return value;
  }
  // out is a view into the header's bytes, good only while that buffer lives; read() decodes it
  // into strings.
  bool take(QByteArrayView& out, int size) {
    if (!m_ok || m_end - m_p < size) return m_ok = false;
    out = QByteArrayView(m_p, size);
    m_p += size;
    return true;
  }

  const char* m_p;
  const char* m_end;
  bool m_ok = true;
};
}  // namespace

// ASCII only, so that Latin-1 holds the name whole at one byte a character. A digit may come
// first.
bool isTagName(QStringView name) {
  if (name.isEmpty() || name.size() > kMaxNameLength) return false;
  for (QChar c : name) {
    const char16_t u = c.unicode();
    if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_')) return false;
  }
  return true;
}

void IndexFile::corrupt(const QString& what) const {
  throw Failure(Failure::Kind::Corruption, QStringLiteral("%1 색인 파일을 사용할 수 없습니다: %2.").arg(path(), what));
}

// The random id ties journal records to this file: readRecord() refuses a record that carries
// another.
IndexFile IndexFile::create(const QString& path, qint64 recordCount) {
  IndexFile index;
  index.m_file = DataFile::createNew(path);
  index.m_id = QRandomGenerator::system()->generate64();
  index.m_recordCount = quint64(recordCount);
  index.m_file.writeAt(0, index.headerBytes());
  return index;
}

IndexFile IndexFile::open(const QString& path, DataFile::Access access, TableRows table) {
  return fromFile(DataFile::open(path, access), std::move(table));
}

IndexFile IndexFile::fromFile(DataFile file, TableRows table) {
  IndexFile index;
  index.m_file = std::move(file);
  index.m_table = std::move(table);
  QByteArray header(kHeaderBytes, Qt::Uninitialized);
  header.truncate(index.m_file.readAt(0, header.data(), header.size()));
  // An earlier version of the format: its definitions are read, so that
  // its tags can be built again in this one.
  const bool first = header.startsWith(kFirstSignature) && header.size() >= v1::kDefinitionsOffset;
  const bool second = header.startsWith(kSecondSignature);
  // The first format needs only enough bytes to reach its definitions, and its page size is not
  // compared. The other two need the whole header and this page size.
  if (!first && (header.size() < kHeaderBytes || !(second || header.startsWith(kSignature)) ||
                 readLe<quint32>(header.constData() + kPageSizeOffset) != quint32(kPageSize)))
    index.corrupt(QStringLiteral("이 프로그램의 색인 파일이 아닙니다"));
  const int definitionsAt = first ? v1::kDefinitionsOffset : kDefinitionsOffset;
  const quint32 tagCount = readLe<quint32>(header.constData() + (first ? v1::kTagCountOffset : kTagCountOffset));
  const quint32 length = readLe<quint32>(header.constData() + (first ? v1::kDefinitionsSizeOffset : kDefinitionsSizeOffset));
  // The length is tested before the checksum, as sliced() must stay within the bytes that were
  // read.
  if (tagCount > quint32(kMaxTags) || length > quint32(header.size() - definitionsAt) ||
      crc32::of(QByteArrayView(header).sliced(definitionsAt, length)) != readLe<quint32>(header.constData() + kChecksumOffset))
    index.corrupt(QStringLiteral("태그 정의가 손상되었습니다"));
  index.m_definitionsSize = int(length);
  DefinitionReader reader(header.constData() + definitionsAt, int(length));
  for (quint32 i = 0; i < tagCount; ++i) {
    TagRecord tag;
    if (!reader.read(tag)) index.corrupt(QStringLiteral("태그 정의가 손상되었습니다"));
    index.m_tags.append(tag);
  }
  if (!reader.atEnd()) index.corrupt(QStringLiteral("태그 정의가 손상되었습니다"));
  if (first || second) {
    index.m_problem = QStringLiteral("이전 형식의 색인입니다");
    return index;
  }
  index.m_id = readLe<quint64>(header.constData() + kFileIdOffset);
  const JournalMark mark = index.readVolatile(header.constData());
  // The journal is read only when the header holds together, since its place and length come from
  // there.
  if (index.m_problem.isEmpty()) index.m_problem = index.catchUp(mark);
  return index;
}

// Stores the header's fields but returns the journal's numbers, which catchUp() compares with
// those the object still holds to see whether the journal was emptied or moved. Finding a problem
// does not stop the reading, and a later one replaces an earlier one in m_problem.
IndexFile::JournalMark IndexFile::readVolatile(const char* header) {
  m_stamp = readLe<quint64>(header + kStampOffset);
  m_treeStamp = readLe<quint64>(header + kTreeStampOffset);
  m_recordCount = readLe<quint64>(header + kCountOffset);
  m_pageCount = readLe<quint32>(header + kPageCountOffset);
  m_freeHead = readLe<quint32>(header + kFreeHeadOffset);
  const JournalMark mark{readLe<quint32>(header + kJournalPageOffset), readLe<quint32>(header + kJournalPagesOffset),
                         readLe<quint32>(header + kJournalEndOffset), readLe<quint64>(header + kJournalSeqOffset),
                         readLe<quint64>(header + kJournalBaseOffset)};
  const quint32 pendingCount = readLe<quint32>(header + kPendingCountOffset);
  m_pending.clear();
  for (quint32 i = 0; i < pendingCount && i < quint32(kMaxPending); ++i)
    m_pending.append(readLe<quint32>(header + kPendingOffset + 4 * int(i)));
  m_problem.clear();
  const auto rootOk = [&](const TreeRoot& root) {
    return root.page >= kFirstPage && root.page < m_pageCount && root.height >= 1 && root.height <= kMaxHeight;
  };
  for (qsizetype i = 0; i < m_tags.size(); ++i) {
    const char* slot = header + kSlotsOffset + kSlotSize * i;
    TagRecord& tag = m_tags[i];
    tag.all = {readLe<quint32>(slot), quint8(slot[8])};
    tag.firsts = {readLe<quint32>(slot + 4), quint8(slot[9])};
    // Only a unique tag has a second tree; for other tags its page must be 0.
    if (!rootOk(tag.all) || (tag.def.unique ? !rootOk(tag.firsts) : tag.firsts.page != 0))
      m_problem = QStringLiteral("태그 %1의 뿌리가 파일 밖을 가리킵니다").arg(tag.def.name);
  }
  // Without a journal, its page and end must both be 0. With one, the sum is made in 64 bits,
  // since a page number near the 32-bit limit plus the count could wrap around and pass.
  const bool journalOk = mark.pages == 0 ? mark.end == 0 && mark.page == 0
                                         : mark.page >= kFirstPage && quint64(mark.page) + mark.pages <= m_pageCount &&
                                               quint64(mark.end) <= quint64(mark.pages) * kPageSize &&
                                               mark.seq >= mark.base;
  // The file may be longer than its pages, but not shorter. A free head of 0 is accepted as an
  // empty list.
  if (m_pageCount < kFirstPage || qint64(m_pageCount) * kPageSize > m_file.size() || m_freeHead >= m_pageCount ||
      (m_freeHead != 0 && m_freeHead < kFirstPage) || pendingCount > quint32(kMaxPending) || !journalOk)
    m_problem = QStringLiteral("페이지 수가 파일 크기와 맞지 않습니다");
  if (isStale()) m_problem = QStringLiteral("표와 맞지 않습니다");
  return mark;
}

// The fields are appended without gaps, so their order and widths must agree with the offsets
// readVolatile() uses.
QByteArray IndexFile::volatileBytes() const {
  QByteArray out;
  out.reserve(kSlotsOffset + kSlotSize * m_tags.size() - kStampOffset);
  appendLe<quint64>(out, m_stamp);
  appendLe<quint64>(out, m_recordCount);
  appendLe<quint32>(out, m_pageCount);
  appendLe<quint32>(out, m_freeHead);
  appendLe<quint32>(out, quint32(m_tags.size()));
  appendLe<quint32>(out, quint32(m_definitionsSize));
  appendLe<quint64>(out, m_treeStamp);
  appendLe<quint32>(out, m_journalPage);
  appendLe<quint32>(out, m_journalPages);
  appendLe<quint32>(out, m_journalEnd);
  appendLe<quint32>(out, quint32(m_pending.size()));
  appendLe<quint64>(out, m_seq);
  appendLe<quint64>(out, m_journalBase);
  for (quint32 row : m_pending) appendLe<quint32>(out, row);
  // Zeros up to the slots keep these in place however many rows are pending.
  out.append(kSlotsOffset - kStampOffset - out.size(), '\0');
  for (const TagRecord& tag : m_tags) {
    appendLe<quint32>(out, tag.all.page);
    appendLe<quint32>(out, tag.firsts.page);
    out.append(char(tag.all.height)).append(char(tag.firsts.height)).append(kSlotSize - 10, '\0');
  }
  return out;
}

// The definitions are built first because volatileBytes() writes out m_definitionsSize. The
// signature, page size, checksum and id take 8 + 4 + 4 + 8 = 24 bytes, and the volatile fields
// follow directly, so kStampOffset has to agree with that.
QByteArray IndexFile::headerBytes() {
  QByteArray definitions;
  for (const TagRecord& tag : m_tags) definitions += definitionBytes(tag);
  m_definitionsSize = int(definitions.size());
  QByteArray header = kSignature;
  appendLe<quint32>(header, quint32(kPageSize));
  appendLe<quint32>(header, crc32::of(definitions));
  appendLe<quint64>(header, m_id);
  header += volatileBytes();
  header.append(kDefinitionsOffset - header.size(), '\0');
  header += definitions;
  header.append(kHeaderBytes - header.size(), '\0');
  return header;
}

void IndexFile::checkRoomFor(const QList<TagDef>& defs) const {
  qsizetype used = 0;
  for (const TagRecord& tag : m_tags) used += definitionBytes(tag).size();
  qsizetype count = m_tags.size();
  for (const TagDef& def : defs) {
    // Key type and width take the same room whatever their values, so leaving them unset does not
    // change the size.
    TagRecord candidate;
    candidate.def = def;
    used += definitionBytes(candidate).size();
    if (++count > kMaxTags || kDefinitionsOffset + used > kHeaderBytes)
      throw Failure(Failure::Kind::InvalidArgument,
                    QStringLiteral("%1 색인 파일에 태그 %2을(를) 더 둘 자리가 없습니다.").arg(path(), def.name));
  }
}

// Call checkRoomFor() beforehand, as headerBytes() does not test the room. The whole header is
// written because a new definition changes the checksum and the sizes too.
void IndexFile::addTag(const TagRecord& tag) {
  m_tags.append(tag);
  ++m_stamp;
  ++m_treeStamp;
  m_file.writeAt(0, headerBytes());
}

}  // namespace dbf::nsx
