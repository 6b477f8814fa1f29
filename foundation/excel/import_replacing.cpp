// Mode "init" of import_rows.h: importRowsReplacing and replacingTablePath.
#include "foundation/excel/import_rows.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <utility>

namespace {

using namespace Qt::StringLiterals;

// The order, filter and opening of a table, to reopen it as it was.
struct Opening {
  QString tableName;
  QString orderTag;
  QString filter;

  explicit Opening(const dbf::Table& table)
      : tableName(table.tableName()), orderTag(table.orderTagName()), filter(table.filter()) {}

  void reopen(dbf::Table& table) const {
    table.close();
    table.setTableName(tableName);
    table.setExclusive(false);
    table.open();
    table.setOrder(orderTag.isEmpty() ? 0 : table.orderOf(orderTag));
    table.setFilter(filter);
    table.goTop();
  }
};

// The files of a built table, there or not.
QStringList builtFiles(const QString& builtPath) {
  const QFileInfo info(builtPath);
  QStringList files;
  for (const char* extension : {".DBF", ".SMT", ".NSX"})
    files.append(info.path() + u'/' + info.completeBaseName() + QLatin1String(extension));
  return files;
}

void removeBuilt(const QString& builtPath) {
  for (const QString& file : builtFiles(builtPath)) QFile::remove(file);
}

// How many of tags come first up to the one named orderTag, that one too;
// all of them when none is so named.
qsizetype tagsThroughOrder(const QList<dbf::TagDef>& tags, const QString& orderTag) {
  for (qsizetype i = 0; i < tags.size(); ++i)
    if (tags[i].name.compare(orderTag, Qt::CaseInsensitive) == 0) return i + 1;
  return tags.size();
}

// The target's table held alone for the length of the import, read only,
// and the new table built beside it under target's cursor.
class BuiltBeside {
 public:
  // tagsAfterRows: the tags after the import's order are left for
  // buildLaterTags() (see ReplacingSteps::readsInItsOrder).
  BuiltBeside(dbf::Table& target, const Opening& opening, bool tagsAfterRows) : m_target(target) {
    target.close();
    m_replaced.setFolder(target.folder());
    m_replaced.setTableName(opening.tableName);
    m_replaced.setExclusive(true);
    m_replaced.open();  // finishes a replacement a crash cut short, first
    m_replaced.setOrder(opening.orderTag.isEmpty() ? 0 : m_replaced.orderOf(opening.orderTag));
    m_builtPath = replacingTablePath(m_replaced.path());
    // Left by an import that died before its answer; no one else builds
    // while the table is held alone.
    removeBuilt(m_builtPath);
    dbf::Table::create(m_builtPath, m_replaced.fields());
    target.setTableName(QFileInfo(m_builtPath).fileName());
    target.setExclusive(true);
    target.open();
    QList<dbf::TagDef> tags = m_replaced.tags();
    if (tagsAfterRows) m_laterTags = tags.sliced(tagsThroughOrder(tags, opening.orderTag));
    tags.resize(tags.size() - m_laterTags.size());
    if (!tags.isEmpty()) target.createTags(tags);
    target.setOrder(opening.orderTag.isEmpty() ? 0 : target.orderOf(opening.orderTag));
  }
  ~BuiltBeside() {
    if (m_done) return;
    try {
      m_target.close();
    } catch (const Failure&) {
      // A row the importer left unwritten, in a table that goes anyway.
    }
    removeBuilt(m_builtPath);
    m_replaced.close();
  }
  BuiltBeside(const BuiltBeside&) = delete;
  BuiltBeside& operator=(const BuiltBeside&) = delete;

  dbf::Table& replaced() { return m_replaced; }

  // The tags left for after the rows, each built at once from them: a tag
  // kept current row by row costs a new table most of its writing.
  void buildLaterTags() {
    if (!m_laterTags.isEmpty()) m_target.createTags(std::exchange(m_laterTags, {}));
  }

  // The new table takes the old one's place.
  void swap() {
    m_target.close();
    m_replaced.replaceWith(m_builtPath);
    m_done = true;
  }

 private:
  dbf::Table& m_target;
  dbf::Table m_replaced;
  QList<dbf::TagDef> m_laterTags;
  QString m_builtPath;
  bool m_done = false;
};

// What a row holds, for a question naming it: its key, then the first of
// its other texts that hold something, cut short.
QString rowHolding(const dbf::Table& table, const QString& key) {
  constexpr int kTexts = 3;
  constexpr qsizetype kShown = 60;
  QStringList parts{key.trimmed()};
  for (int i = 0; i < table.fields().size() && parts.size() <= kTexts; ++i) {
    if (table.fields()[i].type != 'C') continue;
    const QString text = table.text(i).simplified();
    if (!text.isEmpty() && !key.contains(text)) parts.append(text);
  }
  QString shown = parts.join(u' ');
  return shown.size() > kShown ? shown.left(kShown) + u'…' : shown;
}

// The keys refused rows of a sheet spell: each row's key is noted as it
// passes, and kept once the counts tell which rows were refused.
class RefusedKeys {
 public:
  explicit RefusedKeys(std::function<QString(const QStringList& cells)> recordKey) : m_recordKey(std::move(recordKey)) {}

