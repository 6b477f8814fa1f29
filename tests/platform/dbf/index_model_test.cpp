// The index against a plain in-memory model: random appends, key changes,
// deletes, recalls and packs go to the engine and to the model, and every
// tag's walks in both directions, positions, counts and seeks must agree
// with what the model computes from its rows, with deleted rows hidden and
// shown and under a filter. Then the same after two processes have written
// one table at once.
//
// The run is fixed by a seed, printed on failure; PLACEON_INDEX_SEED=N runs
// another.
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/platform/dbf/index_rows.h"
#include "platform/text/cp949.h"
#include "tests/platform/dbf/worker_process.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using indexrows::Step;

constexpr quint32 kDefaultSeed = 20240517;
constexpr int kSteps = 3000;
constexpr qint64 kRowsBeforeTags = 300;
constexpr qint64 kMaxRows = 700;
constexpr int kFullCheckEvery = 100;
constexpr int kAnswerTimeoutMs = 60'000;
const QString kTableName = QStringLiteral("INDEXED.DBF");

enum FieldIndex { kCode, kName, kGrp, kFlag };

quint32 seed() {
  bool ok = false;
  const quint32 value = qEnvironmentVariable("PLACEON_INDEX_SEED").toUInt(&ok);
  return ok ? value : kDefaultSeed;
}

std::string seedTrace(quint32 value) {
  return "seed " + std::to_string(value) + " (set PLACEON_INDEX_SEED to run another)";
}

// A row as the keys see it: each field's CP949 bytes, padded to its width.
struct Row {
  QList<QByteArray> fields;
  bool deleted = false;
};

QByteArray padded(const QString& value, int width) {
  return cp949::encode(value).leftJustified(width, ' ', true);
}

// One entry of a tag: its key as stored (CP949, every field padded to its
// width) and its row.
struct Entry {
  QByteArray key;
  qint64 recNo = 0;
};

// How rows are shown while checking: deleted rows hidden or shown, and an
// optional filter with the model's reading of it.
struct Mode {
  const char* name;
  bool deletedShown;
  QString filter;
  std::function<bool(const Row&)> passes;
};

const std::vector<Mode>& modes() {
  static const std::vector<Mode> list = {
      {"deleted rows hidden", false, {}, nullptr},
      {"deleted rows shown", true, {}, nullptr},
      {"deleted rows hidden, filter GRP = \"A\"", false, QStringLiteral("GRP = \"A\""),
       [](const Row& row) { return row.fields[kGrp].startsWith('A'); }},
  };
  return list;
}

// The model's reading of a tag: the fields its key joins and its condition.
struct ModelTag {
  dbf::TagDef def;
  QList<int> keyFields;
  int keyWidth = 0;
  std::function<bool(const Row&)> condition;
};

