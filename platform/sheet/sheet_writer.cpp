#include "platform/sheet/sheet_writer.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

// The workbook is written part by part with libzip: the sheet's XML is
// made row by row as the archive takes it, so that neither the XML nor a
// copy of the cells is ever held whole, and it is packed at the fastest
// level of deflate, which on this repetitive text costs a fraction of the
// default's time for a file a little larger.

namespace sheet {
namespace {

constexpr double kMinColumnWidth = 6;
constexpr double kMaxColumnWidth = 60;
// Bytes of XML made at a time for the archive.
constexpr size_t kChunk = 1 << 16;

[[noreturn]] void throwCannotWrite(const QString& path) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 저장할 수 없습니다: %1").arg(path));
}

const char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

const char kRootRelations[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

const char kWorkbook[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

const char kWorkbookRelations[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// Style 1: text format ("@", built-in 49) and thin borders all round.
const char kStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>)"
    R"(<border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right>)"
    R"(<top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

void checkShape(const QList<QStringList>& rows) {
  if (rows.size() > kMaxWriteRows)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("엑셀 파일에 저장할 수 있는 행은 %1개까지입니다.").arg(kMaxWriteRows));
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (rows[r].size() > kMaxWriteColumns)
      throw Failure(Failure::Kind::InvalidArgument,
                    QStringLiteral("엑셀 파일에 저장할 수 있는 열은 %1개까지입니다.").arg(kMaxWriteColumns));
    for (const QString& cell : rows[r])
      if (cell.size() > kMaxCellLength)
        throw Failure(Failure::Kind::InvalidArgument,
                      QStringLiteral("%1행에 엑셀 칸 하나에 담을 수 없는 긴 글(%2자 초과)이 있습니다.")
                          .arg(r + 1)
                          .arg(kMaxCellLength));
  }
}

QList<double> columnWidths(const QList<QStringList>& rows) {
  QList<double> widths;
  for (const QStringList& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), kMinColumnWidth);
    for (qsizetype c = 0; c < row.size(); ++c)
      widths[c] = qBound(widths[c], static_cast<double>(cp949::byteWidth(row[c])) + 2, kMaxColumnWidth);
  }
  return widths;
}

// The letters of column c (0-based): A ... Z, AA ...
void appendColumnName(std::string& out, qsizetype c) {
  char letters[4];
  int n = 0;
  for (qsizetype v = c + 1; v > 0; v = (v - 1) / 26) letters[n++] = char('A' + (v - 1) % 26);
  while (n > 0) out += letters[--n];
}

// The text as UTF-8 element content: markup characters escaped, and the
// control characters other than tab and line breaks, which the format
// cannot carry, left out (as is half of a surrogate pair).
void appendText(std::string& out, QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t u = text[i].unicode();
    if (u < 0x80) {
      if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
      if (u == '&') out += "&amp;";
      else if (u == '<') out += "&lt;";
      else if (u == '>') out += "&gt;";
      else out += char(u);
      continue;
    }
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
    } else if (QChar::isSurrogate(u)) {
      continue;
    }
    if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
    } else if (u < 0x10000) {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
    } else {
      out += char(0xF0 | (u >> 18));
      out += char(0x80 | ((u >> 12) & 0x3F));
      out += char(0x80 | ((u >> 6) & 0x3F));
    }
    out += char(0x80 | (u & 0x3F));
  }
}

bool hasEdgeSpace(QStringView text) {
  return text.front().isSpace() || text.back().isSpace();
}

// The sheet's XML, made a few rows at a time as the archive reads it.
class SheetSource {
 public:
  SheetSource(const QList<QStringList>& rows, const WriteProgress& progress) : m_rows(rows), m_progress(progress) {
    zip_error_init(&m_error);
  }
  SheetSource(const SheetSource&) = delete;
  SheetSource& operator=(const SheetSource&) = delete;

