#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QObject;
struct RestoreLedger;

// The routines the main window lends to shared screens that are compiled
// into both programs: bring up a company, job-seeker or job-offer record,
// search the business registrations, find where a job seeker lives, and
// undelete a job-seeker or job-offer record with what hangs on it.
//
// Hosts receive them as the std::function types below; RecordCallbacks
// makes them. The screens they bring up belong to later modules, which the
// main window reaches through RecordScreens.
//
// Every callback runs on the user-interface thread, inside the command of
// the screen that calls it. Engine failures (a missing table, a lock not had
// within the time-out) throw Failure and end the caller's command.

// The 14 texts of a business registration, in the order of the fields
// ASDOC01, ASDOC12, ASDOC34, ASDOC04, ASDOC03, ASDOC05, ASDOC06, ASDOC07,
// ASDOC09, ASDOC24, ASDOC25, ASDOC26, ASDOC31, ASDOC32.
using BusinessRegistration = std::array<QString, 14>;

// Where a job seeker lives, as the CMS screens take it. out4, out5 and out7
// are always emptied by this program.
struct SeekerAddress {
  QString zip, address1, address2, out4, out5, phone, out7, mobile;
};

// (sender, phone, code, kind, unused, note) -> always true.
using JumpToRecordCallback = std::function<bool(QObject* sender, const QString& phone, const QString& code,
                                                const QString& kind, const QString& unused, const QString& note)>;
// Fills the registration and returns true when the user picked one.
using QuickBusinessSearchCallback = std::function<bool(BusinessRegistration& fields)>;
// Fills the address and returns true when the job seeker code exists.
using LookupSeekerAddressCallback = std::function<bool(const QString& code, SeekerAddress& address)>;
// (code, audit-log table tag of the deletion) -> true when restored.
using RestoreDeletedRecordCallback = std::function<bool(const QString& code, const QString& tag)>;

// The record screens and the business search, as the main window provides
// them. Each jump shows its screen (non-modal) first, then moves it to the
// record with code, keeping note as the caller note and marking the phone
// field equal to phone.
class RecordScreens {
 public:
  virtual ~RecordScreens() = default;
  virtual void jumpToCompany(QObject* sender, const QString& phone, const QString& code, const QString& note) = 0;
  virtual void jumpToSeeker(QObject* sender, const QString& phone, const QString& code, const QString& note) = 0;
  virtual void jumpToOffer(QObject* sender, const QString& phone, const QString& code, const QString& note) = 0;
  // Shows the business-registration quick search modally; the chosen row,
  // or none when it was cancelled.
  virtual std::optional<BusinessRegistration> searchBusiness() = 0;
};

// The callbacks of one main window. It keeps no state between calls; every
// table it opens is closed before the call returns. screens and the two
// functions must outlive it.
class RecordCallbacks {
 public:
  // dataFolder gives the data folder of every table (as the openers take
  // it); showMessage shows a message in the OK box (xShowMsg).
  RecordCallbacks(RecordScreens& screens, std::function<QString()> dataFolder,
                  std::function<void(const QString&)> showMessage);

  // Kind "C", "M" or "Y" (exactly) jumps to that record; any other kind
  // does nothing. Always true.
  bool JumpToRecord(QObject* sender, const QString& phone, const QString& code, const QString& kind,
                    const QString& unused, const QString& note);
  // Copies the picked registration into fields and returns true; on cancel
  // leaves fields as they are and returns false.
  bool QuickBusinessSearch(BusinessRegistration& fields);
  // Looks code up in ILM.DBF (tag ILM01). Found: zip ILM09, address1 ILM10,
  // address2 ILM11, phone ILM12, mobile ILM14 (as stored), out4, out5 and
  // out7 emptied; true. Not found: address unchanged; false.
  bool LookupSeekerAddress(const QString& code, SeekerAddress& address);

  // Undeletes the record that the audit log's deletion row (code, table
  // tag) names: tag "ILM" a job seeker, "ILY" a job offer. Any other tag
  // (the system keeps no company restorer) is told to the user and changes
  // nothing; false.
  bool RestoreDeletedRecord(const QString& code, const QString& tag);
  // Recalls the deleted job seeker of code in ILM.DBF and then every
  // deleted row that hangs on it: its history (ILH.DBF), family (SLFAM.DBF)
  // and anniversary (SLMS.DBF) rows, keyed "M" + code, and its CMS member
  // rows (SLCMS.DBF), keyed by code. Refused with a message, changing
  // nothing, when no deleted row holds the code or when a live record holds
  // it. Deleted rows are shown only while it works, whatever way it ends.
  bool RestoreDeletedSeeker(const QString& code);
  // The same for a job offer in ILY.DBF: history, family and anniversary
  // rows keyed "Y" + code, the anniversaries of the offer screen keyed
  // "T" + code, and its business registration: the ASDOC.DBF rows of the
  // code whose kind (ASDOC35) is blank, never a company's or CMS member's
  // row of the same number.
  bool RestoreDeletedOffer(const QString& code);

  // The four routines as the hosts take them, bound to this object.
  JumpToRecordCallback jumpToRecordCallback();
  QuickBusinessSearchCallback quickBusinessSearchCallback();
  LookupSeekerAddressCallback lookupSeekerAddressCallback();
  RestoreDeletedRecordCallback restoreDeletedRecordCallback();

 private:
  bool restore(const RestoreLedger& ledger, const QString& code);

  RecordScreens& m_screens;
  std::function<QString()> m_dataFolder;
  std::function<void(const QString&)> m_showMessage;
};
