#pragma once

#include "dbf/data_file.h"
#include "dbf/expression.h"
#include "dbf/index_layout.h"
#include "dbf/index_page.h"
#include "dbf/tag.h"

#include <QList>
#include <QString>

#include <list>
#include <unordered_map>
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

// A table's compound index file (.NSX): a header of kHeaderBytes, then the
// pages of the tags' trees (index_page.h), numbered from kFirstPage.
//
// The header: the signature at 0; the page size at 8; a CRC-32 of the tag
// definitions at 12; an id made when the file was made at 16 (uint64); the
// change stamp at 24 (uint64: moves with every write of a row, odd while a
// write is under way, so a write cut short by a crash is seen); the record
// count of the table the index matches at 32 (uint64; kStaleCount once the
// index is known not to match); the page count at 40; the first free page
// at 44; the tag count at 48; the length of the definitions at 52; the
// tree stamp at 56 (uint64: moves with every write that changes pages);
// per tag, from kSlotsOffset, 16 bytes: the two roots (uint32) and their
// heights (one byte each); from kDefinitionsOffset the definitions: per
// tag its name (length byte, ASCII), key and condition (uint16 length,
// CP949), flags (1 descending, 2 unique), key type and key width (uint16).
// Every number is little-endian. A file of the first version of the format
// opens with its definitions and a problem(): it is built again, never used.
//
// Several processes share the file: readers hold a shared byte-range lock
// while they descend, writers an exclusive one while they change pages, and
// each open file caches pages for as long as the change stamp, read under
// the lock, stays what it was. When the table is held exclusively the file
// is private to its cursor: no locks, and the cache is always current.
//
// Failures throw Failure naming the file: Corruption for a file that is
// not what it should be, IoError for the file system, Busy for a lock time
// out. Not thread-safe.
class IndexFile : private EditSink {
 public:
  static constexpr int kMaxTags = layout::kMaxTags;
  static constexpr quint64 kStaleCount = ~quint64(0);

  IndexFile() = default;
  IndexFile(IndexFile&& other) noexcept;
  IndexFile& operator=(IndexFile&& other) noexcept;

  // Creates path, which must not exist, with no tags, for a table of
  // recordCount rows.
  static IndexFile create(const QString& path, qint64 recordCount);
  // Opens path and reads its header. Failure(Corruption) when the file is
  // not one of ours or its tag definitions cannot be read; a file whose
  // definitions read but whose other state is damaged (or that is of the
  // first version) opens with problem() saying what is wrong.
  static IndexFile open(const QString& path, DataFile::Access access);

  bool isOpen() const { return m_file.isOpen(); }
  const QString& path() const { return m_file.path(); }
  void close();
  void renameTo(const QString& path) { m_file.renameTo(path); }
  void syncData() { m_file.syncData(); }

  // Without locks and header reads, for a table held exclusively.
  void setPrivate(bool on) { m_private = on; }

  // Empty when the header is sound; else why the index cannot be trusted
  // (an unfinished write, a mark of staleness, roots outside the file, an
  // older format).
  const QString& problem() const { return m_problem; }
  // Moves with every write of a row, by any process (as last read).
  quint64 stamp() const { return m_stamp; }
  // Moves with every write that changes pages.
  quint64 treeStamp() const { return m_treeStamp; }
  qint64 recordCount() const { return qint64(m_recordCount); }
  bool isStale() const { return m_recordCount == kStaleCount; }
  QList<TagRecord>& tags() { return m_tags; }
  const QList<TagRecord>& tags() const { return m_tags; }

  // Holds the shared lock and brings the header and the cache up to date.
  // Failure(Corruption) when the index is marked stale or was left half
  // written.
  class Reading {
   public:
    explicit Reading(IndexFile& file);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    IndexFile& m_file;
  };

  // Holds the exclusive lock for a change of pages; the pages change in the
  // cache, and commit() writes them. Without commit(), the changes are
  // dropped, and an index begun on disk (begin()) stays marked half written.
  class Update {
   public:
    // Waits up to the lock time-out (Environment) for the lock:
    // Failure(Busy) then. Failure(Corruption) as Reading.
    explicit Update(IndexFile& file);
    ~Update();
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;
    // Marks the index half written on disk: called before the table
    // changes when pages have changed (and by commit() then).
    void begin();
    // Writes the changed pages, then the header with the new stamp and the
    // record count the index now matches.
    void commit(qint64 recordCount);
    // Marks the index stale on disk (it no longer matches its table): every
    // later open and read refuses it until it is rebuilt.
    void markStale();

   private:
    IndexFile& m_file;
    bool m_begun = false;
    bool m_done = false;
  };

  // A page of a tree, checked against where it was reached from: its
  // number, kind, level, tree and counts. Failure(Corruption) else. The
  // reference stays valid until the next Reading, Update or trimCache().
  Page& page(quint32 number, int level, quint16 tree, const Geometry& g);
  // The same page as it is on disk, read into into, for reading a whole
  // tree once without filling the cache.
  void readPage(quint32 number, int level, quint16 tree, const Geometry& g, Page& into) const;
  // A new empty page of tree at level (a free page, else one at the end).
  quint32 newPage(quint16 tree, int level);
  void freePage(quint32 number);
  // Lets the cache shrink to its budget; references to pages end.
  void trimCache();

  quint32 pageCount() const { return m_pageCount; }
  // Whether pages have changed in the cache since they were last written.
  bool hasChanges() const { return !m_changedPages.empty(); }
  // Writes pages built outside the cache at the end of the file.
  void appendPages(QByteArrayView pages);
  // Failure(InvalidArgument) when the header has no room for one more tag
  // of that definition.
  void checkRoomFor(const TagDef& def) const;
  // Adds a tag whose trees are already written, and rewrites the header.
  void addTag(const TagRecord& tag);

  [[noreturn]] void corrupt(const QString& what) const;

 private:
  struct Cached {
    Page page;
    std::list<quint32>::iterator lru;
    int dirtyFrom = kPageSize;
    int dirtyTo = 0;
  };

  static IndexFile fromFile(DataFile file);
  void spliced(quint32 page, int at, int removed, QByteArrayView inserted) override;
  void rewire();
  void readVolatile(const char* header);
  QByteArray volatileBytes(quint64 stamp) const;
  QByteArray headerBytes();
  void refresh();
  void lock(bool exclusive);
  void unlock();
  void dropCache();
  void writeDirtyPages();
  void writeHeaderState(quint64 stamp);
  void reloadHeader() noexcept;
  Cached& cached(quint32 number);
  Page& loadPage(quint32 number);
  void checkPage(const Page& page, int level, quint16 tree, const Geometry& g) const;

  DataFile m_file;
  bool m_private = false;
  QString m_problem;
  quint64 m_id = 0;
  quint64 m_stamp = 0;
  quint64 m_treeStamp = 0;
  quint64 m_recordCount = 0;
  int m_definitionsSize = 0;
  quint32 m_pageCount = kFirstPage;
  quint32 m_freeHead = 0;
  QList<TagRecord> m_tags;
  std::unordered_map<quint32, Cached> m_pages;
  std::list<quint32> m_lru;  // most recently used first
  std::vector<quint32> m_changedPages;  // each once, since last written
};

}  // namespace dbf::nsx
