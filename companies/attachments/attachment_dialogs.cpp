/*
 * Turns each attachment request into a run of its dialog. The modal ones live on the stack and get
 * their fields before exec(), since they need to know their record when they open; the two that
 * report a change derive it from the exit code. The picture goes to a shared window that outlives
 * the call, so its fields are overwritten by each request and the caller is not held up.
 */
#include "companies/attachments/attachment_dialogs.h"

#include "companies/attachments/business_registration_dialog.h"
#include "companies/attachments/received_calls_dialog.h"
#include "companies/attachments/record_documents_dialog.h"
#include "companies/attachments/record_memo_dialog.h"
#include "companies/attachments/record_picture_window.h"

void AttachmentDialogs::showPicture(const PictureRequest& request) {
  // Calling an empty std::function would throw, so that case is treated like a missing window.
  TFormSLImage* window = m_pictureWindow ? m_pictureWindow() : nullptr;
  if (!window) return;
  window->ImageKey = request.ImageKey;
  window->OwnerName = request.OwnerName;
  window->Addr1 = request.Addr1;
  window->Addr2 = request.Addr2;
  // Replaces the previous request's callback, so a later save is reported to the latest requester.
  window->OnSaved = request.Saved;
  // Has to be read before show(), after which the window would count as visible in either case and
  // the picture would be loaded a second time.
  const bool wasVisible = window->isVisible();
  window->show();
  window->raise();
  window->activateWindow();
  // A hidden window loads the record as it is shown.
  if (wasVisible) window->LoadImage();
}

bool AttachmentDialogs::editMemo(QWidget* parent, const MemoRequest& request) {
  TFormSLMemo editor(parent);
  editor.MemoFile = request.MemoFile;
  editor.MemoWidth = request.MemoWidth;
  editor.MemoFontSize = request.MemoFontSize;
  editor.MemoAtTop = request.MemoAtTop;
  // Leaving the editor in any way other than accepting it gives false.
  return editor.exec() == QDialog::Accepted;
}

void AttachmentDialogs::editDocuments(QWidget* parent, const QString& ownerKey, const QString& ownerName) {
  TFormSLDoc documents(parent);
  documents.OwnerKey = ownerKey;
  documents.OwnerName = ownerName;
  documents.exec();
}

void AttachmentDialogs::showReceivedCalls(QWidget* parent, const QString& ownerKind, const QString& ownerNo) {
  TFormSLTel calls(parent);
  calls.OwnerKind = ownerKind;
  calls.OwnerNo = ownerNo;
  calls.exec();
}

bool AttachmentDialogs::editBusinessRegistration(QWidget* parent, const RegistrationRequest& request) {
  TFormSLSaup registration(parent);
  registration.OwnerNo = request.OwnerNo;
  // The kind belongs to the key: without it a company and a member of the same number could not be
  // told apart.
  registration.OwnerKind = request.OwnerKind;
  registration.DefName = request.DefName;
  registration.DefRep = request.DefRep;
  registration.DefAddr1 = request.DefAddr1;
  registration.DefAddr2 = request.DefAddr2;
  registration.DefContact = request.DefContact;
  registration.DefMobile = request.DefMobile;
  registration.DefMail = request.DefMail;
  return registration.exec() == QDialog::Accepted;
}
