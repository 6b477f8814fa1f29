/*
 * Turns typed text into a filter or a code seek on the caller's dataset and reports how many rows
 * are left. search() first sets order and host filter, then takes one of three paths: blank text,
 * a "/"-code, or a contains-search with optional continue steps. The paths that count end in
 * countRows(), which also places the dataset on its first row. Results pass through remembered(),
 * except the answer to a blank text that has its own message.
 */
#include "placement/search/quick_search.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/expression.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kQuickSearchCodeWidth = 10;

const QString kNoRows = QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요");

// The parentheses keep a host expression with .or. together: for A .or. B the result is " .and. (
// A .or. B ) ".
QString hostPart(const HostFilter& host) {
  return host.inForce() ? QStringLiteral(" .and. ( ") + host.expression + QStringLiteral(" ) ") : QString();
}

QString withoutBlanks(const QString& text) { return xReplaceAll(text, u" ", u""); }

}  // namespace

// A blank expression must not count as in force, or hostPart() would add empty parentheses to the
// filter.
bool HostFilter::inForce() const { return filterOn > 0 && !xIsBlank(expression); }

QuickSearch::QuickSearch(const QuickSearchLedger& ledger, dbf::Table& dataset) : m_ledger(ledger), m_dataset(dataset) {}

void QuickSearch::applyOrder(bool nameOrder) {
  selectTag(m_dataset, nameOrder && !m_ledger.nameTag.isEmpty() ? m_ledger.nameTag : m_ledger.codeTag);
}

QString QuickSearch::containsFilter(const QString& text, const QStringList& fields, const HostFilter& host,
                                    bool parenthesised) {
  const QString literal = dbf::quoteLiteral(text);
  QString condition;
  if (fields.size() == 1) {
    condition = literal + QStringLiteral(" $ ") + fields.first();
  } else {
    QStringList parts;
    for (const QString& field : fields) parts.append(QStringLiteral("( %1 $ %2 )").arg(literal, field));
    // Parentheses are forced here because .and. binds tighter than .or.; without them the host's
    // filter would limit the last field alone.
    parenthesised = true;
    condition = parts.join(QStringLiteral(" .or. "));
  }
  if (parenthesised) condition = QStringLiteral("( ") + condition + QStringLiteral(" )");
  return condition + hostPart(host);
}

QString QuickSearch::preparedText(const QString& text, const SearchStep& step) {
  // Codes are compared in their padded form, so "123" becomes seven blanks and 123; blanks inside,
  // dashes and case stay as typed.
  if (step.asCode) return xPadLeft(text.trimmed(), kQuickSearchCodeWidth);
  // For example "ab 12-3" becomes "AB123" for a step that drops dashes and does not keep case.
  QString prepared = withoutBlanks(text);
  if (step.dropDashes) prepared = xReplaceAll(prepared, u"-", u"");
  return step.keepsCase ? prepared : toUpperAscii(prepared);
}

QuickSearchResult QuickSearch::search(const QString& text, int button, bool nameOrder, bool continueSearch,
                                      const HostFilter& host) {
  applyOrder(nameOrder);
  // The blank-text and "/"-code paths work under this filter, and filterCode() reads it back from
  // the dataset.
  m_dataset.setFilter(host.inForce() ? host.expression : QString());
  // A blank text counts the rows of the host's filter: the count's message
  // is the one the user sees, unless the ledger says the text is blank.
  if (xIsBlank(text)) {
    if (m_ledger.blankTextMessage.isEmpty()) return remembered(countRows());
    m_dataset.goTop();
    return {QuickSearchOutcome::None, m_ledger.blankTextMessage, 0};
  }
  if (m_ledger.seeksSlashCode && button == 0 && withoutBlanks(text).startsWith(u'/'))
    return remembered(seekCode(withoutBlanks(text).mid(1)));

  // The button is used as an index unchecked, so it must lie within the ledger's steps.
  const SearchStep& step = m_ledger.buttonSteps.at(button);
  m_dataset.setFilter(containsFilter(preparedText(text, step), step.fields, host));
  if (button == 0 && continueSearch) {
    for (const SearchStep& next : m_ledger.continueSteps) {
      // Checked before each step, so a step runs only when the search before it found nothing; the
      // last step's rows are counted by countRows() below.
      if (m_dataset.visibleCount() > 0) break;
      m_storedQuery = containsFilter(preparedText(text, next), next.fields, host, true);
      m_dataset.setFilter(m_storedQuery);
    }
  }
  return remembered(countRows());
}

QuickSearchResult QuickSearch::remembered(const QuickSearchResult& result) {
  if (m_ledger.remembersEverySearch) {
    m_storedQuery = m_dataset.filter();
    m_storedCount = QString::number(result.count);
  }
  return result;
}

QuickSearchResult QuickSearch::seekCode(const QString& code) {
  // The padded code is a key of the code tag, so that tag is selected even when the user asked for
  // name order.
  selectTag(m_dataset, m_ledger.codeTag);
  if (!m_ledger.codeFilterField.isEmpty()) return filterCode(code);
  // A seek may land on a row marked as deleted, which counts as not found.
  if (m_dataset.seek(xPadLeft(code, kQuickSearchCodeWidth)) && !m_dataset.isDeleted())
    return {QuickSearchOutcome::Chosen, QString(), 0};
  return {QuickSearchOutcome::NoCode, m_ledger.missingCodeMessage, 0};
}

QuickSearchResult QuickSearch::filterCode(const QString& code) {
  const QString host = m_dataset.filter();
  const QString literal = dbf::quoteLiteral(xPadLeft(code, kQuickSearchCodeWidth));
  QString byCode = QStringLiteral("( %1 = %2 )").arg(m_ledger.codeFilterField, literal);
  if (!host.isEmpty()) byCode += QStringLiteral(" .and. ( ") + host + QStringLiteral(" )");
  m_dataset.setFilter(byCode);
  m_dataset.goTop();
  if (!m_dataset.eof()) return {QuickSearchOutcome::Chosen, QString(), 0};
  // The host's filter is put back after a miss, so the list does not stay narrowed to a code
  // without rows.
  m_dataset.setFilter(host);
  return {QuickSearchOutcome::NoCode, m_ledger.missingCodeMessage, 0};
}

QuickSearchResult QuickSearch::countRows() {
  const qint64 count = m_dataset.visibleCount();
  // With exactly one row this puts the dataset on the row that Chosen hands back.
  m_dataset.goTop();
  if (count == 0) return {QuickSearchOutcome::None, kNoRows, 0};
  if (count == 1) return {QuickSearchOutcome::Chosen, QString(), 1};
  return {QuickSearchOutcome::Many, QStringLiteral("해당자료가 %1개 존재합니다.").arg(count), count};
}
