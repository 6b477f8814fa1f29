#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dbf {
class Table;
}

// The sender's address list: numbered rows of an address and a name.

struct MailRow {
  int number = 0;  // from 1
  QString address;
  QString name;
};

// Called before each row of a table with its number (from 1) and the
// number of rows; false stops the walk.
using MailRowProgress = std::function<bool(qint64 row, qint64 rows)>;

// Mode "A": the rows of table, in its order and under its filter from its
// first row, whose field addressField holds "@": the address and the name
// (nameField) as stored, trimmed. The table's cursor is put back on the row
// it stood on. A walk stopped by progress gives the rows taken so far.
// Throws Failure(NotFound) naming a field the table lacks, and the engine's
// Failure while reading.
QList<MailRow> mailRowsOfTable(dbf::Table& table, const QString& nameField, const QString& addressField,
                               const MailRowProgress& progress = {});

// The rows of a sheet (sheet_reader.h): of each sheet row, the first cell
// holding "@" is the address and the cell right of it the name, so a sheet
// of address and name and one that starts with a number column (as the
// export writes it) both read; rows without "@" are left out. A row whose
// address or name CP949 cannot hold is left out too, and refused, when
// given, gets a line naming its sheet row and the character ("3행: ...").
QList<MailRow> mailRowsOfSheet(const QList<QStringList>& sheet, QStringList* refused = nullptr);

// The sheet the export writes: a title row " 순번", "이메일", "이름", then
// every row up to the last one holding an address or a name.
QList<QStringList> mailSheetOf(const QList<MailRow>& rows);

// The name the export proposes: "MAIL-" + today as "-YY-MM-DD" + ".xlsx",
// so the name holds two dashes in a row ("MAIL--24-03-05.xlsx").
QString mailExportFileName(const QDate& today);

// The grid model over the list: column 0 " 순번" (the row number,
// right-aligned in 5, read-only), column 1 "이메일", column 2 "이름". It
// always has at least kNumberedRows rows; a longer list has one row an
// entry. Addresses and names are edited in place; a text CP949 cannot hold
// is refused (refused() tells why).
class MailAddressList : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kNumberedRows = 998;

  explicit MailAddressList(QObject* parent = nullptr);

  // Replaces the list: row n of the grid holds rows[n - 1], the rest are
  // empty. The numbers of rows are ignored.
  void setRows(const QList<MailRow>& rows);
  // Every row of the grid, numbered, empty ones included.
  QList<MailRow> rows() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void refused(const QString& message);

 private:
  QList<MailRow> m_rows;
};
