#pragma once

#include "platform/dbf/data_file.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/index_journal.h"
#include "platform/dbf/index_layout.h"
#include "platform/dbf/index_page.h"
#include "platform/dbf/mapped_head.h"
#include "platform/dbf/tag.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dbf::nsx {

// The root of one B+tree and its height (1: the root is a leaf).
struct TreeRoot {
  quint32 page = 0;
  int height = 0;
};

// A tag as its index file holds it: its definition, the type and width of
// its keys, and its trees. A unique tag has two trees: every row, and the
// first row of each key (the one navigation walks); the first tree is what
// finds the row that takes a key's place when its first row leaves.
struct TagRecord {
  TagDef def;
  Value::Type keyType = Value::Type::Character;
  int width = 0;
  TreeRoot all;
  TreeRoot firsts;  // unique tags only

  Geometry geometry() const;
};

// Whether name may name a tag: 1 to 10 ASCII letters, digits or '_'.
bool isTagName(QStringView name);

// The ids pages carry, so a page reached from the wrong tree is caught.
inline quint16 treeId(int tagIndex, bool firsts) { return quint16(tagIndex * 2 + (firsts ? 1 : 0)); }

// The table whose rows an index's journal writes (index_journal.h): its
// file, where its rows begin (its header's length), the length of a row, and
// how many rows it holds now.
struct TableRows {
  DataFile* file = nullptr;
  qint64 start = 0;
  qint64 length = 0;
  std::function<qint64()> count;

  // Whether write covers whole rows among rows 1 to rows, the last of them
  // followed at most by the mark of the table's end.
  bool hold(const TableWrite& write, qint64 rows) const;
};

// A table's compound index file (.NSX): a header of kHeaderBytes, then the
// pages of the tags' trees (index_page.h), numbered from kFirstPage, and the
// pages of the journal (index_journal.h).
//
// The header: the signature at 0; the page size at 8; a CRC-32 of the tag
// definitions at 12; an id made when the file was made at 16 (uint64); the
// change stamp at 24 (uint64: moves with every write of a row); the rows of
// the table the index has taken in at 32 (uint64; kStaleCount once the
// index is known not to match its table); the page count at 40; the first
// free page at 44; the tag count at 48; the length of the definitions at
// 52; the tree stamp at 56 (uint64: moves with every write that changes
// pages); the journal's first page, its page count and the end of its
// records at 64, 68 and 72; the number of pending rows at 76; the sequence
// number of the journal's last record at 80 and of the last record before
// it (when the journal was last emptied) at 88 (uint64 each); the pending
// rows at 96 (uint32 each, up to kMaxPending); per tag, from kSlotsOffset,
// 16 bytes: the two roots (uint32) and their heights (one byte each); from
// kDefinitionsOffset the definitions: per tag its name (length byte,
// ASCII), key and condition (uint16 length, CP949), flags (1 descending, 2
// unique), key type and key width (uint16). Every number is little-endian.
// A file of the first version of the format opens with its definitions and
// a problem(): it is built again, never used.
//
// Rows taken in: every row of the table up to that count is in the tags,
// except the pending rows, which were appended but not yet written when a
// later row was taken in; a row past the count is in no tag.
//
// Updates are journalled: an update's edits of pages and the row it writes
// go to the journal as one record, then the header moves on to include it
// (the moment the update happens), then the row is written to the table.
// The pages themselves change in the file only when the journal is emptied
// into them (checkpoint()), and a reader brings the pages it reads up to
// date from the journal. An update whose writer died before the header
// moved is not there; one whose writer died after has its row written
// again by the next process that finds it missing, over rows the table
// holds only (a record that would write past them marks the index stale).
// So the index is never left half changed, and no process needs the table
// alone to mend it.
//
// Several processes share the file: readers hold a shared byte-range lock
// while they descend, writers an exclusive one while they change pages, and
// each open file reads the journal's new records as they come. A writer
// that finds readers inside holds the way in (a second lock) and sets the
// waiting byte of the header (kWriterWaitingOffset) until it is in, so new
// readers queue behind it: a reader that sees the byte clear where the
// header is mapped goes straight for the lock, any other passes the way
// in. When the
// table is held exclusively the file is private to its cursor: no locks,
// and the cache is always current.
//
// Failures throw Failure naming the file: Corruption for a file that is
// not what it should be, IoError for the file system, Busy for a lock time
// out. Not thread-safe.
class IndexFile final : private EditSink {
 public:
  static constexpr int kMaxTags = layout::kMaxTags;
  static constexpr int kMaxPending = layout::kMaxPending;
  static constexpr quint64 kStaleCount = ~quint64(0);

  IndexFile() = default;
  ~IndexFile();
  IndexFile(IndexFile&& other) noexcept;
  IndexFile& operator=(IndexFile&& other) noexcept;

