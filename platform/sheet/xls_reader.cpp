#include "platform/failure.h"
#include "platform/sheet/merged_cells.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/shown_size.h"

#include <QDeadlineTimer>
#include <QFile>

#include <freexl.h>

#include <cerrno>
#include <functional>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The binary workbook is read by a library that is not proof against
// damaged files, so it never reads one in this process: a child process
// forked for the one file reads it under a memory and a CPU-time limit and
// sends the cells through a pipe; the parent checks every record it gets and
// ends the child when it overstays. Whatever ends the child early is a
// damaged file.
namespace sheet::detail {
namespace {

// What the child may take beyond what it shares with its parent, and for
// how long it may read.
constexpr qint64 kChildMemory = qint64(1) << 30;
constexpr int kChildSeconds = 30;

// The child's exit statuses.
enum Outcome : int { kRead = 0, kDamaged = 10, kEncrypted = 11, kTooManyRows = 12, kUnreadable = 13, kTooLarge = 14 };

// A cell record on the pipe: row (4 bytes), column (2), length (4), then
// that many bytes of UTF-8. A record of column kHiddenMark and length 0
// says that the row is hidden.
constexpr qsizetype kRecordHead = 10;
constexpr quint32 kHiddenMark = 0xFFFF;
// Of the sheets' heads (sendHeads), a record of column kNameMark holds the
// name of the sheet its row number counts; a cell's row number is the
// sheet's place times kHeadRowsPerSheet plus its row.
constexpr quint32 kNameMark = 0xFFFE;
constexpr quint32 kHeadRowsPerSheet = 64;

// Closes the workbook however the reading ends; freexl wants a close even
// after a failed open.
struct XlsHandle {
  const void* handle = nullptr;
  ~XlsHandle() { freexl_close(handle); }
};

// A compound file whose directory names an encrypted package is a
// password-protected ".xlsx", not a binary workbook.
bool holdsEncryptedPackage(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  static const QByteArray kName = QByteArray::fromRawData(reinterpret_cast<const char*>(u"EncryptedPackage"),
                                                          sizeof(u"EncryptedPackage") - 2);
  constexpr qint64 kChunk = 1 << 20;
  QByteArray tail;
  while (!file.atEnd()) {
    const QByteArray chunk = tail + file.read(kChunk);
    if (chunk.contains(kName)) return true;
    tail = chunk.right(kName.size());
    if (chunk.size() <= tail.size()) break;
  }
  return false;
}

QByteArray cellText(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return QByteArray::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return numberText(cell.value.double_value).toUtf8();
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return cell.value.text_value ? QByteArray(cell.value.text_value) : QByteArray();
    default:
      return QByteArray();
  }
}

bool writeAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += wrote;
  }
  return true;
}

void appendNumber(QByteArray& into, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) into += char((value >> (8 * i)) & 0xFF);
}

quint32 numberAt(const QByteArray& bytes, qsizetype at, int length) {
  quint32 value = 0;
  for (int i = 0; i < length; ++i) value |= quint32(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// Opens the workbook at path into xls and counts its sheets: kRead, or why
// it cannot be read.
Outcome openWorkbook(XlsHandle& xls, const QByteArray& path, unsigned int& sheets) {
  const int opened = freexl_open(path.constData(), &xls.handle);
  if (opened == FREEXL_FILE_NOT_FOUND) return kUnreadable;
  if (opened != FREEXL_OK) return kDamaged;
  unsigned int password = FREEXL_UNKNOWN;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
      password == FREEXL_BIFF_OBFUSCATED)
    return kEncrypted;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) return kDamaged;
  return kRead;
}

void appendRecord(QByteArray& into, quint32 row, quint32 column, const QByteArray& text) {
  appendNumber(into, row, 4);
  appendNumber(into, column, 2);
  appendNumber(into, quint32(text.size()), 4);
  into += text;
}

// The child's work for the sheets' heads: each sheet's name and the cells
// of its first rows, as typed (no sheet's marks are read: a first row is
// told by its texts), the name under the sheet's place as its row.
Outcome sendHeads(int fd, const QByteArray& path, unsigned int rows) {
  XlsHandle xls;
  unsigned int sheets = 0;
  if (const Outcome opened = openWorkbook(xls, path, sheets); opened != kRead) return opened;
  QByteArray pending;
  for (unsigned short sheet = 0; sheet < sheets; ++sheet) {
    const char* name = nullptr;
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(xls.handle, sheet) != FREEXL_OK ||
        freexl_get_worksheet_name(xls.handle, sheet, &name) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK)
      return kDamaged;
    if (name && *name) appendRecord(pending, sheet, kNameMark, QByteArray(name).left(kMaxCellChars));
    for (unsigned int row = 0; row < qMin(rowCount, rows); ++row)
      for (unsigned short column = 0; column < qMin<unsigned short>(columnCount, kMaxColumns); ++column) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(xls.handle, row, column, &cell) != FREEXL_OK) return kDamaged;
        const QByteArray text = cellText(cell).left(qsizetype(3) * kMaxCellChars);
        if (!text.isEmpty()) appendRecord(pending, sheet * kHeadRowsPerSheet + row, column, text);
      }
  }
  return writeAll(fd, pending) ? kRead : kDamaged;
}

