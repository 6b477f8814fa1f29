/*
 * Joins two logs into one read-only table whose rows are fetched when a view asks for them. load()
 * fixes the number of rows; after that data() goes through cells(), which returns a cached row or
 * lets moveTo() place the log's cursor and readCells() copy the fields. Rows deleted since the
 * load stay in m_deleted, and moveTo() corrects the places of later rows by them. The cursors and
 * the cache are mutable because painting reaches them through const methods.
 */
#include "callmark/browser/call_log_browser_model.h"

#include "platform/failure.h"
#include "foundation/tables/table_openers.h"

#include <QColor>

#include <algorithm>
#include <iterator>

namespace {

// Each row is stored at the cache's default cost of 1, so this is a number of rows. A row pushed
// out is read from its log again when next shown.
constexpr int kCallLogBrowserModelCachedRows = 200;
const QColor kLightGrey(235, 235, 235);

// The titles stand in the order of enum Column, and headerData() picks them by that number; a new
// column needs its place in both, and in readCells().
const QStringList& callLogBrowserModelHeaders() {
  static const QStringList titles{
      QStringLiteral("순번"),     QStringLiteral("수신일시"), QStringLiteral("전화번호"), QStringLiteral("회선구분"),
      QStringLiteral("고객번호"), QStringLiteral("고객명"),   QStringLiteral("비고"),     QStringLiteral("수신정보"),
      QStringLiteral("일련번호"), QStringLiteral("C"),        QStringLiteral("B"),        QStringLiteral("S"),
      QStringLiteral("T"),        QStringLiteral("자료위치")};
  return titles;
}

QString callLogBrowserModelTrimmed(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

// moveTo() finds rows by their place in this order, so it must be set before any row is read.
void openInDateOrder(dbf::Table& log) {
  log.setFastMode(true);
  log.setOrder(log.orderOf(u"CIDDATE"));
}

}  // namespace

CallLogBrowserModel::CallLogBrowserModel(QObject* parent) : QAbstractTableModel(parent), m_cells(kCallLogBrowserModelCachedRows) {}

void CallLogBrowserModel::load(const QString& dataFolder) {
  beginResetModel();
  m_archiveRows = m_currentRows = 0;
  m_deleted.clear();
  m_cells.clear();
  m_rowsRead = 0;
  try {
    xOpenSLCID(dataFolder, m_archive, false, false);
    openInDateOrder(m_archive);
    xOpenSLCIDT(dataFolder, m_current, false, false);
    openInDateOrder(m_current);
    m_archiveRows = int(std::min<qint64>(m_archive.visibleCount(), kMaxRows));
    // The archive is served first: with 150,000 archive rows and 80,000 current ones, only the
    // first 50,000 of the current log fit. The minimum is taken in 64 bits, before the cast to
    // int.
    m_currentRows = int(std::min<qint64>(m_current.visibleCount(), kMaxRows - m_archiveRows));
  } catch (const Failure&) {
    // The archive may already be open and counted when the current log fails, so both are undone.
    // endResetModel() has to run before the rethrow, or the views would be left in the middle of a
    // reset.
    m_archiveRows = m_currentRows = 0;
    m_archive.close();
    m_current.close();
    endResetModel();
    throw;
  }
  endResetModel();
}

void CallLogBrowserModel::close() {
  beginResetModel();
  // The counts drop to zero before the tables close, so no view can ask for a row of a closed log.
  m_archiveRows = m_currentRows = 0;
  m_deleted.clear();
  m_cells.clear();
  m_archive.close();
  m_current.close();
  endResetModel();
}

QString CallLogBrowserModel::source(int row) const {
  return row >= 0 && row < rowCount() ? cells(row).at(kSource) : QString();
}

qint64 CallLogBrowserModel::recNo(int row) const {
  // A row that could not be read has an empty record cell, which converts to 0; callers test for
  // that before going to a record.
  return row >= 0 && row < rowCount() ? cells(row).at(kRecNo).toLongLong() : 0;
}

void CallLogBrowserModel::markDeleted(int row, qint64 recNo) {
  if (row < 0 || row >= rowCount()) return;
  // The record number is kept because the deleted call can no longer be found by its place in the
  // tag.
  m_deleted.insert(row, recNo);
  // The rows below it in its log now stand one place higher in the tag.
  m_cells.clear();
  emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

void CallLogBrowserModel::refreshRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  m_cells.remove(row);
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

int CallLogBrowserModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_archiveRows + m_currentRows;
}

int CallLogBrowserModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

// Turns a grid row into a place in its log, counting from 1 and leaving out deleted rows above it
// in the same log. With 100 archive rows and rows 102 and 105 deleted, row 107 is place 107 - 100
// + 1 - 2 = 6. Deletions in the archive do not shift the current log, since the count starts at
// the log's first row.
dbf::Table& CallLogBrowserModel::moveTo(int row) const {
  const bool archive = row < m_archiveRows;
  dbf::Table& log = archive ? m_archive : m_current;
  if (const auto deleted = m_deleted.constFind(row); deleted != m_deleted.cend()) {
    log.go(*deleted);
    return log;
  }
  const int first = archive ? 0 : m_archiveRows;
  const auto deletedAbove = std::distance(m_deleted.lowerBound(first), m_deleted.lowerBound(row));
  log.goPosition(row - first + 1 - deletedAbove);
  return log;
}

// The values must follow the order of enum Column. Date and time are left untrimmed, so the date
// keeps its full width at the front of the cell. The status column comes from a different field in
// each log.
QStringList CallLogBrowserModel::readCells(const dbf::Table& log, int row, bool archive) const {
  return {QStringLiteral("%1").arg(row + 1, 6),
          log.text(u"CIDDATE") + u' ' + log.text(u"CIDTIME"),
          callLogBrowserModelTrimmed(log, u"CIDTELE"),
          callLogBrowserModelTrimmed(log, u"CIDLINE"),
          callLogBrowserModelTrimmed(log, u"CIDSERI"),
          callLogBrowserModelTrimmed(log, u"CIDNAME"),
          callLogBrowserModelTrimmed(log, u"CIDADDR"),
          callLogBrowserModelTrimmed(log, u"CIDDATA"),
          callLogBrowserModelTrimmed(log, u"CIDSNUM"),
          log.text(u"CIDMODE"),
          log.text(u"CIDBUFF"),
          callLogBrowserModelTrimmed(log, archive ? u"CIDSTAT" : u"CIDGOTO"),
          archive ? QStringLiteral("D") : QStringLiteral("T"),
          QString::number(log.recNo())};
}

// The reference points into the cache and holds only until the cache next changes, so use it at
// once and do not keep it across another call.
const QStringList& CallLogBrowserModel::cells(int row) const {
  if (const QStringList* kept = m_cells.object(row)) return *kept;
  // Starts with one empty string per column, so at(column) stays valid when the read fails or the
  // record is gone.
  auto* read = new QStringList(kColumnCount);
  try {
    const dbf::Table& log = moveTo(row);
    ++m_rowsRead;
    // A row gone since the load (another PC cleaned the log) shows empty.
    if (!log.eof()) *read = readCells(log, row, row < m_archiveRows);
  } catch (const Failure&) {
    // Shown empty; the next command that reads the log reports it.
  }
  // Empty rows are cached as well, so a failing row is not tried again at each repaint.
  m_cells.insert(row, read);
  return *m_cells.object(row);
}

QVariant CallLogBrowserModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) return {};
  const int column = index.column();
  const bool coloured = column == kSequence || column == kNumber;
  switch (role) {
    case Qt::DisplayRole:
      return cells(index.row()).at(column);
    case Qt::BackgroundRole:
      // Only the sequence and telephone cells are coloured. A "B" in the buffer field wins over
      // the striping; otherwise the telephone cell of row 0 is white and that of row 1 grey, while
      // the sequence cell is grey in both.
      if (!coloured) return {};
      if (cells(index.row()).at(kBuffer) == u"B") return QColor(Qt::yellow);
      // Grid rows count from 1 below the header: the first data row is odd.
      if (column == kNumber && index.row() % 2 == 0) return QColor(Qt::white);
      return kLightGrey;
    case Qt::ForegroundRole:
      if (!coloured) return {};
      return isDeleted(index.row()) ? QColor(Qt::red) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
      return column == kSequence || column == kRecNo ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant CallLogBrowserModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return callLogBrowserModelHeaders().at(section);
}
