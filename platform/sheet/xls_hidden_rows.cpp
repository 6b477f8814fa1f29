#include "platform/sheet/sheet_formats.h"

#include <QtEndian>

// Which rows the first sheet of a binary workbook hides. The reading library
// does not tell, so the workbook's stream is taken from its compound-file
// container here and its ROW records are read: a row is hidden when its
// height-zero flag is set. Every offset is checked against the bytes
// there are; whatever does not fit is a damaged file.
namespace sheet::detail {
namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr qsizetype kCompoundHeaderBytes = 512;
constexpr qsizetype kHeaderFatSectors = 109;
constexpr qsizetype kDirectoryEntryBytes = 128;

// BIFF record types.
constexpr quint16 kBiffBof = 0x0809;
constexpr quint16 kBiffEof = 0x000A;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kBiffRow = 0x0208;
constexpr quint16 kRowHeightZero = 0x0020;

class LittleEndianBytes {
 public:
  explicit LittleEndianBytes(QByteArrayView bytes) : m_bytes(bytes) {}
  bool has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at + length <= m_bytes.size(); }
  quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
  quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
  QByteArrayView slice(qint64 at, qint64 length) const { return m_bytes.sliced(at, length); }
  qint64 size() const { return m_bytes.size(); }

 private:
  QByteArrayView m_bytes;
};

// The streams of a compound file held whole in memory.
class CompoundFile {
 public:
  explicit CompoundFile(QByteArrayView file) : m_file(file) {}

