#pragma once

#include "callmark/calls/call_popup.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/logged_row.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

// The call grid of the call window: the newest calls of the call log in the
// order the log took them (its record order, whatever clock stamped each
// call), and the calls logged since below them. Its 14 columns are those of
// the designed grid ("순번" ... "위치"); a row's record in the log is its
// column 13 and recNo().
//
// The model holds its rows in memory, as the thread that reads the log
// handed them over (LoggedRow): the view paints and sizes its columns, and
// the window selects and shows rows, without reading the data folder. A
// row's memo, which lives in the memo file, comes when it is first needed:
// its cell shows empty and memoWanted() asks for it once, until setMemo()
// brings it (or memoNotRead() lets it be asked for again).
//
// A call kept on this PC that the log has not taken yet is a waiting row:
// shown from the call itself, its column 13 empty, until it is written and
// settles on its record. The grid holds one row per call key whatever the
// order things come in: a record placed for a key a waiting row holds
// settles that row, and a waiting row is not added for a key a row holds.
//
// User-interface thread only.
class CallGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // At most this many rows are read when the grid is loaded.
  static constexpr int kLoadedRows = kNewestRowsRead;

  enum Column {
    kSequence, kDateTime, kNumber, kLine, kName, kAddress, kCustomerNo, kCallKey, kReceived, kKind, kBuffer,
    kStatus, kMemo, kRecNo, kColumnCount
  };

  explicit CallGridModel(QObject* parent = nullptr);

  // Empties the grid (a restore is to replace the log).
  void clear();
  // Fills the grid with rows read from the log (readNewestRows); the
  // waiting rows stay below them, unless a row read holds their call.
  void setRows(QList<LoggedRow> rows);
  // The row of a logged call: the row that shows its record already (its
  // values taken from row); else the waiting row of its call key, which
  // takes it; else a new row after the last rows, below every row of a
  // smaller record number among them (a call another PC logged before this
  // PC's own, and seen only after it, takes its place in the order the
  // calls were logged; so does a waiting row as it takes its record).
  // added: whether a new row was added.
  int placeRow(const LoggedRow& row, bool* added = nullptr);
  // The row of call row: the row that holds its call key already (a
  // waiting one takes its values again), else a new waiting row after the
  // last rows.
  int placeWaiting(const CallRow& row);
  int waitingRows() const;

  // The row that shows row's record takes its values (its memo as read
  // before unless row brings one); none when no row shows it.
  void refreshRow(const LoggedRow& row);
  // The grid row of record recNo, -1 when none shows it.
  int rowOfRecord(qint64 recNo) const;
  // Grid row row as the pop-up takes it: purpose "D" shows a logged call
  // again (no buffer mark), "C" announces it as a new one.
  CallPopup popup(int row, const QString& purpose) const;

  // The memo of the rows of record recNo, read.
  void setMemo(qint64 recNo, const QString& memo);
  // Its memo could not be read: asked for again when next needed.
  void memoNotRead(qint64 recNo);
  bool memoRead(int row) const;
  // The records of the rows whose memos are still unread.
  QList<qint64> unreadMemos() const;

  // The record of grid row row; 0 outside the rows and for a waiting row.
  qint64 recNo(int row) const;
  // The records of the rows read from the log, in the grid's order.
  QList<qint64> loadedRecords() const;
  // The rows read from the log (waiting ones not among them).
  QList<LoggedRow> loggedRows() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  // A row on show needs the memo of record recNo.
  void memoWanted(qint64 recNo) const;

 private:
  QString cell(int row, int column) const;
  int rowOfKey(const QString& callKey) const;
  int insertRow(int at, LoggedRow row);
  void replaceRow(int at, LoggedRow row);
  int settleInOrder(int row);
  void rowChanged(int row);

  QList<LoggedRow> m_rows;
  // How many rows hold each call key.
  QHash<QString, int> m_keys;
  mutable QSet<qint64> m_memosAskedFor;
};
