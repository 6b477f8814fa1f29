#include "history/history_views.h"

#include "dbf/table.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace history_views {
namespace {

struct View {
  QPointer<QObject> owner;
  dbf::Table* dataSet = nullptr;
  std::function<void()> shown;
  QMetaObject::Connection ending;
};

QHash<QString, View>& views() {
  static QHash<QString, View> registered;
  return registered;
}

}  // namespace

QString placementEditor(const QString& placementCode) { return QStringLiteral("SerData") + placementCode.trimmed(); }

void enlist(const QString& name, QObject* owner, dbf::Table* dataSet, std::function<void()> shown) {
  withdraw(name);
  View view{owner, dataSet, std::move(shown), {}};
  view.ending = QObject::connect(owner, &QObject::destroyed, [name] { views().remove(name); });
  views().insert(name, std::move(view));
}

void withdraw(const QString& name) {
  const auto found = views().constFind(name);
  if (found == views().cend()) return;
  QObject::disconnect(found->ending);
  views().erase(found);
}

void refresh(const QString& name) {
  const auto found = views().constFind(name);
  if (found == views().cend() || !found->owner || !found->dataSet->isOpen()) return;
  found->dataSet->goBottom();
  // shown may withdraw or re-enlist views: run a copy.
  if (const std::function<void()> shown = found->shown) shown();
}

void refreshAfterChange(const QString& placementCode) {
  refresh(kHistoryList);
  if (!placementCode.trimmed().isEmpty()) refresh(placementEditor(placementCode));
  refresh(kSeekerScreen);
  refresh(kOfferScreen);
}

}  // namespace history_views
