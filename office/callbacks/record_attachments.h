#pragma once

#include <QString>

#include <functional>

class QWidget;

// The record attachments of the company subsystem (picture, memo,
// documents, received calls, business registration), as the job-seeker and
// job-offer screens below it open them for their current record. Their
// host (the main window) installs an implementation; the company screen
// opens the dialogs itself. A screen without one has no attachments.
//
// Each request carries what the dialog's host sets before showing it.
// Codes are as the record stores them (10 characters, right-aligned);
// "numbers trimmed" where a request says so. The dialogs show their own
// messages (a missing table, a failure of the engine) and then end; no
// call throws. User-interface thread only.

// The picture window's fields. ImageKey: "Y" + the offer's trimmed code, or
// the seeker's trimmed code alone. Saved, when set, runs each time the
// window has saved this request's picture, so that the host can say again
// whether its record has one; the host makes it safe to call after the host
// itself is gone.
struct PictureRequest {
  QString ImageKey;
  QString OwnerName;
  QString Addr1;
  QString Addr2;
  std::function<void()> Saved{};
};

// The memo editor's fields. MemoFile: the data folder's
// MEMO/{ILY or ILM}-{trimmed code}.TXT; MemoWidth and MemoFontSize 0 keep
// the editor's own.
struct MemoRequest {
  QString MemoFile;
  int MemoWidth = 0;
  int MemoFontSize = 0;
  bool MemoAtTop = false;
};

// The business-registration dialog's fields: the owner's number and kind
// (blank for a job offer), and what an owner without a registration starts
// from.
struct RegistrationRequest {
  QString OwnerNo;
  QString OwnerKind;
  QString DefName, DefRep, DefAddr1, DefAddr2, DefContact, DefMobile, DefMail;
};

class RecordAttachments {
 public:
  virtual ~RecordAttachments() = default;

  // Shows the picture window (one for the whole run, not modal, on top)
  // filled for the record; it stays open when the call returns.
  virtual void showPicture(const PictureRequest& request) = 0;
  // The memo editor, modal over parent. True when the memo was saved; the
  // caller reloads its memo box from the file either way.
  virtual bool editMemo(QWidget* parent, const MemoRequest& request) = 0;
  // The documents of ownerKey ("Y" or "M" + the code as stored), modal;
  // ownerName names the copies.
  virtual void editDocuments(QWidget* parent, const QString& ownerKey, const QString& ownerName) = 0;
  // The calls logged for the record of ownerKind ("Y" or "M") and ownerNo
  // (the code as stored), modal.
  virtual void showReceivedCalls(QWidget* parent, const QString& ownerKind, const QString& ownerNo) = 0;
  // The business registration of the owner, modal. True when it was saved.
  virtual bool editBusinessRegistration(QWidget* parent, const RegistrationRequest& request) = 0;
};