  // Creates path, which must not exist, with no tags, for a table of
  // recordCount rows.
  static IndexFile create(const QString& path, qint64 recordCount);
  // Opens path, the index of table (none: the journal's writes to a table
  // are never made), and reads its header and its journal. Failure(Corruption)
  // when the file is not one of ours or its tag definitions cannot be read;
  // a file whose definitions read but whose other state is damaged (or that
  // is of the first version), or whose journal does not read, opens with
  // problem() saying what is wrong.
  static IndexFile open(const QString& path, DataFile::Access access, TableRows table = {});

  bool isOpen() const { return m_file.isOpen(); }
  const QString& path() const { return m_file.path(); }
  // Empties the journal into the pages first when the lock is to be had at
  // once, so that a file at rest holds its pages in place, and gives back
  // the room of a journal that grew. Never throws.
  void close();
  // Closes without a look at the journal: for a file about to be replaced.
  void discard();
  void renameTo(const QString& path) { m_file.renameTo(path); }
  void syncData() { m_file.syncData(); }

  // Without locks and header reads, for a table held exclusively.
  void setPrivate(bool on) { m_private = on; }
  // The table whose rows the journal's records write: a row a record holds
  // that is not in the table is written there again. A record that writes
  // anything but rows the index has taken in is refused, and one whose rows
  // the table does not hold is never written again (index_journal_file.cpp).
  void setTable(TableRows table) { m_table = std::move(table); }
  // Whether pages written from the journal are put on disk before the
  // journal lets them go, so that not even a power cut loses them.
  void setDurable(bool on) { m_durable = on; }

  // Empty when the header is sound; else why the index cannot be trusted
  // (a mark of staleness, roots outside the file, a journal that does not
  // read, an older format).
  const QString& problem() const { return m_problem; }
  // Made when the file was made: tells one index file from another.
  quint64 id() const { return m_id; }
  // Moves with every write of a row, by any process (as last read).
  quint64 stamp() const { return m_stamp; }
  // Moves with every write that changes pages.
  quint64 treeStamp() const { return m_treeStamp; }
  // The rows taken in, and the pending ones among them (see above).
  qint64 recordCount() const { return qint64(m_recordCount); }
  const QList<quint32>& pending() const { return m_pending; }
  // Within an Update: the rows taken in now.
  void setTaken(qint64 count, const QList<quint32>& pending);
  bool isStale() const { return m_recordCount == kStaleCount; }
  QList<TagRecord>& tags() { return m_tags; }
  const QList<TagRecord>& tags() const { return m_tags; }

  // Holds the shared lock and brings the header, the cache and the table
  // up to date (writing the row of the last update again, under the
  // exclusive lock for a moment, when its writer died before it).
  // Failure(Corruption) when the index is marked stale or its journal does
  // not read.
  class Reading {
   public:
    explicit Reading(IndexFile& file);
    ~Reading();
    Reading(Reading&& other) noexcept : m_file(std::exchange(other.m_file, nullptr)) {}
    Reading& operator=(Reading&&) = delete;
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    IndexFile* m_file;
  };

  // Holds the exclusive lock for an update; the pages change in the cache,
  // and commit() journals them. Without commit(), the changes are dropped.
  class Update {
   public:
    // Waits up to the lock time-out (Environment) for the lock:
    // Failure(Busy) then. Failure(Corruption) as Reading.
    explicit Update(IndexFile& file);
    ~Update();
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;
    // Journals the changed pages with writes (when pages changed), moves
    // the header on, then makes writes to the table. With sync, the index
    // is on disk before the table is written.
    void commit(const QList<TableWrite>& writes, bool sync);
    // Marks the index stale on disk (it no longer matches its table): every
    // later open and read refuses it until it is rebuilt.
    void markStale();

   private:
    IndexFile& m_file;
    bool m_done = false;
  };

  // A read without the lock: on a local disk, where the mapped header
  // shows the stamp this file last saw under the lock, no writer has begun
  // since (each moves the stamp, once it holds the lock and has read the
  // header, before it writes a byte), so the cache is current and the file
  // holds what the cache was read from.
  // beginGlance() is true when a glance begins; endGlance() is true when
  // the stamp is still there, so that all read meanwhile stands, and else
  // forgets the pages read meanwhile: the read is to be made again under
  // the lock.
  bool beginGlance();
  bool endGlance() noexcept;
  bool glancing() const { return m_glancing; }

  // A page of a tree, checked against where it was reached from: its
  // number, kind, level, tree and counts. Failure(Corruption) else. The
  // reference stays valid until the next Reading, Update or trimCache().
  Page& page(quint32 number, int level, quint16 tree, const Geometry& g);
  // The same page as it stands, read into into without filling the cache,
  // for reading a whole tree once.
  void readPage(quint32 number, int level, quint16 tree, const Geometry& g, Page& into) const;
  // A new empty page of tree at level (a free page, else one at the end).
  quint32 newPage(quint16 tree, int level);
  void freePage(quint32 number);
  // Lets the cache shrink to its budget; references to pages end.
  void trimCache();

