/*
 * Builds the find and sort dialogs of a money book by translating the book's description into the
 * setup structures of two general dialogs. The constructors hold no logic of their own: they pass
 * the setup to the base class and then set an object name derived from the book's class name.
 */
#include "organiser/money_books/money_book_dialogs.h"

#include "organiser/money_books/money_book_kinds.h"
#include "platform/dbf/table.h"

#include <map>

namespace {

// Works on a copy, as replace() changes the string in place: "TFormBankMain" with kind "Sort"
// gives "TFormBankSort".
QString formName(const MoneyBook& book, const QString& kind) {
  QString name = book.className;
  return name.replace(QStringLiteral("Main"), kind);
}

RecordFindSetup findSetup(const MoneyBook& book) {
  // The lists are copied into the lambdas, so the callbacks do not depend on the book reference
  // after this function returns.
  const QStringList compared = book.findFields;
  const QStringList shown = book.resultFields;
  return {.haystack = [compared](const dbf::Table& t) {
            QString text;
            for (const QString& field : compared) text += t.text(field);
            return text;
          },
          .resultLine = [shown](const dbf::Table& t) {
            QStringList parts;
            for (const QString& field : shown) parts << t.text(field).trimmed();
            return parts.join(QStringLiteral(", "));
          },
          .help = book.findHelp,
          .help2 = book.findHelp2,
          .positionKey = book.findKey,
          .defaultTop = 290,
          .defaultLeft = 400};
}

// The dialog keeps a reference to its ledger: one per book, for the run.
const SortOrderLedger& sortLedger(const MoneyBook& book) {
  static std::map<QString, SortOrderLedger> ledgers;
  // Only a new key gets its ledger filled. Map nodes do not move when other books are added, so
  // references handed out earlier stay valid.
  const auto [at, added] = ledgers.try_emplace(book.sortKey);
  if (added)
    at->second = {.items = book.sortItems, .positionKey = book.sortKey, .placeOnCreate = false};
  return at->second;
}

}  // namespace

MoneyBookFindDialog::MoneyBookFindDialog(const MoneyBook& book, dbf::Table& table, QWidget* owner)
    : RecordFindDialog(findSetup(book), table, owner) {
  setObjectName(formName(book, QStringLiteral("Found")));
}

MoneyBookSortDialog::MoneyBookSortDialog(const MoneyBook& book, QWidget* owner)
    : SortOrderDialog(sortLedger(book), owner) {
  setObjectName(formName(book, QStringLiteral("Sort")));
}
