#pragma once

#include <QString>

#include <functional>

class QObject;

namespace dbf {
class Table;
}

// The grids that show placements, so that a placement saved or deleted
// anywhere shows at once wherever placements are listed: the placement
// register, the placement lists of one offer and of one seeker, and the
// placement grids of the job-offer and job-seeker record screens. Each
// screen enlists the data set of its grid (a cursor over ILS.DBF) under its
// name while it lives; the registration ends with owner, or withdraw().
//
// A screen enlists once, when it is created:
//   placement_views::enlist(placement_views::kSeekerScreen, this, &m_placements,
//                           [this] { showPlacementGrid(); });
// On a refresh, while its data set is open, the data set reads its row
// again and refresh runs: the screen reads its grid again, and when a save
// or delete took the row out of the screen's filter, goes to its last row.
// User-interface thread only.
namespace placement_views {

inline const QString kRegister = QStringLiteral("TFormIKSerMain");
inline const QString kOfferList = QStringLiteral("TFormIKCliSer");
inline const QString kSeekerList = QStringLiteral("TFormIKSupSer");
inline const QString kOfferScreen = QStringLiteral("TFormIKCliMain");
inline const QString kSeekerScreen = QStringLiteral("TFormIKSupMain");

// Registers dataSet (not owned) under name until owner is destroyed; a
// later registration of the name replaces it.
void enlist(const QString& name, QObject* owner, dbf::Table* dataSet, std::function<void()> refresh);
void withdraw(const QString& name);

// After a placement was saved or deleted: the register, the two lists and
// the two record screens, in that order; a view whose data set is closed is
// left alone. Engine failures of one view are shown and the others still
// refresh.
void refreshAll();

}  // namespace placement_views