  // The sheet, each row's key noted as it passes.
  SheetRows noting(const SheetRows& sheet) {
    if (!m_recordKey) return sheet;
    return [this, sheet](const sheet::RowVisitor& visit) {
      sheet([&](int row, const QStringList& cells) {
        if (const QString key = m_recordKey(cells); !key.isEmpty()) m_keyOf.insert(row + 1, key);
        return visit(row, cells);
      });
    };
  }
  // The keys, as the table's key bytes, of the rows counts refused.
  QSet<QByteArray> of(const ImportCounts& counts) const {
    QList<int> refused = counts.refusedRows;
    for (const auto& [row, reason] : counts.invalidRows) refused.append(row);
    QSet<QByteArray> keys;
    for (int row : refused)
      if (const auto key = m_keyOf.constFind(row); key != m_keyOf.cend()) keys.insert(cp949::encode(*key));
    return keys;
  }

 private:
  std::function<QString(const QStringList& cells)> m_recordKey;
  QHash<int, QString> m_keyOf;  // sheet row number: key
};

// Puts into counts the live rows of replaced whose key (of the tag named
// orderTag, the order the import writes under, else its first) no live row
// of built holds, each as rowHolding() names it: what the built table,
// taking its place, would lose; those whose key is among refusedKeys as
// refused. None for a table without tags.
void countLostRows(dbf::Table& replaced, dbf::Table& built, const QString& orderTag,
                   const QSet<QByteArray>& refusedKeys, ImportCounts& counts) {
  const QList<dbf::TagDef> tags = replaced.tags();
  if (tags.isEmpty()) return;
  QString keyText = tags.first().key;
  for (const dbf::TagDef& def : tags)
    if (def.name.compare(orderTag, Qt::CaseInsensitive) == 0) keyText = def.key;
  const dbf::Expression key = dbf::Expression::compile(keyText, replaced.fields());
  QSet<QByteArray> held;
  QByteArray bytes;
  built.goTop();
  built.walk([&] {
    key.key({built.recordBytes(), built.recNo()}, bytes);
    held.insert(bytes);
    return true;
  });
  replaced.goTop();
  replaced.walk([&] {
    key.key({replaced.recordBytes(), replaced.recNo()}, bytes);
    if (!held.contains(bytes))
      (refusedKeys.contains(bytes) ? counts.refusedLostRows : counts.lostRows)
          .append(rowHolding(replaced, cp949::decode(bytes)));
    return true;
  });
}

}  // namespace

QString replacingTablePath(const QString& tablePath) {
  const QFileInfo info(tablePath);
  return info.path() + u'/' + info.completeBaseName() + u"_NEW."_s + info.suffix();
}

ImportCounts importRowsReplacing(dbf::Table& target, const SheetRows& sheet, const ImportRowFunction& importRow,
                                 const ReplacingSteps& steps, bool* kept) {
  if (kept) *kept = false;
  const Opening opening(target);
  ImportCounts counts;
  bool keepIt = false;
  try {
    BuiltBeside built(target, opening, steps.readsInItsOrder);
    if (steps.replacing) steps.replacing(&built.replaced());
    RefusedKeys refused(steps.recordKey);
    counts = importRows(refused.noting(sheet), u"init"_s, importRow, steps.progress, steps.firstRow);
    built.buildLaterTags();
    if (steps.carryOver) steps.carryOver();
    if (steps.replacing) steps.replacing(nullptr);
    if (steps.finish) steps.finish();
    countLostRows(built.replaced(), target, opening.orderTag, refused.of(counts), counts);
    keepIt = !steps.keep || steps.keep(counts);
    if (keepIt) built.swap();
  } catch (...) {
    if (steps.replacing) steps.replacing(nullptr);
    opening.reopen(target);
    throw;
  }
  opening.reopen(target);
  if (keepIt && steps.emptied) steps.emptied();
  if (kept) *kept = keepIt;
  return counts;
}

ImportCounts importRowsReplacing(dbf::Table& target, const QList<QStringList>& grid,
                                 const ImportRowFunction& importRow, const std::function<void()>& emptied,
                                 const ImportProgress& progress, int firstRow) {
  return importRowsReplacing(target, gridRows(grid), importRow,
                             {.emptied = emptied, .progress = progress, .firstRow = firstRow});
}