QList<ModelTag> modelTags() {
  const QList<dbf::FieldDef> fields = indexrows::fields();
  QList<ModelTag> list;
  for (const dbf::TagDef& def : indexrows::tags()) {
    ModelTag tag{def, {}, 0, nullptr};
    for (const QString& name : def.key.split(u'+')) {
      const auto field = std::find_if(fields.begin(), fields.end(),
                                      [&](const dbf::FieldDef& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
      tag.keyFields << int(field - fields.begin());
      tag.keyWidth += field->width;
    }
    // The one condition the tags use: FLAG = "Y" .AND. .NOT. DELETED().
    if (!def.condition.isEmpty()) tag.condition = [](const Row& row) { return row.fields[kFlag] == "Y" && !row.deleted; };
    list << tag;
  }
  return list;
}

// The rows of the table as plain values, and what every tag must hold.
class Model {
 public:
  void apply(const Step& step) {
    m_walks.clear();
    if (step.kind == Step::Kind::Pack) return pack();
    if (step.kind == Step::Kind::Append) m_rows.append(blankRow());
    Row& row = step.kind == Step::Kind::Append ? m_rows.last() : m_rows[step.recNo - 1];
    for (const auto& [field, value] : step.values) {
      const int i = fieldIndex(field);
      row.fields[i] = padded(value, m_fields[i].width);
    }
    if (step.kind == Step::Kind::Delete) row.deleted = true;
    if (step.kind == Step::Kind::Recall) row.deleted = false;
  }
  void pack() {
    m_walks.clear();
    m_rows.removeIf([](const Row& row) { return row.deleted; });
  }
  // Reads every row of an open table, deleted or not.
  static Model of(dbf::Table& table) {
    const dbf::ShowDeletedRows shown;
    Model model;
    for (qint64 recNo = 1; recNo <= table.recordCount(); ++recNo) {
      table.go(recNo);
      Row row{{}, table.isDeleted()};
      for (int i = 0; i < model.m_fields.size(); ++i) row.fields << padded(table.text(i), model.m_fields[i].width);
      model.m_rows << row;
    }
    return model;
  }

  qint64 recordCount() const { return m_rows.size(); }

  // The rows of an order (0: natural order, n: the n-th tag) as the mode
  // shows them, in walking order.
  const QList<Entry>& walk(int order, const Mode& mode) const {
    const auto [at, made] = m_walks.try_emplace({order, &mode});
    if (!made) return at->second;
    QList<Entry>& entries = at->second;
    entries = order == 0 ? natural() : tagEntries(m_tags[order - 1]);
    entries.removeIf([&](const Entry& entry) {
      const Row& row = m_rows[entry.recNo - 1];
      return (row.deleted && !mode.deletedShown) || (mode.passes && !mode.passes(row));
    });
    return entries;
  }

  // A key of the n-th tag made of random field values: present or not.
  QByteArray randomKey(int order, QRandomGenerator& random) const {
    QByteArray key;
    for (int field : m_tags[order - 1].keyFields) key += padded(indexrows::randomValue(random, field), m_fields[field].width);
    return key;
  }

  const ModelTag& tag(int order) const { return m_tags[order - 1]; }
  int tagCount() const { return int(m_tags.size()); }

 private:
  int fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i) {
      if (m_fields[i].name == name) return i;
    }
    return -1;
  }

  Row blankRow() const {
    Row row;
    for (const dbf::FieldDef& field : m_fields) row.fields << QByteArray(field.width, ' ');
    return row;
  }

  QList<Entry> natural() const {
    QList<Entry> entries;
    for (qint64 recNo = 1; recNo <= m_rows.size(); ++recNo) entries.append({{}, recNo});
    return entries;
  }

  // Every row the tag holds, deleted ones included, in the tag's order:
  // keys ascending or descending, rows of one key by record number; a
  // unique tag holds only the first row of each key.
  QList<Entry> tagEntries(const ModelTag& tag) const {
    QList<Entry> entries;
    for (qint64 recNo = 1; recNo <= m_rows.size(); ++recNo) {
      const Row& row = m_rows[recNo - 1];
      if (tag.condition && !tag.condition(row)) continue;
      QByteArray key;
      for (int field : tag.keyFields) key += row.fields[field];
      entries.append({key, recNo});
    }
    const bool descending = tag.def.descending;
    // Every key of a tag has the same width.
    std::sort(entries.begin(), entries.end(), [descending](const Entry& a, const Entry& b) {
      const int c = std::memcmp(a.key.constData(), b.key.constData(), size_t(a.key.size()));
      return c != 0 ? (descending ? c > 0 : c < 0) : a.recNo < b.recNo;
    });
    if (tag.def.unique) {
      entries.erase(std::unique(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                    entries.end());
    }
    return entries;
  }

  QList<dbf::FieldDef> m_fields = indexrows::fields();
  QList<Row> m_rows;
  QList<ModelTag> m_tags = modelTags();
  // The walks computed since the rows last changed.
  mutable std::map<std::pair<int, const Mode*>, QList<Entry>> m_walks;
};

// Where the model says a seek lands: the index in the walk, or -1 at the
// end, and whether the key was found.
struct Landing {
  qsizetype index = -1;
  bool found = false;
};

// The key cut to the tag's width; a row's key matches when it starts with
// it; soft seek lands on the first row whose key comes after it in the
// tag's direction.
Landing modelSeek(const QList<Entry>& walk, const ModelTag& tag, QByteArray key, bool soft) {
  key.truncate(cp949::cutPoint(key, tag.keyWidth));
  // How the start of an entry's key compares with the key.
  const auto compare = [&](const Entry& entry) { return QByteArrayView(entry.key).first(key.size()).compare(key); };
  const auto landing = std::partition_point(walk.begin(), walk.end(), [&](const Entry& entry) {
    return tag.def.descending ? compare(entry) > 0 : compare(entry) < 0;
  });
  if (landing == walk.end()) return {};
  const bool found = compare(*landing) == 0;
  return {found || soft ? landing - walk.begin() : -1, found};
}

std::string keyText(const QByteArray& key) { return '"' + cp949::decode(key).toStdString() + '"'; }

// Compares what a cursor shows with the model. Each check returns an empty
// string when they agree, else a description of the first difference.
class Checker {
 public:
  Checker(dbf::Table& table, const Model& model, QRandomGenerator& random)
      : m_table(table), m_model(model), m_random(random) {}

  // Walks, positions, counts and seeks of every order in every mode.
  std::string all() {
    for (const Mode& mode : modes()) {
      for (int order = 0; order <= m_model.tagCount(); ++order) {
        const std::string fault = failing(order, mode, [&] {
          const std::string walkFault = walks(order, mode);
          return walkFault.empty() && order > 0 ? seeks(order, mode, 3) : walkFault;
        });
        if (!fault.empty()) return fault;
      }
    }
    return {};
  }

  // A count and a few seeks in an order and a mode picked at random.
  std::string some() {
    const Mode& mode = modes()[m_random.bounded(int(modes().size()))];
    const int order = 1 + m_random.bounded(m_model.tagCount());
    return failing(order, mode, [&] {
      select(order, mode);
      const qint64 expected = m_model.walk(order, mode).size();
      if (m_table.visibleCount() != expected) {
        return where(order, mode) + ": visibleCount() is " + std::to_string(m_table.visibleCount()) +
               ", the model has " + std::to_string(expected);
      }
      return seeks(order, mode, 1);
    });
  }

 private:
  // The fault check finds, or the engine's failure as one.
  std::string failing(int order, const Mode& mode, const std::function<std::string()>& check) {
    try {
      return check();
    } catch (const Failure& failure) {
      return where(order, mode) + ": the engine fails: " + failure.text().toStdString();
    }
  }

  void select(int order, const Mode& mode) {
    dbf::Environment::setDeletedHidden(!mode.deletedShown);
    m_table.setFilter(mode.filter);
    // By name, in another case, for the tags; by number for natural order.
    if (order == 0) {
      m_table.setOrder(0);
    } else {
      m_table.setOrder(m_table.orderOf(m_model.tag(order).def.name.toLower()));
    }
  }

  std::string where(int order, const Mode& mode) const {
    const std::string tag = order == 0 ? "natural order" : "tag " + m_model.tag(order).def.name.toStdString();
    return tag + ", " + mode.name;
  }

  std::string walks(int order, const Mode& mode) {
    select(order, mode);
    if (m_table.order() != order) return where(order, mode) + ": order() is " + std::to_string(m_table.order());
    const QList<Entry>& walk = m_model.walk(order, mode);
    const qsizetype n = walk.size();
    const auto at = [&](qsizetype i) {
      return where(order, mode) + ", row " + std::to_string(i + 1) + " of " + std::to_string(n) + ": ";
    };
    qsizetype i = 0;
    for (m_table.goTop(); !m_table.eof(); m_table.skip(), ++i) {
      if (i == n) return at(i) + "the forward walk goes on with record " + std::to_string(m_table.recNo());
      if (m_table.recNo() != walk[i].recNo) return at(i) + "the forward walk gives record " + std::to_string(m_table.recNo()) + ", the model " + std::to_string(walk[i].recNo) + keyNote(walk[i]);
      if (m_table.position() != i + 1) return at(i) + "position() is " + std::to_string(m_table.position());
    }
    if (i != n) return at(i) + "the forward walk ends early";
    if (m_table.position() != 0) return where(order, mode) + ": position() at the end is " + std::to_string(m_table.position());
    if (m_table.visibleCount() != n) return where(order, mode) + ": visibleCount() is " + std::to_string(m_table.visibleCount()) + ", the model has " + std::to_string(n);

    i = n;
    m_table.goBottom();
    while (!m_table.eof()) {
      if (--i < 0) return at(0) + "the backward walk goes on past the first row with record " + std::to_string(m_table.recNo());
      if (m_table.recNo() != walk[i].recNo) return at(i) + "the backward walk gives record " + std::to_string(m_table.recNo()) + ", the model " + std::to_string(walk[i].recNo) + keyNote(walk[i]);
      m_table.skip(-1);
      if (m_table.bof()) break;
    }
    if (i != 0) return at(i) + "the backward walk ends early";

    for (qint64 position : {qint64(1), (n + 1) / 2, qint64(n), qint64(n + 1)}) {
      if (position < 1) continue;
      m_table.goPosition(position);
      const bool past = position > n;
      if (m_table.eof() != past || (!past && m_table.recNo() != walk[position - 1].recNo)) {
        return where(order, mode) + ": goPosition(" + std::to_string(position) + ") lands on record " +
               std::to_string(m_table.recNo()) + (m_table.eof() ? " (at the end)" : "");
      }
    }
    return {};
  }

  std::string keyNote(const Entry& entry) const {
    return entry.key.isEmpty() ? std::string() : " with key " + keyText(entry.key);
  }

  // Keys to seek: whole keys, prefixes and over-long keys of rows in the
  // walk, random keys that may be absent, and the empty key.
  QList<QByteArray> probes(int order, const QList<Entry>& walk, int count) {
    QList<QByteArray> keys{QByteArray()};
    for (int n = 0; n < count; ++n) {
      keys << m_model.randomKey(order, m_random);
      if (walk.isEmpty()) continue;
      const QByteArray& key = walk[m_random.bounded(int(walk.size()))].key;
      keys << key << key + "ZZ" << key.first(cp949::cutPoint(key, 1 + m_random.bounded(int(key.size()))));
    }
    return keys;
  }

  std::string seeks(int order, const Mode& mode, int count) {
    select(order, mode);
    const QList<Entry>& walk = m_model.walk(order, mode);
    for (const QByteArray& key : probes(order, walk, count)) {
      for (bool soft : {true, false}) {
        dbf::Environment::setSoftSeek(soft);
        const Landing expected = modelSeek(walk, m_model.tag(order), key, soft);
        const bool found = m_table.seek(cp949::decode(key));
        const bool atEnd = m_table.eof();
        const qint64 recNo = m_table.recNo();
        const qint64 position = m_table.position();
        const bool agrees = found == expected.found && m_table.found() == found &&
                            (expected.index < 0 ? atEnd && position == 0
                                                : !atEnd && recNo == walk[expected.index].recNo && position == expected.index + 1);
        if (!agrees) {
          return where(order, mode) + ": seek(" + keyText(key) + ") with soft seek " + (soft ? "on" : "off") + " gives found " +
                 std::to_string(found) + ", " + (atEnd ? "at the end" : "record " + std::to_string(recNo)) + ", position " +
                 std::to_string(position) + "; the model: found " + std::to_string(expected.found) + ", " +
                 (expected.index < 0 ? "at the end" : "record " + std::to_string(walk[expected.index].recNo));
        }
      }
    }
    dbf::Environment::setSoftSeek(true);
    return {};
  }

  dbf::Table& m_table;
  const Model& m_model;
  QRandomGenerator& m_random;
};

std::string describe(const Step& step) {
  static const char* const kinds[] = {"append", "change", "delete", "recall", "pack"};
  std::string text = kinds[int(step.kind)];
  if (step.recNo > 0) text += " record " + std::to_string(step.recNo);
  for (const auto& [field, value] : step.values)
    text += QStringLiteral(" %1=\"%2\"").arg(field, value).toStdString();
  return text;
}

class IndexModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    dbf::Table::create(m_folder.filePath(kTableName), indexrows::fields());
  }
  // Back to the engine's defaults for the tests that follow.
  void TearDown() override {
    dbf::Environment::setDeletedHidden(true);
    dbf::Environment::setSoftSeek(true);
  }

  QString tablePath() const { return m_folder.filePath(kTableName); }

  void open(dbf::Table& table, bool exclusive = false) const {
    table.setFolder(m_folder.path());
    table.setTableName(kTableName);
    table.setExclusive(exclusive);
    table.open();
  }

  // Writes some rows before the tags exist, so that building them from a
  // table meets rows of every kind, then creates the tags.
  void createIndexedTable(QRandomGenerator& random, Model& model) const {
    dbf::Table table;
    open(table, true);
    while (model.recordCount() < kRowsBeforeTags) {
      const Step step = indexrows::randomStep(random, model.recordCount(), kMaxRows, false);
      indexrows::apply(table, step);
      model.apply(step);
    }
    for (const dbf::TagDef& tag : indexrows::tags()) table.createTag(tag);
    ASSERT_EQ(table.tags(), indexrows::tags());
  }

  void pack() const {
    dbf::Table table;
    open(table, true);
    table.pack();
  }

  QTemporaryDir m_folder;
};

