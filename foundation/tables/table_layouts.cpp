/*
 * Keeps one process-wide list of table layouts. registry() owns it and seeds it on first use;
 * registration, look-up and listing all go through it. The look-ups hand out copies, so a layout a
 * caller already holds does not change when a later registration replaces it. fieldList() turns
 * short texts into field definitions, and amountFieldLimit() reads a definition's width back to
 * bound an amount.
 */
#include "foundation/tables/table_layouts.h"

#include "foundation/routines/amount_limits.h"

#include "foundation/audit/audit_log.h"
#include "platform/fs/path_case.h"
#include "foundation/lookup_lists/lookup_list_layout.h"
#include "foundation/tables/call_log_layouts.h"
#include "foundation/tables/period_tables.h"

#include <algorithm>

namespace {

QList<TableLayout>& registry() {
  static QList<TableLayout> layouts = [] {
    QList<TableLayout> own{auditLogLayout(), lookupListLayout()};
    own += periodTableLayouts();
    own += callLogLayouts();
    return own;
  }();
  return layouts;
}

}  // namespace

void registerTableLayouts(const QList<TableLayout>& layouts) {
  QList<TableLayout>& known = registry();
  for (const TableLayout& layout : layouts) {
    const auto same = std::find_if(known.begin(), known.end(), [&](const TableLayout& old) {
      return fs::sameNameIgnoringCase(old.name, layout.name);
    });
    // A replaced layout keeps its place in the list. When one call brings the same name twice, the
    // later one wins.
    if (same == known.end())
      known.append(layout);
    else
      *same = layout;
  }
}

std::optional<TableLayout> findTableLayout(QStringView name) {
  for (const TableLayout& layout : registry())
    if (fs::sameNameIgnoringCase(layout.name, name)) return layout;
  return std::nullopt;
}

QList<TableLayout> tableLayouts() { return registry(); }

QList<dbf::FieldDef> fieldList(std::initializer_list<const char*> fields) {
  constexpr int kMemoWidth = 10;
  QList<dbf::FieldDef> defs;
  for (const char* text : fields) {
    const QString entry = QString::fromLatin1(text);
    // "SLB11 N9" splits into the name SLB11, type N and width 9. "M" carries no width, so a memo
    // gets kMemoWidth. An entry without a second word has no type letter to read, so each needs
    // both.
    const QString kind = entry.section(u' ', 1, 1);
    const char type = char(kind.at(0).unicode());
    defs.append({entry.section(u' ', 0, 0), type, type == 'M' ? kMemoWidth : kind.mid(1).toInt(), 0});
  }
  return defs;
}

qint64 amountFieldLimit(const TableLayout& layout, QStringView field, qint64 cap, bool negative) {
  const auto found = std::find_if(layout.fields.cbegin(), layout.fields.cend(),
                                  [field](const dbf::FieldDef& def) { return def.name.compare(field, Qt::CaseInsensitive) == 0; });
  if (found == layout.fields.cend() || found->type != 'N' || found->decimals != 0) return 0;
  return cappedLimit(amountLimitOfWidth(found->width, negative), cap);
}
