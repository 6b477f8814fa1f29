#pragma once

#include <QString>

#include <QList>

#include <functional>
#include <optional>

class PostcodeLookup;
class QEvent;
class QTableView;
class QPushButton;
class QWidget;
class TxEdit;

// The entry aids of the record editors: captions that open the picker of
// their edit when clicked (a caption beginning with "*"), and the pickers
// that fill an edit. Each picker is modal, owned by parent, and freed;
// Cancel changes nothing. The edit gets the focus afterwards.
// User-interface thread only.

// The text of an empty date edit ("9999.99.99").
inline const QString kEmptyDate = QStringLiteral("    .  .  ");

// A flat caption button of parent that takes no focus.
QPushButton* pickerCaption(QWidget* parent, const QString& text);

// Whether event is a press of Enter (either key).
bool isEnterKey(const QEvent* event);

// The calendar (xPickDate) on the date of edit; the chosen day goes into it.
// True when a day was chosen.
bool pickDate(TxEdit* edit);
// The counsellor picker (TFormIKDriverTable); its ChosenName, trimmed, goes
// into edit.
bool pickCounsellor(QWidget* parent, TxEdit* edit);
// The picker of lookup table number (TFormIKItem); its ChosenData, trimmed,
// goes into edit.
bool pickLookup(QWidget* parent, int table, TxEdit* edit);

// The edits an address lookup fills: the postcode, the address and its
// detail; the telephones take the found area code before their local
// number, which begins after localStart characters of the edit's text.
struct AddressEdits {
  TxEdit* zip;
  TxEdit* address;
  TxEdit* detail;
  QList<TxEdit*> phones;
  int localStart;
};

// Enter in the address edit (by the address text) or in the postcode edit
// of a blank address (byPostcode): the lookup's choice goes into the edits;
// then the focus goes behind the address (byPostcode) or onto the detail's
// first character, whether or not a row was chosen, and without a lookup
// at all (nullptr). Failures of the lookup pass on, after the focus moved.
void lookUpAddressInto(PostcodeLookup* lookup, bool byPostcode, const AddressEdits& edits);

// The history grid of a record editor: a double click runs command 2
// (change); its pop-up offers "&1. 상담이력 - 자료등록", "&2. 상담이력 -
// 자료수정", "&3. 상담이력 - 자료삭제" (commands 1 to 3) and then the font
// and layout-reset entries of layoutKey.
void setUpHistoryGridMenu(QTableView* grid, const QString& layoutKey, const std::function<void(int command)>& run);
