/*
 * Moves the table's cursor forward and stops on the first row whose haystack matches. Needle and
 * haystack go through the same folding, so that padding and, if wanted, letter case don't keep
 * them apart.
 */
#include "organiser/events/record_find.h"

#include "platform/dbf/table.h"

namespace {

QString folded(const QString& text, bool caseMatters) {
  const QString trimmed = text.trimmed();
  return caseMatters ? trimmed : trimmed.toUpper();
}

}  // namespace

bool findNextRecord(dbf::Table& table, const QString& text, const RecordFindOptions& options,
                    const RecordHaystack& haystack) {
  const QString needle = folded(text, options.caseMatters);
  // Skipping first keeps a repeated search from finding the row it already stands on.
  if (options.fromStart) table.goTop(); else table.skip();
  for (; !table.eof(); table.skip()) {
    const QString row = folded(haystack(table), options.caseMatters);
    // Every text holds the empty one: an empty search finds nothing.
    if (options.substring ? !needle.isEmpty() && row.contains(needle) : row == needle) return true;
  }
  return false;
}
