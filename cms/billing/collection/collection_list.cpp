/*
 * Turns a month's bill file into the rows and filter counts of one tab, and serves those rows to a
 * grid. loadCollectionTab() opens its tables for a single call, walks the bills once and copies
 * the fields of the listed ones, joined with their members, into plain rows, so the model holds no
 * table open. CollectionTabModel takes the rows through setRows(); display, search and sorting
 * then share cellText() and agree on what a cell says. Sorting moves the rows themselves, so a row
 * number holds only until the next sort() or setRows().
 */
#include "cms/billing/collection/collection_list.h"

#include "foundation/journal/document_marks.h"

#include "cms/billing/field_values.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

using namespace Qt::StringLiterals;

CollectionRow readBill(const dbf::Table& bills) {
  CollectionRow row;
  row.recNo = bills.recNo();
  // Each pair ties a member of the row to its column, so a further text field takes one more pair
  // and no new code. The SLCMS members keep their defaults until readMember() fills them.
  const std::pair<QString CollectionRow::*, const char16_t*> texts[] = {
      {&CollectionRow::BCMS01, u"BCMS01"}, {&CollectionRow::BCMS02, u"BCMS02"}, {&CollectionRow::BCMS06, u"BCMS06"},
      {&CollectionRow::BCMS20, u"BCMS20"}, {&CollectionRow::BCMS21, u"BCMS21"}, {&CollectionRow::BCMS22, u"BCMS22"},
      {&CollectionRow::BCMS23, u"BCMS23"}, {&CollectionRow::BCMS32, u"BCMS32"}, {&CollectionRow::BCMS52, u"BCMS52"},
      {&CollectionRow::BCMS53, u"BCMS53"}, {&CollectionRow::BCMS54, u"BCMS54"}, {&CollectionRow::BCMS55, u"BCMS55"},
      {&CollectionRow::BCMS78, u"BCMS78"}, {&CollectionRow::BCMS79, u"BCMS79"}, {&CollectionRow::BCMS91, u"BCMS91"},
      {&CollectionRow::BCMS92, u"BCMS92"}};
  for (const auto& [member, field] : texts) row.*member = fieldText(bills, field);
  // A charged card bill keeps there the code of what its charge went out
  // under (card_requests.h), which no one reads.
  row.BCMS79 = textWithoutMark(row.BCMS79);
  const std::pair<qint64 CollectionRow::*, const char16_t*> amounts[] = {
      {&CollectionRow::BCMS07, u"BCMS07"}, {&CollectionRow::BCMS13, u"BCMS13"}, {&CollectionRow::BCMS96, u"BCMS96"},
      {&CollectionRow::BCMS97, u"BCMS97"}, {&CollectionRow::BCMS98, u"BCMS98"}};
  for (const auto& [member, field] : amounts) row.*member = fieldAmount(bills, field);
  return row;
}

void readMember(const dbf::Table& members, CollectionRow& row) {
  // Set only once a seek has hit, which tells a bill without a member from one whose member fields
  // are merely blank.
  row.memberFound = true;
  const std::pair<QString CollectionRow::*, const char16_t*> texts[] = {
      {&CollectionRow::SLCMS03, u"SLCMS03"}, {&CollectionRow::SLCMS04, u"SLCMS04"},
      {&CollectionRow::SLCMS06, u"SLCMS06"},
      {&CollectionRow::SLCMS11, u"SLCMS11"}, {&CollectionRow::SLCMS14, u"SLCMS14"},
      {&CollectionRow::SLCMS17, u"SLCMS17"}, {&CollectionRow::SLCMS21, u"SLCMS21"},
      {&CollectionRow::SLCMS42, u"SLCMS42"}, {&CollectionRow::SLCMS43, u"SLCMS43"},
      {&CollectionRow::SLCMS44, u"SLCMS44"}, {&CollectionRow::SLCMS45, u"SLCMS45"},
      {&CollectionRow::SLCMS52, u"SLCMS52"}, {&CollectionRow::SLCMS53, u"SLCMS53"},
      {&CollectionRow::SLCMS61, u"SLCMS61"}, {&CollectionRow::SLCMS63, u"SLCMS63"},
      {&CollectionRow::SLCMS64, u"SLCMS64"}, {&CollectionRow::SLCMS65, u"SLCMS65"},
      {&CollectionRow::SLCMS72, u"SLCMS72"}, {&CollectionRow::SLCMS73, u"SLCMS73"},
      {&CollectionRow::SLCMS74, u"SLCMS74"}, {&CollectionRow::SLCMS75, u"SLCMS75"},
      {&CollectionRow::SLCMS76, u"SLCMS76"}, {&CollectionRow::SLCMS81, u"SLCMS81"},
      {&CollectionRow::SLCMS91, u"SLCMS91"}};
  for (const auto& [member, field] : texts) row.*member = fieldText(members, field);
}

