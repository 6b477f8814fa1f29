#include "placement/placements/placement_opening.h"

#include "foundation/widgets/dialog_owner.h"
#include "platform/dbf/table.h"
#include "placement/history/history_views.h"
#include "placement/placements/placement_editor.h"
#include "placement/placements/placement_records.h"
#include "placement/placements/placement_views.h"
#include "placement/records/row_numbers.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"

namespace {

const QString kPlacementOpeningNumberTag = QStringLiteral("ILS01");

bool placementOpeningIsEmpty(const dbf::Table& table) { return !table.isOpen() || table.visibleCount() == 0; }

// Seeks number among table's rows in number order; the cursor goes back to
// the row it stood on when no live row holds it, and the user is told.
bool placementRowExists(dbf::Table& table, const QString& number) {
  const qint64 shown = table.eof() ? 0 : table.recNo();
  const bool found = seekRowNumber(table, kPlacementOpeningNumberTag, rowNumberKey(number));
  if (shown > 0 && !found) table.go(shown);
  if (!found) xDbErrorMsg(false);
  return found;
}

void showEditor(TFormIKSerData* editor, const QString& name, const PlacementEditorServices& services) {
  editor->setObjectName(name);
  editor->setServices(services);
  // The user types into the editor next, not into the list that opened it
  // (which may stay on top and keep the focus otherwise).
  showInFront(editor);
}

}  // namespace

void openNewPlacement(QWidget* host, const QString& offerCode, const QString& offerName,
                      const PlacementEditorServices& services) {
  if (focusOpenEditor(kNewPlacementEditor, host)) return;
  auto* editor = new TFormIKSerData(host);
  editor->EditMode = QStringLiteral("N");
  editor->OfferCode = offerCode;
  editor->OfferName = offerName;
  showEditor(editor, kNewPlacementEditor, services);
}

void openPlacement(QWidget* host, dbf::Table& table, const QString& ownerCode, const QString& ownerName,
                   const QString& number, const PlacementEditorServices& services) {
  runShowingFailure([&] {
    if (placementOpeningIsEmpty(table)) {
      xShowMsg(kNothingToEditMessage);
      return;
    }
    if (!placementRowExists(table, number)) return;
    const QString name = history_views::placementEditor(number);
    if (focusOpenEditor(name)) return;
    auto* editor = new TFormIKSerData(host);
    editor->EditMode = QStringLiteral("R");
    editor->OfferCode = ownerCode;
    editor->OfferName = ownerName;
    editor->PlacementCode = rowNumberKey(number);
    showEditor(editor, name, services);
  });
}

bool deletePlacement(dbf::Table& table, const QString& number, DeleteQuestion question) {
  bool deleted = false;
  runShowingFailure([&] {
    if (placementOpeningIsEmpty(table)) {
      xShowMsg(kNothingToDeleteMessage);
      return;
    }
    if (!placementRowExists(table, number)) return;
    QString asked = table.text(kPlacementOpeningNumberTag);
    if (question == DeleteQuestion::NumberAndOffer) asked += u'\r' + table.text(u"ILS12");
    if (!xAsk(asked + QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r"))) return;
    deleted = deletePlacementRow(table);
    if (!deleted) xShowMsg(TFormIKSerData::kGoneMessage);
    // Deleted here or elsewhere: the grids that still show it follow.
    placement_views::refreshAll();
  });
  return deleted;
}
