/*
 * Writes small sound tables through the engine, reads their files back as bytes, and turns them
 * into inputs by patching copies of those bytes. The layout the patches rely on, header length,
 * row length and field offsets, is taken from the written files and the open table, so it follows
 * what the engine really produced. The sample with a memo field is the base of the damage; the
 * other two are added only as they are. The Corpus collects inputs in call order, and that order,
 * like the seeded random changes, is the same on each run.
 */
#include "tests/fuzz/damaged_tables.h"

#include "tests/fuzz/table_files.h"

#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <functional>

namespace fuzz {
namespace {

// Where the dBASE III header keeps what the damages aim at.
constexpr int kCountAt = 4;          // uint32 LE
constexpr int kHeaderLengthAt = 8;   // uint16 LE
constexpr int kRecordLengthAt = 10;  // uint16 LE
constexpr int kFirstDescriptor = 32;
constexpr int kTypeInDescriptor = 11;
constexpr int kWidthInDescriptor = 16;
constexpr int kDecimalsInDescriptor = 17;
// The memo file keeps its block size at 4 of its header block, and each
// memo its length at 4 of its first block (uint32 LE).
constexpr int kBlockSizeAt = 4;
constexpr int kMemoLengthAt = 4;
constexpr int kMemoFieldWidth = 10;

// Walks from the highest byte down, shifting what it has by 8 each time: the bytes E1 00 give
// 0x00, then 0x00E1, which is 225. The caller must make sure that at + size lies within bytes;
// unlike putLe, this does not check the end.
quint32 readLe(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | quint8(bytes.at(at + i));
  return value;
}

// Writes the low byte first and drops what would fall past the end, so a patch never makes the
// file longer. Bits of value above size bytes are lost.
void putLe(QByteArray& bytes, qsizetype at, quint32 value, int size) {
  for (int i = 0; i < size && at + i < bytes.size(); ++i) bytes[at + i] = char(value >> (8 * i));
}

// A sound table with its files and the layout the damages need.
struct Sample {
  TableFiles files;
  int headerLength = 0;
  int recordLength = 0;
  QList<int> offsets;  // of each field in a row
};

// One row to write. values runs parallel to the field list and needs at least one entry for each
// field, because makeSample indexes it by field number.
struct Row {
  QStringList values;  // as setText takes them; empty leaves the field blank
  bool deleted = false;
};

// A file that cannot be opened gives the same empty array as an empty one, which is how a table
// without a memo file ends up with an empty memo.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Sample makeSample(const QString& folder, const QString& name, const QList<dbf::FieldDef>& fields,
                  const QList<Row>& rows) {
  const QDir dir(folder);
  dbf::Table::create(dir.filePath(name + QStringLiteral(".DBF")), fields);
  Sample sample;
  {
    // The inner scope ends the table's life before its files are read back below. The field
    // offsets must be asked for inside it, while the table is still open.
    dbf::Table table;
    table.setFolder(folder);
    table.setTableName(name + QStringLiteral(".DBF"));
    table.open();
    for (const Row& row : rows) {
      table.append();
      for (int i = 0; i < fields.size(); ++i) {
        if (!row.values[i].isEmpty()) table.setText(fields[i].name, row.values[i]);
      }
      if (row.deleted) table.deleteRecord();
      table.commit();
      table.unlockRecord();
    }
    for (int i = 0; i < fields.size(); ++i) sample.offsets << table.fieldOffset(i);
  }
  sample.files = {readFile(dir.filePath(name + QStringLiteral(".DBF"))),
                  readFile(dir.filePath(name + QStringLiteral(".SMT")))};
  sample.headerLength = int(readLe(sample.files.table, kHeaderLengthAt, 2));
  sample.recordLength = int(readLe(sample.files.table, kRecordLengthAt, 2));
  return sample;
}

const QList<dbf::FieldDef> kPlainFields = {
    {QStringLiteral("NAME"), 'C', 10, 0},
    {QStringLiteral("AMT"), 'N', 10, 2},
    {QStringLiteral("BORN"), 'D', 8, 0},
    {QStringLiteral("OK"), 'L', 1, 0},
};
// Index of NOTE, which memoFields puts after the four plain fields. Adding or removing a plain
// field moves it.
constexpr int kMemoField = 4;

QList<dbf::FieldDef> memoFields() { return kPlainFields + QList<dbf::FieldDef>{{QStringLiteral("NOTE"), 'M', 10, 0}}; }

// The second row is the deleted one. Its name takes exactly the 10 bytes of NAME in CP949, and its
// memo repeats 22 bytes 12 times, 264 in all, to spread over blocks. The first row must keep a
// memo, since damageMemo finds its target through that row.
QList<Row> sampleRows() {
  return {
      {{QStringLiteral("홍길동"), QStringLiteral("1234.5"), QStringLiteral("19900517"), QStringLiteral("T"),
        QStringLiteral("짧은 메모")}},
      {{QStringLiteral("가나다라마"), QStringLiteral("-0.75"), QString(), QStringLiteral("F"),
        QStringLiteral("여러 블록에 걸친 메모 ").repeated(12)},
       true},
      {{QStringLiteral("Kim"), QString(), QStringLiteral("20240229"), QStringLiteral("?"), QString()}},
  };
}

QList<Row> withoutMemo(QList<Row> rows) {
  for (Row& row : rows) row.values.removeLast();
  return rows;
}

// Keeps only a reference to the sample, which must therefore outlive it; do not construct it from
// a temporary.
class Corpus {
 public:
  explicit Corpus(const Sample& sample) : m_sample(sample) {}

