/*
 * Keeps the call grid's rows in memory and serves them to the view, logged rows and waiting rows
 * in one list. A record number of 0 marks a waiting row; placeRow() later gives it its record and
 * moves it into record order. m_keys counts the rows per call key and must change with every
 * change to m_rows, as the key lookups rely on it. Memos are fetched on demand: cell() asks
 * through memoWanted(), and setMemo() or memoNotRead() answers.
 */
#include "callmark/window/call_grid_model.h"

#include <QColor>

#include <algorithm>
#include <utility>

namespace {

// The titles stand in the order of the Column enum, which indexes them in headerData(); a new
// column needs its title at the same place.
const QStringList& headers() {
  static const QStringList titles{
      QStringLiteral("순번"),     QStringLiteral("수신일시"), QStringLiteral("전화번호"), QStringLiteral("회선"),
      QStringLiteral("고객명"),   QStringLiteral("고객주소"), QStringLiteral("고객번호"), QStringLiteral("cid일련번호"),
      QStringLiteral("수신번호"), QStringLiteral("C"),        QStringLiteral("B"),        QStringLiteral("S"),
      QStringLiteral("메모"),     QStringLiteral("위치")};
  return titles;
}

// A call kept on this PC as its waiting row shows it.
LoggedRow waitingRowOf(const CallRow& call) {
  LoggedRow row;
  row.dateTime = call.dateTimeText;
  row.number = call.displayedNumber.trimmed();
  row.line = call.lineLabel.trimmed();
  row.name = call.caller.Name.trimmed();
  row.address = joinedAddress(call.caller).trimmed();
  row.customerNo = call.caller.CustomerNo.trimmed();
  row.callKey = call.callKey.trimmed();
  row.received = call.received.trimmed();
  row.kind = call.caller.Mode;
  row.buffer = call.bufferMark;
  row.status = call.status;
  row.memo = call.memo;
  // The memo came with the call, so cell() has nothing to ask the log for. The record number is
  // not set here, which leaves the row a waiting one.
  row.memoRead = true;
  return row;
}

}  // namespace

CallGridModel::CallGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CallGridModel::clear() {
  beginResetModel();
  m_rows.clear();
  m_keys.clear();
  m_memosAskedFor.clear();
  endResetModel();
}

void CallGridModel::setRows(QList<LoggedRow> rows) {
  beginResetModel();
  // The waiting rows are copied out first, because the assignment below drops the old list.
  QList<LoggedRow> waiting;
  for (const LoggedRow& row : std::as_const(m_rows))
    if (row.recNo == 0) waiting.append(row);
  m_rows = std::move(rows);
  m_keys.clear();
  // Requests still under way are forgotten too, so an unread memo among the new rows is asked for
  // afresh.
  m_memosAskedFor.clear();
  for (const LoggedRow& row : std::as_const(m_rows)) ++m_keys[row.callKey];
  for (LoggedRow& row : waiting) {
    // The keys of the rows read are counted by now, so a waiting call that the log has taken
    // meanwhile is dropped here instead of showing twice.
    if (m_keys.contains(row.callKey)) continue;
    ++m_keys[row.callKey];
    m_rows.append(std::move(row));
  }
  endResetModel();
}

int CallGridModel::placeRow(const LoggedRow& row, bool* added) {
  if (added) *added = false;
  // The record is looked up before the key: a record on show is refreshed where it stands and
  // keeps its place.
  if (const int shown = rowOfRecord(row.recNo); shown >= 0) {
    refreshRow(row);
    return shown;
  }
  // A row that has a record already is not taken over, even with the same call key; the new record
  // then gets a row of its own.
  if (const int waiting = rowOfKey(row.callKey); waiting >= 0 && m_rows[waiting].recNo == 0) {
    replaceRow(waiting, row);
    return settleInOrder(waiting);
  }
  if (added) *added = true;
  // Walks up from the end past larger records: with records 5, 7 and 9 on show, record 6 goes to
  // index 1. A waiting row's 0 stops the walk, so the new row lands below it.
  int at = int(m_rows.size());
  while (at > 0 && m_rows[at - 1].recNo > row.recNo) --at;
  return insertRow(at, row);
}