TEST_F(IndexModelTest, RandomWritesKeepEveryTagAsTheModelComputesIt) {
  const quint32 runSeed = seed();
  SCOPED_TRACE(seedTrace(runSeed));
  QRandomGenerator random(runSeed);
  Model model;
  ASSERT_NO_FATAL_FAILURE(createIndexedTable(random, model));

  // One cursor writes; checks alternate between a second cursor and the
  // writer itself.
  dbf::Table writer;
  dbf::Table reader;
  open(writer);
  open(reader);
  {
    Checker check(reader, model, random);
    ASSERT_EQ(check.all(), "") << "after building the tags";
  }
  for (int stepNo = 1; stepNo <= kSteps; ++stepNo) {
    const Step step = indexrows::randomStep(random, model.recordCount(), kMaxRows, true);
    SCOPED_TRACE("step " + std::to_string(stepNo) + ": " + describe(step));
    dbf::Environment::setDeletedHidden(true);
    ASSERT_NO_THROW({
      if (step.kind == Step::Kind::Pack) {
        writer.close();
        reader.close();
        pack();
        open(writer);
        open(reader);
      } else {
        writer.setFilter({});
        indexrows::apply(writer, step);
      }
    });
    model.apply(step);
    dbf::Table& checked = stepNo % 2 ? reader : writer;
    Checker check(checked, model, random);
    if (step.kind == Step::Kind::Pack || stepNo % kFullCheckEvery == 0 || stepNo == kSteps) {
      ASSERT_EQ(check.all(), "");
    } else {
      ASSERT_EQ(check.some(), "");
    }
  }
}

