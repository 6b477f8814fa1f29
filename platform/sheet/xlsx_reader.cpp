#include "platform/failure.h"
#include "platform/sheet/merged_cells.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/xml_pull.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <functional>

namespace sheet::detail {
namespace {

// What a part may inflate to, in bytes: a part read whole, whose lists the
// reading keeps, has a ceiling; the rows of a sheet, handed on as they are
// inflated, have none (kRowsPart), since what they expand to (cells,
// characters, merged ranges) has its own.
constexpr qint64 kRowsPart = -1;

// One part of the package, inflated in pieces as the XML reader asks.
class Part {
 public:
  Part(zip_t* zip, const QString& name, const QString& path, qint64 ceiling) : m_path(path), m_ceiling(ceiling) {
    const QByteArray entry = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip, entry.constData(), 0, &stat) != 0) throwDamaged(path);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) throwEncrypted(path);
    m_file = zip_fopen(zip, entry.constData(), 0);
    if (!m_file) throwDamaged(path);
  }
  ~Part() { zip_fclose(m_file); }
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  // A read error or a checksum that does not match at the end is a damaged
  // file.
  qint64 read(char* buffer, qint64 size) {
    const zip_int64_t got = zip_fread(m_file, buffer, zip_uint64_t(size));
    if (got < 0) throwDamaged(m_path);
    m_inflated += got;
    if (m_ceiling >= 0 && m_inflated > m_ceiling)
      throwTooLarge(m_path, QStringLiteral("압축을 푼 부분 하나에 %1 MiB").arg(m_ceiling >> 20));
    return got;
  }

 private:
  QString m_path;
  qint64 m_ceiling;  // none when negative
  zip_file_t* m_file = nullptr;
  qint64 m_inflated = 0;
};

class Package {
 public:
  explicit Package(const QString& path) : m_path(path) {
    int error = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!m_zip) {
      if (error == ZIP_ER_OPEN || error == ZIP_ER_READ)
        throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 읽을 수 없습니다: %1").arg(path));
      throwDamaged(path);
    }
  }
  ~Package() { zip_discard(m_zip); }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

  // Runs read on the part name, inflated in pieces.
  template <typename Read>
  auto readRaw(const QString& name, qint64 ceiling, Read read) const {
    Part part(m_zip, name, m_path, ceiling);
    return read(part);
  }

  // Runs read on an XML reader over the part name, inflated up to ceiling
  // bytes (kRowsPart: no ceiling).
  template <typename Read>
  auto readPart(const QString& name, qint64 ceiling, Read read) const {
    Part part(m_zip, name, m_path, ceiling);
    XmlPull xml([&part](char* buffer, qint64 size) { return part.read(buffer, size); }, m_path);
    return read(xml);
  }

 private:
  QString m_path;
  zip_t* m_zip = nullptr;
};

struct SheetEntry {
  QString name;
  QString entry;  // the part of its rows
};

// The workbook's sheets in their order, each with the entry of its part
// through the workbook's relationships.
QList<SheetEntry> sheetEntries(const Package& package, const QString& path) {
  if (!package.has(QStringLiteral("xl/workbook.xml"))) throwNotSpreadsheet(path);
  QList<std::pair<QString, QByteArray>> sheets;  // name, relation id
  package.readPart(QStringLiteral("xl/workbook.xml"), kMaxListPartBytes, [&](XmlPull& xml) {
    while (xml.next() != XmlPull::Token::Eof)
      if (xml.isStart("sheet")) sheets.append({QString::fromUtf8(xml.attribute("name")), xml.attribute("id")});
  });
  if (sheets.isEmpty() || !package.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) throwDamaged(path);
  QHash<QByteArray, QByteArray> targets;
  package.readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), kMaxListPartBytes, [&](XmlPull& xml) {
    while (xml.next() != XmlPull::Token::Eof)
      if (xml.isStart("Relationship")) targets.insert(xml.attribute("Id"), xml.attribute("Target"));
  });
  QList<SheetEntry> entries;
  for (const auto& [name, relationId] : sheets) {
    const QString target = QString::fromUtf8(targets.value(relationId));
    if (relationId.isEmpty() || target.isEmpty()) throwDamaged(path);
    entries.append({name, target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target});
  }
  return entries;
}

SheetStyles stylesOf(const Package& package, const QString& path) {
  SheetStyles styles;
  if (package.has(QStringLiteral("xl/sharedStrings.xml")))
    styles.shared = package.readPart(QStringLiteral("xl/sharedStrings.xml"), kMaxSharedPartBytes,
                                     [&](XmlPull& xml) { return readSharedStrings(xml, path); });
  if (package.has(QStringLiteral("xl/styles.xml")))
    styles.dateForms = package.readPart(QStringLiteral("xl/styles.xml"), kMaxStylesPartBytes,
                                        [](XmlPull& xml) { return readDateStyles(xml); });
  return styles;
}

// The tags of a sheet's merged ranges ("<mergeCell ref="A1:C2"/>", a
// prefix before the name or not), found in the sheet's XML as it is fed in
// pieces; of what is fed, only a tag cut in two by a piece is kept. A "<" in
// a cell's text is written "&lt;", so no text is taken for a tag.
class MergeTags {
 public:
  explicit MergeTags(const QString& path) : m_path(path) {}

