#include "callmark/window/call_grid_model.h"

#include "callmark/calls/blank_call_rows.h"
#include "office/agency/record_keys.h"
#include "platform/failure.h"

#include <QColor>

#include <algorithm>
#include <memory>

namespace {

constexpr int kCachedRows = 200;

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

CallGridModel::CallGridModel(QObject* parent) : QAbstractTableModel(parent), m_cells(kCachedRows) {}

void CallGridModel::open(const QString& folder, const QString& fileName) {
  beginResetModel();
  m_recNos.clear();
  m_cells.clear();
  m_cursor.close();
  m_cursor.setFolder(folder);
  m_cursor.setTableName(fileName);
  endResetModel();
  m_cursor.open();
  selectTag(m_cursor, QStringLiteral("CIDDATE"));
}

void CallGridModel::reopen() {
  m_cursor.close();
  m_cursor.open();
  selectTag(m_cursor, QStringLiteral("CIDDATE"));
}

void CallGridModel::close() {
  beginResetModel();
  m_recNos.clear();
  m_waiting.clear();
  m_cells.clear();
  m_cursor.close();
  endResetModel();
}

int CallGridModel::reload() {
  QList<qint64> newest;
  m_cursor.goBottom();
  while (!m_cursor.eof() && newest.size() < kLoadedRows) {
    if (!isBlankCallRow(m_cursor)) newest.append(m_cursor.recNo());
    m_cursor.skip(-1);
    if (m_cursor.bof()) break;
  }
  std::reverse(newest.begin(), newest.end());
  beginResetModel();
  m_recNos = newest;
  m_waiting.clear();
  m_cells.clear();
  endResetModel();
  return int(m_recNos.size());
}

int CallGridModel::appendRecord(qint64 recNo) {
  int row = int(m_recNos.size());
  while (row > 0 && m_recNos[row - 1] > recNo) --row;
  beginInsertRows(QModelIndex(), row, row);
  m_recNos.insert(row, recNo);
  // The cells kept are by grid row, and their sequence numbers moved.
  if (row + 1 < m_recNos.size()) m_cells.clear();
  endInsertRows();
  if (row + 1 < m_recNos.size()) emit dataChanged(index(row + 1, kSequence), index(int(m_recNos.size()) - 1, kSequence));
  return row;
}

void CallGridModel::refreshRecord(qint64 recNo) {
  if (const int row = rowOfRecord(recNo); row >= 0) refreshRow(row);
}

int CallGridModel::rowOfRecord(qint64 recNo) const {
  const int first = std::max(0, int(m_recNos.size()) - kRecentRows);
  for (int row = int(m_recNos.size()) - 1; row >= first; --row)
    if (m_recNos[row] == recNo) return row;
  return -1;
}

int CallGridModel::waitingRow(const QString& callKey) const {
  for (int row = int(m_recNos.size()) - 1; row >= 0; --row)
    if (m_recNos[row] < 0 && m_waiting.value(m_recNos[row]).value(kCallKey) == callKey) return row;
  return -1;
}

void CallGridModel::refreshRow(int row) {
  if (row < 0 || row >= m_recNos.size() || m_recNos[row] <= 0) return;
  m_cells.insert(row, new QStringList(readCells(row)));
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

int CallGridModel::appendWaiting(const CallRow& call) {
  const qint64 id = -++m_waitingIds;
  const QString address = call.caller.Address1.trimmed() + u' ' + call.caller.Address2.trimmed();
  m_waiting.insert(id, {QString(), call.dateTimeText, call.displayedNumber.trimmed(), call.lineLabel.trimmed(),
                        call.caller.Name.trimmed(), address.trimmed(), call.caller.CustomerNo.trimmed(),
                        call.callKey.trimmed(), call.received.trimmed(), call.caller.Mode, call.bufferMark,
                        call.status, call.memo, QString()});
  const int row = int(m_recNos.size());
  beginInsertRows(QModelIndex(), row, row);
  m_recNos.append(id);
  endInsertRows();
  return row;
}

bool CallGridModel::settle(const QString& callKey, qint64 recNo) {
  for (int row = int(m_recNos.size()) - 1; row >= 0; --row) {
    const qint64 id = m_recNos[row];
    if (id > 0 || m_waiting.value(id).value(kCallKey) != callKey) continue;
    m_waiting.remove(id);
    if (recNo > 0) {
      m_recNos[row] = recNo;
      refreshRow(row);
      return true;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_recNos.removeAt(row);
    m_cells.clear();
    endRemoveRows();
    if (row < m_recNos.size()) emit dataChanged(index(row, kSequence), index(int(m_recNos.size()) - 1, kSequence));
    return true;
  }
  return false;
}

CallPopup CallGridModel::popup(int row, const QString& purpose) const {
  const QStringList& fields = cells(row);
  CallPopup call;
  call.purpose = purpose;
  call.memo = fields.at(kMemo);
  call.dateTimeText = fields.at(kDateTime);
  call.number = fields.at(kNumber);
  if (purpose != u"D") call.bufferMark = fields.at(kBuffer);
  call.status = fields.at(kStatus);
  call.customerNo = fields.at(kCustomerNo);
  call.kind = fields.at(kKind);
  call.lineLabel = fields.at(kLine);
  call.callKey = fields.at(kCallKey);
  call.name = fields.at(kName);
  call.displayedNumber = fields.at(kNumber);
  call.address = fields.at(kAddress);
  return call;
}

qint64 CallGridModel::recNo(int row) const {
  return row >= 0 && row < m_recNos.size() ? std::max<qint64>(m_recNos[row], 0) : 0;
}

int CallGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_recNos.size()); }

int CallGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

const QStringList& CallGridModel::cells(int row) const {
  if (const QStringList* kept = m_cells.object(row)) return *kept;
  auto read = std::make_unique<QStringList>();
  try {
    *read = readCells(row);
  } catch (const Failure&) {
    // A row that cannot be read while painting shows empty, and is read
    // again when it is painted next: kept empty, it would stay so once the
    // data folder is back. The next command that reads the log reports the
    // failure.
    static const QStringList unread(kColumnCount);
    return unread;
  }
  m_cells.insert(row, read.release());
  return *m_cells.object(row);
}

QStringList CallGridModel::readCells(int row) const {
  const QString sequence = QStringLiteral("%1").arg(row + 1, 4);
  if (m_recNos[row] <= 0) {
    QStringList waiting = m_waiting.value(m_recNos[row], QStringList(kColumnCount));
    waiting[kSequence] = sequence;
    return waiting;
  }
  m_cursor.go(m_recNos[row]);
  return {sequence,
          m_cursor.text(u"CIDDATE") + u' ' + m_cursor.text(u"CIDTIME"),
          trimmed(m_cursor, u"CIDTELE"),
          trimmed(m_cursor, u"CIDLINE"),
          trimmed(m_cursor, u"CIDNAME"),
          trimmed(m_cursor, u"CIDADDR"),
          trimmed(m_cursor, u"CIDSERI"),
          trimmed(m_cursor, u"CIDSNUM"),
          trimmed(m_cursor, u"CIDDATA"),
          m_cursor.text(u"CIDMODE"),
          m_cursor.text(u"CIDBUFF"),
          m_cursor.text(u"CIDSTAT"),
          m_cursor.text(u"CIDMEMO"),
          QString::number(m_recNos[row])};
}

QVariant CallGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_recNos.size() || index.column() >= kColumnCount) return {};
  switch (role) {
    case Qt::DisplayRole:
      return cells(index.row()).at(index.column());
    case Qt::BackgroundRole:
      if (index.column() == kDateTime && cells(index.row()).at(kBuffer) == u"B") return QColor(Qt::yellow);
      if (index.column() == kLine && cells(index.row()).at(kStatus) == u"S") return QColor(Qt::green);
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
