/*
 * Writes a workbook of one sheet row by row into a temporary file beside the target, which takes
 * the target's name only once everything is written. XlsxStream passes its calls on to Pending,
 * which owns the workbook, the temporary file and the column widths gathered on the way. Rows are
 * added in order, then complete is called once. After a failed write or after complete the
 * workbook pointer is null, and further rows are refused with an exception. Destroying the object
 * before complete discards the work.
 */
#include "platform/sheet/xlsx_stream.h"

#include "platform/failure.h"
#include "platform/sheet/cell_values.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace sheet {
namespace {

constexpr double kMinColumnWidth = 6;
constexpr double kMaxColumnWidth = 60;

[[noreturn]] void throwCannotWrite(const QString& path) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 저장할 수 없습니다: %1").arg(path));
}

// The text as NUL-terminated UTF-8 in buffer, which is reused from cell to
// cell (a sheet has millions of them).
const char* utf8(const QString& text, QStringEncoder& encoder, QByteArray& buffer) {
  // One byte more than the encoder may need, for the NUL. The pointer returned is good only until
  // the next call with the same buffer.
  buffer.resize(encoder.requiredSpace(text.size()) + 1);
  char* end = encoder.appendToBuffer(buffer.data(), text);
  *end = '\0';
  return buffer.constData();
}

// "#,##0", or "#,##0.00" for two fraction digits.
QByteArray numberFormatCode(int fractionDigits) {
  QByteArray code("#,##0");
  if (fractionDigits > 0) code += '.' + QByteArray(fractionDigits, '0');
  return code;
}

// Runs before any cell of the row is written, so a refused row leaves the sheet and the row count
// as they were. rowNumber counts from 1.
void checkRow(const QStringList& cells, int rowNumber) {
  if (rowNumber > kMaxWriteRows)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("엑셀 파일에 저장할 수 있는 행은 %1개까지입니다.").arg(kMaxWriteRows));
  if (cells.size() > kMaxWriteColumns)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("엑셀 파일에 저장할 수 있는 열은 %1개까지입니다.").arg(kMaxWriteColumns));
  for (const QString& cell : cells)
    if (cell.size() > kMaxCellLength)
      throw Failure(Failure::Kind::InvalidArgument,
                    QStringLiteral("%1행에 엑셀 칸 하나에 담을 수 없는 긴 글(%2자 초과)이 있습니다.")
                        .arg(rowNumber)
                        .arg(kMaxCellLength));
}

}  // namespace