// The child's work: the first sheet's cells onto the pipe, then the rows it
// hides.
Outcome sendCells(int fd, const QByteArray& path, int rowLimit, RowsBeyond beyond, NumberCells numbers) {
  XlsHandle xls;
  unsigned int sheets = 0;
  if (const Outcome opened = openWorkbook(xls, path, sheets); opened != kRead) return opened;
  if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK) return kDamaged;
  unsigned int rowCount = 0;
  unsigned short columnCount = 0;
  if (freexl_worksheet_dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK) return kDamaged;
  if (rowCount > static_cast<unsigned int>(rowLimit)) {
    if (beyond == RowsBeyond::Refuse) return kTooManyRows;
    rowCount = static_cast<unsigned int>(rowLimit);
  }
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) return kUnreadable;
  const std::optional<XlsMarks> marks = xlsSheetMarks(file.readAll());
  if (!marks) return kDamaged;
  MergedCells merges(marks->merged);
  ShownSize shown;
  const unsigned short columns = qMin<unsigned short>(columnCount, kMaxColumns);
  QByteArray pending;
  const auto sendRow = [&](unsigned int row, const QStringList& cells) {
    for (qsizetype column = 0; column < cells.size(); ++column) {
      const QByteArray text = cells[column].toUtf8().left(qsizetype(3) * kMaxCellChars);
      if (!text.isEmpty()) appendRecord(pending, row, quint32(column), text);
    }
    return pending.size() < (1 << 16) || (writeAll(fd, pending) && (pending.clear(), true));
  };
  // The sheet as it shows: errors marked, times without seconds where so
  // shown, merged ranges filled; rows past the used range that a merged
  // range covers too.
  const unsigned int lastRow = qMin(qMax<qint64>(rowCount, merges.lastFilledRow() + 1), qint64(rowLimit));
  for (unsigned int row = 0; row < lastRow; ++row) {
    QStringList cells;
    for (unsigned short column = 0; column < columns && row < rowCount; ++column) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(xls.handle, row, column, &cell) != FREEXL_OK) return kDamaged;
      QString text = QString::fromUtf8(cellText(cell));
      const quint64 key = cellKey(row, column);
      if (const auto error = marks->noValue.find(key); error != marks->noValue.end())
        text = QChar(kNoValueMark) + *error;
      else if (cell.type == FREEXL_CELL_TIME && marks->clockCells.contains(key))
        text = text.left(5);
      else if ((cell.type == FREEXL_CELL_INT || cell.type == FREEXL_CELL_DOUBLE) && numbers == NumberCells::Marked)
        text.prepend(QChar(kNumberMark));
      placeCell(cells, column, text);
    }
    merges.fill(row, cells);
    if (!shown.add(cells, merges)) return kTooLarge;
    if (!sendRow(row, cells)) return kDamaged;
  }
  for (const int row : marks->hiddenRows) {
    if (row >= int(lastRow)) continue;
    appendNumber(pending, quint32(row), 4);
    appendNumber(pending, kHiddenMark, 2);
    appendNumber(pending, 0, 4);
  }
  return writeAll(fd, pending) ? kRead : kDamaged;
}

// The address space this process has now, to which the child's own limit
// is added (the child starts as a copy of it).
qint64 addressSpaceNow() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The child keeps only the standard streams and the pipe (as descriptor 3):
// the parent's tables, their locks and its sockets stay the parent's.
int keepOnlyPipe(int fd) {
  constexpr int kPipe = 3;
  if (fd != kPipe && ::dup2(fd, kPipe) != kPipe) return -1;
  ::close_range(kPipe + 1, ~0U, 0);
  return kPipe;
}

// What the child does with the pipe's descriptor: its exit status.
using ChildWork = std::function<Outcome(int fd)>;

[[noreturn]] void runChild(int pipeEnd, const ChildWork& work, qint64 addressSpace) {
  const int fd = keepOnlyPipe(pipeEnd);
  const rlimit memory{rlim_t(addressSpace), rlim_t(addressSpace)};
  const rlimit seconds{rlim_t(kChildSeconds), rlim_t(kChildSeconds)};
  const rlimit noCore{0, 0};
  int outcome = kDamaged;
  if (fd >= 0 && setrlimit(RLIMIT_AS, &memory) == 0 && setrlimit(RLIMIT_CPU, &seconds) == 0 &&
      setrlimit(RLIMIT_CORE, &noCore) == 0) {
    try {
      outcome = work(fd);
    } catch (...) {
      outcome = kDamaged;
    }
  }
  _exit(outcome);
}

