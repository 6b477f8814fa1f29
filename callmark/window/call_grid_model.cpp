#include "callmark/window/call_grid_model.h"

#include "callmark/calls/blank_call_rows.h"
#include "callmark/calls/call_log_open.h"
#include "platform/failure.h"

#include <QColor>

#include <algorithm>
#include <utility>

namespace {

const QStringList& headers() {
  static const QStringList titles{
      QStringLiteral("순번"),     QStringLiteral("수신일시"), QStringLiteral("전화번호"), QStringLiteral("회선"),
      QStringLiteral("고객명"),   QStringLiteral("고객주소"), QStringLiteral("고객번호"), QStringLiteral("cid일련번호"),
      QStringLiteral("수신번호"), QStringLiteral("C"),        QStringLiteral("B"),        QStringLiteral("S"),
      QStringLiteral("메모"),     QStringLiteral("위치")};
  return titles;
}

QString trimmed(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

}  // namespace

CallGridModel::CallGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CallGridModel::open(const QString& folder, const QString& fileName) {
  beginResetModel();
  m_rows.clear();
  m_keys.clear();
  m_cursor.close();
  m_cursor.setFolder(folder);
  m_cursor.setTableName(fileName);
  endResetModel();
  reopenCallLogIndexed(m_cursor);
}

void CallGridModel::reopen() { reopenCallLogIndexed(m_cursor); }

void CallGridModel::close() {
  beginResetModel();
  m_rows.clear();
  m_keys.clear();
  m_cursor.close();
  endResetModel();
}

QList<CallGridModel::Row> CallGridModel::readNewest(dbf::Table& log, const std::function<bool()>& stopped) {
  // The newest rows in the order the log took them, as the poll adds them:
  // a call stamped by another PC's clock, which may be off, keeps its place
  // after a reload.
  QList<Row> newest;
  for (qint64 end = log.recordCount(); end > 0 && newest.size() < kLoadedRows && !(stopped && stopped());) {
    const qint64 begin = std::max<qint64>(1, end - (kLoadedRows - newest.size()) + 1);
    QList<qint64> numbers;
    for (qint64 recNo = begin; recNo <= end; ++recNo) numbers.append(recNo);
    QList<Row> run;
    log.visitRows(numbers, [&] {
      if (!log.isDeleted() && !isBlankCallRow(log)) run.append(rowAtCursor(log));
    });
    newest = run + newest;
    end = begin - 1;
  }
  return newest;
}

int CallGridModel::reload() {
  setRows(readNewest(m_cursor));
  return int(m_rows.size());
}

void CallGridModel::setRows(QList<Row> rows) {
  beginResetModel();
  m_rows = std::move(rows);
  m_keys.clear();
  for (const Row& row : std::as_const(m_rows)) ++m_keys[row.cells[kCallKey]];
  endResetModel();
}

CallGridModel::Row CallGridModel::rowAtCursor(const dbf::Table& cursor) {
  Row row;
  row.recNo = cursor.recNo();
  row.cells = {QString(),
               cursor.text(u"CIDDATE") + u' ' + cursor.text(u"CIDTIME"),
               trimmed(cursor, u"CIDTELE"),
               trimmed(cursor, u"CIDLINE"),
               trimmed(cursor, u"CIDNAME"),
               trimmed(cursor, u"CIDADDR"),
               trimmed(cursor, u"CIDSERI"),
               trimmed(cursor, u"CIDSNUM"),
               trimmed(cursor, u"CIDDATA"),
               cursor.text(u"CIDMODE"),
               cursor.text(u"CIDBUFF"),
               cursor.text(u"CIDSTAT"),
               QString(),
               QString()};
  return row;
}

int CallGridModel::placeRecord(qint64 recNo, bool* added) {
  if (added) *added = false;
  if (const int shown = rowOfRecord(recNo); shown >= 0) return shown;
  m_cursor.go(recNo);
  Row read = rowAtCursor(m_cursor);
  if (const int waiting = rowOfKey(read.cells[kCallKey]); waiting >= 0 && m_rows[waiting].recNo == 0) {
    m_rows[waiting] = std::move(read);
    emit dataChanged(index(waiting, 0), index(waiting, kColumnCount - 1));
    return waiting;
  }
  if (added) *added = true;
  int at = int(m_rows.size());
  while (at > 0 && m_rows[at - 1].recNo > recNo) --at;
  return insertRow(at, std::move(read));
}

int CallGridModel::placeWaiting(const CallRow& call) {
  const QString key = call.callKey.trimmed();
  if (const int shown = rowOfKey(key); shown >= 0) return shown;
  const QString address = call.caller.Address1.trimmed() + u' ' + call.caller.Address2.trimmed();
  Row row;
  row.cells = {QString(), call.dateTimeText, call.displayedNumber.trimmed(), call.lineLabel.trimmed(),
               call.caller.Name.trimmed(), address.trimmed(), call.caller.CustomerNo.trimmed(), key,
               call.received.trimmed(), call.caller.Mode, call.bufferMark, call.status, call.memo, QString()};
  row.memoRead = true;
  return insertRow(int(m_rows.size()), std::move(row));
}

int CallGridModel::insertRow(int at, Row row) {
  beginInsertRows(QModelIndex(), at, at);
  ++m_keys[row.cells[kCallKey]];
  m_rows.insert(at, std::move(row));
  endInsertRows();
  // The sequence numbers below it moved.
  if (at + 1 < m_rows.size()) emit dataChanged(index(at + 1, kSequence), index(int(m_rows.size()) - 1, kSequence));
  return at;
}

int CallGridModel::waitingRows() const {
  return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return row.recNo == 0; }));
}

