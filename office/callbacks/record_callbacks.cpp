/*
 * Serves the shared screens by passing jumps and the business search on to RecordScreens and by
 * reading a seeker's address straight from the seeker table. The four factory methods wrap the
 * member routines in std::function objects for the hosts. Those objects hold only a pointer to
 * this RecordCallbacks, so it must outlive them.
 */
#include "office/callbacks/record_callbacks.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"

RecordCallbacks::RecordCallbacks(RecordScreens& screens, std::function<QString()> dataFolder,
                                 std::function<void(const QString&)> showMessage)
    : m_screens(screens), m_dataFolder(std::move(dataFolder)), m_showMessage(std::move(showMessage)) {}

bool RecordCallbacks::JumpToRecord(QObject* sender, const QString& phone, const QString& code, const QString& kind,
                                   const QString& /*unused*/, const QString& note) {
  // The comparison is exact: "m" or a padded "M " matches no branch, and the call still returns
  // true.
  if (kind == u"C")
    m_screens.jumpToCompany(sender, phone, code, note);
  else if (kind == u"M")
    m_screens.jumpToSeeker(sender, phone, code, note);
  else if (kind == u"Y")
    m_screens.jumpToOffer(sender, phone, code, note);
  return true;
}

bool RecordCallbacks::QuickBusinessSearch(BusinessRegistration& fields) {
  const std::optional<BusinessRegistration> picked = m_screens.searchBusiness();
  if (!picked) return false;
  fields = *picked;
  return true;
}

bool RecordCallbacks::LookupSeekerAddress(const QString& code, SeekerAddress& address) {
  // A blank code ends here, before the table is opened, so it can never match a record whose own
  // code is blank.
  if (code.trimmed().isEmpty()) return false;
  dbf::Table seekers;
  xOpenILM(m_dataFolder(), seekers, false, false);
  selectTag(seekers, QStringLiteral("ILM01"));
  if (!seekers.seek(storedCode(code)) || seekers.eof()) return false;
  // Filled by position: the empty braces clear out4, out5 and out7, so reordering the members of
  // SeekerAddress would put texts in the wrong places.
  address = {seekers.text(u"ILM09"), seekers.text(u"ILM10"), seekers.text(u"ILM11"), {}, {},
             seekers.text(u"ILM12"), {},  seekers.text(u"ILM14")};
  return true;
}

JumpToRecordCallback RecordCallbacks::jumpToRecordCallback() {
  return [this](QObject* sender, const QString& phone, const QString& code, const QString& kind,
                const QString& unused, const QString& note) {
    return JumpToRecord(sender, phone, code, kind, unused, note);
  };
}

QuickBusinessSearchCallback RecordCallbacks::quickBusinessSearchCallback() {
  return [this](BusinessRegistration& fields) { return QuickBusinessSearch(fields); };
}

LookupSeekerAddressCallback RecordCallbacks::lookupSeekerAddressCallback() {
  return [this](const QString& code, SeekerAddress& address) { return LookupSeekerAddress(code, address); };
}

RestoreDeletedRecordCallback RecordCallbacks::restoreDeletedRecordCallback() {
  return [this](const QString& code, const QString& tag) { return RestoreDeletedRecord(code, tag); };
}
