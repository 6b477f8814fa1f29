/*
 * Finds the workbook stream in the container and walks its records twice. xlsSheetMarks asks
 * CompoundFile for the stream, then readGlobals walks the first block of records for the sheet's
 * offset and the clock styles. The second walk starts at that offset and gathers the marks,
 * looking up each number cell's style among the clock styles. Both walks step from record to
 * record by the 4-byte header (type, length) plus the length. Damage met at any depth travels up
 * as an empty optional, and partly gathered marks are not returned.
 */
#include "platform/sheet/sheet_formats.h"

#include <QtEndian>

// What the reading library does not tell of the first sheet of a binary
// workbook: the rows it hides, its merged ranges, the cells that show no
// value and the times it shows without seconds. The workbook's stream is
// taken from its compound-file container here and its records are read.
// Every offset is checked against the bytes there are; whatever does not
// fit is a damaged file.
namespace sheet::detail {
namespace {

// The one table value that ends a chain properly. Other special values, such as 0xFFFFFFFF, are no
// index into the table, so the chain walks refuse them.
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
constexpr quint16 kBiffFormat = 0x041E;
constexpr quint16 kBiffXf = 0x00E0;
constexpr quint16 kMergedCells = 0x00E5;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kBiffFormula = 0x0006;
constexpr quint16 kBiffNumber = 0x0203;
constexpr quint16 kBiffRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;

// The bytes are only viewed, so the buffer behind them must outlive this object.
class LittleEndianBytes {
 public:
  explicit LittleEndianBytes(QByteArrayView bytes) : m_bytes(bytes) {}
  // To be asked before u16 or u32, which read without a check. Offsets are 64-bit, so sums built
  // from 32-bit fields of the file do not wrap round. A length of zero at the very end still fits.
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
    // Must come first: it sets the sector sizes and loads m_fat, which each chain below depends
    // on.
    if (!readHeader()) return std::nullopt;
    const std::optional<QByteArray> directory = chain(m_fat, m_firstDirectory, m_sectorBytes, sectors());
    if (!directory) return std::nullopt;
    const LittleEndianBytes entries(*directory);
    if (!entries.has(0, kDirectoryEntryBytes)) return std::nullopt;
    // The first directory entry is the root. Its start and size describe the mini stream, which
    // holds the small streams, so the search below begins at the second entry.
    const quint32 miniStreamStart = entries.u32(0x74);
    const quint32 miniStreamSize = entries.u32(0x78);
    // Names are the outer loop, so an earlier name wins even if a later one stands first in the
    // directory.
    for (const QString& wanted : names) {
      for (qint64 at = kDirectoryEntryBytes; entries.has(at, kDirectoryEntryBytes); at += kDirectoryEntryBytes) {
        if (entries.slice(at + 0x42, 1)[0] != 2) continue;  // not a stream
        const quint16 nameBytes = entries.u16(at + 0x40);
        if (nameBytes < 2 || nameBytes > 64) continue;
        QString name;
        // The stored length counts the closing NUL, which is left out: "Book" has 10 bytes, and i
        // runs over 0, 2, 4 and 6.
        for (qint64 i = 0; i + 2 < nameBytes; i += 2) name.append(QChar(entries.u16(at + i)));
        if (name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        const quint32 start = entries.u32(at + 0x74);
        const quint32 size = entries.u32(at + 0x78);
        std::optional<QByteArray> bytes;
        // The size alone decides where a stream lies. With a cutoff of 4096, one of 4096 bytes is
        // in ordinary sectors and one of 4095 in mini sectors, whose numbers mean nothing in
        // m_fat.
        if (size >= m_miniCutoff) {
          bytes = chain(m_fat, start, m_sectorBytes, sectors());
        } else {
          const std::optional<QByteArray> miniFat = chain(m_fat, m_firstMiniFat, m_sectorBytes, sectors());
          const std::optional<QByteArray> miniStream = chain(m_fat, miniStreamStart, m_sectorBytes, sectors());
          if (!miniFat || !miniStream || miniStream->size() < qint64(miniStreamSize)) return std::nullopt;
          bytes = chainIn(*miniStream, fatOf(*miniFat), start, m_miniSectorBytes);
        }
        // A chain gives whole sectors, so it may be longer than the stream but not shorter. 5000
        // bytes in 512-byte sectors arrive as 5120, and the last 120 are cut off.
        if (!bytes || bytes->size() < qint64(size)) return std::nullopt;
        bytes->truncate(size);
        return bytes;
      }
    }
    return std::nullopt;
  }