int CallGridModel::rowOfKey(const QString& callKey) const {
  if (callKey.isEmpty() || !m_keys.contains(callKey)) return -1;
  for (int row = int(m_rows.size()) - 1; row >= 0; --row)
    if (m_rows[row].cells[kCallKey] == callKey) return row;
  return -1;
}

void CallGridModel::refreshRecord(qint64 recNo) {
  if (const int row = rowOfRecord(recNo); row >= 0) refreshRow(row);
}

int CallGridModel::rowOfRecord(qint64 recNo) const {
  if (recNo <= 0) return -1;
  for (int row = int(m_rows.size()) - 1; row >= 0; --row)
    if (m_rows[row].recNo == recNo) return row;
  return -1;
}

void CallGridModel::refreshRow(int row) {
  if (row < 0 || row >= m_rows.size() || m_rows[row].recNo <= 0) return;
  m_cursor.go(m_rows[row].recNo);
  Row read = rowAtCursor(m_cursor);
  const QString& before = m_rows[row].cells[kCallKey];
  if (read.cells[kCallKey] != before) {
    if (int& rows = m_keys[before]; --rows == 0) m_keys.remove(before);
    ++m_keys[read.cells[kCallKey]];
  }
  m_rows[row] = std::move(read);
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void CallGridModel::readMemo(int row) const {
  Row& shown = m_rows[row];
  if (shown.memoRead) return;
  try {
    m_cursor.go(shown.recNo);
    shown.cells[kMemo] = m_cursor.text(u"CIDMEMO");
    shown.memoRead = true;
  } catch (const Failure&) {
    // Shown empty, and read again when it is shown next: kept empty, it
    // would stay so once the data folder is back. The next command that
    // reads the log reports the failure.
  }
}

QString CallGridModel::cell(int row, int column) const {
  switch (column) {
    case kSequence:
      return QStringLiteral("%1").arg(row + 1, 4);
    case kRecNo:
      return m_rows[row].recNo > 0 ? QString::number(m_rows[row].recNo) : QString();
    case kMemo:
      readMemo(row);
      return m_rows[row].cells[kMemo];
    default:
      return m_rows[row].cells[column];
  }
}

CallPopup CallGridModel::popup(int row, const QString& purpose) const {
  CallPopup call;
  call.purpose = purpose;
  call.memo = cell(row, kMemo);
  call.dateTimeText = cell(row, kDateTime);
  call.number = cell(row, kNumber);
  if (purpose != u"D") call.bufferMark = cell(row, kBuffer);
  call.status = cell(row, kStatus);
  call.customerNo = cell(row, kCustomerNo);
  call.kind = cell(row, kKind);
  call.lineLabel = cell(row, kLine);
  call.callKey = cell(row, kCallKey);
  call.name = cell(row, kName);
  call.displayedNumber = cell(row, kNumber);
  call.address = cell(row, kAddress);
  return call;
}

qint64 CallGridModel::recNo(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].recNo : 0; }

QList<qint64> CallGridModel::loadedRecords() const {
  QList<qint64> records;
  for (const Row& row : m_rows)
    if (row.recNo > 0) records.append(row.recNo);
  return records;
}

int CallGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int CallGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CallGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= kColumnCount) return {};
  const QStringList& cells = m_rows[index.row()].cells;
  switch (role) {
    case Qt::DisplayRole:
      return cell(index.row(), index.column());
    case Qt::BackgroundRole:
      if (index.column() == kDateTime && cells.at(kBuffer) == u"B") return QColor(Qt::yellow);
      if (index.column() == kLine && cells.at(kStatus) == u"S") return QColor(Qt::green);
      return {};
    case Qt::TextAlignmentRole:
      return index.column() == kSequence || index.column() == kRecNo ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant CallGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return headers().at(section);
}
