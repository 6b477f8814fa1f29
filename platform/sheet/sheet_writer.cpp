#include "platform/sheet/sheet_writer.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sheet {
namespace {

constexpr double kMinColumnWidth = 6;
constexpr double kMaxColumnWidth = 60;

[[noreturn]] void throwCannotWrite(const QString& path) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 저장할 수 없습니다: %1").arg(path));
}

// The workbook and its temporary file until the file takes its final name;
// whatever ends the writing early removes both.
class PendingWorkbook {
 public:
  explicit PendingWorkbook(const QString& target) : m_target(target) {
    QTemporaryFile claim(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                         QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    claim.setAutoRemove(false);
    if (!claim.open()) throwCannotWrite(target);
    m_temporary = claim.fileName();
    claim.close();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    m_workbook = workbook_new_opt(QFile::encodeName(m_temporary).constData(), &options);
    if (!m_workbook) throwCannotWrite(target);
  }
  ~PendingWorkbook() {
    if (m_workbook) lxw_workbook_free(m_workbook);
    if (!m_temporary.isEmpty()) QFile::remove(m_temporary);
  }
  PendingWorkbook(const PendingWorkbook&) = delete;
  PendingWorkbook& operator=(const PendingWorkbook&) = delete;

  lxw_workbook* workbook() const { return m_workbook; }

  // Writes the workbook out and gives it the target's name.
  void complete() {
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;  // workbook_close frees it, whatever it returns
    if (workbook_close(workbook) != LXW_NO_ERROR) throwCannotWrite(m_target);
    // The claim was made private to this user; the export is an ordinary file.
    QFile::setPermissions(m_temporary,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(m_temporary).toStdString(),
                            QFile::encodeName(m_target).toStdString(), error);
    if (error) throwCannotWrite(m_target);
    m_temporary.clear();
  }

 private:
  QString m_target;
  QString m_temporary;
  lxw_workbook* m_workbook = nullptr;
};

bool storable(QChar c) { return c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r'; }

// The cell's text as NUL-terminated UTF-8 in buffer, which is reused from
// cell to cell (a sheet has millions of them). Tab and line breaks stay;
// other control characters cannot stand in the file's XML.
const char* storableUtf8(const QString& text, QStringEncoder& encoder, QByteArray& buffer) {
  QString clean;
  QStringView view = text;
  if (!std::all_of(text.cbegin(), text.cend(), storable)) {
    clean.reserve(text.size());
    for (const QChar c : text)
      if (storable(c)) clean.append(c);
    view = clean;
  }
  buffer.resize(encoder.requiredSpace(view.size()) + 1);
  char* end = encoder.appendToBuffer(buffer.data(), view);
  *end = '\0';
  return buffer.constData();
}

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

}  // namespace

void writeXlsx(const QString& path, const QList<QStringList>& rows, const WriteProgress& progress) {
  checkShape(rows);
  if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) throwCannotWrite(path);
  PendingWorkbook pending(path);
  lxw_worksheet* sheet = workbook_add_worksheet(pending.workbook(), nullptr);
  lxw_format* format = workbook_add_format(pending.workbook());
  if (!sheet || !format) throwCannotWrite(path);
  format_set_border(format, LXW_BORDER_THIN);
  format_set_num_format(format, "@");  // text, so an edited cell stays text too

  const QList<double> widths = columnWidths(rows);
  for (qsizetype c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);

  QStringEncoder encoder(QStringEncoder::Utf8);
  QByteArray buffer;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    for (qsizetype c = 0; c < rows[r].size(); ++c) {
      const char* text = storableUtf8(rows[r][c], encoder, buffer);
      if (*text == '\0') continue;
      if (worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text, format) !=
          LXW_NO_ERROR)
        throwCannotWrite(path);
    }
    if (progress) progress(static_cast<int>(r + 1));
  }
  pending.complete();
}

}  // namespace sheet
