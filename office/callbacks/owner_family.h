#pragma once

#include "foundation/tables/table_openers.h"

#include <QString>

class QWidget;

// The family members and the anniversaries of a record's owner, kept by the
// organiser subsystem, as the job-offer and job-seeker screens below it open
// them for their current record. The host installs an implementation once
// that subsystem is in the program; a screen without one keeps the two
// buttons disabled. Both dialogs are modal over parent, show their own
// messages and never throw. User-interface thread only.

// The anniversaries dialog's fields. OwnerKey: the owner letter ("T" for an
// offer's own, "M" for a seeker) and the code as stored; the master table
// and its code field are where the dialog reads the owner's name and address.
struct AnniversaryRequest {
  QString OwnerKey;
  QString OwnerName;
  TableOpener OpenMaster = nullptr;
  QString MasterKeyField;
};

class OwnerFamily {
 public:
  virtual ~OwnerFamily() = default;
  // The family members of ownerKey ("Y" or "M" and the code as stored).
  virtual void editFamily(QWidget* parent, const QString& ownerKey, const QString& ownerName) = 0;
  virtual void editAnniversaries(QWidget* parent, const AnniversaryRequest& request) = 0;
};
