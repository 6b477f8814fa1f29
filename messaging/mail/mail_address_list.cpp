/*
 * Collects mail recipients from a database table or a sheet, holds them for a grid, and lays them
 * out again for export. Both readers look for "@" to find an address and number the rows they keep
 * from 1. MailAddressList pads the list with empty rows so that there is room to type, and
 * mailSheetOf() cuts such trailing rows off again. Text that CP949 cannot hold is turned away both
 * when a sheet is read and when a cell is edited.
 */
#include "messaging/mail/mail_address_list.h"

#include "foundation/routines/text_routines.h"
#include "foundation/tables/row_keeper.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "platform/text/unencodable_character.h"

namespace {

// Run for both fields before the walk, so a wrong field name fails with a message naming table and
// field before the cursor moves.
void checkField(const dbf::Table& table, const QString& field) {
  if (table.fieldIndex(field) < 0)
    throw Failure(Failure::Kind::NotFound, QStringLiteral("%1 에 %2 필드가 없습니다.").arg(table.tableName(), field));
}

QString unencodableMessage(const QString& text) {
  return QStringLiteral("'%1'은(는) 쓸 수 없는 글자입니다.").arg(cp949::firstUnencodableCharacter(text));
}

}  // namespace

// Numbers count the rows taken, not the table's rows: if the table's rows 2 and 5 hold "@", they
// become 1 and 2. The table is walked with its own cursor, which is why a RowKeeper stands guard
// over the position for the length of the call.
QList<MailRow> mailRowsOfTable(dbf::Table& table, const QString& nameField, const QString& addressField,
                               const MailRowProgress& progress) {
  checkField(table, nameField);
  checkField(table, addressField);
  const int name = table.fieldIndex(nameField);
  const int address = table.fieldIndex(addressField);
  const RowKeeper keeper(table);
  const qint64 total = table.visibleCount();
  QList<MailRow> rows;
  qint64 at = 0;
  for (table.goTop(); !table.eof(); table.skip()) {
    // Progress is asked for each table row, with or without an address, so its count runs up to
    // total. A stop leaves the loop and returns what was gathered.
    if (progress && !progress(++at, total)) break;
    const QString text = table.text(address);
    if (text.contains(u'@'))
      rows.append({int(rows.size()) + 1, trimSpaceAndControls(text), trimSpaceAndControls(table.text(name))});
  }
  return rows;
}

QList<MailRow> mailRowsOfSheet(const QList<QStringList>& sheet, QStringList* refused) {
  QList<MailRow> rows;
  for (qsizetype r = 0; r < sheet.size(); ++r) {
    const QStringList& cells = sheet[r];
    for (qsizetype c = 0; c < cells.size(); ++c) {
      if (!cells[c].contains(u'@')) continue;
      // value() gives an empty string past the end, so an address in the last cell yields a row
      // without a name.
      const MailRow row{int(rows.size()) + 1, trimSpaceAndControls(cells[c]), trimSpaceAndControls(cells.value(c + 1))};
      if (cp949::firstUnencodable(row.address + row.name) >= 0) {
        if (refused) refused->append(QStringLiteral("%1행: ").arg(r + 1) + unencodableMessage(row.address + row.name));
      } else {
        rows.append(row);
      }
      // Ends the search at the first "@" whether the row was taken or refused, so one sheet row
      // gives at most one entry.
      break;
    }
  }
  return rows;
}

// Only the empty rows at the end are dropped. With entries in rows 1 and 3 of a 998-row grid, the
// sheet gets its title and three rows; the empty row 2 stays, so the numbers still match the grid.
QList<QStringList> mailSheetOf(const QList<MailRow>& rows) {
  QList<QStringList> sheet{{QStringLiteral(" 순번"), QStringLiteral("이메일"), QStringLiteral("이름")}};
  qsizetype last = rows.size();
  while (last > 0 && rows[last - 1].address.isEmpty() && rows[last - 1].name.isEmpty()) --last;
  for (qsizetype r = 0; r < last; ++r)
    sheet.append({QString::number(rows[r].number), rows[r].address, rows[r].name});
  return sheet;
}

QString mailExportFileName(const QDate& today) {
  return QStringLiteral("MAIL-") + today.toString(QStringLiteral("-yy-MM-dd")) + QStringLiteral(".xlsx");
}

MailAddressList::MailAddressList(QObject* parent) : QAbstractTableModel(parent) { setRows({}); }

// Three entries give 998 grid rows, 1200 entries give 1200. All numbers are rewritten from the
// position, which keeps number equal to index + 1 whatever the caller passed. The reset signals
// enclose the change so that views drop their old indexes.
void MailAddressList::setRows(const QList<MailRow>& rows) {
  beginResetModel();
  m_rows = rows;
  m_rows.resize(std::max<qsizetype>(rows.size(), kNumberedRows));
  for (qsizetype r = 0; r < m_rows.size(); ++r) m_rows[r].number = int(r) + 1;
  endResetModel();
}

QList<MailRow> MailAddressList::rows() const { return m_rows; }

// A valid parent is a cell, and cells have no children in a flat table, so both counts are 0 for
// it.
int MailAddressList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int MailAddressList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant MailAddressList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size()) return {};
  const MailRow& row = m_rows[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return index.column() == 0 ? QStringLiteral("%1").arg(row.number, 5)
                                 : index.column() == 1 ? row.address : row.name;
    case Qt::TextAlignmentRole:
      return index.column() == 0 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
      return {};
  }
}

// Stores the text as typed, without trimming. On text CP949 cannot hold, the row keeps its old
// value, refused() carries the reason to the user interface, and false tells the view that nothing
// changed.
bool MailAddressList::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() == 0 || index.row() >= m_rows.size() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  if (cp949::firstUnencodable(text) >= 0) {
    emit refused(unencodableMessage(text));
    return false;
  }
  MailRow& row = m_rows[index.row()];
  (index.column() == 1 ? row.address : row.name) = text;
  emit dataChanged(index, index);
  return true;
}

QVariant MailAddressList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const QStringList kTitles = {QStringLiteral(" 순번"), QStringLiteral("이메일"), QStringLiteral("이름")};
  return kTitles.value(section);
}

Qt::ItemFlags MailAddressList::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return index.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
