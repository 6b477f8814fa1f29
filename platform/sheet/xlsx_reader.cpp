#include "platform/failure.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace sheet::detail {
namespace {

// An entry above this size is taken for a damaged (or hostile) file rather
// than inflated into memory.
constexpr zip_uint64_t kMaxEntryBytes = 512u << 20;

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

  QByteArray read(const QString& name) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_zip, name.toUtf8().constData(), 0, &stat) != 0) throwDamaged(m_path);
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxEntryBytes) throwDamaged(m_path);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
      throwEncrypted(m_path);
    zip_file_t* entry = zip_fopen(m_zip, name.toUtf8().constData(), 0);
    if (!entry) throwDamaged(m_path);
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(entry, bytes.data(), stat.size);
    const int closed = zip_fclose(entry);  // reports a checksum mismatch of the entry
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size || closed != 0) throwDamaged(m_path);
    return bytes;
  }

 private:
  QString m_path;
  zip_t* m_zip = nullptr;
};

bool isElement(const QXmlStreamReader& xml, QLatin1StringView name) {
  return xml.isStartElement() && xml.name() == name;
}

void checkXml(const QXmlStreamReader& xml, const QString& path) {
  if (xml.hasError()) throwDamaged(path);
}

// The text of a string item (<si> or <is>): its <t> runs, without the
// phonetic runs (<rPh>) that follow Asian texts.
QString stringItem(QXmlStreamReader& xml, const QString& path) {
  QString text;
  int phonetic = 0;
  const QString endName = xml.name().toString();
  while (!xml.atEnd()) {
    xml.readNext();
    if (isElement(xml, QLatin1StringView("rPh")))
      ++phonetic;
    else if (xml.isEndElement() && xml.name() == QLatin1StringView("rPh"))
      --phonetic;
    else if (isElement(xml, QLatin1StringView("t")) && phonetic == 0)
      text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    else if (xml.isEndElement() && xml.name() == endName)
      break;
  }
  checkXml(xml, path);
  return text;
}

QStringList sharedStrings(const Package& package, const QString& path) {
  QStringList strings;
  if (!package.has(QStringLiteral("xl/sharedStrings.xml"))) return strings;
  QXmlStreamReader xml(package.read(QStringLiteral("xl/sharedStrings.xml")));
  while (!xml.atEnd()) {
    xml.readNext();
    if (isElement(xml, QLatin1StringView("si"))) strings.append(stringItem(xml, path));
  }
  checkXml(xml, path);
  return strings;
}

// The entry of the workbook's first sheet, through the workbook's
// relationships.
QString firstSheetEntry(const Package& package, const QString& path) {
  if (!package.has(QStringLiteral("xl/workbook.xml"))) throwNotSpreadsheet(path);
  QString relationId;
  QXmlStreamReader workbook(package.read(QStringLiteral("xl/workbook.xml")));
  while (!workbook.atEnd() && relationId.isEmpty()) {
    workbook.readNext();
    if (!isElement(workbook, QLatin1StringView("sheet"))) continue;
    for (const QXmlStreamAttribute& attribute : workbook.attributes())
      if (attribute.name() == QLatin1StringView("id")) relationId = attribute.value().toString();
  }
  checkXml(workbook, path);
  if (relationId.isEmpty()) throwDamaged(path);

  QXmlStreamReader relations(package.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
  while (!relations.atEnd()) {
    relations.readNext();
    if (!isElement(relations, QLatin1StringView("Relationship")) ||
        relations.attributes().value(QLatin1StringView("Id")) != relationId)
      continue;
    const QString target = relations.attributes().value(QLatin1StringView("Target")).toString();
    return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
  }
  checkXml(relations, path);
  throwDamaged(path);
}

// Row and column (0-based) of a reference such as "AB12"; false when it is
// not one.
bool parseReference(QStringView reference, qint64& row, qint64& column) {
  qsizetype i = 0;
  qint64 letters = 0;
  while (i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z' && i < 4)
    letters = letters * 26 + (reference[i++].unicode() - 'A' + 1);
  bool ok = false;
  const qint64 number = reference.mid(i).toLongLong(&ok);
  if (letters == 0 || !ok || number < 1) return false;
  row = number - 1;
  column = letters - 1;
  return true;
}

struct Cell {
  QString type;
  QString value;
  QString inlineText;
};

QString cellText(const Cell& cell, const QStringList& shared, const QString& path) {
  if (cell.type == QLatin1StringView("s")) {
    bool ok = false;
    const int index = cell.value.toInt(&ok);
    if (!ok || index < 0 || index >= shared.size()) throwDamaged(path);
    return shared[index];
  }
  if (cell.type == QLatin1StringView("inlineStr")) return cell.inlineText;
  if (cell.type == QLatin1StringView("b"))
    return cell.value.trimmed() == QLatin1StringView("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  return cell.value;
}

}  // namespace

QList<QStringList> readXlsx(const QString& path, int rowLimit) {
  const Package package(path);
  const QStringList shared = sharedStrings(package, path);
  const QString entry = firstSheetEntry(package, path);
  if (!package.has(entry)) throwDamaged(path);

  QList<QStringList> rows;
  QXmlStreamReader xml(package.read(entry));
  qint64 row = -1;
  qint64 column = -1;
  while (!xml.atEnd()) {
    xml.readNext();
    if (isElement(xml, QLatin1StringView("row"))) {
      bool ok = false;
      const qint64 number = xml.attributes().value(QLatin1StringView("r")).toLongLong(&ok);
      row = ok && number >= 1 ? number - 1 : row + 1;
      column = -1;
      if (row >= rowLimit) throwTooManyRows(path, rowLimit);
      if (rows.size() <= row) rows.resize(row + 1);
    } else if (isElement(xml, QLatin1StringView("c"))) {
      const auto attributes = xml.attributes();
      qint64 cellRow = row;
      if (!parseReference(attributes.value(QLatin1StringView("r")), cellRow, column)) ++column;
      if (cellRow != row || row < 0) throwDamaged(path);
      Cell cell{attributes.value(QLatin1StringView("t")).toString(), {}, {}};
      while (!xml.atEnd()) {
        xml.readNext();
        if (isElement(xml, QLatin1StringView("v")))
          cell.value = xml.readElementText();
        else if (isElement(xml, QLatin1StringView("is")))
          cell.inlineText = stringItem(xml, path);
        else if (xml.isEndElement() && xml.name() == QLatin1StringView("c"))
          break;
      }
      checkXml(xml, path);
      placeCell(rows, row, column, cellText(cell, shared, path), path, rowLimit);
    }
  }
  checkXml(xml, path);
  return rows;
}

}  // namespace sheet::detail
