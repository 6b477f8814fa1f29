#pragma once

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

class QObject;

namespace dbf {
class Table;
}

// The grids open on one kind of row (the consultation history, the
// placements), so that a row saved or deleted anywhere shows at once
// wherever such a grid is open. Each screen registers the data set of its
// grid under its name while it lives; the registration ends with its owner.
// User-interface thread only.
class ViewRegistry {
 public:
  ViewRegistry() = default;
  ~ViewRegistry();
  ViewRegistry(const ViewRegistry&) = delete;
  ViewRegistry& operator=(const ViewRegistry&) = delete;

  // Registers dataSet (not owned) under name until owner is destroyed or
  // withdraw(name) is called; a later registration of the name replaces it.
  // refresh is what a refresh of the name runs: the screen reads its data
  // set again and repaints its grid.
  void enlist(const QString& name, QObject* owner, dbf::Table* dataSet, std::function<void()> refresh);
  void withdraw(const QString& name);

  // Runs the refresh of the view registered as name, when its owner lives
  // and its data set is open. Nothing otherwise.
  void refresh(const QString& name);

 private:
  struct View {
    QPointer<QObject> owner;
    dbf::Table* dataSet = nullptr;
    std::function<void()> refresh;
    QMetaObject::Connection ending;
  };

  QHash<QString, View> m_views;
};
