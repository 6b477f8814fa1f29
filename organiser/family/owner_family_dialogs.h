#pragma once

#include "office/callbacks/owner_family.h"

// The organiser's family and anniversary dialogs as the job-seeker and
// job-offer screens open them (TFormSLFam, TFormSLDays), modal over the
// screen. The anniversaries read the owner's label with ReadOfferLabel for
// the job-offer table ("ILY01") and ReadSeekerLabel for the job-seeker
// table. User-interface thread only.
class OrganiserFamily : public OwnerFamily {
 public:
  void editFamily(QWidget* parent, const QString& ownerKey, const QString& ownerName) override;
  void editAnniversaries(QWidget* parent, const AnniversaryRequest& request) override;

  // The one both programs install.
  static OrganiserFamily& instance();
};