  // libzip's source callback.
  static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* self = static_cast<SheetSource*>(state);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        self->m_next = 0;
        self->m_row = -1;
        self->m_buffer.clear();
        return 0;
      case ZIP_SOURCE_READ:
        return self->read(static_cast<char*>(data), length);
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->m_error, data, length);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default:
        zip_error_set(&self->m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  // What progress threw, for the writer to pass on.
  std::exception_ptr failure() const { return m_failure; }
  ~SheetSource() { zip_error_fini(&m_error); }

 private:
  zip_int64_t read(char* data, zip_uint64_t length) {
    try {
      while (m_buffer.size() - m_next < length && !m_done) fill();
    } catch (...) {
      m_failure = std::current_exception();
      zip_error_set(&m_error, ZIP_ER_CANCELLED, 0);
      return -1;
    }
    const size_t n = std::min<size_t>(length, m_buffer.size() - m_next);
    std::copy_n(m_buffer.data() + m_next, n, data);
    m_next += n;
    return zip_int64_t(n);
  }

  // Drops what was read and makes the next piece: the head, some rows, or
  // the tail.
  void fill() {
    m_buffer.erase(0, m_next);
    m_next = 0;
    if (m_row < 0) {
      head();
      m_row = 0;
      return;
    }
    while (m_row < m_rows.size() && m_buffer.size() < kChunk) {
      row(m_row);
      ++m_row;
      if (m_progress) m_progress(int(m_row));
    }
    if (m_row == m_rows.size()) {
      m_buffer += "</sheetData></worksheet>";
      m_done = true;
    }
  }

  void head() {
    m_buffer += R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    m_buffer += "\n";
    m_buffer += R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    const QList<double> widths = columnWidths(m_rows);
    if (!widths.isEmpty()) {
      m_buffer += "<cols>";
      for (qsizetype c = 0; c < widths.size(); ++c) {
        // The width stored as the format counts it: characters of the
        // default font's digit (7 pixels) and 5 pixels of padding.
        const double stored = std::floor((widths[c] * 7 + 5) / 7 * 256) / 256;
        const std::string number = std::to_string(c + 1);
        m_buffer += "<col min=\"" + number + "\" max=\"" + number + "\" width=\"" +
                    QByteArray::number(stored, 'g', 10).toStdString() + "\" customWidth=\"1\"/>";
      }
      m_buffer += "</cols>";
    }
    m_buffer += "<sheetData>";
  }

  void row(qsizetype r) {
    const QStringList& cells = m_rows[r];
    if (std::all_of(cells.begin(), cells.end(), [](const QString& cell) { return cell.isEmpty(); })) return;
    const std::string number = std::to_string(r + 1);
    m_buffer += "<row r=\"" + number + "\">";
    for (qsizetype c = 0; c < cells.size(); ++c) {
      // Empty texts leave the cell empty; every other is text, never a
      // number or formula.
      if (cells[c].isEmpty()) continue;
      m_buffer += "<c r=\"";
      appendColumnName(m_buffer, c);
      m_buffer += number;
      m_buffer += hasEdgeSpace(cells[c]) ? R"(" s="1" t="inlineStr"><is><t xml:space="preserve">)"
                                         : R"(" s="1" t="inlineStr"><is><t>)";
      appendText(m_buffer, cells[c]);
      m_buffer += "</t></is></c>";
    }
    m_buffer += "</row>";
  }

  const QList<QStringList>& m_rows;
  const WriteProgress& m_progress;
  std::string m_buffer;
  size_t m_next = 0;
  qsizetype m_row = -1;  // the next row to make; -1 before the head
  bool m_done = false;
  zip_error_t m_error;
  std::exception_ptr m_failure;
};

// The archive under a temporary name in the target's folder until it is
// complete and takes the target's name; whatever ends the writing early
// removes it.
class PendingWorkbook {
 public:
  explicit PendingWorkbook(const QString& target) : m_target(target) {
    QTemporaryFile claim(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName() +
                         QStringLiteral(".XXXXXX"));
    claim.setAutoRemove(false);
    if (!claim.open()) throwCannotWrite(target);
    m_temporary = claim.fileName();
    claim.close();
    int error = 0;
    m_zip = zip_open(QFile::encodeName(m_temporary).constData(), ZIP_TRUNCATE, &error);
    if (!m_zip) throwCannotWrite(target);
  }
  ~PendingWorkbook() {
    if (m_zip) zip_discard(m_zip);
    if (!m_temporary.isEmpty()) QFile::remove(m_temporary);
  }
  PendingWorkbook(const PendingWorkbook&) = delete;
  PendingWorkbook& operator=(const PendingWorkbook&) = delete;

  void add(const char* name, zip_source_t* source) {
    if (!source) throwCannotWrite(m_target);
    const zip_int64_t index = zip_file_add(m_zip, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throwCannotWrite(m_target);
    }
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0) throwCannotWrite(m_target);
  }
  void add(const char* name, const char* text) { add(name, zip_source_buffer(m_zip, text, std::strlen(text), 0)); }

  // Writes the archive out and gives it the target's name; what the sheet
  // source met on the way (an exception of progress) passes on.
  void complete(const SheetSource& sheet) {
    if (zip_close(m_zip) != 0) {
      if (sheet.failure()) std::rethrow_exception(sheet.failure());
      throwCannotWrite(m_target);
    }
    m_zip = nullptr;
    // The claim was made private to this user; the export is an ordinary file.
    QFile::setPermissions(m_temporary,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(m_temporary).toStdString(),
                            QFile::encodeName(m_target).toStdString(), error);
    if (error) throwCannotWrite(m_target);
    m_temporary.clear();
  }

  zip_t* zip() const { return m_zip; }

 private:
  QString m_target;
  QString m_temporary;
  zip_t* m_zip = nullptr;
};

}  // namespace

void writeXlsx(const QString& path, const QList<QStringList>& rows, const WriteProgress& progress) {
  checkShape(rows);
  if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) throwCannotWrite(path);
  // The source outlives the archive, which may call it until discarded.
  SheetSource sheet(rows, progress);
  PendingWorkbook pending(path);
  pending.add("[Content_Types].xml", kContentTypes);
  pending.add("_rels/.rels", kRootRelations);
  pending.add("xl/workbook.xml", kWorkbook);
  pending.add("xl/_rels/workbook.xml.rels", kWorkbookRelations);
  pending.add("xl/styles.xml", kStyles);
  pending.add("xl/worksheets/sheet1.xml", zip_source_function(pending.zip(), &SheetSource::call, &sheet));
  pending.complete(sheet);
}

}  // namespace sheet
