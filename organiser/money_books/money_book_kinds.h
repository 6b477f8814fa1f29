#pragma once

#include "platform/dbf/table_model.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// What the bank, loan and card books and their lists differ in: tables,
// captions, columns and panel fields. The screens (money_book_screen.h,
// money_list_screens.h) are built once and configured by these.
// Process-wide constants.

using MoneyTableOpener = void (*)(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);

// One field of a panel, in tab order.
struct MoneyPanelField {
  enum class Kind { Text, Date, Month, Amount, ListKey };
  QString field;
  QString caption;
  Kind kind = Kind::Text;
  int width = 0;            // Text and ListKey: bytes
  QString mask{};           // Date "9999.99.99", Month "9999.99", Amount "999,999,999" ...
  QString lookupList{};     // Text: the lookup list its caption and Enter pick from ("SLB022")
  qint64 limit = 0;         // Amount: the field's limit (amount_limits.h)
  bool trimmedOnLoad = false;
};

// A list that names a book's rows (SLG.DBF, SLL.DBF, SLD.DBF), with its
// editor and its picker.
struct MoneyList {
  QString fileName;
  MoneyTableOpener open;
  QString keyField;
  int keyWidth;
  // The editor.
  QString editorClass;
  QString editorCaption;
  QString editorKey;  // grid layout and position
  QList<dbf::GridColumn> editorColumns;
  QList<MoneyPanelField> fields;
  QString saveCaption;
  QString cancelCaption;
  // The picker.
  QString pickerCaption;
  QString pickerKey;
  QList<dbf::GridColumn> pickerColumns;
};

const MoneyList& bankAccountList();
const MoneyList& loanList();
const MoneyList& cardList();

// One book (SLBANK.DBF, SLLENT.DBF, SLCARD.DBF).
struct MoneyBook {
  QString tableName;  // "SLBANK.DBF"
  QString className;
  QString caption;
  QString formKey;  // grid layout and position
  MoneyTableOpener open;
  QList<dbf::GridColumn> columns;
  QList<MoneyPanelField> fields;
  bool remembersOrder;  // section formKey, key SORT of SLSTRING.INI
  const MoneyList* list;
  QString listButton;     // opens the list editor
  QString filterButton;   // picks a key for the filter
  Qt::Key filterKey;
  QString allButton;      // drops the filter
  Qt::Key allKey;
  // The question before a delete: the date, a blank, this field.
  QString deleteSecondField;
  // The find dialog: the fields compared (as stored, one after the other),
  // those of the result line (trimmed, joined by ", "), its two help lines
  // and its position key.
  QStringList findFields;
  QStringList resultFields;
  QString findHelp;
  QString findHelp2;
  QString findKey;
  // The sort dialog: item n selects order n; its position key.
  QStringList sortItems;
  QString sortKey;
};

// The limit of the book's numeric field (amountFieldLimit over its layout,
// taking no amount below 0), or 0 for any other field.
qint64 moneyBookFieldLimit(const MoneyBook& book, const QString& field);

const MoneyBook& bankBook();
const MoneyBook& loanBook();
const MoneyBook& cardBook();

// The filter that keeps the rows of a picked key (padded to the list key's
// width): SLB03 beginning with key, which reaches the expression only as a
// quoted literal (dbf::quoteLiteral; Failure(InvalidArgument) for a key
// no literal can hold).
QString moneyBookFilter(const QString& key);

// key padded with blanks, or cut, to width bytes.
QString paddedKey(const QString& key, int width);
