#include "platform/failure.h"
#include "platform/sheet/merged_cells.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/xml_pull.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <zip.h>

namespace sheet::detail {
namespace {

// One part of the package, inflated in pieces as the XML reader asks.
class Part {
 public:
  Part(zip_t* zip, const QString& name, const QString& path) : m_path(path) {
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
    if (m_inflated > kMaxPartBytes)
      throwTooLarge(m_path, QStringLiteral("압축을 푼 부분 하나에 %1 MiB").arg(kMaxPartBytes >> 20));
    return got;
  }

 private:
  QString m_path;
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
  auto readRaw(const QString& name, Read read) const {
    Part part(m_zip, name, m_path);
    return read(part);
  }

  // Runs read on an XML reader over the part name.
  template <typename Read>
  auto readPart(const QString& name, Read read) const {
    Part part(m_zip, name, m_path);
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
  package.readPart(QStringLiteral("xl/workbook.xml"), [&](XmlPull& xml) {
    while (xml.next() != XmlPull::Token::Eof)
      if (xml.isStart("sheet")) sheets.append({QString::fromUtf8(xml.attribute("name")), xml.attribute("id")});
  });
  if (sheets.isEmpty() || !package.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) throwDamaged(path);
  QHash<QByteArray, QByteArray> targets;
  package.readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](XmlPull& xml) {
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
    styles.shared = package.readPart(QStringLiteral("xl/sharedStrings.xml"),
                                     [&](XmlPull& xml) { return readSharedStrings(xml, path); });
  if (package.has(QStringLiteral("xl/styles.xml")))
    styles.dateForms = package.readPart(QStringLiteral("xl/styles.xml"), [](XmlPull& xml) { return readDateStyles(xml); });
  return styles;
}

// The merged ranges of the sheet part entry. They stand after the rows, and
// a row must be read with them: the part is inflated once before its rows
// are read, and only what follows its list's start tag is parsed (a "<"
// in a cell's text is written "&lt;", so the tag is never a text).
QList<CellRange> mergedRanges(const Package& package, const QString& entry) {
  QByteArray tail;    // before the list: the last bytes, to find a tag cut in two
  QByteArray merges;  // from the list on
  package.readRaw(entry, [&](Part& part) {
    constexpr qint64 kChunk = 1 << 16;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (qint64 got; (got = part.read(chunk.data(), kChunk)) > 0;) {
      if (!merges.isEmpty()) {
        merges.append(chunk.constData(), got);
        continue;
      }
      tail.append(chunk.constData(), got);
      const qsizetype start = tail.indexOf("mergeCells");
      if (start >= 0) {
        merges = tail.mid(start);
      } else {
        tail = tail.right(16);
      }
    }
  });
  static const QRegularExpression kMergeCell(
      QStringLiteral(R"(<(?:[A-Za-z_][\w.-]*:)?mergeCell\b[^>]*?\bref\s*=\s*["']([A-Z]+[0-9]+(?::[A-Z]+[0-9]+)?)["'])"));
  QList<CellRange> ranges;
  const QString text = QString::fromUtf8(merges);
  for (QRegularExpressionMatchIterator it = kMergeCell.globalMatch(text); it.hasNext();) {
    CellRange range;
    if (parseRange(it.next().captured(1).toLatin1(), range)) ranges.append(range);
  }
  return ranges;
}

void streamEntry(const Package& package, const SheetStyles& styles, const QString& entry, const QString& path,
                 int rowLimit, RowsBeyond beyond, const MarkedRowVisitor& visit) {
  if (!package.has(entry)) throwDamaged(path);
  const QList<CellRange> merged = mergedRanges(package, entry);
  package.readPart(entry,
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
    package.readPart(entry.entry, [&](XmlPull& xml) {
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
