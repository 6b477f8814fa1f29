#pragma once

#include "callmark/calls/call_popup.h"
#include "callmark/calls/call_spool.h"
#include "platform/dbf/table.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QHash>
#include <QList>
#include <QStringList>

// The call grid of the call window: the newest calls of the call log, the
// oldest of them at the top, and the calls logged since below them. Its 14
// columns are those of the designed grid ("순번" ... "위치"); a row's record
// in the log is its column 13 and recNo().
//
// The model reads through a cursor of its own, opened shared on the log, so
// painting never moves the recording's cursor, and keeps only the record
// numbers of its rows and about a screenful of their cells: a log of any
// size is never loaded. What other cursors change in a row shows once the
// row is refreshed (refreshRecord) or the grid reloaded.
//
// A call kept on this PC that the log has not taken yet is a waiting row:
// shown from the call itself, its column 13 empty, until it is written and
// settles on its record (settle).
//
// Failures: open(), reopen(), reload() and refreshRow() throw Failure (a
// row that cannot be read again keeps what it showed); the calls a view
// makes while painting never throw, and a row the engine fails to read
// shows empty until it is read again.
// User-interface thread only.
class CallGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // At most this many rows are read when the grid is loaded.
  static constexpr int kLoadedRows = 9000;
  // A later event of a call changes its grid row when it is among the last
  // this many rows.
  static constexpr int kRecentRows = 100;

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

  // Fills the grid with the newest rows of the log in the order of tag
  // CIDDATE (date and time), at most kLoadedRows of them, read backwards
  // from the last, rows left blank by a stopped writer passed over
  // (blank_call_rows.h); returns how many.
  int reload();
  // Adds the row of record recNo after the last rows, below every row of
  // a smaller record number among them: a call another PC logged before
  // this PC's own, and seen only after it, takes its place in the order
  // the calls were logged. The grid row it took.
  int appendRecord(qint64 recNo);
  // Reads the row of record recNo again when it is among the last
  // kRecentRows grid rows.
  void refreshRecord(qint64 recNo);
  // The grid row of record recNo among the last kRecentRows rows; -1 when
  // none is.
  int rowOfRecord(qint64 recNo) const;

  // Adds a waiting row for row after the last rows; the grid row it took.
  int appendWaiting(const CallRow& row);
  // The waiting row of callKey takes record recNo (0: it was a later event
  // of a row the grid shows, and goes). False when no waiting row has that
  // key.
  bool settle(const QString& callKey, qint64 recNo);
  int waitingRows() const { return int(m_waiting.size()); }
  // The grid row of the waiting row of callKey; -1 when none waits.
  int waitingRow(const QString& callKey) const;

  // Reads grid row row again from the log, whatever its place.
  void refreshRow(int row);
  // Grid row row as the pop-up takes it: purpose "D" shows a logged call
  // again (no buffer mark), "C" announces it as a new one.
  CallPopup popup(int row, const QString& purpose) const;

  // The record of grid row row; 0 outside the rows and for a waiting row.
  qint64 recNo(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const QStringList& cells(int row) const;
  QStringList readCells(int row) const;

  mutable dbf::Table m_cursor;
  // A row's record, or for a waiting row the negative id of its cells in
  // m_waiting.
  QList<qint64> m_recNos;
  QHash<qint64, QStringList> m_waiting;
  qint64 m_waitingIds = 0;
  mutable QCache<int, QStringList> m_cells;
};