  void feed(QByteArrayView piece) {
    m_pending.append(piece);
    qsizetype from = 0;
    for (qsizetype at; (at = findName(from)) >= 0;) {
      const qsizetype start = tagStart(at);
      if (start < 0) {
        from = at + kName.size();
        continue;
      }
      const qsizetype end = m_pending.indexOf('>', at);
      if (end < 0) {
        // The tag goes on in the next piece: kept from its start.
        if (m_pending.size() - start > XmlPull::kMaxTagBytes) throwDamaged(m_path);
        m_pending.remove(0, start);
        return;
      }
      take(QByteArrayView(m_pending).sliced(start, end - start + 1));
      from = end + 1;
    }
    // Of what was not looked at, enough for a tag's start cut in two.
    m_pending.remove(0, qMax(from, m_pending.size() - kKept));
  }

  const QList<CellRange>& ranges() const { return m_ranges; }

 private:
  static constexpr QByteArrayView kName = "mergeCell";
  static constexpr qsizetype kKept = 64;

  // Where the name next stands from `from` on; -1 when nowhere. Skipping
  // ahead by the name's length where it cannot stand: most of the sheet's
  // bytes are its rows, passed over here.
  qsizetype findName(qsizetype from) const {
    static const std::boyer_moore_horspool_searcher kSearcher(kName.begin(), kName.end());
    const auto found = std::search(m_pending.cbegin() + from, m_pending.cend(), kSearcher);
    return found == m_pending.cend() ? -1 : found - m_pending.cbegin();
  }

  // Where the tag whose name stands at `at` starts ("<" or "<x:"); -1 when
  // the name is no tag's, or the list's ("mergeCells").
  qsizetype tagStart(qsizetype at) const {
    const qsizetype after = at + kName.size();
    if (after < m_pending.size() && !isTagEnd(m_pending[after])) return -1;
    qsizetype start = at;
    if (start > 0 && m_pending[start - 1] == ':') {
      --start;
      while (start > 0 && at - start < kKept && isPrefixByte(m_pending[start - 1])) --start;
    }
    return start > 0 && m_pending[start - 1] == '<' ? start - 1 : -1;
  }
  static bool isTagEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }
  static bool isPrefixByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  }

  void take(QByteArrayView tag) {
    static const QRegularExpression kRef(QStringLiteral(R"(\bref\s*=\s*["']([A-Z]+[0-9]+(?::[A-Z]+[0-9]+)?)["'])"));
    const QRegularExpressionMatch match = kRef.match(QString::fromLatin1(tag));
    CellRange range;
    if (!match.hasMatch() || !parseRange(match.captured(1).toLatin1(), range)) return;
    if (m_ranges.size() >= kMaxMergedRanges)
      throwTooLarge(m_path, QStringLiteral("병합된 범위 %1개").arg(countText(kMaxMergedRanges)));
    m_ranges.append(range);
  }

  QString m_path;
  QByteArray m_pending;
  QList<CellRange> m_ranges;
};

// The merged ranges of the sheet part entry. They stand after the rows, and
// a row must be read with them: the part is inflated once before its rows
// are read, to find them.
QList<CellRange> mergedRanges(const Package& package, const QString& entry, const QString& path) {
  MergeTags tags(path);
  package.readRaw(entry, kRowsPart, [&](Part& part) {
    constexpr qint64 kChunk = 1 << 16;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (qint64 got; (got = part.read(chunk.data(), kChunk)) > 0;) tags.feed(QByteArrayView(chunk.constData(), got));
  });
  return tags.ranges();
}

void streamEntry(const Package& package, const SheetStyles& styles, const QString& entry, const QString& path,
                 int rowLimit, RowsBeyond beyond, const MarkedRowVisitor& visit) {
  if (!package.has(entry)) throwDamaged(path);
  const QList<CellRange> merged = mergedRanges(package, entry, path);
  package.readPart(entry, kRowsPart,
                   [&](XmlPull& xml) { streamSheetRows(xml, styles, path, rowLimit, beyond, visit, merged); });
}

}  // namespace

void streamXlsx(const QString& path, int rowLimit, RowsBeyond beyond, const MarkedRowVisitor& visit, int sheet,
                NumberCells numbers) {
  const Package package(path);
  const QList<SheetEntry> entries = sheetEntries(package, path);
  if (sheet < 0 || sheet >= entries.size()) throwDamaged(path);
  SheetStyles styles = stylesOf(package, path);
  styles.numbers = numbers;
  streamEntry(package, styles, entries[sheet].entry, path, rowLimit, beyond, visit);
}

QList<SheetHead> xlsxSheetHeads(const QString& path, int rows) {
  const Package package(path);
  const SheetStyles styles = stylesOf(package, path);
  QList<SheetHead> heads;
  for (const SheetEntry& entry : sheetEntries(package, path)) {
    SheetHead head{entry.name, {}};
    if (!package.has(entry.entry)) throwDamaged(path);
    // First rows are told by their texts: their merged cells are not looked for.
    package.readPart(entry.entry, kRowsPart, [&](XmlPull& xml) {
      streamSheetRows(xml, styles, path, rows, RowsBeyond::Stop, [&head, rows](int, const QStringList& cells, bool) {
        head.rows.append(cells);
        return head.rows.size() < rows;
      });
    });
    heads.append(head);
  }
  return heads;
}

}  // namespace sheet::detail
