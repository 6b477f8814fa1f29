// The entry aids of the placement editor: pickers, dates, address lookups,
// telephones, candidates, the jump to a candidate's record, the history
// pop-up and the SMS.
#include "placement/placements/placement_editor.h"

#include "office/callbacks/postcode_lookup.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_rows.h"
#include "placement/history/history_list.h"
#include "placement/history/history_views.h"
#include "placement/records/row_numbers.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/search/seek_routines.h"
#include "placement/views/editor_windows.h"
#include "placement/views/entry_aids.h"
#include "foundation/widgets/message_boxes.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTableView>
#include <QTime>
#include <QTimer>

namespace {

// The screen name openCandidateSeeker() gives mayJumpTo() before it leaves for a seeker.
const QString kSeekerScreen = QStringLiteral("TFormIKSupMain");

// Where the local number starts in a telephone edit ("###-##########"):
// after the area code's three places and the dash.
constexpr int kLocalNumberStart = 4;

}  // namespace

// Watches the edits on which buildEdits() installed it. Only an Enter taken by enterPressed() is
// swallowed; focus changes and clicks go on to the edit, which still does its own handling of
// them.
bool TFormIKSerData::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (isEnterKey(event) && enterPressed(watched)) return true;
      break;
    case QEvent::FocusIn:
      fieldEntered(watched);
      break;
    case QEvent::FocusOut:
      fieldLeft(watched);
      break;
    case QEvent::MouseButtonRelease:
      // The code edits are told apart by pointer, and other edits or mouse buttons match nothing.
      // A click on a blank code gets as far as openCandidateSeeker(), which ignores it.
      for (int block = 0; block < int(m_candidates.size()); ++block)
        if (watched == m_candidates[block].code && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
          openCandidateSeeker(block);
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// Enter in an edit whose aid it opens; true when it did.
bool TFormIKSerData::enterPressed(QObject* watched) {
  // The candidate edits are not in m_edits, so they are compared by pointer before the lookup by
  // field name. Enter in a name counts as taken even when pickCandidate() declines because the row
  // was loaded with a seeker.
  for (int block = 0; block < int(m_candidates.size()); ++block) {
    if (watched == m_candidates[block].name) {
      pickCandidate(block);
      return true;
    }
    // The candidate's number opens its seeker, by key as by a click.
    if (watched == m_candidates[block].code && !xIsBlank(m_candidates[block].code->text())) {
      openCandidateSeeker(block);
      return true;
    }
  }
  const QString field = watched->objectName().mid(5);  // "xEditILS43" -> "ILS43"
  // Stops here for whatever is not one of the edits of kEdits, such as a candidate's note or a
  // blank code, so that edit() below is asked only for known fields.
  if (!m_edits.contains(field) || watched != edit(field)) return false;
  const auto blank = [this](const char* name) { return xIsBlank(edit(QString::fromLatin1(name))->text()); };
  const auto emptyDate = [this](const char* name) { return edit(QString::fromLatin1(name))->text() == kEmptyDate; };
  // Field to lookup table number. buildOfferPanel() gives the same numbers to the starred
  // captions, so a change here has to be made there too.
  static const QHash<QString, int> lookupTables = {{QStringLiteral("ILS43"), 2},
                                                    {QStringLiteral("ILS13"), 13},
                                                    {QStringLiteral("ILS47"), 12},
                                                    {QStringLiteral("ILS48"), 16}};
  // Each branch that matches takes the Enter, even if the user then leaves the picker without a
  // choice. Filled edits fall through to false and the key keeps its usual effect. Enter in the
  // time ILS53 opens the calendar for the date ILS52 while that date is empty. ILS32 has no blank
  // test, because its text may be what is looked up.
  if ((field == u"ILS52" || field == u"ILS53") && emptyDate("ILS52"))
    pickDate(edit(QStringLiteral("ILS52")));
  else if (field == u"ILS55" && emptyDate("ILS55"))
    pickHandlingDate();
  else if (field == u"ILS04" && emptyDate("ILS04"))
    pickDate(edit(field));
  else if ((field == u"ILS51" || field == u"ILS54") && xIsBlank(edit(field)->text()))
    pickCounsellor(this, edit(field));
  else if (lookupTables.contains(field) && xIsBlank(edit(field)->text()))
    pickLookup(this, lookupTables.value(field), edit(field));
  else if (field == u"ILS32")
    lookUpAddress(false);
  else if (field == u"ILS31" && blank("ILS32"))
    lookUpAddress(true);
  else
    return false;
  return true;
}

// Shared by the starred caption and by Enter in ILS55. The time ILS56 is stamped only when
// pickDate() reports a choice, for instance "14:05"; otherwise the time already there stays.
void TFormIKSerData::pickHandlingDate() {
  if (pickDate(edit(QStringLiteral("ILS55"))))
    edit(QStringLiteral("ILS56"))->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// Selects the part of a telephone number likely to be typed next. With an area code present, ILS34
// is selected from place 4 for 10 places, the whole local number of "###-##########". ILS35 is
// selected from place 2 for 12 places, so the first two digits stay and typing replaces the rest.
// Each timer has its edit as context and is dropped if the edit is destroyed first.
void TFormIKSerData::fieldEntered(QObject* watched) {
  TxEdit* phone = edit(QStringLiteral("ILS34"));
  TxEdit* mobile = edit(QStringLiteral("ILS35"));
  // After the edit's own focus handling has placed its caret.
  if (watched == phone && !phone->QLineEdit::text().startsWith(u' '))
    QTimer::singleShot(0, phone, [phone] { phone->setSelection(kLocalNumberStart, 10); });
  else if (watched == mobile)
    QTimer::singleShot(0, mobile, [mobile] { mobile->setSelection(2, 12); });
}

// Normalises on leaving the edit: the placement number through rowNumberKey(), the two telephones
// through xFormatPhone(). Other edits are left as typed.
void TFormIKSerData::fieldLeft(QObject* watched) {
  TxEdit* number = edit(QStringLiteral("ILS01"));
  if (watched == number) {
    number->setText(rowNumberKey(number->text()));
    return;
  }
  for (const char* field : {"ILS34", "ILS35"})
    if (TxEdit* phone = edit(QString::fromLatin1(field)); watched == phone) phone->setText(xFormatPhone(phone->text()));
}

// byPostcode chooses the edit the search starts from, ILS31 or ILS32. The lookup is created inside
// runShowingFailure(), so a failure to create it is reported like one of the search itself, and it
// is released when the call ends. Without the service a null lookup is handed on.
void TFormIKSerData::lookUpAddress(bool byPostcode) {
  const AddressEdits edits{edit(QStringLiteral("ILS31")), edit(QStringLiteral("ILS32")), edit(QStringLiteral("ILS33")),
                           {edit(QStringLiteral("ILS34"))}, kLocalNumberStart};
  runShowingFailure([&] {
    const std::unique_ptr<PostcodeLookup> lookup =
        m_services.postcodeLookup ? m_services.postcodeLookup(this) : nullptr;
    lookUpAddressInto(lookup.get(), byPostcode, edits);
  });
}

// --- Candidates ---------------------------------------------------------------------

void TFormIKSerData::pickCandidate(int block) {
  // A seeker saved with the placement is removed by clearing the name and
  // saving, never replaced.
  if (!LoadedCandidates[block].seekerCode.trimmed().isEmpty()) return;
  // Leaving the picker without a choice returns from the lambda only, so the row stays as it was
  // and the focus still goes back to the name. A choice changes just the two edits; the placement
  // row is untouched until the save.
  runShowingFailure([&] {
    SeekResult chosen;
    if (!SeekJobSeeker(0, QString(), chosen)) return;
    m_candidates[block].name->setText(chosen.Name);
    m_candidates[block].code->setText(chosen.Code);
  });
  m_candidates[block].name->setFocus();
}

// The trimmed copy serves only the blank test; the jump gets the code exactly as the edit holds
// it. mayJumpTo() has to come before the jump, since it is what refuses to disturb a screen in
// use.
void TFormIKSerData::openCandidateSeeker(int block) {
  const QString code = m_candidates[block].code->text();
  if (code.trimmed().isEmpty() || !m_services.jumpToRecord) return;
  if (!mayJumpTo(kSeekerScreen, kSeekerScreenInUseMessage)) return;
  runShowingFailure([&] { m_services.jumpToRecord(this, QString(), code, QStringLiteral("M"), QString(), QString()); });
}

// --- History and SMS --------------------------------------------------------------

// The history editors refresh the grid of the editor named after the
// placement number they were given: the number as the edit now holds it.
void TFormIKSerData::enlistHistory() {
  // Called before each history command, because the number may have been edited since the last
  // one. An unchanged name returns at once. For a changed one the old name is withdrawn before the
  // new one is enlisted, so this editor stands under one name at a time.
  const QString name = history_views::placementEditor(edit(QStringLiteral("ILS01"))->text());
  if (name == m_historyView) return;
  history_views::withdraw(m_historyView);
  m_historyView = name;
  // The refresh ends on the last row: with 4 rows it selects row 3, and with an empty history it
  // passes -1.
  history_views::enlist(name, this, &m_history, [this] {
    m_historyModel->refresh();
    selectGridRow(m_historyGrid, m_historyModel->rowCount() - 1);
  });
}

// Command 1 enters a consultation, 2 changes the current one, and every other value deletes it.
// Nothing happens before the editor's tables are open or while no history list exists.
void TFormIKSerData::historyCommand(int command) {
  TFormIKSerHis* list = TFormIKSerHis::instance();
  if (!m_open || !list) return;
  enlistHistory();
  const QString ownerKey = QStringLiteral("Y") + edit(QStringLiteral("ILS11"))->text();
  const QString ownerName = edit(QStringLiteral("ILS12"))->text();
  const QString placement = edit(QStringLiteral("ILS01"))->text();
  if (command == 1) {
    list->NewHistory(m_history, ownerKey, ownerName, QString(), placement);
    return;
  }
  // Stays empty when no row is current or the read fails. The cursor must be moved to the grid's
  // record before ILH01 is read, as it need not stand on the selected row.
  QString historyNo;
  runShowingFailure([&] {
    const qint64 recNo = m_historyModel->recNo(m_historyGrid->currentIndex().row());
    if (recNo <= 0) return;
    m_history.go(recNo);
    historyNo = m_history.text(u"ILH01");
  });
  if (command == 2)
    list->EditHistory(m_history, ownerKey, ownerName, historyNo, placement);
  else
    list->DeleteHistory(m_history, ownerKey, ownerName, historyNo, placement);
}

void TFormIKSerData::sendSms() {
  SmsHandover* handover = smsHandover();
  if (!handover || !m_open) return;
  // Name and telephone come from the edits, so changes not yet saved are used. DataSet points at
  // this editor's own cursor and is valid only as long as the editor lives.
  TxSMS request;
  request.DataSet = &m_table;
  request.Mode = QStringLiteral("P");
  request.Name1 = edit(QStringLiteral("ILS12"))->text();
  request.Phone1 = edit(QStringLiteral("ILS35"))->text();
  runShowingFailure([&] { handover->SmsPrepare(request); });
}
