#pragma once

#include "callmark/calls/call_popup.h"
#include "callmark/calls/call_spool.h"
#include "platform/dbf/table.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

// The call grid of the call window: the newest calls of the call log in the
// order the log took them (its record order, whatever clock stamped each
// call), and the calls logged since below them. Its 14
// columns are those of the designed grid ("순번" ... "위치"); a row's record
// in the log is its column 13 and recNo().
//
// The model holds the cells of its rows in memory, read when the grid is
// loaded (read in runs) or a row is added: the
// view paints and sizes its columns without reading the log. Only a row's
// memo, which lives in the memo file, is read when it is first shown. It
// reads through a cursor of its own, opened shared on the log, so it never
// moves the recording's cursor. What other cursors change in a row shows
// once the row is refreshed (refreshRecord) or the grid reloaded.
//
// A call kept on this PC that the log has not taken yet is a waiting row:
// shown from the call itself, its column 13 empty, until it is written and
// settles on its record. The grid holds one row per call key whatever the
// order things come in: a record placed for a key a waiting row holds
// settles that row, and a waiting row is not added for a key a row holds.
//
// Failures: open(), reopen(), reload(), placeRecord() and refreshRow()
// throw Failure (a row that cannot be read again keeps what it showed);
// the calls a view makes while painting never throw, and a memo the
// engine fails to read shows empty until it is read again.
// User-interface thread only.
class CallGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // At most this many rows are read when the grid is loaded.
  static constexpr int kLoadedRows = 9000;

  enum Column {
    kSequence, kDateTime, kNumber, kLine, kName, kAddress, kCustomerNo, kCallKey, kReceived, kKind, kBuffer,
    kStatus, kMemo, kRecNo, kColumnCount
  };

  explicit CallGridModel(QObject* parent = nullptr);

  // Opens the model's cursor on the call log fileName in folder (found
  // without regard to letter case); the grid stays empty until reload().
  void open(const QString& folder, const QString& fileName);
  void close();
  bool isOpen() const { return m_cursor.isOpen(); }
  // Opens the cursor again on the same log, the rows kept: after the data
  // folder could not be read, its files are reached afresh.
  void reopen();

  // A row of the grid as read from the log (recNo 0: a waiting row).
  struct Row {
    qint64 recNo = 0;    // 0: a waiting row
    QStringList cells;   // kColumnCount cells; the sequence and record are given by data()
    bool memoRead = false;
  };
  // The newest rows of log in record order, at most kLoadedRows of them,
  // deleted rows and rows left blank by a stopped writer passed over
  // (blank_call_rows.h), read by record number in runs from the end, never
  // through the index; their memos are read when shown. Reads through log
  // alone, so any thread may read with a cursor of its own; stopped is
  // asked between runs (true: the rows read so far). Failure as the engine's.
  static QList<Row> readNewest(dbf::Table& log, const std::function<bool()>& stopped = {});

  // Fills the grid with the newest rows of the log (readNewest); returns
  // how many. The waiting rows go (the caller shows the calls still
  // waiting again).
  int reload();
  // Fills the grid with rows another cursor read (readNewest), as reload().
  void setRows(QList<Row> rows);
  // The row of record recNo: the row that shows it already; else the
  // waiting row of its call key, which takes it; else a new row after the
  // last rows, below every row of a smaller record number among them (a
  // call another PC logged before this PC's own, and seen only after it,
  // takes its place in the order the calls were logged). added: whether a
  // new row was added.
  int placeRecord(qint64 recNo, bool* added = nullptr);
  // The row of call row: the row that holds its call key already, else a
  // new waiting row after the last rows.
  int placeWaiting(const CallRow& row);
  int waitingRows() const;

  // Reads the row of record recNo again when the grid shows it.
  void refreshRecord(qint64 recNo);
  // The grid row of record recNo, -1 when none shows it.
  int rowOfRecord(qint64 recNo) const;
  // Reads grid row row again from the log, whatever its place.
  void refreshRow(int row);
  // Grid row row as the pop-up takes it: purpose "D" shows a logged call
  // again (no buffer mark), "C" announces it as a new one.
  CallPopup popup(int row, const QString& purpose) const;

  // The record of grid row row; 0 outside the rows and for a waiting row.
  qint64 recNo(int row) const;
  // The records of the rows read from the log, in the grid's order.
  QList<qint64> loadedRecords() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  // The cursor's current row as the grid shows it, its memo still unread.
  static Row rowAtCursor(const dbf::Table& cursor);
  QString cell(int row, int column) const;
  // Reads the memo of a logged row once; a failure leaves it unread.
  void readMemo(int row) const;
  int rowOfKey(const QString& callKey) const;
  int insertRow(int at, Row row);

  mutable dbf::Table m_cursor;
  mutable QList<Row> m_rows;
  // How many rows hold each call key.
  QHash<QString, int> m_keys;
};