int CallGridModel::placeWaiting(const CallRow& call) {
  LoggedRow row = waitingRowOf(call);
  // If the key's row is a logged one, it stays as it is, since the log's values outrank those of
  // the kept call.
  if (const int shown = rowOfKey(row.callKey); shown >= 0) {
    // A waiting row takes what was found out since (its caller).
    if (m_rows[shown].recNo == 0) replaceRow(shown, std::move(row));
    return shown;
  }
  return insertRow(int(m_rows.size()), std::move(row));
}

int CallGridModel::insertRow(int at, LoggedRow row) {
  beginInsertRows(QModelIndex(), at, at);
  ++m_keys[row.callKey];
  m_rows.insert(at, std::move(row));
  endInsertRows();
  // The sequence numbers below it moved.
  if (at + 1 < m_rows.size()) emit dataChanged(index(at + 1, kSequence), index(int(m_rows.size()) - 1, kSequence));
  return at;
}

void CallGridModel::replaceRow(int at, LoggedRow row) {
  // This refers to the key inside the row itself, so the counts must be settled before the row is
  // overwritten. A count that reaches 0 is removed, because the lookups take a key's mere presence
  // to mean that a row holds it.
  const QString& before = m_rows[at].callKey;
  if (row.callKey != before) {
    if (int& rows = m_keys[before]; --rows == 0) m_keys.remove(before);
    ++m_keys[row.callKey];
  }
  m_rows[at] = std::move(row);
  rowChanged(at);
}

// A waiting row that took its record goes below the rows of smaller
// records placed after it while it waited (another PC's calls the log took
// first), up to the next row still waiting.
int CallGridModel::settleInOrder(int row) {
  // With records 10, 8, 9 and row 0 just settled, the row moves to index 2. With 10, 8, a waiting
  // row and 9 it stops at index 1, above the waiting row.
  int to = row;
  while (to + 1 < m_rows.size() && m_rows[to + 1].recNo > 0 && m_rows[to + 1].recNo < m_rows[row].recNo) ++to;
  if (to == row) return row;
  // Qt wants the destination as the row to insert before, counted before the move, hence to + 1,
  // while QList::move() takes the final index. Qt refuses a move onto the row's own place, so that
  // case has returned above.
  beginMoveRows(QModelIndex(), row, row, QModelIndex(), to + 1);
  m_rows.move(row, to);
  endMoveRows();
  // The rows between the two places each shifted by one, so their sequence numbers are repainted.
  emit dataChanged(index(row, kSequence), index(to, kSequence));
  return to;
}

void CallGridModel::rowChanged(int row) { emit dataChanged(index(row, 0), index(row, kColumnCount - 1)); }

int CallGridModel::waitingRows() const {
  return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const LoggedRow& row) { return row.recNo == 0; }));
}

int CallGridModel::rowOfKey(const QString& callKey) const {
  // The hash spares the scan for a key no row holds. An empty key matches nothing, so calls
  // without a key are not taken for one another.
  if (callKey.isEmpty() || !m_keys.contains(callKey)) return -1;
  // Searched from the end, where the newest calls stand; of several rows with the key, the lowest
  // is found.
  for (int row = int(m_rows.size()) - 1; row >= 0; --row)
    if (m_rows[row].callKey == callKey) return row;
  return -1;
}

void CallGridModel::refreshRow(const LoggedRow& row) {
  const int at = rowOfRecord(row.recNo);
  if (at < 0) return;
  LoggedRow fresh = row;
  // A row that comes without its memo keeps the one shown before, so a refresh neither blanks the
  // cell nor reads the memo again.
  if (!fresh.memoRead) {
    fresh.memo = m_rows[at].memo;
    fresh.memoRead = m_rows[at].memoRead;
  }
  replaceRow(at, std::move(fresh));
}

