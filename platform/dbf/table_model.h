#pragma once

#include "platform/dbf/table.h"

#include <QAbstractTableModel>
#include <QCache>

#include <functional>
#include <optional>
#include <utility>

namespace dbf {

// One column of a grid: the field it shows and how.
struct GridColumn {
  GridColumn(QString field, QString title, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
             std::function<QString(const QString&)> format = {}, std::optional<quint32> background = {})
      : field(std::move(field)),
        title(std::move(title)),
        alignment(alignment),
        format(std::move(format)),
        background(background) {}

  QString field;  // the field's name, found without regard to case
  QString title;  // the header's text
  Qt::Alignment alignment;
  // Makes the cell's text from the field's text as Table::text() gives it
  // (blanks kept). Without one, C and N fields show their text trimmed and
  // the other types show it as stored.
  std::function<QString(const QString&)> format;
  // A background (0xRRGGBB) the column keeps whatever the order; without
  // one, the column of the current order is yellow and the others white.
  std::optional<quint32> background;
};

// A read-only grid model over one table, in an order and under a filter:
// row r is the row at position r + 1 of the order and filter, and the row
// count is Table::visibleCount().
//
// The model reads through a cursor of its own, opened shared on the table,
// so painting a grid never moves the screen's cursor. Rows are read when a
// view asks for them, and only about a screenful of them is kept: the model
// never loads the table.
//
// The row count is read once after open(), setOrder(), setFilter() and
// refresh(), and a row once read is kept: what other cursors or processes
// write later appears at the next refresh(); until then rows may show
// shifted.
//
// Failures: the calls a screen makes for a command (open, setColumns,
// setOrder, setFilter, refresh, rowOf) throw Failure and, but for open(),
// leave the model as it was. The calls a view makes while painting (rowCount, data, recNo)
// never throw: a row the engine fails to read shows empty cells, and the
// failure's message is remembered for the screen to show once (see
// takeFailure()).
//
// The model's cursor holds the table open shared: close() it before the
// table is opened exclusively (pack, zap, new tags).
//
// Not thread-safe: it belongs to the user-interface thread.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // data() in this role gives the row's record number (qint64); 0 for a row
  // that could not be read.
  static constexpr int kRecNoRole = Qt::UserRole + 1;

  explicit TableModel(QObject* parent = nullptr);
  ~TableModel() override;

  // Opens the model's cursor shared on fileName in folder, selects order
  // (0: natural order) and filter (an xBase expression, empty for none),
  // and resets the model. Failure as Table::open(), Table::setOrder() and
  // Table::setFilter(), or Failure(NotFound) when a column's field is not in
  // the table; the model is then closed.
  void open(const QString& folder, const QString& fileName, int order = 0, const QString& filter = QString());
  // Closes the cursor; the model then has no rows.
  void close();
  bool isOpen() const;

  // The columns to show, in order. Failure(NotFound) naming a field the
  // open table lacks (columns are checked again at open()).
  void setColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& columns() const;

  // Select the order and the filter as Table::setOrder() and
  // Table::setFilter() do, then reset the model. On failure nothing changes.
  void setOrder(int order);
  int order() const;
  void setFilter(const QString& expression);
  QString filter() const;

  // The column painted as the current order's (yellow); -1 for none.
  void setOrderColumn(int column);
  int orderColumn() const;

  // Reads the row count again and drops the rows kept, so what other
  // cursors and processes appended, deleted or changed appears. Signals a
  // reset when the count changed (the views lose their current row: find
  // it again with rowOf()), a change of every cell otherwise. Failure when
  // the count cannot be read; the model is then unchanged.
  void refresh();

  // The record number of grid row row; 0 past the rows or when the row
  // could not be read (the failure is remembered as in data()).
  qint64 recNo(int row) const;
  // The grid row of record recNo: -1 when the row is not among the model's
  // rows (not in the order or the filter, hidden as deleted, or beyond the
  // count of the last refresh). Failure when the engine fails.
  int rowOf(qint64 recNo) const;

  // The message of the engine failure met while answering a view, once:
  // the first call after a failure gives it, later calls give an empty text
  // until a different failure, or the same after a reset or refresh.
  QString takeFailure();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  // A failure has been remembered for takeFailure(). Queued: it arrives
  // after the view has finished painting.
  void failureRemembered();

 private:
  struct Row {
    qint64 recNo = 0;
    QStringList cells;
  };

  QList<int> resolveColumns(const QList<GridColumn>& columns) const;
  void resetRows();
  const Row& row(int row) const;
  void moveTo(int row) const;
  QStringList readCells() const;
  QString cell(qsizetype column) const;
  void remember(const QString& message) const;
  void forgetRows() const;

  mutable Table m_cursor;
  QList<GridColumn> m_columns;
  QList<int> m_fieldIndexes;     // per column, the field's index in the table
  QList<QVariant> m_backgrounds;  // per column, its fixed background or none
  QVariant m_orderBackground;
  QVariant m_plainBackground;
  int m_orderColumn = -1;

  mutable qint64 m_count = -1;      // the rows of the order and filter; -1 until read
  mutable qint64 m_cursorRow = -1;  // the grid row the cursor stands on; -1 when unknown
  mutable QCache<int, Row> m_rows;
  mutable QString m_failure;        // not yet taken
  mutable QString m_lastFailure;    // the last one remembered
};

}  // namespace dbf
