// Checking a whole tree, page by page, before an index is trusted.

#include "dbf/index_tree.h"

#include <vector>

namespace dbf::nsx {
namespace {

class Verifier {
 public:
  Verifier(const Tree& tree, qint64 maxRecNo)
      : m_tree(tree), m_g(tree.g), m_maxRecNo(maxRecNo), m_seen(tree.file->pageCount(), false) {}

  // The totals below page number, whose entries must sort at or after low
  // and before high (null: unbounded).
  Totals check(quint32 number, int level, const char* low, const char* high) {
    Page page;
    m_tree.file->readPage(number, level, m_tree.id, m_g, page);
    if (m_seen[number]) fail(number);
    m_seen[number] = true;
    const int n = page.count();
    if (level > 0 && n == 0) fail(number);
    Totals totals;
    for (int i = 0; i < n; ++i) {
      const char* entry = entryAt(page, m_g, i);
      const char* next = i + 1 < n ? entryAt(page, m_g, i + 1) : nullptr;
      if (level == 0) {
        if (!inside(entry, low, high) || (next && !before(entry, next))) fail(number);
        const qint64 recNo = entryRecNo(entry, m_g);
        if (recNo < 1 || recNo > m_maxRecNo || quint8(entry[m_g.sortSize()]) > kDeletedEntry) fail(number);
        ++totals.count;
        totals.deleted += entryDeleted(entry, m_g) ? 1 : 0;
        continue;
      }
      const char* childLow = i == 0 ? low : entry;
      if (i > 0 && !inside(entry, low, high)) fail(number);
      const Totals below = check(childPage(entry, m_g), level - 1, childLow, next ? next : high);
      if (below.count != childCount(entry, m_g) || below.deleted != childDeleted(entry, m_g)) fail(number);
      totals.count += below.count;
      totals.deleted += below.deleted;
    }
    return totals;
  }

 private:
  bool before(const char* a, const char* b) const { return std::memcmp(a, b, size_t(m_g.sortSize())) < 0; }
  bool inside(const char* entry, const char* low, const char* high) const {
    return (!low || !before(entry, low)) && (!high || before(entry, high));
  }
  [[noreturn]] void fail(quint32 number) const {
    m_tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(number));
  }

  const Tree& m_tree;
  const Geometry& m_g;
  qint64 m_maxRecNo;
  std::vector<bool> m_seen;
};

}  // namespace

void verifyTree(const Tree& tree, qint64 maxRecNo) {
  Verifier(tree, maxRecNo).check(tree.root->page, tree.root->height - 1, nullptr, nullptr);
}

}  // namespace dbf::nsx
