/*
 * Moves one job offer between its table row and the edits of the panel, through overrides of the
 * data-screen frame. loadRecord fills the panel from the cursor's row and passes the code on to
 * the two owner grids; saveRecord gathers the edits into a RecordEntry and leaves the writing to
 * the shared ledger routine. Jumps and incoming calls come from outside and first settle a pending
 * entry through SaveOffer, which judges success by the mode the save leaves behind. The grids and
 * the jump do nothing until openTables has run.
 */
#include "placement/offers/offer_screen.h"

#include "foundation/routines/format_routines.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "foundation/audit/audit_log.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/tables/table_openers.h"
#include "placement/browse/browse_all_dialogs.h"
#include "placement/browse/sort_order_dialogs.h"
#include "foundation/edit/masked_edit.h"
#include "placement/prints/offer_prints.h"
#include "placement/records/ledger.h"
#include "placement/records/record_delete.h"
#include "placement/records/record_entry.h"
#include "placement/records/record_jump.h"
#include "placement/records/record_numbering.h"
#include "placement/records/record_save.h"
#include "foundation/routines/text_routines.h"
#include "placement/search/seek_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

const QString kOfferScreenFormKey = QStringLiteral("IKCliMain");
// The jump's mark on the telephone edit that matched the caller.
const QColor kCallerPhoneColour(0xD8, 0xE4, 0xF8);

// Each right is handed over as a callable, not as an answer taken while the screen is built. The
// entries without one are the commands that need no right.
DataScreenSetup screenSetup() {
  return {.formKey = kOfferScreenFormKey,
          .defaultTop = 100,
          .defaultLeft = 20,
          .commands = {{ScreenCommand::New, QStringLiteral("신규등록[F2]"), true, offerCommandRight(OfferCommand::New)},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true,
                        offerCommandRight(OfferCommand::Modify)},
                       {ScreenCommand::Find, QStringLiteral("자료검색[F5]")},
                       {ScreenCommand::Sort, QStringLiteral("정렬[F6]")},
                       {ScreenCommand::All, QStringLiteral("전체[F7]")},
                       // The print and the delete run from their buttons only.
                       {ScreenCommand::Print, QStringLiteral("출력[F9]"), false, offerCommandRight(OfferCommand::Print)},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제"), false, offerCommandRight(OfferCommand::Delete)},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("완료[Esc]")}}};
}

// The names of the orders the sort caption tells; none for the others.
QString orderName(int order) {
  static const QStringList names = {QStringLiteral("관리번호"), QStringLiteral("등록일자"), QStringLiteral("구인자성명"),
                                    QStringLiteral("구인경로순"), QStringLiteral("구인자나이")};
  // Orders count from 1 and the list from 0: order 2 gives 등록일자, while 0 or 6 falls outside the
  // list and gives an empty string.
  return names.value(order - 1);
}

}  // namespace

TFormIKCliMain::TFormIKCliMain(QWidget* parent) : DataScreen(screenSetup(), parent) {
  setObjectName(QStringLiteral("TFormIKCliMain"));
  setWindowTitle(QStringLiteral(" 구인 원장관리 "));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  buildPanel();
  buildLists();
  buildCommands();
}

TFormIKCliMain::~TFormIKCliMain() = default;

void TFormIKCliMain::setServices(OfferScreenServices services) {
  // The struct holds plain pointers, so the host's objects must outlive their use here. The
  // buttons are judged again at once because offered() tests these services.
  m_services = std::move(services);
  enableCommands();
}

// --- Tables ----------------------------------------------------------------------

void TFormIKCliMain::openTables() {
  const QString folder = xDataPath();
  xOpenSLEVENT(folder, m_audit, true, false);
  xOpenILS(folder, m_placements.data, true, false);
  // This tag is also the order the grid's model gets in showOwnerRows, so the "last row" shown
  // there is the last one by this index.
  selectTag(m_placements.data, QStringLiteral("ILS01"));
  xOpenILH(folder, m_history.data, true, false);
  selectTag(m_history.data, QStringLiteral("ILH02"));
  // The one optional table: its failure is swallowed here, while a failure of any other table
  // leaves openTables.
  try {
    xOpenSLDOC(folder, m_documents, true, false);
    selectTag(m_documents, QStringLiteral("SLDOC01"));
  } catch (const Failure&) {
    m_documents.close();  // without it the documents button keeps its plain word
  }
  xOpenILY(folder, table(), true, false);
  selectTag(table(), QStringLiteral("ILY01"));
  table().goBottom();
  m_settings = readOfferScreenSettings(OfferSettingsDefaults::Screen);
  applySettings();
  // An ordinary show is no jump. GoToOffer works on a screen already shown, so it sets the flag
  // after this reset.
  m_jumpOpened = false;
  for (OwnerGrid* grid : {&m_history, &m_placements}) xLoadGridLayout(grid->layoutKey, grid->view);
}