  quint32 pageCount() const { return m_pageCount; }
  // Writes pages built outside the cache from page first on, at or past
  // the end of the file; safe from several threads at once, each writing
  // pages of its own. extendTo() then counts them in.
  void writePages(quint32 first, QByteArrayView pages);
  void extendTo(quint32 pageCount) { m_pageCount = std::max(m_pageCount, pageCount); }
  // Failure(InvalidArgument) when the header has no room for more tags of
  // those definitions.
  void checkRoomFor(const QList<TagDef>& defs) const;
  // Adds a tag whose trees are already written, and rewrites the header.
  void addTag(const TagRecord& tag);
  // Writes the journal's edits into the pages and empties the journal
  // (under an Update, or private, with nothing changed yet); one that
  // filled up grows for what comes.
  void checkpoint(bool filled = false);

  [[noreturn]] void corrupt(const QString& what) const;

 private:
  struct Cached {
    Page page;
    std::list<quint32>::iterator lru;
  };
  // Where the header says the journal is and how far it goes.
  struct JournalMark {
    quint32 page = 0;
    quint32 pages = 0;
    quint32 end = 0;
    quint64 seq = 0;
    quint64 base = 0;
  };

  static IndexFile fromFile(DataFile file, TableRows table);
  void spliced(quint32 page, int at, int removed, QByteArrayView inserted) override;
  void rewire();
  JournalMark readVolatile(const char* header);
  QByteArray volatileBytes() const;
  QByteArray headerBytes();
  void writeHeader();
  void refresh();
  // Reads the records up to mark; why they cannot be read, or empty.
  QString catchUp(const JournalMark& mark);
  // Takes a record whole, or refuses it whole: why, or empty.
  QString applyRecord(const Record& record);
  bool lastWritesMade() const;
  void repair();
  // Marks the index stale on disk (Update::markStale()).
  void writeStaleMark();
  // Makes writes to the table, those that meet as one write each.
  void writeTable(const QList<TableWrite>& writes);
  void lock(bool exclusive);
  void stampWriting();
  void setWriterWaiting(bool waiting) noexcept;
  void unlock();
  void dropCache();
  void dropTouched() noexcept;
  void dropPages(std::vector<quint32>& numbers) noexcept;
  void reloadHeader() noexcept;
  // After a change that failed part way: what this file holds of the
  // journal and the pages is dropped, to be read again from the file.
  void forgetJournal() noexcept;
  Cached& cached(quint32 number);
  Page& loadPage(quint32 number);
  void readFromFile(Page& page) const;
  void checkPage(const Page& page, int level, quint16 tree, const Geometry& g) const;
  qint64 journalOffset() const { return qint64(m_journalPage) * kPageSize; }
  // Empties the journal into the pages as committed: pages this update
  // changed are taken from the file and the journal, not from the cache.
  void writeCommittedPages();
  void makeRoom(qint64 recordSize, bool updating);
  void moveJournal(quint32 pages);
  bool journalShrinks() const;
  void shrinkJournal();
  void extendFile();

  DataFile m_file;
  // The header's first page, for the look at its stamps each lock begins
  // with (on a local disk).
  MappedHead m_head;
  TableRows m_table;
  bool m_private = false;
  bool m_durable = false;
  QString m_problem;
  quint64 m_id = 0;
  quint64 m_stamp = 0;
  quint64 m_treeStamp = 0;
  quint64 m_recordCount = 0;
  QList<quint32> m_pending;
  int m_definitionsSize = 0;
  quint32 m_pageCount = kFirstPage;
  quint32 m_freeHead = 0;
  QList<TagRecord> m_tags;
  // The journal: where it lies, the end of the records read or written
  // (those the header holds), the last record's number and the number
  // before its first record.
  quint32 m_journalPage = 0;
  quint32 m_journalPages = 0;
  quint32 m_journalEnd = 0;
  quint64 m_seq = 0;
  quint64 m_journalBase = 0;
  Overlay m_overlay;
  // The table writes of the last record, and whether they were found made.
  QList<TableWrite> m_lastWrites;
  bool m_lastWritesChecked = true;
  // What this file held of the journal was dropped (forgetJournal()): the
  // next look reads it again from the file, held privately too.
  bool m_journalForgotten = false;
  // The update under way: its edits, the pages it changed, and the header
  // as it was before it.
  bool m_updating = false;
  RecordWriter m_record;
  std::vector<quint32> m_touched;
  QByteArray m_committedHeader;
  // A glance under way, and the pages it read into the cache.
  bool m_glancing = false;
  std::vector<quint32> m_glanced;
  std::unordered_map<quint32, Cached> m_pages;
  std::list<quint32> m_lru;  // most recently used first
  // The page trimCache() let go of last, kept with the room of its restart
  // points to take the next page read, so that a seek past the cache's
  // budget allocates no page of its own. Dropped with the cache.
  std::unordered_map<quint32, Cached>::node_type m_spare;
};

}  // namespace dbf::nsx
