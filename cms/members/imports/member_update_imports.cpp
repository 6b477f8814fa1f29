/*
 * Applies sheet rows to members that are already in the table, either filling in contract data or
 * marking a member, and adds no member of its own. Begin must run before the first row, since it
 * zeroes the counters, opens the missing list and puts the member table in the order that the
 * seeks need. Each row finds its member through one shared seek, which leaves the table on that
 * record for the write and logs the ones it cannot find. Rows answer with a letter, and an "X" is
 * followed by the message that refuses the row.
 */
#include "cms/members/imports/member_importers.h"

#include "cms/members/imports/member_import_cells.h"
#include "foundation/excel/import_door.h"
#include "foundation/journal/document_marks.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The contract date of cell: "YYYYMMDD", or any spelling of a date the
// import door reads; blank stays blank.
QString contractDate(const QString& cell) {
  const QString date = cell.trimmed();
  // all_of is true for an empty text as well, so the size test below is what keeps a blank cell
  // out of the slicing.
  const bool digits = std::all_of(date.cbegin(), date.cend(), [](QChar c) { return c.isDigit(); });
  // "20240305" becomes "2024.03.05", while "24.03.05", also eight characters, goes on unchanged
  // because of its dots.
  if (date.size() == 8 && digits) return date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2);
  return date;
}

// The agreed day of cell 5 (its characters 11-12, a date's day), when it
// gives one.
QString contractDay(const QString& cell) {
  const QString day = cell.mid(10, 2).trimmed();
  bool number = false;
  const int value = day.toInt(&number);
  // "7 " gives "07"; "32", letters or a cell of ten characters or fewer give an empty text, which
  // leaves the member's day as it was.
  return number && value >= 1 && value <= 31 ? xPadLeft(QString::number(value), 2, u'0') : QString();
}

// An empty cell means no change, so a sheet can never clear a field through this import.
void setUnlessBlank(dbf::Table& table, QStringView field, const QString& value) {
  if (!value.isEmpty()) table.setText(field, value);
}

}  // namespace

// The open documents are read at the first row that asks and kept until the next Begin, so a long
// sheet does not read them again for each member. The table must stand on the member in question.
QString MemberUpdateImport::inFlight() {
  if (!m_openDocuments) m_openDocuments = importOpenRequestDocuments(m_members.folder());
  return memberInFlightRefusal(m_members, *m_openDocuments);
}

void MemberUpdateImport::Begin(const QString& dataFolder) {
  m_rows = m_missing = 0;
  m_openDocuments.reset();
  m_list.Open(u"PNERR.TXT"_s);
  xOpenSLCMS(dataFolder, m_members, true, false);
  // seekMember looks up the padded member number and so depends on this order; it can be set only
  // once the table is open.
  m_members.setOrder(m_members.orderOf(u"SLCMS01"));
}

void MemberUpdateImport::End() {
  m_list.Close();
  m_members.close();
}

QString MemberUpdateImport::Summary() const {
  return QString::number(m_rows) + u" 자료중에 "_s + QString::number(m_missing) + u"건이 누락되었습니다"_s;
}

// On success the table stands on the member, and callers write to that record without seeking
// again. On failure the row is listed and counted as missing, and the caller still answers "N", so
// a missing member does not refuse the row.
bool MemberUpdateImport::seekMember(const QString& cell0, const QString& listed) {
  if (m_members.seek(xPadLeft(cell0.trimmed(), 10))) return true;
  m_list.Add(u"[누락] "_s + listed);
  ++m_missing;
  return false;
}

QString TSLCashRepImport::ImportRow(const QString& /*mode*/, const QStringList& cells) {
  if (xIsBlank(cells.value(0))) return u"E"_s;
  // Rows refused further down are counted too, but a row with a blank first cell is not.
  ++m_rows;
  const DoorField door{DoorKind::Date, u"계약일"_s};
  const DoorValue date = throughDoor(door, contractDate(cells.value(1)));
  if (!date.ok()) return u"X"_s + doorRefusal(door, cells.value(1), date.reason);
  const QString contract = date.value;
  MemberDateCells months;
  const QString first = months.month(u"시작년월"_s, cells.value(2));
  const QString last = months.month(u"종료년월"_s, cells.value(3));
  // Both months are read before the refusal is looked at, and all cells that can refuse the row
  // come before the seek and the lock, so a refused row leaves the member untouched.
  if (!months.refusal().isEmpty()) return u"X"_s + months.refusal();
  if (!seekMember(cells.value(0), cells.value(0) + u" - "_s + xPadRight(contract, 10))) return u"N"_s;
  m_members.lockRecord();
  setUnlessBlank(m_members, u"SLCMS11", contract);
  setUnlessBlank(m_members, u"SLCMS31", first);
  setUnlessBlank(m_members, u"SLCMS32", last);
  setUnlessBlank(m_members, u"SLCMS06", contractDay(cells.value(5)));
  m_members.commit();
  m_members.unlockRecord();
  return u"N"_s;
}

QString TSLCashNapImport::ImportRow(const QString& /*mode*/, const QStringList& cells) {
  if (xIsBlank(cells.value(0))) return u"E"_s;
  ++m_rows;
  if (!seekMember(cells.value(0), cells.value(0))) return u"N"_s;
  // This check has to follow the seek, because it is about the record the table stands on, and
  // precede the lock, so that a refusal has nothing to undo.
  if (QString refusal = inFlight(); !refusal.isEmpty()) return u"X"_s + refusal;
  m_members.lockRecord();
  m_members.setText(u"SLCMS21", u"13");
  m_members.commit();
  m_members.unlockRecord();
  return u"N"_s;
}