constexpr QRgb kExpiredColour = qRgb(0xAA, 0xE8, 0xF0);

}  // namespace

CollectionTabContents loadCollectionTab(const QString& dataFolder, const QString& month, int tab, int filter) {
  const CollectionTab& definition = collectionTab(tab);
  CollectionTabContents contents;
  // Sized before the first return, so a month without a file still gives one zero per filter to a
  // caller reading the counts by filter index.
  contents.counts.fill(0, definition.filters.size());
  // Only the file name drops the dot (yyyy.mm gives Myyyymm.DBF); the notice key below uses month
  // with its dot.
  const QString period = QString(month).remove(u'.');
  if (!QFileInfo::exists(dataFolder + u"/BILL/M"_s + period + u".DBF"_s)) return contents;

  dbf::Table bills;
  xOpenBillM(dataFolder, bills, false, false, period);
  bills.setOrder(0);
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  dbf::Table notices;
  const bool virtualTab = definition.method == u"2";
  if (virtualTab) {
    xOpenSLTRANS(dataFolder, notices, false, false);
    notices.setOrder(notices.orderOf(u"SLTR10"));
  }
  const CollectionFilter& chosen = definition.filters.at(filter);
  bills.goTop();
  bills.walk([&] {
    // Bills of another method enter neither the counts nor the rows. The branches return true to
    // keep the walk going, since the counts need the whole file even when few rows are listed.
    if (fieldText(bills, u"BCMS51") != definition.method) return true;
    const QString state = fieldText(bills, u"BCMS21");
    const int group = collectionFilterOf(tab, state);
    // Counted before the chosen filter is applied, so the other filters get their numbers in the
    // same pass. A state outside the groups gives a negative index and adds to no count, though a
    // filter with all() set still lists the bill.
    if (group >= 0) ++contents.counts[group];
    if (!chosen.all() && !chosen.states.contains(state)) return true;
    CollectionRow row = readBill(bills);
    // The seek key is padded to a fixed width, 10 here and 20 for BCMS91 in the notice key after
    // the month. On a miss the row is still listed, with memberFound left as it was.
    if (members.seek(xPadRight(row.BCMS01, 10))) readMember(members, row);
    if (virtualTab) row.noticeSent = notices.seek(month + xPadRight(row.BCMS91, 20));
    contents.rows.append(std::move(row));
    return true;
  });
  // The last slot takes the sum of those before it: counts of 4, 3 and 0 put 7 there. The
  // definition must therefore hold at least one filter.
  contents.counts.last() = std::accumulate(contents.counts.begin(), contents.counts.end() - 1, qint64(0));
  return contents;
}

CollectionTabModel::CollectionTabModel(int tab, QObject* parent) : QAbstractTableModel(parent), m_tab(tab) {}

void CollectionTabModel::setRows(QList<CollectionRow> rows) {
  beginResetModel();
  m_rows = std::move(rows);
  m_numbers.resize(m_rows.size());
  // Numbers are given in the order loaded, 1 for the first row, and stay with their bills when
  // sort() reorders the grid. Sorting column 0 thus brings back the file order.
  std::iota(m_numbers.begin(), m_numbers.end(), 1);
  endResetModel();
}