void TFormIKCliMain::closeTables() {
  for (OwnerGrid* grid : {&m_history, &m_placements}) {
    // The ledger table opens after the grids' tables, so a layout is saved only when the opening
    // got at least that far. This test has to come before the frame's own closing below.
    if (table().isOpen()) runShowingFailure([grid] { xSaveGridLayout(grid->layoutKey, grid->view); });
    grid->model->close();
    grid->data.close();
  }
  m_audit.close();
  m_documents.close();
  DataScreen::closeTables();
  // The QPointer turns null when the caller is destroyed, and the cast then gives null too, so a
  // vanished or hidden caller is passed over.
  if (auto* caller = qobject_cast<QWidget*>(m_callerForm.data()); caller && caller->isVisible()) caller->setFocus();
}

// --- Record ------------------------------------------------------------------------

QString TFormIKCliMain::currentCode() const { return codeEdit()->text(); }
QString TFormIKCliMain::currentName() const { return edit(QStringLiteral("ILY03"))->text(); }

void TFormIKCliMain::loadRecord() {
  const bool onRecord = !table().eof();
  // Past the end an empty entry is used, which clears the panel instead of leaving the previous
  // offer in sight.
  const RecordEntry entry = onRecord ? readRecordEntry(jobOfferLedger(), table()) : RecordEntry{};
  codeEdit()->setText(entry.code);
  for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
    if (it.key() != u"ILY01") it.value()->setText(entry.fields.value(it.key()));
  m_mailing->setChecked(onRecord && entry.mailing);
  m_sms->setChecked(onRecord && entry.sms);
  m_memo->setPlainText(entry.memo);
  // Drops the colour a jump put on a telephone edit. paintEdits must follow, as it lays the mode's
  // colours over the plain palette.
  for (TxEdit* phone : m_edits) phone->setPalette(QPalette());
  paintEdits(mode());
  m_callerNote.clear();
  showOwnerRows(entry.code);
  const QString name = orderName(table().order());
  m_sortCaption->setText(QStringLiteral("정렬순서  ") + name);
  showAttachmentLabels(entry.code);
  enableCommands();  // the attachments need an offer
  // Runs at each record shown while the setting is on. The picture branch of runCommand must not
  // reload the record, or it would come back here.
  if (onRecord && m_settings.addPic && offered(OfferCommand::Picture)) runCommand(OfferCommand::Picture);
}

void TFormIKCliMain::prepareNew() {
  for (TxEdit* edit : m_edits) edit->setText(QString());
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  edit(QStringLiteral("ILY02"))->setText(today);
  edit(QStringLiteral("ILY04"))->setText(QStringLiteral("여"));
  // saveRecord passes the same constant to textBeyond for ILY10 and ILY15, so the prefilled fields
  // and the fields read that way must stay in step.
  edit(QStringLiteral("ILY10"))->setText(TxEdit::kMobilePrefill);
  mobileEdit()->setText(TxEdit::kMobilePrefill);
  m_memo->clear();
  m_sms->setChecked(true);  // "D.M 발송" keeps the state of the offer shown before
  const CodeProposal proposal = NextOfferCode(table());
  codeEdit()->setText(proposal.nextCode);
  m_sortCaption->setText(QStringLiteral("LastNo  ") + proposal.lastCode.trimmed());
  // Filters the grids by the proposed code, so the rows of the offer shown before do not stay
  // beside the new entry.
  showOwnerRows(proposal.nextCode);
  codeEdit()->setFocus();
}

// The code edit takes input only in Insert mode, so the focus goes to the registration fields
// after it.
void TFormIKCliMain::prepareModify() { edit(QStringLiteral("ILY02"))->setFocus(); }

bool TFormIKCliMain::saveRecord(ScreenMode mode) {
  RecordEntry entry;
  // Trimming before padding brings a code loaded from the table and the same code typed without
  // its padding to one form.
  entry.code = xPadLeft(codeEdit()->text().trimmed(), 10);
  for (const EntryField& field : jobOfferLedger().entryFields) {
    const TxEdit* box = edit(field.name);
    const bool mobile = field.name == u"ILY10" || field.name == u"ILY15";
    entry.fields.insert(field.name, mobile ? box->textBeyond(TxEdit::kMobilePrefill) : box->text());
  }
  entry.mailing = m_mailing->isChecked();
  entry.sms = m_sms->isChecked();
  entry.memo = m_memo->toPlainText();
  const SaveOutcome outcome = saveLedgerRecord({jobOfferLedger(), table(), m_audit}, mode, entry,
                                               [] { return xAsk(duplicateCodeQuestion()); });
  // Done whether or not the save went through, so a refused entry shows its padded code too.
  codeEdit()->setText(entry.code);
  return outcome.saved;
}

