/*
 * Opens the family and anniversary dialogs for one owner. Each call brings the owner key into its
 * stored form and fills the dialog's fields before exec, which returns once the dialog is closed.
 */
#include "organiser/family/owner_family_dialogs.h"

#include "organiser/family/family_dialogs.h"
#include "office/agency/record_keys.h"

namespace {

// The kind letter and the code as stored, however the screen's edit gives it.
QString storedOwnerKey(const QString& ownerKey) { return ownerKey.left(1) + storedCode(ownerKey.mid(1)); }

}  // namespace

void OrganiserFamily::editFamily(QWidget* parent, const QString& ownerKey, const QString& ownerName) {
  TFormSLFam dialog(parent);
  dialog.OwnerKey = storedOwnerKey(ownerKey);
  dialog.OwnerName = ownerName;
  dialog.exec();
}

void OrganiserFamily::editAnniversaries(QWidget* parent, const AnniversaryRequest& request) {
  TFormSLDays dialog(parent);
  dialog.OwnerKey = storedOwnerKey(request.OwnerKey);
  dialog.OwnerName = request.OwnerName;
  dialog.OpenMaster = request.OpenMaster;
  dialog.MasterKeyField = request.MasterKeyField;
  // Every key field other than "ILY01" gets the seeker's label.
  dialog.ReadLabel = request.MasterKeyField == u"ILY01" ? ReadOfferLabel : ReadSeekerLabel;
  dialog.exec();
}

OrganiserFamily& OrganiserFamily::instance() {
  // Built on the first call and shared by all later ones.
  static OrganiserFamily family;
  return family;
}
