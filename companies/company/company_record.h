#pragma once

#include "placement/records/record_entry.h"
#include "placement/records/record_numbering.h"
#include "foundation/screens/screen_mode.h"

#include <QString>

#include <functional>
#include <optional>

namespace dbf {
class Table;
}

// The life of one company row (SLC.DBF) as the company record screen
// writes it: numbering, the save with its audit row and the road-name
// switch of both addresses, the link of a call into the recent call log,
// the duplicate count and the delete. Plain QtCore; the screen asks the
// questions. Engine and I/O failures throw Failure. User-interface thread
// only.

// One postal block of the panel: postcode, address line 1 and line 2.
struct CompanyAddress {
  QString zip;
  QString line1;
  QString line2;
};

// What the save writes for one address block: the road-name flag, the
// block, and the former block that moves into the other-form fields when
// the form changes (none: those fields keep their text).
struct RoadNameWrite {
  QString flag;  // "Y" or "N"
  CompanyAddress address;
  std::optional<CompanyAddress> otherForm;
};

// The road-name switch of one block: storedFlag is the row's flag (SLM80,
// SLM90), ticked the block's "도로명" box, stored the row's block as it
// stands, edits the panel's. The former block moves to the other-form
// fields exactly when the form changes. A new row has a blank stored flag
// and blank stored block.
RoadNameWrite roadNameSwitch(const QString& storedFlag, bool ticked, const CompanyAddress& stored,
                             const CompanyAddress& edits);

// The mailing code of the two "D.M 발송" boxes: both "3", site "1", head
// office "2", none "0"; and back (anything else ticks none).
QString mailingCode(bool site, bool headOffice);
void mailingBoxes(const QString& code, bool& site, bool& headOffice);

// The panel of the company screen.
struct CompanyEntry {
  QString number;           // SLM05 as the number edit holds it
  RecordFields fields;      // every field written from an edit, by name, the addresses included
  bool siteMailing = false;
  bool headMailing = false;
  bool sms = true;
  bool siteRoadName = false;
  bool headRoadName = false;
  QString memo;
};

// The company row the cursor stands on, as the panel shows it.
CompanyEntry readCompanyEntry(const dbf::Table& companies, const QString& dataFolder);

// The next company number: the last of every row, deleted ones included,
// so that a new company never takes over a deleted one's transactions,
// staff, documents, memo and picture.
CodeProposal nextCompanyNumber(dbf::Table& companies);

// The memo file and the picture file of a company in dataFolder.
QString companyMemoPath(const QString& dataFolder, const QString& number);

// The call the screen was positioned for, and whether the jump found the
// company it sought. A call whose company was not found is linked only by
// the registration of a new company: a change saved to whatever company
// happened to be shown does not take the call over.
struct PendingCall {
  QString callNo;
  bool companyFound = false;
  bool linksOn(ScreenMode mode) const {
    return !callNo.trimmed().isEmpty() && (companyFound || mode == ScreenMode::Insert);
  }
};

struct CompanySaveOutcome {
  bool saved = false;  // false: the number question was answered No
  std::optional<CodeProposal> renumbered;
};

// Saves entry into companies (open with the real-time flag) in mode Insert
// or Modify: in Insert the number test and the append under the table lock
// (the lock released while askRenumber waits); the audit row first; every
// field, the mailing code and its postcode (SLM17), the SMS flag, the
// road-name switch of both blocks and the search keys; then the call link
// (linkCall) when call says so, the memo file and the remembered mailing
// choice (xFoundWrite "SLC"). entry.number holds the number saved.
CompanySaveOutcome saveCompany(dbf::Table& companies, dbf::Table& audit, ScreenMode mode, CompanyEntry& entry,
                               const PendingCall& call, const std::function<bool()>& askRenumber);

// Links the call callNo of the recent call log (SLCIDT.DBF) in dataFolder
// to the company: CIDSERI the number, CIDNAME the name, CIDMODE "C",
// CIDADDR the site address. A call not found, or deleted, is left alone.
void linkCall(const QString& dataFolder, const QString& callNo, const QString& number, const QString& name,
              const CompanyAddress& site);

// The rows whose name-and-phone key holds value without blanks and "-",
// whatever the table's order and filter (kept).
qint64 duplicateCount(dbf::Table& companies, const QString& value);

// Deletes the cursor's company: audit row "삭제", then the deleted flag
// under the row lock. Nothing hanging off the company is touched.
void deleteCompany(dbf::Table& companies, dbf::Table& audit);

// The telephone field of the current row matching phone's digits, in the
// jump's order; empty for none.
QString matchingCompanyPhone(const dbf::Table& companies, const QString& phone);