 private:
  // Sectors after the header, a cut-off last one included: 1536 bytes of 512-byte sectors give 2,
  // and 1537 give 3. It serves as a ceiling for counts and chain lengths; whether a sector is
  // really there is left to has().
  qint64 sectors() const { return (m_file.size() - 1) / m_sectorBytes; }

  bool readHeader() {
    if (!m_file.has(0, kCompoundHeaderBytes)) return false;
    const quint16 sectorShift = m_file.u16(0x1E);
    const quint16 miniShift = m_file.u16(0x20);
    // Only sectors of 512 or 4096 bytes and mini sectors of 64 pass, so the shifts and divisions
    // below work on known sizes.
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6) return false;
    m_sectorBytes = qint64(1) << sectorShift;
    m_miniSectorBytes = qint64(1) << miniShift;
    const quint32 fatSectors = m_file.u32(0x2C);
    m_firstDirectory = m_file.u32(0x30);
    m_miniCutoff = m_file.u32(0x38);
    m_firstMiniFat = m_file.u32(0x3C);
    // A count larger than the file could hold is refused before the lists grow to it.
    if (fatSectors > sectors()) return false;
    // The sectors of the allocation table: 109 named in the header, the
    // rest in a chain of sectors each ending with the next one's number.
    QList<quint32> fatSectorNumbers;
    for (qsizetype i = 0; i < kHeaderFatSectors && fatSectorNumbers.size() < qsizetype(fatSectors); ++i)
      fatSectorNumbers.append(m_file.u32(0x4C + 4 * i));
    quint32 next = m_file.u32(0x44);
    // The last 4 bytes of such a sector are the link, so 512 bytes carry 127 numbers.
    const qint64 perSector = m_sectorBytes / 4 - 1;
    // Not entered while the header's numbers suffice. With 200 table sectors, 109 come from the
    // header and 91 from one chained sector. A chain that ends too early leads to an offset past
    // the file and fails.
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

  // The header takes up the room of one sector, so sector 0 starts at 512 or 4096.
  qint64 sectorOffset(quint32 number) const { return (qint64(number) + 1) * m_sectorBytes; }

