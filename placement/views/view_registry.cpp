/*
 * Maps a name to the view that repaints its rows, and drops the entry when the owner's destroyed
 * signal arrives.
 */
#include "placement/views/view_registry.h"

#include "platform/dbf/table.h"

#include <QObject>

ViewRegistry::~ViewRegistry() {
  // The connected lambdas capture this and have no receiver object, so an owner outliving the
  // registry would otherwise still call into it.
  for (const View& view : std::as_const(m_views)) QObject::disconnect(view.ending);
}

void ViewRegistry::enlist(const QString& name, QObject* owner, dbf::Table* dataSet, std::function<void()> refresh) {
  // The old owner's connection must go first, or its destruction would later remove the new entry
  // of the same name.
  withdraw(name);
  View view{owner, dataSet, std::move(refresh), {}};
  view.ending = QObject::connect(owner, &QObject::destroyed, [this, name] { m_views.remove(name); });
  m_views.insert(name, std::move(view));
}

void ViewRegistry::withdraw(const QString& name) {
  const auto found = m_views.constFind(name);
  if (found == m_views.cend()) return;
  QObject::disconnect(found->ending);
  m_views.erase(found);
}

void ViewRegistry::refresh(const QString& name) {
  const auto found = m_views.constFind(name);
  if (found == m_views.cend() || !found->owner || !found->dataSet->isOpen()) return;
  // The refresh may withdraw or enlist views: run a copy.
  if (const std::function<void()> refresh = found->refresh) refresh();
}