bool TFormIKCliMain::SaveOffer() {
  run(ScreenCommand::Save);
  // The frame returns to Browse only after a save that went through; a refused one stays in Insert
  // or Modify. Callers test the mode first and come here only with an entry pending.
  return mode() == ScreenMode::Browse;
}

void TFormIKCliMain::NewRecordFromCall(const QString& number, const QString& callKey) {
  if (mode() != ScreenMode::Browse && !SaveOffer()) return;
  NewOffer();
  // The new entry may not have started, and the number would then overwrite an edit of the offer
  // shown. Past this test "01012345678" goes to the mobile edit and "0212345678" to the telephone
  // edit.
  if (mode() != ScreenMode::Insert) return;
  (number.startsWith(u"01") ? mobileEdit() : phoneEdit())->setText(xFormatPhone(number));
  m_callerNote = callKey;
}

QString TFormIKCliMain::deleteQuestion() const {
  return QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 관련된 모든 자료가 삭제됩니다");
}

void TFormIKCliMain::deleteRecord() { deleteLedgerRecord(jobOfferLedger(), table(), m_audit); }

void TFormIKCliMain::findRecord() {
  SeekResult result;
  // Moves only the table's cursor; a search given up or a record number of 0 leaves it where it
  // was.
  if (SeekJobOffer(0, QString(), result) && result.RecNo > 0) table().go(result.RecNo);
}

void TFormIKCliMain::chooseOrder() {
  TFormIKCliSort dialog(this);
  // The dialog works on the screen's own table, not on a copy, so what it does to order or cursor
  // holds here afterwards.
  dialog.DataSet = &table();
  dialog.exec();
}

void TFormIKCliMain::showAll() {
  TFormIKCliAll dialog(this);
  dialog.DataSet = &table();
  dialog.EventTable = &m_audit;
  dialog.exec();
}

void TFormIKCliMain::printRecords() {
  TIKPrt3D card;
  card.DataSet = &table();
  card.Today = QDate::currentDate();
  card.PrintCard(QStringLiteral("구인원장 인쇄"));
  activateWindow();
}

void TFormIKCliMain::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  m_memo->setReadOnly(browsing);
  QPalette memo = m_memo->palette();
  memo.setColor(QPalette::Base, browsing ? palette().color(QPalette::Window) : QColor(Qt::blue));
  memo.setColor(QPalette::Text, browsing ? QColor(Qt::blue) : QColor(Qt::white));
  m_memo->setPalette(memo);
  // The code can be typed only for a new offer. The grids, attachments and history are found by
  // it, so Modify keeps it locked.
  codeEdit()->setReadOnly(mode != ScreenMode::Insert);
  m_sms->setEnabled(!browsing);
  m_mailing->setEnabled(false);  // shows what was saved; never changed here
  paintEdits(mode);
  enableCommands();
}

// --- Jump ------------------------------------------------------------------------------

void TFormIKCliMain::GoToOffer(QObject* callerForm, const QString& phone, const QString& code,
                               const QString& callerNote) {
  // Flag, caller and note are kept even when the jump stops early below, on a closed table or a
  // refused save.
  m_jumpOpened = true;
  m_callerForm = callerForm;
  m_callerNote = callerNote;
  if (!table().isOpen()) return;
  // A pending entry is saved first, through the save command and its
  // questions; refused, the jump stops there.
  if (mode() != ScreenMode::Browse && !SaveOffer()) return;
  QString phoneField;
  const bool moved = runAction([&] {
    // The leading :: picks the ledger's free function; without it the name would mean this method.
    phoneField = ::GoToOffer(table(), code, phone, [] { return true; }).phoneField;
  });
  if (!moved) return;
  showCursorRecord();  // clears the note: it goes with the record shown next
  m_callerNote = callerNote;
  // An empty or unknown field name gives null, so a number that matched nothing colours nothing.
  // This must follow showCursorRecord, which resets the palettes.
  if (TxEdit* matched = edit(phoneField)) {
    QPalette marked = matched->palette();
    marked.setColor(QPalette::Base, kCallerPhoneColour);
    matched->setPalette(marked);
  }
}
