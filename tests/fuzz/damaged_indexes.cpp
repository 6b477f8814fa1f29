#include "tests/fuzz/damaged_indexes.h"

#include "platform/dbf/crc32.h"
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <functional>
#include <utility>

namespace fuzz {
namespace {

// Enough rows, with keys wide enough, for the tags of names to fill several
// pages.
constexpr int kRows = 150;
// Damage aims at pages: the index file's page size; its header takes two.
constexpr int kBlock = 4096;
constexpr int kHeaderBlocks = 2;
// The header's ranges spoilt byte by byte: its numbers and the tags' roots,
// every byte; the tags' definitions, which a checksum guards, every 8th.
struct Range {
  int from;
  int to;
  int step;
};
constexpr Range kHeaderRanges[] = {{0, 232, 1}, {1184, 1440, 8}};
// The page header's bytes spoilt in turn: kind, level, tree, counts, and
// the low byte of the journal's sequence number.
constexpr int kPageHeaderBytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16};
// Where the header says the journal lies and how far its records go.
constexpr int kJournalPage = 64;
constexpr int kJournalEnd = 72;
// A journal record (index_journal.h): its mark, its size at 4 and its
// checksum at 24 in a head of 32 bytes, then its edits, each a kind byte
// and a head: a page splice's head of 11 bytes counts its bytes at 9, a
// table write keeps its offset at 1.
const QByteArray kRecordMark = QByteArrayLiteral("NSJ1");
constexpr int kRecordHead = 32;
constexpr int kRecordCrc = 24;
constexpr char kPageSplice = 1;
constexpr char kTableWrite = 2;
constexpr int kPageSpliceHead = 11;

// The records of index's journal, as (where each begins, its size), up to
// the first place that holds none.
QList<std::pair<qsizetype, qsizetype>> journalRecords(const QByteArray& index) {
  QList<std::pair<qsizetype, qsizetype>> records;
  if (index.size() < kJournalEnd + 4) return records;
  const qint64 journal = qint64(qFromLittleEndian<quint32>(index.constData() + kJournalPage)) * kBlock;
  const qint64 end = journal + qFromLittleEndian<quint32>(index.constData() + kJournalEnd);
  if (end > index.size()) return records;
  for (qint64 at = journal; at + kRecordHead <= end;) {
    const quint32 size = qFromLittleEndian<quint32>(index.constData() + at + 4);
    if (!QByteArrayView(index).sliced(at).startsWith(kRecordMark) || size < kRecordHead || at + size > end) break;
    records.append({at, size});
    at += size;
  }
  return records;
}

// Where the first write to the table of the record at begins keeps its
// offset, or -1.
qsizetype tableWriteOffset(const QByteArray& index, qsizetype at, qsizetype size) {
  for (qsizetype edit = at + kRecordHead; edit < at + size;) {
    if (index[edit] == kTableWrite) return edit + 1;
    if (index[edit] != kPageSplice || edit + kPageSpliceHead > at + size) return -1;
    edit += kPageSpliceHead + qFromLittleEndian<quint16>(index.constData() + edit + 9);
  }
  return -1;
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString nameOf(int row) {
  static const QStringList parts = {QStringLiteral("가"), QStringLiteral("나다"), QStringLiteral("갂"),
                                    QStringLiteral("똠"),  QStringLiteral("韓"),  QStringLiteral("Kim"),
                                    QStringLiteral("lee"), QStringLiteral(" ")};
  QString name;
  for (int n = row; n > 0; n /= int(parts.size())) name += parts[n % parts.size()];
  return name;
}

// Appends rows first to last of the sample to an open table.
void appendRows(dbf::Table& table, int first, int last) {
  for (int row = first; row <= last; ++row) {
    table.append();
    table.setText(u"CODE", QString::number(row * 37 % 1000).rightJustified(6));
    table.setText(u"NAME", nameOf(row).repeated(9));
    table.setText(u"FLAG", row % 3 ? QStringLiteral("Y") : QStringLiteral("N"));
    if (row % 7 == 0) table.deleteRecord();
    table.commit();
    table.unlockRecord();
  }
}

QByteArray indexOf(const QString& folder, const QString& name) {
  return readFile(QDir(folder).filePath(name + QStringLiteral(".NSX")));
}

// Makes the table and its tags held alone, then appends the later rows
// shared and changes the code of the last; returns the index as the shared
// cursor leaves it before it closes: its journal holding those rows'
// updates, the last with the row it wrote.
QByteArray makeTable(const QString& folder, const QString& name, int rows, int rowsBeforeTags) {
  dbf::Table::create(QDir(folder).filePath(name + QStringLiteral(".DBF")),
                     {{QStringLiteral("CODE"), 'C', 6, 0}, {QStringLiteral("NAME"), 'C', 100, 0}, {QStringLiteral("FLAG"), 'C', 1, 0}});
  dbf::Table table;
  table.setFolder(folder);
  table.setTableName(name + QStringLiteral(".DBF"));
  table.setExclusive(true);
  table.open();
  appendRows(table, 1, rowsBeforeTags);
  table.createTags(sampleTags());
  table.close();
  table.setExclusive(false);
  table.open();
  appendRows(table, rowsBeforeTags + 1, rows);
  table.go(rows);
  table.lockRecord();
  table.setText(u"CODE", QStringLiteral("   999"));
  table.commit();
  table.unlockRecord();
  return indexOf(folder, name);
}

void damage(QList<QByteArray>& inputs, const QByteArray& sound) {
  const auto change = [&](const std::function<void(QByteArray&)>& how) {
    QByteArray index = sound;
    how(index);
    inputs << index;
  };
  for (qsizetype cut : {qsizetype(1), qsizetype(16), qsizetype(64), qsizetype(1184), qsizetype(kBlock),
                        qsizetype(2 * kBlock - 1), qsizetype(2 * kBlock), qsizetype(2 * kBlock + 1), qsizetype(3 * kBlock),
                        sound.size() / 2, sound.size() - 1}) {
    if (cut < sound.size()) inputs << sound.first(cut);
  }
  inputs << sound + QByteArray(kBlock, '\0');
  const auto flip = [&](qsizetype at) {
    if (at < sound.size()) change([&](QByteArray& index) { index[at] = char(~quint8(index[at])); });
  };
  for (const Range& range : kHeaderRanges) {
    for (int at = range.from; at < range.to; at += range.step) flip(at);
  }
  // The journal's records, spoilt here and there.
  const qint64 journal = qint64(qFromLittleEndian<quint32>(sound.constData() + kJournalPage)) * kBlock;
  const quint32 journalEnd = qFromLittleEndian<quint32>(sound.constData() + kJournalEnd);
  for (qint64 at = journal; at < journal + journalEnd; at += 97) flip(at);
  // The last record's first write to the table moved (the checksum is the
  // target's to make match): over the table's header and its count, past
  // its rows, far past its end.
  const QList<std::pair<qsizetype, qsizetype>> records = journalRecords(sound);
  const qsizetype moved = records.isEmpty() ? -1 : tableWriteOffset(sound, records.last().first, records.last().second);
  for (const quint64 offset : {quint64(0), quint64(4), quint64(1) << 20, quint64(1) << 40}) {
    if (moved >= 0) change([&](QByteArray& index) { qToLittleEndian<quint64>(offset, index.data() + moved); });
  }
  for (qsizetype block = kHeaderBlocks * kBlock; block < sound.size(); block += kBlock) {
    for (int at : kPageHeaderBytes) flip(block + at);
    // A page over the next but one: a tree that reaches one page twice, or
    // pages of one tree in another.
    const qsizetype target = block + 2 * kBlock;
    if (target < sound.size()) {
      change([&](QByteArray& index) { index.replace(target, kBlock, sound.sliced(block, qMin<qsizetype>(kBlock, sound.size() - target))); });
    }
  }
  QRandomGenerator random(20240604);
  for (int n = 0; n < 120; ++n) {
    change([&](QByteArray& index) {
      for (int changes = random.bounded(1, 9); changes > 0; --changes) {
        index[random.bounded(int(index.size()))] = char(random.bounded(256));
      }
    });
  }
}

}  // namespace

QList<dbf::TagDef> sampleTags() {
  return {
      {QStringLiteral("CODE"), QStringLiteral("CODE"), {}, false, false},
      {QStringLiteral("NAMEDESC"), QStringLiteral("NAME"), {}, true, false},
      {QStringLiteral("UNAME"), QStringLiteral("NAME"), {}, false, true},
      {QStringLiteral("LIVE"), QStringLiteral("CODE+NAME"), QStringLiteral("FLAG = \"Y\" .AND. .NOT. DELETED()"), false, false},
  };
}

IndexedTable indexedTable(const QString& workFolder, const QString& name) {
  const QByteArray index = makeTable(workFolder, name, kRows, kRows / 2);
  return {readFile(QDir(workFolder).filePath(name + QStringLiteral(".DBF"))), index};
}

QList<QByteArray> damagedIndexes(const QString& workFolder) {
  const IndexedTable sample = indexedTable(workFolder, QStringLiteral("SAMPLE"));
  // The sample's index as it stood five rows before the end: older than the
  // table.
  QList<QByteArray> inputs = {sample.index, makeTable(workFolder, QStringLiteral("OTHER"), kRows / 3, 0),
                              makeTable(workFolder, QStringLiteral("OLDER"), kRows - 5, kRows / 2),
                              indexOf(workFolder, QStringLiteral("SAMPLE")), QByteArray()};
  damage(inputs, sample.index);
  return inputs;
}

QByteArray withRecordsSealed(QByteArray index) {
  for (const auto& [at, size] : journalRecords(index)) {
    QByteArray record = index.sliced(at, size);
    qToLittleEndian<quint32>(0, record.data() + kRecordCrc);
    qToLittleEndian<quint32>(dbf::crc32::of(record), index.data() + at + kRecordCrc);
  }
  return index;
}

}  // namespace fuzz