  void add(const QByteArray& table, const QByteArray& memo) { m_inputs << pack({table, memo}); }
  void addInput(const QByteArray& input) { m_inputs << input; }
  void addSound() { add(m_sample.files.table, m_sample.files.memo); }
  // Each change starts from a fresh copy of the sound table, so damages do not add up and an input
  // carries just the one that change makes.
  void changeTable(const std::function<void(QByteArray&)>& change) {
    QByteArray table = m_sample.files.table;
    change(table);
    add(table, m_sample.files.memo);
  }
  void changeMemo(const std::function<void(QByteArray&)>& change) {
    QByteArray memo = m_sample.files.memo;
    change(memo);
    add(m_sample.files.table, memo);
  }
  // The field of row 1 (0-based row) at index field, as stored.
  qsizetype fieldAt(int row, int field) const {
    return m_sample.headerLength + qsizetype(row) * m_sample.recordLength + m_sample.offsets[field];
  }
  const Sample& sample() const { return m_sample; }
  const QList<QByteArray>& inputs() const { return m_inputs; }

 private:
  const Sample& m_sample;
  QList<QByteArray> m_inputs;
};

void damageHeader(Corpus& corpus) {
  const Sample& sample = corpus.sample();
  const QByteArray& table = sample.files.table;
  // The cuts fall around the 32-byte fixed part, around the end of the header, in the middle of
  // the first row and one byte before the end of the file.
  const QList<qsizetype> cuts = {0, 1, 31, 32, 33, 64, sample.headerLength - 1, sample.headerLength,
                                 sample.headerLength + sample.recordLength / 2, table.size() - 1};
  for (qsizetype cut : cuts) {
    // first() must not be asked for more bytes than there are, hence the qMin.
    corpus.add(table.first(qMin(cut, table.size())), sample.files.memo);
  }
  // The sample has three rows, so 4 promises one row more than was written; the two large values
  // lie at the limits of signed and unsigned 32-bit numbers.
  for (quint32 count : {0u, 4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    corpus.changeTable([&](QByteArray& t) { putLe(t, kCountAt, count, 4); });
  }
  // One byte more or less than the true length shifts the start of all rows by one.
  for (int length : {0, 31, 32, sample.headerLength - 1, sample.headerLength + 1, 0xFFFF}) {
    corpus.changeTable([&](QByteArray& t) { putLe(t, kHeaderLengthAt, quint32(length), 2); });
  }
  for (int length : {0, 1, sample.recordLength - 1, sample.recordLength + 1, 0xFFFF}) {
    corpus.changeTable([&](QByteArray& t) { putLe(t, kRecordLengthAt, quint32(length), 2); });
  }
  for (char version : {'\x00', '\xFF'}) corpus.changeTable([&](QByteArray& t) { t[0] = version; });
  const struct {
    int at;
    char value;
  } descriptorDamages[] = {
      {kWidthInDescriptor, 0}, {kWidthInDescriptor, '\xFF'}, {kTypeInDescriptor, 'X'},
      {kTypeInDescriptor, 0},  {kDecimalsInDescriptor, '\xC8'}, {0, 0},
  };
  // A character, a date and the memo field. Descriptors are 32 bytes each, so the width of field 2
  // is at 32 + 64 + 16 = 112.
  for (int field : {0, 2, kMemoField}) {
    for (const auto& damage : descriptorDamages) {
      corpus.changeTable([&](QByteArray& t) { t[kFirstDescriptor + 32 * field + damage.at] = damage.value; });
    }
  }
  // A name that fills its 11 bytes with no NUL, and no terminator.
  corpus.changeTable([&](QByteArray& t) { t.replace(kFirstDescriptor, 11, QByteArray(11, 'A')); });
  corpus.changeTable([&](QByteArray& t) { t[sample.headerLength - 1] = ' '; });
  // Every header byte spoilt in turn.
  for (int at = 0; at < sample.headerLength; ++at) {
    for (char value : {'\x00', '\xFF'}) corpus.changeTable([&](QByteArray& t) { t[at] = value; });
  }
}

void damageRows(Corpus& corpus) {
  // Replaces as many bytes as value holds, so the rows behind it stay in place. A value shorter
  // than the field leaves the field's remaining bytes as they were, and a longer one would run
  // into the next field.
  const auto setField = [&](int row, int field, const QByteArray& value) {
    corpus.changeTable([&](QByteArray& t) { t.replace(corpus.fieldAt(row, field), value.size(), value); });
  };
  // Each text must be exactly kMemoFieldWidth bytes, because that many are copied from it.
  // 4294967296 is 2 to the 32nd, one more than a 32-bit block number can hold.
  for (const char* block : {"9999999999", "         0", "         1", "         2", "-1        ", "4294967296",
                            "abc       ", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"}) {
    setField(0, kMemoField, QByteArray(block, kMemoFieldWidth));
  }
  setField(0, 1, "  12a.4   ");
  setField(0, 1, "9999999999");
  // Eight digits, but month 13 and day 32.
  setField(0, 2, "20241332");
  setField(0, 2, "abcdefgh");
  setField(0, 3, "x");
  // The size is given because the bytes include a NUL, at which a plain C string would end.
  setField(0, 0, QByteArray("\xB0\xFF\x81\x41\xFE\x20\x80\x00\xC8\x0D", 10));  // broken CP949
  corpus.changeTable([&](QByteArray& t) { t[corpus.sample().headerLength] = 'X'; });  // deleted flag
}

void damageMemo(Corpus& corpus) {
  const QByteArray& memo = corpus.sample().files.memo;
  const QList<qsizetype> cuts = {1, 8, 63, 64, 70, memo.size() - 1};
  for (qsizetype cut : cuts) {
    corpus.add(corpus.sample().files.table, memo.first(qMin(cut, memo.size())));
  }
  for (quint32 next : {0u, 1u, 0xFFFFFFFFu}) corpus.changeMemo([&](QByteArray& m) { putLe(m, 0, next, 4); });
  for (quint32 size : {0u, 1u, 7u, 0xFFFFFFFFu}) corpus.changeMemo([&](QByteArray& m) { putLe(m, kBlockSizeAt, size, 4); });
  corpus.changeMemo([](QByteArray& m) { m[8] = 'X'; });  // the signature
  const quint32 blockSize = readLe(memo, kBlockSizeAt, 4);
  // The memo field stores its block number as padded decimal text. Multiplied by the block size it
  // gives the memo's place in the file: number 2 with blocks of 64 bytes would be at 128.
  const quint32 firstMemo = QByteArray(corpus.sample().files.table.mid(corpus.fieldAt(0, kMemoField), kMemoFieldWidth))
                                .trimmed()
                                .toUInt();
  const qsizetype memoAt = qsizetype(blockSize) * firstMemo;
  // A length equal to the block size cannot fit in the first block, whose first 8 bytes are
  // already taken by the type and the length.
  for (quint32 length : {0u, 0x7FFFFFFFu, 0xFFFFFFFFu, blockSize}) {
    corpus.changeMemo([&](QByteArray& m) { putLe(m, memoAt + kMemoLengthAt, length, 4); });
  }
  for (quint32 type : {0u, 2u}) corpus.changeMemo([&](QByteArray& m) { putLe(m, memoAt, type, 4); });
}

void damageAtRandom(Corpus& corpus) {
  // Fixed seed: adding, removing or reordering a draw changes the inputs that follow it.
  QRandomGenerator random(20240229);
  const QByteArray sound = pack(corpus.sample().files);
  for (int n = 0; n < 150; ++n) {
    QByteArray input = sound;
    // The upper bound is exclusive, so an input gets 1 to 8 changes. Two may hit the same byte,
    // and a drawn value may equal the old one.
    for (int changes = random.bounded(1, 9); changes > 0; --changes) {
      // Past the 2-byte length, so table and memo keep their sizes.
      input[random.bounded(2, int(input.size()))] = char(random.bounded(256));
    }
    corpus.addInput(input);
  }
}

}  // namespace

QList<QByteArray> damagedTables(const QString& workFolder) {
  // The three names differ so that the samples do not overwrite each other's files in workFolder.
  const Sample withMemo = makeSample(workFolder, QStringLiteral("MEMO"), memoFields(), sampleRows());
  const Sample plain = makeSample(workFolder, QStringLiteral("PLAIN"), kPlainFields, withoutMemo(sampleRows()));
  const Sample empty = makeSample(workFolder, QStringLiteral("EMPTY"), memoFields(), {});

  Corpus corpus(withMemo);
  corpus.addSound();
  corpus.add(plain.files.table, {});
  corpus.add(empty.files.table, empty.files.memo);
  corpus.add(withMemo.files.table, {});  // the memo file is missing
  damageHeader(corpus);
  damageRows(corpus);
  damageMemo(corpus);
  damageAtRandom(corpus);
  return corpus.inputs();
}

}  // namespace fuzz
