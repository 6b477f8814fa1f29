// The commands of the job-seeker screen that hand the current seeker to
// other screens, and the photo.
#include "placement/seekers/seeker_screen.h"

#include "foundation/widgets/dialog_owner.h"
#include "office/agency/job_agency_openers.h"
#include "office/callbacks/mail_handover.h"
#include "office/callbacks/owner_family.h"
#include "office/callbacks/record_attachments.h"
#include "office/callbacks/sms_handover.h"
#include "foundation/edit/masked_edit.h"
#include "placement/history/history_list.h"
#include "placement/placements/placement_lists.h"
#include "placement/records/ledger.h"
#include "foundation/records/record_files.h"
#include "placement/seekers/seeker_photos.h"
#include "placement/seekers/seeker_settings_dialog.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table_model.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

namespace {

// Takes out every space, inner ones as well as those at the ends, so " 12 3" becomes "123".
QString trimmedCode(const QString& code) { return QString(code).remove(u' '); }

}  // namespace

// Tells whether something is there to serve the command; it looks at neither the record nor the
// screen's mode. Commands without a case, such as Settings, Print and the two photo commands, fall
// to the default and count as available, so a new command that depends on a service needs a case
// of its own here.
bool TFormIKSupMain::commandAvailable(SeekerCommand command) const {
  // Tests the function first and calls it second: calling an empty std::function throws. A host
  // may also set the function and still return null from it, which counts as no service.
  const auto has = [](const auto& service) { return service && service() != nullptr; };
  switch (command) {
    case SeekerCommand::Memo:
    case SeekerCommand::Picture:
    case SeekerCommand::Documents:
    case SeekerCommand::Calls:
      return has(m_services.attachments);
    case SeekerCommand::Sms:
      return has(m_services.sms);
    case SeekerCommand::Mail:
      return has(m_services.mail);
    case SeekerCommand::History:
      // The history and placement windows are found through their own instance() and not through
      // m_services, so the answer can change between two calls.
      return TFormIKSerHis::instance() != nullptr;
    case SeekerCommand::Placements:
      return TFormIKSupSer::instance() != nullptr;
    case SeekerCommand::Family:
    case SeekerCommand::Days:
      return has(m_services.family);
    case SeekerCommand::Cms:
      // This one is an action and not a getter: calling it would open the screen, so it is only
      // tested for being set.
      return bool(m_services.cmsMember);
    default:
      return true;
  }
}

// Every button of the screen ends here. The cases use the service pointers and the instance()
// results without testing them again, so the check on the first line has to stop a command that
// has nothing to serve it.
void TFormIKSupMain::runCommand(SeekerCommand command) {
  if (!commandEnabled(command)) return;
  const QString code = edit(QStringLiteral("ILM01"))->text();
  const QString name = edit(QStringLiteral("ILM03"))->text();
  switch (command) {
    case SeekerCommand::Memo:
      m_services.attachments()->editMemo(
          this, {jobSeekerLedger().memoPath(xDataPath(), code), 0, 0, m_settings.goMemo});
      runAction([] {});
      break;
    case SeekerCommand::Picture:
      m_services.attachments()->showPicture(
          {trimmedCode(code), name, edit(QStringLiteral("ILM10"))->text(), edit(QStringLiteral("ILM11"))->text(),
           // The button tells of the picture once it is saved.
           [screen = QPointer(this)] {
             // The picture may be saved long after this call, when the screen is gone (the
             // QPointer is then null) or its table is closed or empty. The code is read again from
             // the edit, so the captions fit the record shown by then and not the one the picture
             // was opened for.
             if (screen && screen->table().isOpen() && !screen->table().eof())
               runShowingFailure([&] { screen->showAttachmentCaptions(screen->edit(QStringLiteral("ILM01"))->text()); });
           }});
      break;
    case SeekerCommand::Documents:
      // A seeker is known to the shared dialogs by "M" followed by the code: code "12" gives the
      // key "M12". The calls list takes the two parts separately, and historyCommand() builds the
      // same key.
      m_services.attachments()->editDocuments(this, QStringLiteral("M") + code, name);
      break;
    case SeekerCommand::Calls:
      m_services.attachments()->showReceivedCalls(this, QStringLiteral("M"), code);
      break;
    case SeekerCommand::Family:
      m_services.family()->editFamily(this, QStringLiteral("M") + code, name);
      break;
    case SeekerCommand::Days:
      m_services.family()->editAnniversaries(this, {QStringLiteral("M") + code, name, xOpenILM, QStringLiteral("ILM01")});
      break;
    case SeekerCommand::Settings: {
      TFormIKSupSet dialog(this);
      // TFormIKSupSet accepts only after its save() has written the file, so a cancelled or failed
      // save never gets as far as ApplySettings().
      if (dialog.exec() == QDialog::Accepted) runAction([this] { ApplySettings(); });
      break;
    }
    case SeekerCommand::Sms: {
      // The stored row's name and mobile, not what the edits may hold.
      TxSMS request;
      request.DataSet = &table();
      request.Mode = QStringLiteral("P");
      request.Name1 = table().text(u"ILM03").trimmed();
      request.Phone1 = table().text(u"ILM14").trimmed();
      m_services.sms()->SmsPrepare(request);
      break;
    }
    case SeekerCommand::Mail:
      // Unlike Sms, this hands over what the edits hold at the moment, saved or not.
      m_services.mail()->MailPrepare({QStringLiteral("P"), nullptr, name, edit(QStringLiteral("SLM18"))->text()});
      break;
    case SeekerCommand::History: {
      TFormIKSerHis* list = TFormIKSerHis::instance();
      // ShowOwnerHistory() takes no arguments, so the owner has to be in these fields before it is
      // called. The placement list below works the same way, with LoadSeeker() last.
      list->OwnerKey = QStringLiteral("M") + code;
      list->OwnerName = name;
      list->OwnerPhone = edit(QStringLiteral("ILM14"))->text();
      list->OwnerPart = edit(QStringLiteral("ILM41"))->text();
      showInFront(list);
      list->ShowOwnerHistory();
      break;
    }
    case SeekerCommand::Placements: {
      TFormIKSupSer* list = TFormIKSupSer::instance();
      list->SeekerName = name;
      list->SeekerCode = code;
      showInFront(list);
      list->LoadSeeker();
      break;
    }
    case SeekerCommand::Cms:
      m_services.cmsMember(code, name);
      break;
    case SeekerCommand::Print:
      run(ScreenCommand::Print);
      break;
    case SeekerCommand::UploadPhoto:
      uploadPhoto();
      break;
    case SeekerCommand::ClearPhoto:
      clearPhoto();
      break;
    default:
      break;
  }
}