using Worker = WorkerProcess;

TEST_F(IndexModelTest, TwoProcessesWritingOneTableLeaveEveryTagAsItsRowsGiveIt) {
  constexpr int kWorkerSteps = 3000;
  constexpr int kOwnSteps = 500;  // at least
  constexpr int kTurns = 3;
  constexpr int kStepsPerTurn = 200;
  const quint32 runSeed = seed();
  SCOPED_TRACE(seedTrace(runSeed));
  QRandomGenerator random(runSeed);
  {
    Model unused;
    ASSERT_NO_FATAL_FAILURE(createIndexedTable(random, unused));
  }

  Worker worker(tablePath());
  ASSERT_EQ(worker.ask(QStringLiteral("open shared")), u"ok");
  ASSERT_EQ(worker.ask(QStringLiteral("timeout 30000")), u"ok");
  dbf::Environment::setLockTimeout(std::chrono::seconds(30));
  const auto script = [&](int turn, int steps) {
    return QStringLiteral("script %1 %2 %3").arg(runSeed + turn).arg(steps).arg(kMaxRows);
  };
  dbf::Table table;
  open(table);

  // Until the worker is done, this process writes too, and now and then
  // walks a tag: a reader must never meet a half-changed index.
  worker.send(script(0, kWorkerSteps));
  const auto walk = [&] {
    qint64 rows = 0;
    for (table.goTop(); !table.eof() && rows <= table.recordCount(); table.skip()) ++rows;
    return rows;
  };
  QString answer;
  for (int stepNo = 1; answer.isEmpty() || stepNo <= kOwnSteps; ++stepNo) {
    const Step step = indexrows::randomStep(random, table.recordCount(), kMaxRows, false);
    ASSERT_NO_THROW(indexrows::apply(table, step)) << "step " << stepNo << ": " << describe(step);
    if (stepNo % 20 == 0) {
      table.setOrder(1 + random.bounded(int(indexrows::tags().size())));
      qint64 rows = 0;
      ASSERT_NO_THROW(rows = walk()) << "walking tag " << table.orderTagName().toStdString();
      EXPECT_LE(rows, table.recordCount()) << "a walk of tag " << table.orderTagName().toStdString() << " does not end";
    }
    if (answer.isEmpty()) answer = worker.lineIfAny();
  }
  ASSERT_EQ(answer, u"done");
  EXPECT_GT(table.recordCount(), kRowsBeforeTags) << "the writers appended nothing";

  // Then in turns: the worker writes alone, and this cursor, which has read
  // the index all along, must see all of it at its next read.
  for (int turn = 0; turn <= kTurns; ++turn) {
    if (turn > 0) {
      ASSERT_EQ(worker.ask(script(turn, kStepsPerTurn)), u"done");
    }
    const Model model = Model::of(table);
    Checker check(table, model, random);
    ASSERT_EQ(check.all(), "") << (turn == 0 ? "after both processes wrote at once" : "after a turn of the worker");
  }
  ASSERT_EQ(worker.ask(QStringLiteral("close")), u"ok");

  table.close();
  pack();
  open(table);
  const Model model = Model::of(table);
  Checker check(table, model, random);
  ASSERT_EQ(check.all(), "") << "after packing what both processes wrote";
}

}  // namespace
