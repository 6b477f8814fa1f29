// Mode "init" of import_rows.h: importRowsReplacing and replacingTablePath.
#include "foundation/excel/import_rows.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// The target's table held alone for the length of the import, read only,
// and the new table built beside it under target's cursor.
class BuiltBeside {
 public:
  BuiltBeside(dbf::Table& target, const Opening& opening) : m_target(target) {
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
    if (const QList<dbf::TagDef> tags = m_replaced.tags(); !tags.isEmpty()) target.createTags(tags);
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

  // The new table takes the old one's place.
  void swap() {
    m_target.close();
    m_replaced.replaceWith(m_builtPath);
    m_done = true;
  }

 private:
  dbf::Table& m_target;
  dbf::Table m_replaced;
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

// The live rows of replaced whose key (of the tag named orderTag, the order
// the import writes under, else its first) no live row of built holds, each
// as rowHolding() names it: what the built table, taking its place, would
// lose. None for a table without tags.
QStringList rowsLost(dbf::Table& replaced, dbf::Table& built, const QString& orderTag) {
  const QList<dbf::TagDef> tags = replaced.tags();
  if (tags.isEmpty()) return {};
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
  QStringList lost;
  replaced.goTop();
  replaced.walk([&] {
    key.key({replaced.recordBytes(), replaced.recNo()}, bytes);
    if (!held.contains(bytes)) lost.append(rowHolding(replaced, cp949::decode(bytes)));
    return true;
  });
  return lost;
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
    BuiltBeside built(target, opening);
    if (steps.replacing) steps.replacing(&built.replaced());
    counts = importRows(sheet, u"init"_s, importRow, steps.progress, steps.firstRow);
    if (steps.carryOver) steps.carryOver();
    if (steps.replacing) steps.replacing(nullptr);
    if (steps.finish) steps.finish();
    counts.lostRows = rowsLost(built.replaced(), target, opening.orderTag);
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
