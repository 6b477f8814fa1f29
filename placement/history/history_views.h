#pragma once

#include <QString>

#include <functional>

class QObject;

namespace dbf {
class Table;
}

// The screens that show consultation-history rows, so that a consultation
// saved or deleted anywhere shows at once wherever its owner's history is
// open: the history list, the placement editors ("SerData" + trimmed
// number) and the job-seeker and job-offer record screens. Each registers
// its history data set under its name while it lives; the registration ends
// with owner. User-interface thread only.
namespace history_views {

inline const QString kHistoryList = QStringLiteral("TFormIKSerHis");
inline const QString kSeekerScreen = QStringLiteral("TFormIKSupMain");
inline const QString kOfferScreen = QStringLiteral("TFormIKCliMain");
// The name of the placement editor of placementCode.
QString placementEditor(const QString& placementCode);

// Registers dataSet (not owned) under name until owner is destroyed or
// withdraw(name) is called; a later registration of the name replaces it.
// shown runs after each refresh, for the screen to repaint its grid.
void enlist(const QString& name, QObject* owner, dbf::Table* dataSet, std::function<void()> shown = {});
void withdraw(const QString& name);

// The view registered as name, when its data set is open: the data set goes
// to its last row and the view's shown runs. Nothing otherwise.
void refresh(const QString& name);

// After a consultation was saved or deleted: the history list, the
// placement editor of placementCode (when not blank) and the two record
// screens, in that order.
void refreshAfterChange(const QString& placementCode);

}  // namespace history_views
