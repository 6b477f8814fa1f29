#pragma once

#include "office/callbacks/record_attachments.h"

#include <functional>

class TFormSLImage;

// The record attachments as the main window (or the caller-ID companion)
// installs them in the job-ledger screens: each call creates its dialog
// over parent, fills it from the request, shows it modally and frees it;
// the picture goes to the one picture window of the run.
class AttachmentDialogs : public RecordAttachments {
 public:
  // pictureWindow gives the picture window of the run (nullptr while
  // there is none: the picture then does nothing).
  explicit AttachmentDialogs(std::function<TFormSLImage*()> pictureWindow)
      : m_pictureWindow(std::move(pictureWindow)) {}

  void showPicture(const PictureRequest& request) override;
  bool editMemo(QWidget* parent, const MemoRequest& request) override;
  void editDocuments(QWidget* parent, const QString& ownerKey, const QString& ownerName) override;
  void showReceivedCalls(QWidget* parent, const QString& ownerKind, const QString& ownerNo) override;
  bool editBusinessRegistration(QWidget* parent, const RegistrationRequest& request) override;

 private:
  std::function<TFormSLImage*()> m_pictureWindow;
};