  // The stream of the first of names (letter case aside) the directory
  // holds; empty when none does or the container is damaged (m_damaged).
  std::optional<QByteArray> stream(const QStringList& names) {
    if (!readHeader()) return std::nullopt;
    const std::optional<QByteArray> directory = chain(m_fat, m_firstDirectory, m_sectorBytes, sectors());
    if (!directory) return std::nullopt;
    const LittleEndianBytes entries(*directory);
    if (!entries.has(0, kDirectoryEntryBytes)) return std::nullopt;
    const quint32 miniStreamStart = entries.u32(0x74);
    const quint32 miniStreamSize = entries.u32(0x78);
    for (const QString& wanted : names) {
      for (qint64 at = kDirectoryEntryBytes; entries.has(at, kDirectoryEntryBytes); at += kDirectoryEntryBytes) {
        if (entries.slice(at + 0x42, 1)[0] != 2) continue;  // not a stream
        const quint16 nameBytes = entries.u16(at + 0x40);
        if (nameBytes < 2 || nameBytes > 64) continue;
        QString name;
        for (qint64 i = 0; i + 2 < nameBytes; i += 2) name.append(QChar(entries.u16(at + i)));
        if (name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        const quint32 start = entries.u32(at + 0x74);
        const quint32 size = entries.u32(at + 0x78);
        std::optional<QByteArray> bytes;
        if (size >= m_miniCutoff) {
          bytes = chain(m_fat, start, m_sectorBytes, sectors());
        } else {
          const std::optional<QByteArray> miniFat = chain(m_fat, m_firstMiniFat, m_sectorBytes, sectors());
          const std::optional<QByteArray> miniStream = chain(m_fat, miniStreamStart, m_sectorBytes, sectors());
          if (!miniFat || !miniStream || miniStream->size() < qint64(miniStreamSize)) return std::nullopt;
          bytes = chainIn(*miniStream, fatOf(*miniFat), start, m_miniSectorBytes);
        }
        if (!bytes || bytes->size() < qint64(size)) return std::nullopt;
        bytes->truncate(size);
        return bytes;
      }
    }
    return std::nullopt;
  }

 private:
  qint64 sectors() const { return (m_file.size() - 1) / m_sectorBytes; }

  bool readHeader() {
    if (!m_file.has(0, kCompoundHeaderBytes)) return false;
    const quint16 sectorShift = m_file.u16(0x1E);
    const quint16 miniShift = m_file.u16(0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6) return false;
    m_sectorBytes = qint64(1) << sectorShift;
    m_miniSectorBytes = qint64(1) << miniShift;
    const quint32 fatSectors = m_file.u32(0x2C);
    m_firstDirectory = m_file.u32(0x30);
    m_miniCutoff = m_file.u32(0x38);
    m_firstMiniFat = m_file.u32(0x3C);
    if (fatSectors > sectors()) return false;
    // The sectors of the allocation table: 109 named in the header, the
    // rest in a chain of sectors each ending with the next one's number.
    QList<quint32> fatSectorNumbers;
    for (qsizetype i = 0; i < kHeaderFatSectors && fatSectorNumbers.size() < qsizetype(fatSectors); ++i)
      fatSectorNumbers.append(m_file.u32(0x4C + 4 * i));
    quint32 next = m_file.u32(0x44);
    const qint64 perSector = m_sectorBytes / 4 - 1;
    for (qint64 hops = 0; fatSectorNumbers.size() < qsizetype(fatSectors); ++hops) {
      const qint64 at = sectorOffset(next);
      if (hops > sectors() || !m_file.has(at, m_sectorBytes)) return false;
      for (qint64 i = 0; i < perSector && fatSectorNumbers.size() < qsizetype(fatSectors); ++i)
        fatSectorNumbers.append(m_file.u32(at + 4 * i));
      next = m_file.u32(at + 4 * perSector);
    }
    QByteArray fat;
    for (const quint32 number : fatSectorNumbers) {
      const qint64 at = sectorOffset(number);
      if (!m_file.has(at, m_sectorBytes)) return false;
      fat += m_file.slice(at, m_sectorBytes);
    }
    m_fat = fatOf(fat);
    return true;
  }

  qint64 sectorOffset(quint32 number) const { return (qint64(number) + 1) * m_sectorBytes; }

  static QList<quint32> fatOf(QByteArrayView table) {
    const LittleEndianBytes bytes(table);
    QList<quint32> entries;
    entries.reserve(table.size() / 4);
    for (qint64 at = 0; bytes.has(at, 4); at += 4) entries.append(bytes.u32(at));
    return entries;
  }

  // The sectors of the chain from start, in the file's sectors.
  std::optional<QByteArray> chain(const QList<quint32>& fat, quint32 start, qint64 sectorBytes, qint64 count) const {
    QByteArray bytes;
    for (quint32 sector = start; sector != kEndOfChain; sector = fat[sector]) {
      const qint64 at = sectorOffset(sector);
      if (sector >= fat.size() || bytes.size() / sectorBytes >= count || !m_file.has(at, sectorBytes))
        return std::nullopt;
      bytes += m_file.slice(at, sectorBytes);
    }
    return bytes;
  }

  // The mini sectors of the chain from start, in the mini stream.
  static std::optional<QByteArray> chainIn(QByteArrayView stream, const QList<quint32>& fat, quint32 start,
                                           qint64 sectorBytes) {
    const LittleEndianBytes within(stream);
    QByteArray bytes;
    for (quint32 sector = start; sector != kEndOfChain; sector = fat[sector]) {
      const qint64 at = qint64(sector) * sectorBytes;
      if (sector >= fat.size() || bytes.size() >= stream.size() || !within.has(at, sectorBytes)) return std::nullopt;
      bytes += within.slice(at, sectorBytes);
    }
    return bytes;
  }

  LittleEndianBytes m_file;
  qint64 m_sectorBytes = 512;
  qint64 m_miniSectorBytes = 64;
  quint32 m_firstDirectory = kEndOfChain;
  quint32 m_miniCutoff = 4096;
  quint32 m_firstMiniFat = kEndOfChain;
  QList<quint32> m_fat;
};

// The offset of the first sheet's BOF record, from the workbook globals'
// first BOUNDSHEET record.
std::optional<qint64> firstSheetOffset(const LittleEndianBytes& workbook) {
  if (!workbook.has(0, 4) || workbook.u16(0) != kBiffBof) return std::nullopt;
  for (qint64 at = 0; workbook.has(at, 4);) {
    const quint16 type = workbook.u16(at);
    const quint16 length = workbook.u16(at + 2);
    if (!workbook.has(at + 4, length)) return std::nullopt;
    if (type == kBoundSheet && length >= 4) return workbook.u32(at + 4);
    if (type == kBiffEof) return std::nullopt;
    at += 4 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<QSet<int>> xlsHiddenRows(QByteArrayView file) {
  const std::optional<QByteArray> stream =
      CompoundFile(file).stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
  if (!stream) return std::nullopt;
  const LittleEndianBytes workbook(*stream);
  const std::optional<qint64> sheet = firstSheetOffset(workbook);
  if (!sheet || !workbook.has(*sheet, 4) || workbook.u16(*sheet) != kBiffBof) return std::nullopt;
  QSet<int> hidden;
  for (qint64 at = *sheet; workbook.has(at, 4);) {
    const quint16 type = workbook.u16(at);
    const quint16 length = workbook.u16(at + 2);
    if (!workbook.has(at + 4, length)) return std::nullopt;
    if (type == kBiffEof) return hidden;
    if (type == kBiffRow && length >= 16 && (workbook.u16(at + 4 + 12) & kRowHeightZero)) hidden.insert(workbook.u16(at + 4));
    at += 4 + length;
  }
  return std::nullopt;
}

}  // namespace sheet::detail