int CallGridModel::rowOfRecord(qint64 recNo) const {
  // Without this test, 0 would match the first waiting row met.
  if (recNo <= 0) return -1;
  for (int row = int(m_rows.size()) - 1; row >= 0; --row)
    if (m_rows[row].recNo == recNo) return row;
  return -1;
}

void CallGridModel::setMemo(qint64 recNo, const QString& memo) {
  // The request is closed even when the row has gone, so the record can be asked for again if it
  // returns to the grid.
  m_memosAskedFor.remove(recNo);
  const int at = rowOfRecord(recNo);
  if (at < 0) return;
  m_rows[at].memo = memo;
  m_rows[at].memoRead = true;
  emit dataChanged(index(at, kMemo), index(at, kMemo));
}

void CallGridModel::memoNotRead(qint64 recNo) { m_memosAskedFor.remove(recNo); }

// A row outside the grid counts as read, so a caller has no memo to wait for.
bool CallGridModel::memoRead(int row) const { return row < 0 || row >= m_rows.size() || m_rows[row].memoRead; }

QList<qint64> CallGridModel::unreadMemos() const {
  QList<qint64> unread;
  for (const LoggedRow& row : m_rows)
    if (!row.memoRead && row.recNo > 0) unread.append(row.recNo);
  return unread;
}

QString CallGridModel::cell(int row, int column) const {
  const LoggedRow& shown = m_rows[row];
  switch (column) {
    case kSequence:
      // Computed from the position and padded to four places, which is why inserting or moving
      // rows has to signal this column.
      return QStringLiteral("%1").arg(row + 1, 4);
    case kDateTime:
      return shown.dateTime;
    case kNumber:
      return shown.number;
    case kLine:
      return shown.line;
    case kName:
      return shown.name;
    case kAddress:
      return shown.address;
    case kCustomerNo:
      return shown.customerNo;
    case kCallKey:
      return shown.callKey;
    case kReceived:
      return shown.received;
    case kKind:
      return shown.kind;
    case kBuffer:
      return shown.buffer;
    case kStatus:
      return shown.status;
    case kMemo:
      // The view calls this while painting, so the request is noted before the signal goes out;
      // repaints until the answer comes do not ask again. Waiting rows have no record to ask by.
      if (!shown.memoRead && shown.recNo > 0 && !m_memosAskedFor.contains(shown.recNo)) {
        m_memosAskedFor.insert(shown.recNo);
        emit memoWanted(shown.recNo);
      }
      return shown.memo;
    case kRecNo:
      return shown.recNo > 0 ? QString::number(shown.recNo) : QString();
    default:
      return QString();
  }
}

CallPopup CallGridModel::popup(int row, const QString& purpose) const {
  CallPopup call;
  call.purpose = purpose;
  // Going through cell() also requests a memo not read yet; the pop-up gets it empty until then.
  call.memo = cell(row, kMemo);
  // Until its memo is read, an empty one says nothing of the caller.
  call.callerNotLookedUp = !memoRead(row);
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

// Waiting rows are left out, as they have no record number.
QList<qint64> CallGridModel::loadedRecords() const {
  QList<qint64> records;
  for (const LoggedRow& row : m_rows)
    if (row.recNo > 0) records.append(row.recNo);
  return records;
}

QList<LoggedRow> CallGridModel::loggedRows() const {
  QList<LoggedRow> rows;
  for (const LoggedRow& row : m_rows)
    if (row.recNo > 0) rows.append(row);
  return rows;
}

// The table is flat: an index passed as parent has no children, as Qt expects of table models.
int CallGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int CallGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CallGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= kColumnCount) return {};
  const LoggedRow& row = m_rows[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return cell(index.row(), index.column());
    case Qt::BackgroundRole:
      // The date cell turns yellow for buffer mark "B" and the line cell green for status "S";
      // other cells keep the view's own background.
      if (index.column() == kDateTime && row.buffer == u"B") return QColor(Qt::yellow);
      if (index.column() == kLine && row.status == u"S") return QColor(Qt::green);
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
