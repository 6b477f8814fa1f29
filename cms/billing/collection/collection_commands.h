#pragma once

#include <QList>
#include <QString>

namespace dbf {
class Table;
}

// The commands of the collection screen that can be judged without a
// window: the pop-up menus of the four tabs, the refusals of the commands
// that change bills, the bills of the collection report and the texts the
// commands show.

enum class CollectionCommand {
  Settings,
  ExtraAdd,
  ExtraChange,
  ExtraDelete,
  Memo,
  Excel,
  Import,
  History,
  Notices,
  Summary,
  TickBelow,
  UntickBelow,
  Manager,
  AccountCheck,
  CardQuery,
  CardCancel,
};

struct CollectionMenuItem {
  CollectionCommand command;
  QString caption;  // with its accelerator prefix "&1. " ... "&e. "
  bool separatorBefore = false;
};

// The pop-up menu of tab (0 to 3), in menu order.
QList<CollectionMenuItem> collectionMenu(int tab);

// The two sub-items of the import item, with their accelerators "&1. "
// and "&2. ": the result sheet, then the due amounts.
QStringList collectionImportItems();

// Why a command refuses a row showing the state word word; "" when it
// accepts it. extraRow: the row is an extra withdrawal. remove: the delete,
// else the change.
QString adjustRefusal(const QString& word);
QString extraEditRefusal(const QString& word, bool extraRow, bool remove);
// The single withdrawal of the transfer tab and the single charge of the
// card tab.
QString singleChargeRefusal(const QString& word);

// The collection report of the transfer tab: the title for month
// "yyyy.mm" under the filter word shown (its " ( n )" left out), and the
// month's bills (open in bills, order BCMS01, at the first row) of filter
// (an index into the transfer tab's filters): the tab's bills in the
// filter's states, every bill of the month under 전체자료. False, with
// nothing opened, for a month without a bill file.
QString collectionReportTitle(const QString& month, const QString& filterWord);
bool openCollectionReportBills(dbf::Table& bills, const QString& dataFolder, const QString& month, int filter);

// The kind and method of the single SMS of tab (0 to 3) in the notice log.
struct CollectionSmsKind {
  QString kind, method;
};
CollectionSmsKind collectionSmsKind(int tab);