// Reads the child's records into rows until the pipe closes or the time is
// up; false when the child overstayed or sent what it may not.
bool receiveCells(int fd, XlsSheet& sheet, int rowLimit) {
  QDeadlineTimer deadline(std::chrono::seconds(kChildSeconds + 5));
  QByteArray pending;
  char buffer[1 << 16];
  for (;;) {
    pollfd poller{fd, POLLIN, 0};
    const int ready = ::poll(&poller, 1, int(qMin<qint64>(deadline.remainingTime(), 1000)));
    if (ready < 0 && errno != EINTR) return false;
    if (deadline.hasExpired()) return false;
    if (ready <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return pending.isEmpty();
    pending.append(buffer, got);
    qsizetype at = 0;
    while (pending.size() - at >= kRecordHead) {
      const quint32 row = numberAt(pending, at, 4);
      const quint32 column = numberAt(pending, at + 4, 2);
      const quint32 length = numberAt(pending, at + 6, 4);
      if (row < quint32(rowLimit) && column == kHiddenMark && length == 0) {
        sheet.hiddenRows.insert(int(row));
        at += kRecordHead;
        continue;
      }
      if (row < quint32(rowLimit) && column == kNameMark && length > 0 && length <= quint32(3 * kMaxCellChars)) {
        if (pending.size() - at - kRecordHead < qsizetype(length)) break;
        sheet.names.insert(int(row), QString::fromUtf8(pending.constData() + at + kRecordHead, length));
        at += kRecordHead + length;
        continue;
      }
      if (row >= quint32(rowLimit) || column >= quint32(kMaxColumns) || length == 0 ||
          length > quint32(3 * kMaxCellChars))
        return false;
      if (pending.size() - at - kRecordHead < qsizetype(length)) break;
      const QString text = QString::fromUtf8(pending.constData() + at + kRecordHead, length);
      if (sheet.rows.size() <= qsizetype(row)) sheet.rows.resize(row + 1);
      placeCell(sheet.rows[row], column, text.left(kMaxCellChars));
      at += kRecordHead + length;
    }
    pending.remove(0, at);
  }
}

}  // namespace

namespace {

// Runs work in a child process on the workbook at path and takes what it
// sends, rows below rowLimit; the failures are readXls()'s.
XlsSheet fromChild(const QString& path, const ChildWork& work, int rowLimit) {
  const qint64 addressSpace = addressSpaceNow() + kChildMemory;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 읽을 수 없습니다: %1").arg(path));
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    runChild(pipeEnds[1], work, addressSpace);
  }
  ::close(pipeEnds[1]);
  if (child < 0) {
    ::close(pipeEnds[0]);
    throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 읽을 수 없습니다: %1").arg(path));
  }
  XlsSheet sheet;
  const bool received = receiveCells(pipeEnds[0], sheet, rowLimit);
  ::close(pipeEnds[0]);
  if (!received) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const int outcome = WIFEXITED(status) ? WEXITSTATUS(status) : kDamaged;
  if (received && outcome == kRead) return sheet;
  if (outcome == kUnreadable)
    throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 읽을 수 없습니다: %1").arg(path));
  if (outcome == kEncrypted || (outcome == kDamaged && holdsEncryptedPackage(path))) throwEncrypted(path);
  if (received && outcome == kTooManyRows) throwTooManyRows(path, rowLimit);
  if (received && outcome == kTooLarge) throwTooLarge(path, shownSizeCeiling());
  throwDamaged(path);
}

}  // namespace

XlsSheet readXls(const QString& path, int rowLimit, RowsBeyond beyond, NumberCells numbers) {
  const QByteArray encodedPath = QFile::encodeName(path);
  return fromChild(path, [&](int fd) { return sendCells(fd, encodedPath, rowLimit, beyond, numbers); }, rowLimit);
}

QList<SheetHead> xlsSheetHeads(const QString& path, int rows) {
  const QByteArray encodedPath = QFile::encodeName(path);
  const unsigned int headRows = qBound(1U, unsigned(rows), kHeadRowsPerSheet);
  const XlsSheet sent = fromChild(path, [&](int fd) { return sendHeads(fd, encodedPath, headRows); }, kDefaultRowLimit);
  QList<SheetHead> heads;
  const qsizetype sheets = qMax<qsizetype>((sent.rows.size() + kHeadRowsPerSheet - 1) / kHeadRowsPerSheet,
                                           sent.names.isEmpty() ? 0 : sent.names.lastKey() + 1);
  for (int sheet = 0; sheet < sheets; ++sheet) {
    SheetHead head{sent.names.value(sheet), sent.rows.mid(qsizetype(sheet) * kHeadRowsPerSheet, headRows)};
    // Rows the sheet leaves out at its end are no rows.
    while (!head.rows.isEmpty() && head.rows.last().isEmpty()) head.rows.removeLast();
    heads.append(head);
  }
  return heads;
}

}  // namespace sheet::detail
