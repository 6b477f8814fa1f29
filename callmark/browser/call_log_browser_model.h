#pragma once

#include "platform/dbf/table.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QMap>
#include <QStringList>

// The grid of the call-log browser: every call of both call logs, the
// archive SLCID.DBF first, then the current log SLCIDT.DBF, each in the
// order of tag CIDDATE (date and time), at most kMaxRows rows in all
// (archive rows first, so a full archive leaves no room for the current
// log). Its 14 columns are the browser's ("순번" ... "자료위치"); column "T"
// names a row's log ("D" archive, "T" current) and "자료위치" its record.
//
// The grid is a snapshot taken by load(): it counts the rows of both logs
// there and then, and reads a row only when a view asks for it, by its
// place in the tag (the index counts its entries, so finding a place costs
// no scan). About a screenful of rows is kept; a log of any size is never
// loaded. A row the browser deletes keeps its place, painted red, until
// the next load().
//
// The model reads through two cursors of its own, opened shared, so the
// commands' cursors never move under the view. Failures: load() throws
// Failure; the calls a view makes while painting never throw, and a row
// the engine fails to read shows empty. User-interface thread only.
class CallLogBrowserModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kMaxRows = 200'000;

  enum Column {
    kSequence, kDateTime, kNumber, kLine, kCustomerNo, kName, kAddress, kReceived, kCallKey, kKind, kBuffer,
    kStatus, kSource, kRecNo, kColumnCount
  };

  explicit CallLogBrowserModel(QObject* parent = nullptr);

  // Opens both logs in dataFolder (xOpenSLCID, xOpenSLCIDT) and counts
  // their rows afresh; deletion marks are dropped.
  void load(const QString& dataFolder);
  void close();

  int archiveRows() const { return m_archiveRows; }

  // The log ("D" or "T") and the record number of row; empty and 0 when
  // the row cannot be read.
  QString source(int row) const;
  qint64 recNo(int row) const;

  // Record recNo of row has been deleted: the row stays where it is, its
  // number and telephone cells red.
  void markDeleted(int row, qint64 recNo);
  bool isDeleted(int row) const { return m_deleted.contains(row); }
  // Reads row again from its log.
  void refreshRow(int row);

  // How many rows have been read from the logs since load().
  qint64 rowsRead() const { return m_rowsRead; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const QStringList& cells(int row) const;
  // Puts the cursor of row's log on the row's record.
  dbf::Table& moveTo(int row) const;
  QStringList readCells(const dbf::Table& log, int row, bool archive) const;

  mutable dbf::Table m_archive;  // SLCID.DBF
  mutable dbf::Table m_current;  // SLCIDT.DBF
  int m_archiveRows = 0;
  int m_currentRows = 0;
  // The rows deleted since load(), with their records: the rows after them
  // in the same log stand one place further up in its tag.
  QMap<int, qint64> m_deleted;
  mutable QCache<int, QStringList> m_cells;
  mutable qint64 m_rowsRead = 0;
};
