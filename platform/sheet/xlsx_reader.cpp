#include "platform/failure.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/xml_pull.h"

#include <QFile>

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

// The entry of the workbook's first sheet, through the workbook's
// relationships.
QString firstSheetEntry(const Package& package, const QString& path) {
  if (!package.has(QStringLiteral("xl/workbook.xml"))) throwNotSpreadsheet(path);
  const QByteArray relationId = package.readPart(QStringLiteral("xl/workbook.xml"), [](XmlPull& xml) {
    while (xml.next() != XmlPull::Token::Eof)
      if (xml.isStart("sheet")) return xml.attribute("id");
    return QByteArray();
  });
  if (relationId.isEmpty() || !package.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) throwDamaged(path);
  const QByteArray target = package.readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](XmlPull& xml) {
    while (xml.next() != XmlPull::Token::Eof)
      if (xml.isStart("Relationship") && xml.attribute("Id") == relationId) return xml.attribute("Target");
    return QByteArray();
  });
  if (target.isEmpty()) throwDamaged(path);
  const QString entry = QString::fromUtf8(target);
  return entry.startsWith(u'/') ? entry.mid(1) : QStringLiteral("xl/") + entry;
}

}  // namespace

void streamXlsx(const QString& path, int rowLimit, RowsBeyond beyond, const MarkedRowVisitor& visit) {
  const Package package(path);
  const QStringList shared = package.has(QStringLiteral("xl/sharedStrings.xml"))
                                 ? package.readPart(QStringLiteral("xl/sharedStrings.xml"),
                                                    [&](XmlPull& xml) { return readSharedStrings(xml, path); })
                                 : QStringList();
  const QString entry = firstSheetEntry(package, path);
  if (!package.has(entry)) throwDamaged(path);
  package.readPart(entry, [&](XmlPull& xml) { streamSheetRows(xml, shared, path, rowLimit, beyond, visit); });
}

}  // namespace sheet::detail