// A cancelled file dialog returns an empty name and leaves the stored photo alone. The pane is
// refreshed only after the store, so that it shows the new picture.
void TFormIKSupMain::uploadPhoto() {
  const QString chosen = QFileDialog::getOpenFileName(
      this, QStringLiteral("사진올리기"), QString(), QStringLiteral("그림 (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)"));
  if (chosen.isEmpty()) return;
  const QString code = edit(QStringLiteral("ILM01"))->text();
  keepingInput([&] { storeSeekerPhoto(xDataPath(), code, chosen); });
  showPhoto(code);
}

// Nothing changes unless the question is confirmed. Only the label is hidden; the framed pane
// around it stays, so the layout does not move.
void TFormIKSupMain::clearPhoto() {
  if (!xAsk(kClearPhotoQuestion)) return;
  const QString code = edit(QStringLiteral("ILM01"))->text();
  m_photo->hide();
  xDeleteImages(code.trimmed());
}

// Serves the history grid's menu: 1 adds an entry, 2 edits the selected one and any other number
// deletes it. It does nothing without the history window or without a current seeker.
void TFormIKSupMain::historyCommand(int command) {
  TFormIKSerHis* list = TFormIKSerHis::instance();
  if (!list || table().eof()) return;
  const QString key = QStringLiteral("M") + edit(QStringLiteral("ILM01"))->text();
  const QString name = edit(QStringLiteral("ILM03"))->text();
  if (command == 1) {
    list->NewHistory(m_history, key, name, QString(), QString());
    return;
  }
  QString number;
  // The selected grid row is turned into a record number, and the table has to go to that record
  // before ILH01 is read from it. Without a usable row the number stays empty and is passed on
  // like that.
  const qint64 recNo = m_historyModel->recNo(m_historyGrid->currentIndex().row());
  if (recNo > 0) runAction([&] {
      m_history.go(recNo);
      number = m_history.text(u"ILH01");
    });
  if (command == 2)
    list->EditHistory(m_history, key, name, number, QString());
  else
    list->DeleteHistory(m_history, key, name, number, QString());
}

// The numbers differ from historyCommand(): here 1 edits and any other value deletes, and there is
// no command to add. The owner is passed as the bare code, without the "M".
void TFormIKSupMain::placementCommand(int command) {
  TFormIKSupSer* list = TFormIKSupSer::instance();
  if (!list || table().eof()) return;
  const QString code = edit(QStringLiteral("ILM01"))->text();
  const QString name = edit(QStringLiteral("ILM03"))->text();
  QString number;
  const qint64 recNo = m_placementModel->recNo(m_placementGrid->currentIndex().row());
  if (recNo > 0) runAction([&] {
      m_placements.go(recNo);
      number = m_placements.text(u"ILS01");
    });
  if (command == 1)
    list->EditPlacement(m_placements, code, name, number);
  else
    list->DeletePlacement(m_placements, code, name, number);
}
