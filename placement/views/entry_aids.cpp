/*
 * Fills the edits of a record editor from pickers and the postcode lookup, and gives its history
 * grid a menu. The pickers share one pattern: run modally, write the edit only on acceptance, then
 * return the focus to it either way. The address lookup instead places the focus by how it was
 * started. The grid's menu and double click both hand a command number to the caller's function.
 */
#include "placement/views/entry_aids.h"

#include "office/callbacks/postcode_lookup.h"
#include "office/counsellors/counsellor_picker.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_menu.h"
#include "office/lookup_tables/lookup_table_picker.h"
#include "foundation/widgets/calendar_dialog.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QPushButton>

QPushButton* pickerCaption(QWidget* parent, const QString& text) {
  auto* caption = new QPushButton(text, parent);
  caption->setFlat(true);
  caption->setFocusPolicy(Qt::NoFocus);
  caption->setCursor(Qt::PointingHandCursor);
  caption->setStyleSheet(QStringLiteral("text-align: left; padding: 0 2px;"));
  return caption;
}

bool isEnterKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // The cast is valid only after the type check above.
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool pickDate(TxEdit* edit) {
  QString date = edit->text();
  const bool chosen = xPickDate(date);
  if (chosen) edit->setText(date);
  edit->setFocus();
  return chosen;
}

bool pickCounsellor(QWidget* parent, TxEdit* edit) {
  TFormIKDriverTable picker(parent);
  const bool chosen = picker.exec() == QDialog::Accepted;
  if (chosen) edit->setText(picker.ChosenName.trimmed());
  edit->setFocus();
  return chosen;
}

bool pickLookup(QWidget* parent, int table, TxEdit* edit) {
  TFormIKItem picker(table, parent);
  const bool chosen = picker.exec() == QDialog::Accepted;
  if (chosen) edit->setText(picker.ChosenData.trimmed());
  edit->setFocus();
  return chosen;
}

void lookUpAddressInto(PostcodeLookup* lookup, bool byPostcode, const AddressEdits& edits) {
  // Its destructor moves the focus on each way out: no lookup, no choice, a completed fill or an
  // exception.
  struct MoveFocus {
    const AddressEdits& edits;
    bool byPostcode;
    ~MoveFocus() {
      if (byPostcode) {
        edits.address->setFocus();
        edits.address->end(false);
      } else {
        edits.detail->setFocus();
        edits.detail->setSelection(0, 1);
      }
    }
  } moveFocus{edits, byPostcode};
  if (!lookup) return;
  const std::optional<PostcodeChoice> choice =
      byPostcode ? lookup->SeekZipCode(edits.zip->text(), edits.address->text(), edits.detail->text(), false)
                 : lookup->SeekAddress(edits.address->text(), edits.detail->text(), false);
  if (!choice) return;
  edits.zip->setText(choice->zipCode);
  edits.address->setText(choice->address);
  edits.detail->setText(choice->detail);
  // Only the local part survives: with localStart 4 and area code "031", "02 -123-4567" becomes
  // "031-123-4567". A text no longer than localStart leaves "031-".
  for (TxEdit* phone : edits.phones)
    phone->setText(choice->areaCode.trimmed() + u'-' + phone->text().mid(edits.localStart).trimmed());
}

void setUpHistoryGridMenu(QTableView* grid, const QString& layoutKey, const std::function<void(int command)>& run) {
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The lambdas hold copies of run, as they outlive this call; with grid as context the
  // connections end with it.
  QObject::connect(grid, &QTableView::doubleClicked, grid, [run] { run(2); });
  QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid, layoutKey, run](const QPoint& at) {
    QMenu menu(grid);
    const char* const entries[] = {"&1. 상담이력 - 자료등록", "&2. 상담이력 - 자료수정", "&3. 상담이력 - 자료삭제"};
    for (int command = 1; command <= 3; ++command)
      menu.addAction(QString::fromUtf8(entries[command - 1]), grid, [run, command] { run(command); });
    addGridMenuEntries(&menu, grid, layoutKey);
    // A scroll area reports the menu point in viewport coordinates, so the viewport maps it. exec
    // returns only once the menu has closed, which lets the menu live on the stack.
    menu.exec(grid->viewport()->mapToGlobal(at));
  });
}
