#pragma once

#include "platform/dbf/index_page.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <unordered_map>
#include <vector>

// The journal of an index file: one record per update, holding every edit
// the update made to pages (index_page.h splice()) and the bytes it wrote to
// the table, so that an update is whole or not there at all, whatever moment
// its writer dies at.
//
// A record: the mark "NSJ1" at 0, its size at 4 (uint32, a multiple of 8),
// its sequence number at 8 (uint64: one more than the record before), the
// id of the index file at 16 (uint64), a CRC-32 of the record (the field
// itself zero) at 24, then its edits from 32, each one byte of kind and:
//
//   page splice:   page (uint32), at, removed, length (uint16 each), bytes
//   table write:   offset (uint64), length (uint32), bytes
//
// every number little-endian. A reader takes a record only whole: its page
// splices on pages of the trees, its table writes whole rows among those
// the index has taken in (the last row followed at most by the table's end
// mark); any other record, whatever its checksum, makes the journal one
// that does not read (IndexFile).
namespace dbf::nsx {

// Bytes an update writes to the table with its pages.
struct TableWrite {
  qint64 offset = 0;
  QByteArray bytes;
};

// The writes joined where they meet or overlap, in offset order, a later
// write over an earlier one where they overlap (as writes made one after
// another in that order leave the file): the rows of a batch, one after
// another, are one write.
QList<TableWrite> joinedWrites(QList<TableWrite> writes);

// One edit of a page, and where it starts among a record's edits.
struct PageEdit {
  quint32 page = 0;
  int at = 0;
  int removed = 0;
  QByteArrayView inserted;
  qsizetype offset = 0;
};

// Gathers the edits of one update and lays them out as a record.
class RecordWriter {
 public:
  void spliced(quint32 page, int at, int removed, QByteArrayView inserted);
  void write(const TableWrite& write);
  bool hasPages() const { return m_pages; }
  // The record's bytes, numbered seq, for the index file id; the writer is
  // empty again after.
  QByteArray finish(quint64 seq, quint64 fileId);
  void clear();

 private:
  std::vector<char> m_edits;
  bool m_pages = false;
};

// A record read back: its number and its edits.
struct Record {
  quint64 seq = 0;
  int size = 0;
  QByteArrayView edits;
};

// Reads the record at the start of bytes, which must be numbered seq and
// belong to fileId; false when there is none there (another mark, number
// or id, or a record cut short or damaged).
bool readRecord(QByteArrayView bytes, quint64 seq, quint64 fileId, Record* record);

// Calls page or table for each edit of a record in order; false when an
// edit does not read or does not fit a page.
bool forEachEdit(QByteArrayView edits, const std::function<void(const PageEdit&)>& page,
                 const std::function<void(const TableWrite&)>& table);

// The page edits of the journal since it was last emptied, by page, so that
// a page read from the file comes up to date. Each edit is applied to a
// page only when it is newer than the page (its sequence number), so an
// edit the file already holds is never made twice. It keeps the records'
// page edits as they are (not the rows they wrote to the table), and of
// each edit only where it starts.
class Overlay {
 public:
  // Takes the page edits of a record that read (readRecord()) from a
  // journal of journalBytes: the edits kept never outgrow it, so they are
  // given that room once rather than grown by doubling.
  void add(const Record& record, qsizetype journalBytes);
  // Brings page, as read from the file, up to date; false when it had no
  // edits.
  bool bringUpToDate(Page& page) const;
  // The pages edited, in page order.
  std::vector<quint32> pages() const;
  void clear();

 private:
  quint64 seqAt(qsizetype offset) const;

  std::vector<char> m_bytes;  // the records' page edits, one record after another
  std::vector<std::pair<qsizetype, quint64>> m_records;  // where each record's edits start, its number
  std::unordered_map<quint32, std::vector<quint32>> m_edits;  // per page, where its edits start
};

// Sets the sequence number a page keeps of the last edit it holds.
void setPageSequence(char* page, quint64 seq);

}  // namespace dbf::nsx
