// The grid model: rows read on demand through the model's own cursor.

#include "platform/dbf/table_model.h"

#include "platform/failure.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace dbf {
namespace {

// About two screenfuls of the largest grid, times the few views one model
// serves.
constexpr int kKeptRows = 512;
// A row this near the cursor's row, the first row or the last row is
// reached by skipping from there, a read per row passed (more under a
// narrow filter); one farther off by going to its position, which the
// engine may answer from its index or only by a pass over the table.
constexpr qint64 kWalkLimit = 200;

constexpr quint32 kOrderColour = 0xFFFF00;  // yellow
constexpr quint32 kPlainColour = 0xFFFFFF;  // white

// The views paint backgrounds given as QColor, a type of the GUI module,
// while this library needs only QtCore: the colour is made through the
// conversion from "#rrggbb" that the GUI module registers. A process without
// the GUI module has nothing to paint and gets no colour.
QVariant colourOf(quint32 rgb) {
  if (!QMetaType::isRegistered(QMetaType::QColor)) return {};
  QVariant colour(QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')));
  return colour.convert(QMetaType(QMetaType::QColor)) ? colour : QVariant();
}

QString trimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

// A field's text as a cell shows it without a formatter.
QString shown(const QString& text, char type) {
  switch (type) {
    case 'C': return trimmedRight(text);
    case 'N': return text.trimmed();
    default: return text;
  }
}

}  // namespace

TableModel::TableModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_orderBackground(colourOf(kOrderColour)),
      m_plainBackground(colourOf(kPlainColour)),
      m_rows(kKeptRows) {}

TableModel::~TableModel() = default;

void TableModel::open(const QString& folder, const QString& fileName, int order, const QString& filter) {
  beginResetModel();
  forgetRows();
  m_count = -1;
  m_lastFailure.clear();
  try {
    m_cursor.close();
    m_cursor.setFolder(folder);
    m_cursor.setTableName(fileName);
    m_cursor.setExclusive(false);
    m_cursor.open();
    m_cursor.setOrder(order);
    m_cursor.setFilter(filter);
    m_fieldIndexes = resolveColumns(m_columns);
  } catch (...) {
    m_cursor.close();  // writes nothing: the model never changes a row
    endResetModel();
    throw;
  }
  endResetModel();
}

void TableModel::close() {
  beginResetModel();
  m_cursor.close();
  forgetRows();
  m_count = -1;
  endResetModel();
}

bool TableModel::isOpen() const { return m_cursor.isOpen(); }

void TableModel::setColumns(const QList<GridColumn>& columns) {
  const QList<int> indexes = m_cursor.isOpen() ? resolveColumns(columns) : QList<int>();
  QList<QVariant> backgrounds;
  for (const GridColumn& column : columns)
    backgrounds.append(column.background ? colourOf(*column.background) : QVariant());
  beginResetModel();
  m_columns = columns;
  m_fieldIndexes = indexes;
  m_backgrounds = backgrounds;
  forgetRows();
  endResetModel();
}

const QList<GridColumn>& TableModel::columns() const { return m_columns; }

void TableModel::setOrder(int order) {
  m_cursor.setOrder(order);
  resetRows();
}

int TableModel::order() const { return m_cursor.order(); }

void TableModel::setFilter(const QString& expression) {
  m_cursor.setFilter(expression);
  resetRows();
}

QString TableModel::filter() const { return m_cursor.filter(); }

void TableModel::setOrderColumn(int column) {
  if (column == m_orderColumn) return;
  m_orderColumn = column;
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int TableModel::orderColumn() const { return m_orderColumn; }

void TableModel::refresh() {
  if (!m_cursor.isOpen()) return;
  const qint64 count = m_cursor.visibleCount();
  m_lastFailure.clear();
  if (count != m_count) {
    beginResetModel();
    forgetRows();
    m_count = count;
    endResetModel();
    return;
  }
  forgetRows();
  if (count > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

qint64 TableModel::recNo(int row) const {
  if (row < 0 || row >= rowCount()) return 0;
  return this->row(row).recNo;
}

int TableModel::rowOf(qint64 recNo) const {
  if (!m_cursor.isOpen() || recNo < 1) return -1;
  m_cursorRow = -1;
  m_cursor.go(recNo);
  if (m_cursor.eof()) return -1;
  const qint64 position = m_cursor.position();
  if (position < 1 || position > rowCount()) return -1;
  const int row = int(position - 1);
  // A row outside the order or the filter has no position of its own:
  // the position must lead back to the row.
  const Row* kept = m_rows.object(row);
  if (!kept || kept->recNo != recNo) {
    m_cursor.goPosition(position);
    if (m_cursor.eof() || m_cursor.recNo() != recNo) return -1;
  }
  m_cursorRow = row;
  return row;
}

QString TableModel::takeFailure() {
  QString failure;
  failure.swap(m_failure);
  return failure;
}

int TableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !m_cursor.isOpen()) return 0;
  if (m_count < 0) {
    m_cursorRow = -1;  // counting may move the cursor
    try {
      m_count = m_cursor.visibleCount();
    } catch (const Failure& failure) {
      m_count = 0;
      remember(failure.text());
    }
  }
  return int(std::min<qint64>(m_count, std::numeric_limits<int>::max()));
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole: {
      const Row& shownRow = row(index.row());
      return shownRow.cells.isEmpty() ? QVariant() : QVariant(shownRow.cells[column]);
    }
    case kRecNoRole:
      return row(index.row()).recNo;
    case Qt::TextAlignmentRole:
      return int(m_columns[column].alignment);
    case Qt::BackgroundRole:
      if (m_backgrounds[column].isValid()) return m_backgrounds[column];
      return column == m_orderColumn ? m_orderBackground : m_plainBackground;
    default:
      return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
    return m_columns[section].title;
  return QAbstractTableModel::headerData(section, orientation, role);
}

QList<int> TableModel::resolveColumns(const QList<GridColumn>& columns) const {
  QList<int> indexes;
  for (const GridColumn& column : columns) {
    const int index = m_cursor.fieldIndex(column.field);
    if (index < 0)
      throw Failure(Failure::Kind::NotFound,
                    QStringLiteral("%1 표에 %2 필드가 없습니다.").arg(m_cursor.tableName(), column.field));
    indexes.append(index);
  }
  return indexes;
}

void TableModel::resetRows() {
  beginResetModel();
  forgetRows();
  m_count = -1;
  m_lastFailure.clear();
  endResetModel();
}

const TableModel::Row& TableModel::row(int row) const {
  if (const Row* kept = m_rows.object(row)) return *kept;
  auto* read = new Row;
  try {
    moveTo(row);
    if (m_cursorRow == row) {
      read->recNo = m_cursor.recNo();
      read->cells = readCells();
    }
  } catch (const Failure& failure) {
    m_cursorRow = -1;
    *read = Row();
    remember(failure.text());
  }
  // A row that failed is kept empty too, so that painting does not retry
  // it until the next refresh.
  m_rows.insert(row, read);
  return *read;
}

void TableModel::moveTo(int row) const {
  const qint64 fromCursor = m_cursorRow < 0 ? std::numeric_limits<qint64>::max() : std::llabs(row - m_cursorRow);
  const qint64 fromBottom = m_count - 1 - row;
  const qint64 nearest = std::min({fromCursor, qint64(row), fromBottom});
  const qint64 cursorRow = m_cursorRow;
  m_cursorRow = -1;
  if (nearest > kWalkLimit) {
    m_cursor.goPosition(row + 1);
  } else if (nearest == fromCursor) {
    m_cursor.skip(row - cursorRow);
  } else if (nearest == row) {
    m_cursor.goTop();
    if (row > 0) m_cursor.skip(row);
  } else {
    m_cursor.goBottom();
    if (fromBottom > 0) m_cursor.skip(-fromBottom);
  }
  // Past either end (the table shrank since the count was read) there is
  // no row to show.
  if (!m_cursor.eof() && !m_cursor.bof()) m_cursorRow = row;
}

QStringList TableModel::readCells() const {
  QStringList cells;
  cells.reserve(m_columns.size());
  for (qsizetype column = 0; column < m_columns.size(); ++column) cells.append(cell(column));
  return cells;
}

QString TableModel::cell(qsizetype column) const {
  const int field = m_fieldIndexes[column];
  // One field that cannot be read (a memo whose file is missing) leaves the
  // row's other cells readable.
  try {
    const QString text = m_cursor.text(field);
    return m_columns[column].format ? m_columns[column].format(text) : shown(text, m_cursor.fields()[field].type);
  } catch (const Failure& failure) {
    remember(failure.text());
    return QString();
  }
}

void TableModel::remember(const QString& message) const {
  if (message == m_lastFailure) return;
  m_lastFailure = m_failure = message;
  auto* self = const_cast<TableModel*>(this);
  QMetaObject::invokeMethod(self, [self] { emit self->failureRemembered(); }, Qt::QueuedConnection);
}

void TableModel::forgetRows() const {
  m_rows.clear();
  m_cursorRow = -1;
}

}  // namespace dbf
