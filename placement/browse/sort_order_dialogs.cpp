/*
 * Offers a ledger's sort orders as radio buttons and applies the chosen one to the host's DataSet
 * at once. A click arrives through the button group at chooseItem; a typed character is turned
 * into an item by sortItemForKey, then shown, applied and the dialog closed. showItem only marks
 * an item and changes no order.
 */
#include "placement/browse/sort_order_dialogs.h"

#include "platform/dbf/table.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Keeps a reference to ledger, which must outlive the dialog.
SortOrderDialog::SortOrderDialog(const SortOrderLedger& ledger, QWidget* owner)
    : QDialog(owner), m_ledger(ledger), m_items(new QButtonGroup(this)) {
  setWindowTitle(QStringLiteral(" 정렬순서"));
  auto* group = new QGroupBox(QStringLiteral(" 정렬순서"), this);
  auto* columns = new QGridLayout(group);
  // Rounded up, so the first column takes the odd item: 11 items give 6 per column, and index 6
  // starts the second one.
  const int perColumn = int((ledger.items.size() + 1) / 2);
  for (int index = 0; index < ledger.items.size(); ++index) {
    auto* button = new QRadioButton(ledger.items[index], group);
    m_items->addButton(button, index);
    columns->addWidget(button, index % perColumn, index / perColumn);
  }
  // idClicked does not fire for setChecked, so showItem can mark the current order without
  // applying it again.
  connect(m_items, &QButtonGroup::idClicked, this, &SortOrderDialog::chooseItem);

  auto* ok = new QPushButton(ledger.okCaption, this);
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(group);
  layout->addWidget(ok, 0, Qt::AlignRight);

  if (ledger.placeOnCreate)
    runShowingFailure([this] { xReadPosition(this, m_ledger.positionKey, m_ledger.defaultTop, m_ledger.defaultLeft); });
}

int SortOrderDialog::selectedItem() const { return m_items->checkedId(); }

QRadioButton* SortOrderDialog::item(int index) const { return static_cast<QRadioButton*>(m_items->button(index)); }

void SortOrderDialog::done(int result) {
  // Stored before QDialog::done hides the window; a dialog that is not on screen stores nothing.
  if (isVisible()) runShowingFailure([this] { xWritePosition(this, m_ledger.positionKey); });
  QDialog::done(result);
}

void SortOrderDialog::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    // DataSet is read here because the host sets it after construction.
    showItem(DataSet ? sortItemOfOrder(*DataSet, int(m_ledger.items.size())) : -1);
    if (!m_ledger.placeOnCreate) xReadPosition(this, m_ledger.positionKey, m_ledger.defaultTop, m_ledger.defaultLeft);
  });
  QDialog::showEvent(event);
}

// Keys reach the form from the items and the button, none of which takes
// a character or Esc.
void SortOrderDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape ||
      (event->key() == Qt::Key_F12 && m_ledger.okCaption.contains(QLatin1String("[F12]")))) {
    accept();  // the one button is the cancel button too, and it reads OK
    return;
  }
  const QString text = event->text();
  // Keys without a single character, such as the arrows, give -1 and go on to QDialog.
  const int index = text.size() == 1 ? sortItemForKey(text[0], int(m_ledger.items.size())) : -1;
  if (index < 0) {
    QDialog::keyPressEvent(event);
    return;
  }
  showItem(index);
  chooseItem(index);
  accept();
}

void SortOrderDialog::chooseItem(int index) {
  // Without a DataSet a choice has no effect beyond the mark.
  if (DataSet) runShowingFailure([&] { applySortItem(*DataSet, index); });
}

void SortOrderDialog::showItem(int index) {
  // An exclusive group cannot show no item; it is exclusive again at once.
  m_items->setExclusive(false);
  // Item ids start at 0, so -1 matches no button and clears them all.
  for (QAbstractButton* button : m_items->buttons()) button->setChecked(m_items->id(button) == index);
  m_items->setExclusive(true);
}
