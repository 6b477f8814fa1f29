/*
 * Keeps one registry of named views for the whole process and passes registration, withdrawal and
 * refresh on to it by name.
 */
#include "placement/history/history_views.h"

#include "platform/dbf/table.h"
#include "placement/views/view_registry.h"

namespace history_views {
namespace {

ViewRegistry& views() {
  static ViewRegistry registered;
  return registered;
}

}  // namespace

// Trimming makes the padded code "       123" and a typed "123" name the same editor,
// "SerData123".
QString placementEditor(const QString& placementCode) { return QStringLiteral("SerData") + placementCode.trimmed(); }

void enlist(const QString& name, QObject* owner, dbf::Table* dataSet, std::function<void()> shown) {
  views().enlist(name, owner, dataSet, [dataSet, shown = std::move(shown)] {
    // Moves before shown runs, so the screen repaints with the last row already current.
    dataSet->goBottom();
    if (shown) shown();
  });
}

void withdraw(const QString& name) { views().withdraw(name); }

void refresh(const QString& name) { views().refresh(name); }

void refreshAfterChange(const QString& placementCode) {
  refresh(kHistoryList);
  if (!placementCode.trimmed().isEmpty()) refresh(placementEditor(placementCode));
  refresh(kSeekerScreen);
  refresh(kOfferScreen);
}

}  // namespace history_views