// The workbook and its temporary file until the file takes its final name;
// whatever ends the writing early removes both.
class XlsxStream::Pending {
 public:
  Pending(const QString& target, ColumnKinds kinds) : m_target(target), m_kinds(std::move(kinds)) {
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) throwCannotWrite(target);
    // In the target's own folder, so that the final rename stays within one file system.
    QTemporaryFile claim(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                         QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    // Otherwise the file would be deleted when claim goes out of scope at the end of this
    // constructor.
    claim.setAutoRemove(false);
    if (!claim.open()) throwCannotWrite(target);
    m_temporary = claim.fileName();
    claim.close();
    lxw_workbook_options options{};
    // Finished rows go to disk instead of staying in memory. The library then needs rows in rising
    // order, which addRow keeps.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    m_workbook = workbook_new_opt(QFile::encodeName(m_temporary).constData(), &options);
    if (!m_workbook) fail();
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet) fail();
    m_text = addFormat("@");  // text, so an edited cell stays text too
    m_lines = addFormat("@");
    format_set_text_wrap(m_lines);  // shows the cell's line breaks
  }
  ~Pending() { abandon(); }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  int rowCount() const { return m_rows; }

  void addRow(const QStringList& cells) {
    if (!m_workbook) throwCannotWrite(m_target);
    checkRow(cells, m_rows + 1);
    if (m_widths.size() < cells.size()) m_widths.resize(cells.size(), kMinColumnWidth);
    for (qsizetype c = 0; c < cells.size(); ++c) {
      // The width so far is the lower bound, so a column only grows, up to 60. A byteWidth of 10
      // gives 12, a later 3 leaves it at 12, and 100 gives 60.
      m_widths[c] = qBound(m_widths[c], static_cast<double>(cp949::byteWidth(cells[c])) + 2, kMaxColumnWidth);
      if (cells[c].isEmpty()) continue;
      const auto row = static_cast<lxw_row_t>(m_rows);
      const auto column = static_cast<lxw_col_t>(c);
      // A cell of a number column that does not read as a plain number is written as text, not
      // refused.
      const std::optional<detail::PlainNumber> number =
          m_kinds.value(c, CellKind::Text) == CellKind::Number ? detail::plainNumber(QStringView(cells[c]).trimmed())
                                                                : std::nullopt;
      lxw_error written = LXW_NO_ERROR;
      if (number) {
        written = worksheet_write_number(m_sheet, row, column, number->value, numberFormat(number->fractionDigits));
      } else {
        const QString text = detail::storedCellText(cells[c]);
        if (text.isEmpty()) continue;
        written = worksheet_write_string(m_sheet, row, column, utf8(text, m_encoder, m_buffer),
                                         text.contains(u'\n') ? m_lines : m_text);
      }
      // One failed cell gives up the whole workbook, not just the row.
      if (written != LXW_NO_ERROR) fail();
    }
    // A row of empty cells counts too and stays as a gap in the sheet.
    ++m_rows;
  }

  // The columns' widths are set last: the sheet's column list is written
  // when the workbook is put together at its close, ahead of the rows.
  void complete() {
    if (!m_workbook) throwCannotWrite(m_target);
    for (qsizetype c = 0; c < m_widths.size(); ++c)
      worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), m_widths[c], nullptr);
    lxw_workbook* workbook = m_workbook;
    // Cleared before the close, so that fail() does not free the workbook a second time.
    m_workbook = nullptr;  // workbook_close frees it, whatever it returns
    if (workbook_close(workbook) != LXW_NO_ERROR) fail();
    // The claim was made private to this user; the export is an ordinary file.
    QFile::setPermissions(m_temporary,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    // Replaces a file already at the target, which stays untouched until this step.
    std::filesystem::rename(QFile::encodeName(m_temporary).toStdString(),
                            QFile::encodeName(m_target).toStdString(), error);
    if (error) fail();
    // The name no longer exists, and clearing it leaves the destructor nothing to remove.
    m_temporary.clear();
  }

 private:
  // A format with thin borders and the number format code.
  lxw_format* addFormat(const QByteArray& code) {
    lxw_format* format = workbook_add_format(m_workbook);
    if (!format) fail();
    format_set_border(format, LXW_BORDER_THIN);
    format_set_num_format(format, code.constData());
    return format;
  }
  lxw_format* numberFormat(int fractionDigits) {
    // A reference to the slot in the hash, null on first use, so each digit count gets one format
    // shared by its cells.
    lxw_format*& format = m_numbers[fractionDigits];
    if (!format) format = addFormat(numberFormatCode(fractionDigits));
    return format;
  }

  // Cleans up by itself because a constructor that throws does not get its destructor run.
  [[noreturn]] void fail() {
    abandon();
    throwCannotWrite(m_target);
  }
  // May run more than once: each part is cleared after its release. Freeing the workbook also
  // frees its sheet and formats, so those pointers must not be used once m_workbook is null.
  void abandon() {
    if (m_workbook) lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    if (!m_temporary.isEmpty()) QFile::remove(m_temporary);
    m_temporary.clear();
  }

  QString m_target;
  QString m_temporary;
  lxw_workbook* m_workbook = nullptr;
  ColumnKinds m_kinds;
  lxw_worksheet* m_sheet = nullptr;
  lxw_format* m_text = nullptr;
  lxw_format* m_lines = nullptr;               // text with line breaks
  QHash<int, lxw_format*> m_numbers;           // by fraction digits
  QList<double> m_widths;
  // Rows written so far, and so also the zero-based index of the next one.
  int m_rows = 0;
  QStringEncoder m_encoder{QStringEncoder::Utf8};
  QByteArray m_buffer;
};

XlsxStream::XlsxStream(const QString& path, ColumnKinds kinds)
    : m_pending(std::make_unique<Pending>(path, std::move(kinds))) {}

// Defined here, where Pending is a complete type, as the unique_ptr needs to delete it.
XlsxStream::~XlsxStream() = default;

void XlsxStream::addRow(const QStringList& cells) { m_pending->addRow(cells); }

int XlsxStream::rowCount() const { return m_pending->rowCount(); }

void XlsxStream::complete() { m_pending->complete(); }

}  // namespace sheet
