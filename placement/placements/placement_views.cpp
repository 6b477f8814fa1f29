/*
 * Keeps one process-wide registry of placement grids and refreshes them after a save or delete. A
 * refresh rereads the current row first, then runs the screen's own callback.
 */
#include "placement/placements/placement_views.h"

#include "platform/dbf/table.h"
#include "placement/views/view_registry.h"
#include "foundation/widgets/message_boxes.h"

namespace placement_views {
namespace {

// Built at the first call, so no registration depends on static initialisation order.
ViewRegistry& views() {
  static ViewRegistry registered;
  return registered;
}

}  // namespace

void enlist(const QString& name, QObject* owner, dbf::Table* dataSet, std::function<void()> refresh) {
  views().enlist(name, owner, dataSet, [dataSet, refresh = std::move(refresh)] {
    // The row the data set stands on, read again.
    if (!dataSet->eof()) dataSet->skip(0);
    if (refresh) refresh();
  });
}

void withdraw(const QString& name) { views().withdraw(name); }

void refreshAll() {
  for (const QString& name : {kRegister, kOfferList, kSeekerList, kOfferScreen, kSeekerScreen})
    runShowingFailure([&name] { views().refresh(name); });
}

}  // namespace placement_views