void CollectionTabModel::setManagerMode(bool on) {
  if (m_manager == on) return;
  m_manager = on;
  // The rows stay and only their text changes, so dataChanged is enough; a model reset would cost
  // the view its selection.
  if (!m_rows.isEmpty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString CollectionTabModel::cellText(int row, int column) const {
  // Padded because sort() compares text: unpadded, 10 would come before 2.
  if (column == 0) return xPadLeft(QString::number(m_numbers.at(row)), 4);
  if (column == 1) return QString();
  return collectionTab(m_tab).columns.at(column - 2).cell(m_rows.at(row), m_manager);
}

int CollectionTabModel::findRow(const QString& key, int from) const {
  if (key.isEmpty()) return -1;
  // These are grid column numbers, handed to cellText() without the shift by 2. The key is matched
  // against the text as shown, so the manager mode affects what can be found.
  const QList<int>& columns = collectionTab(m_tab).searchColumns;
  for (int row = std::max(from, 0); row < m_rows.size(); ++row)
    for (const int column : columns)
      if (cellText(row, column).contains(key)) return row;
  return -1;
}

int CollectionTabModel::rowOfRecord(qint64 recNo) const {
  for (int row = 0; row < m_rows.size(); ++row)
    if (m_rows[row].recNo == recNo) return row;
  return -1;
}

int CollectionTabModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int CollectionTabModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(collectionTab(m_tab).columns.size()) + 2;
}

QVariant CollectionTabModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const CollectionRow& row = m_rows.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return cellText(index.row(), index.column());
    case Qt::CheckStateRole:
      // A checked box means the bill is left out, not that it is included.
      if (index.column() == 1 && hasExclusionTick(row)) return isExcluded(row) ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == 0 || (index.column() >= 2 && collectionTab(m_tab).columns[index.column() - 2].rightAligned))
        return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      if (isExpiredRow(row)) return QBrush(QColor(kExpiredColour));
      return {};
    default:
      return {};
  }
}

QVariant CollectionTabModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (section == 0) return u"순번"_s;
  if (section == 1) return u"제외"_s;
  return collectionTab(m_tab).columns.value(section - 2).heading;
}

Qt::ItemFlags CollectionTabModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 1 && hasExclusionTick(m_rows.at(index.row())))
    flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool CollectionTabModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 1 || role != Qt::CheckStateRole || !exclusionWriter) return false;
  CollectionRow& row = m_rows[index.row()];
  if (!hasExclusionTick(row)) return false;
  const bool excluded = value.toInt() == Qt::Checked;
  // The writer runs first and the row changes only on its success, so the grid does not show a
  // tick that was not stored. The writer holds a reference into m_rows and must not replace the
  // rows during the call.
  if (!exclusionWriter(row, excluded)) return false;
  row.BCMS20 = excluded ? u"0"_s : u"1"_s;
  emit dataChanged(index, index);
  return true;
}

void CollectionTabModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= columnCount()) return;
  emit layoutAboutToBeChanged();
  QList<int> positions(m_rows.size());
  std::iota(positions.begin(), positions.end(), 0);
  QStringList keys;
  keys.reserve(m_rows.size());
  for (int row = 0; row < m_rows.size(); ++row) keys.append(cellText(row, column));
  // Descending swaps the operands instead of negating the result, which keeps the comparison
  // strict for equal keys. With the stable sort, rows with equal text stay in their previous order
  // in both directions.
  std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
    return order == Qt::AscendingOrder ? keys[a] < keys[b] : keys[b] < keys[a];
  });
  QList<CollectionRow> rows;
  QList<int> numbers;
  for (const int position : positions) {
    rows.append(m_rows[position]);
    numbers.append(m_numbers[position]);
  }
  m_rows = std::move(rows);
  m_numbers = std::move(numbers);
  emit layoutChanged();
}