  // Entry n of the result is the number of the sector that follows sector n in its chain.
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
    // Stepping on reads fat[sector], which is in range only because the body has already checked
    // that number.
    for (quint32 sector = start; sector != kEndOfChain; sector = fat[sector]) {
      const qint64 at = sectorOffset(sector);
      // The length limit ends a chain that runs in a circle: with count 100, the 101st sector is
      // refused.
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
      // No header stands before the mini stream, so mini sector 3 starts at 192, without the extra
      // one of sectorOffset.
      const qint64 at = qint64(sector) * sectorBytes;
      // The chain may not grow beyond the stream it is taken from, which also stops a circle.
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

// The text of an error code of a cell.
QString errorText(quint8 code) {
  switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    // An unknown code still gets a text, so its cell is marked as having no value all the same.
    default: return QStringLiteral("#ERROR");
  }
}

// A format's code: an unicode string of 16-bit length after its id.
QString formatCode(const LittleEndianBytes& workbook, qint64 at, quint16 length) {
  // The length counts from the format's id: 2 bytes of id, 2 of character count and 1 of flags
  // come before the text.
  if (length < 5) return {};
  const quint16 characters = workbook.u16(at + 2);
  const bool wide = workbook.slice(at + 4, 1)[0] & 1;
  // The count is cut to what the record holds. 20 wide characters in a record of 25 bytes give
  // min(40, 20) bytes, so 10 are read.
  const qint64 bytes = qMin<qint64>(qint64(characters) * (wide ? 2 : 1), length - 5);
  QString code;
  // For wide text both bytes must lie within the limit, so an odd last byte is dropped.
  for (qint64 i = 0; i + (wide ? 1 : 0) < bytes; i += wide ? 2 : 1)
    code.append(wide ? QChar(workbook.u16(at + 5 + i)) : QChar(uchar(workbook.slice(at + 5 + i, 1)[0])));
  return code;
}

// The workbook globals: the offset of the first sheet's BOF record (from
// its first BOUNDSHEET record) and the cell styles that show a time
// without seconds.
struct Globals {
  qint64 firstSheet = -1;
  // Styles are numbered by the order of their XF records, and cells refer to them by that number.
  QSet<quint16> clockStyles;
};
std::optional<Globals> readGlobals(const LittleEndianBytes& workbook) {
  if (!workbook.has(0, 4) || workbook.u16(0) != kBiffBof) return std::nullopt;
  Globals globals;
  QHash<int, QString> codes;
  QList<quint16> styleFormats;
  for (qint64 at = 0; workbook.has(at, 4);) {
    const quint16 type = workbook.u16(at);
    const quint16 length = workbook.u16(at + 2);
    if (!workbook.has(at + 4, length)) return std::nullopt;
    // The offset is kept as it stands in the file; xlsSheetMarks checks it before use.
    if (type == kBoundSheet && length >= 4 && globals.firstSheet < 0) globals.firstSheet = workbook.u32(at + 4);
    if (type == kBiffFormat && length >= 2) codes.insert(workbook.u16(at + 4), formatCode(workbook, at + 4, length));
    if (type == kBiffXf && length >= 4) styleFormats.append(workbook.u16(at + 6));
    if (type == kBiffEof) break;
    at += 4 + length;
  }
  if (globals.firstSheet < 0) return std::nullopt;
  // Resolved only after the walk, when all format codes are collected, so the order of FORMAT and
  // XF records does not matter.
  for (qsizetype style = 0; style < styleFormats.size(); ++style)
    if (numberFormatForm(styleFormats[style], codes) == DateForm::Clock) globals.clockStyles.insert(quint16(style));
  return globals;
}

}  // namespace

std::optional<XlsMarks> xlsSheetMarks(QByteArrayView file) {
  const std::optional<QByteArray> stream =
      CompoundFile(file).stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
  if (!stream) return std::nullopt;
  const LittleEndianBytes workbook(*stream);
  const std::optional<Globals> globals = readGlobals(workbook);
  if (!globals) return std::nullopt;
  const qint64 sheet = globals->firstSheet;
  // The offset comes from the file, so it must lead to a BOF record before anything there is read
  // as a sheet.
  if (!workbook.has(sheet, 4) || workbook.u16(sheet) != kBiffBof) return std::nullopt;
  XlsMarks marks;
  const auto styled = [&](qint64 row, qint64 column, quint16 style) {
    if (globals->clockStyles.contains(style)) marks.clockCells.insert(cellKey(row, column));
  };
  for (qint64 at = sheet; workbook.has(at, 4);) {
    const quint16 type = workbook.u16(at);
    const quint16 length = workbook.u16(at + 2);
    const qint64 data = at + 4;
    if (!workbook.has(data, length)) return std::nullopt;
    // The only way out with a result: the sheet must reach its EOF record.
    if (type == kBiffEof) return marks;
    if (type == kBiffRow && length >= 16 && (workbook.u16(data + 12) & kRowHeightZero))
      marks.hiddenRows.insert(workbook.u16(data));
    // Each range takes 8 bytes after the 2-byte count. A record of 18 bytes holds two (2 + 8 * 2 =
    // 18), and a larger count is cut to that.
    if (type == kMergedCells && length >= 2)
      for (qint64 i = 0, count = workbook.u16(data); i < count && 2 + 8 * (i + 1) <= length; ++i) {
        const qint64 ref = data + 2 + 8 * i;
        marks.merged.append({workbook.u16(ref), workbook.u16(ref + 2), workbook.u16(ref + 4), workbook.u16(ref + 6)});
      }
    // An error cell, or a formula whose value is an error.
    if (type == kBoolErr && length >= 8 && workbook.slice(data + 7, 1)[0] == 1)
      marks.noValue.insert(cellKey(workbook.u16(data), workbook.u16(data + 2)),
                           errorText(quint8(workbook.slice(data + 6, 1)[0])));
    // The result takes 8 bytes from data + 6. 0xFFFF in its last two says it is not a number, the
    // first byte then gives its kind (2 is an error) and the third the error code.
    if (type == kBiffFormula && length >= 14 && workbook.u16(data + 12) == 0xFFFF && workbook.slice(data + 6, 1)[0] == 2)
      marks.noValue.insert(cellKey(workbook.u16(data), workbook.u16(data + 2)),
                           errorText(quint8(workbook.slice(data + 8, 1)[0])));
    if ((type == kBiffNumber || type == kBiffRk) && length >= 6)
      styled(workbook.u16(data), workbook.u16(data + 2), workbook.u16(data + 4));
    // One row and first column, then 6 bytes a cell (style and value), then 2 bytes that are no
    // cell, hence length - 2. Three cells make 24 bytes: i = 2 passes with 22 <= 22, and i = 3
    // does not.
    if (type == kMulRk && length >= 6)
      for (qint64 i = 0; 4 + 6 * (i + 1) <= length - 2; ++i)
        styled(workbook.u16(data), workbook.u16(data + 2) + i, workbook.u16(data + 4 + 6 * i));
    at += 4 + length;
  }
  // The records ran out before the sheet's EOF, so the stream is cut short.
  return std::nullopt;
}

}  // namespace sheet::detail
