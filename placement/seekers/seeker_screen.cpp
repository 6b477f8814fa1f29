/*
 * Runs the editing screen for one seeker row at a time on top of the DataScreen frame. The cursor
 * of table() decides what is shown: moves and jumps change it, and loadRecord copies the row into
 * the edits, filters the placement and history tables by its code and refreshes photo, captions
 * and buttons. Input goes the other way, from the edits through a RecordEntry to the ledger
 * routines. Code that runs a save or a cancel tests mode() again afterwards, because either can be
 * refused. Enter and loss of focus reach the field checks through eventFilter.
 */
#include "placement/seekers/seeker_screen.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/audit/audit_log.h"
#include "placement/browse/browse_all_dialogs.h"
#include "placement/browse/sort_order_dialogs.h"
#include "placement/browse/sort_orders.h"
#include "office/callbacks/postcode_lookup.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_rows.h"
#include "placement/history/history_views.h"
#include "placement/placements/placement_records.h"
#include "placement/placements/placement_views.h"
#include "placement/prints/seeker_card_report.h"
#include "placement/prints/sex_choice_dialog.h"
#include "placement/records/birth_dates.h"
#include "placement/records/ledger.h"
#include "placement/records/record_delete.h"
#include "placement/records/record_entry.h"
#include "placement/records/record_jump.h"
#include "placement/records/record_numbering.h"
#include "placement/records/record_save.h"
#include "foundation/tables/table_openers.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/search/seek_routines.h"
#include "placement/seekers/seeker_dupe_dialog.h"
#include "placement/seekers/seeker_duplicates.h"
#include "placement/seekers/seeker_photos.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "placement/views/entry_aids.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTextBlock>

namespace {

// Serves twice: as the tag of the code order in the table and as the key of the code edit in
// m_edits.
const QString kCodeTag = QStringLiteral("ILM01");
// The edits that get the duplicate check on Enter and are reformatted when the focus leaves them.
const QStringList kPhoneFields = {QStringLiteral("ILM12"), QStringLiteral("ILM13"), QStringLiteral("ILM14")};
// The colour of the telephone edit a jump's number matched (F8E4D8 as
// Windows stores colours: blue, green, red).
const QColor kMatchedPhone(0xD8, 0xE4, 0xF8);

}  // namespace

// Work during an input that must not show the cursor's record again (which
// runAction does): a failure is shown and the input stays as typed.
bool TFormIKSupMain::keepingInput(const std::function<void()>& work) {
  // Failure is the one exception type caught here. On false a result variable filled by work may
  // still hold its starting value, so callers that read one must test the return first.
  try {
    work();
    return true;
  } catch (const Failure& failure) {
    xShowMsg(failure.text());
    return false;
  }
}

namespace {

DataScreenSetup seekerSetup() {
  DataScreenSetup setup;
  setup.formKey = QStringLiteral("iKSupMain");
  // Below the main window's menu and toolbar, as the offer screen stands.
  setup.defaultTop = 100;
  setup.defaultLeft = 20;
  setup.columns = {{QStringLiteral("ILM01"), QStringLiteral("관리번호")}, {QStringLiteral("ILM03"), QStringLiteral("성명")}};
  setup.deleteQuestion = TFormIKSupMain::kDeleteQuestion;
  setup.nothingToDelete = QStringLiteral("삭제 할 자료가 없습니다");
  const QString refused = QStringLiteral("사용권한이 없습니다.");
  setup.commands = {
      {ScreenCommand::New, QStringLiteral("신규등록[F2]"), true, xCanAdd, refused},
      {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange, refused},
      {ScreenCommand::Find, QStringLiteral("자료검색[F5]")},
      {ScreenCommand::Sort, QStringLiteral("정렬[F6]")},
      {ScreenCommand::All, QStringLiteral("전체[F7]")},
      {ScreenCommand::Print, QStringLiteral("출력[F9]"), true, xCanPrint},
      // The delete has no key: the F4 of the other screens does nothing here.
      {ScreenCommand::Delete, QStringLiteral("자료삭제"), false, xCanDelete, refused},
      {ScreenCommand::Save, QStringLiteral("저장[F12]")},
      // Cancel asks first: its button and Esc run cancelInput(); Esc is the
      // screen's own key (escapePressed()).
      {ScreenCommand::Cancel, QStringLiteral("취소[Esc]"), false},
      {ScreenCommand::Close, QStringLiteral("완료[Esc]"), false},
  };
  return setup;
}

}  // namespace

TFormIKSupMain::TFormIKSupMain(QWidget* owner) : DataScreen(seekerSetup(), owner) {
  setObjectName(QStringLiteral("TFormIKSupMain"));
  setWindowTitle(QStringLiteral(" 구직 원장관리"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  buildLayout();
  QPushButton* cancel = button(ScreenCommand::Cancel);
  // Removes the frame's own connection, which would run Cancel without the question. It has to
  // come before the connect below, since it drops whatever links this button to the screen.
  cancel->disconnect(this);
  connect(cancel, &QPushButton::clicked, this, &TFormIKSupMain::cancelInput);
  // One shortcut serves both Close and Cancel and chooses by mode. Neither command may bind Esc in
  // seekerSetup() as well: Qt treats two shortcuts on the same key in one window as ambiguous and
  // emits activated() for neither.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (mode() == ScreenMode::Browse)
      run(ScreenCommand::Close);
    else
      cancelInput();
  });
  // The callback re-reads the grid's model and selects its last row, the position showOwnerRows()
  // also leaves it in.
  history_views::enlist(history_views::kSeekerScreen, this, &m_history, [this] {
    m_historyModel->refresh();
    selectGridRow(m_historyGrid, m_historyModel->rowCount() - 1);
  });
  placement_views::enlist(placement_views::kSeekerScreen, this, &m_placements, [this] {
    m_placementModel->refresh();
    selectGridRow(m_placementGrid, m_placementModel->rowCount() - 1);
  });
}

TFormIKSupMain::~TFormIKSupMain() = default;

QWidget* createSeekerScreen(QWidget* owner) { return new TFormIKSupMain(owner); }

void TFormIKSupMain::showEvent(QShowEvent* event) {
  // Reset on each showing. A jump follows the show, so GoToSeeker() sets the flag after this line;
  // called before the show, its flag would be lost here.
  m_jumpOpened = false;
  DataScreen::showEvent(event);
}

void TFormIKSupMain::openTables() {
  const QString data = xDataPath();
  xOpenILM(data, table(), true, false);
  table().setOrder(table().orderOf(kCodeTag));
  // The screen opens on the last seeker in code order.
  table().goBottom();
  xOpenILS(data, m_placements, true, false);
  m_placements.setOrder(m_placements.orderOf(u"ILS11"));
  xOpenILH(data, m_history, true, false);
  m_history.setOrder(m_history.orderOf(u"ILH01"));
  xOpenSLEVENT(data, m_audit, true, false);
  xOpenSLDOC(data, m_documents, false, false);
  m_documents.setOrder(m_documents.orderOf(u"SLDOC01"));
  ApplySettings();
  xLoadGridLayout(QStringLiteral("iKSupILHx6"), m_historyGrid);
  xLoadGridLayout(QStringLiteral("ikSupILSx7"), m_placementGrid);
}

void TFormIKSupMain::closeTables() {
  // The layouts are loaded at the end of openTables(). Without this test, closing a screen whose
  // tables were not open would write the layout of grids that had not received their stored one.
  if (table().isOpen()) {
    xSaveGridLayout(QStringLiteral("ikSupILSx7"), m_placementGrid);
    xSaveGridLayout(QStringLiteral("iKSupILHx6"), m_historyGrid);
  }
  m_historyModel->close();
  m_placementModel->close();
  m_history.close();
  m_placements.close();
  m_audit.close();
  m_documents.close();
  DataScreen::closeTables();
  // m_caller is a QPointer, so it reads as null once the calling window has been destroyed.
  if (m_caller && m_caller->isVisible()) m_caller->activateWindow();
}

void TFormIKSupMain::ApplySettings() {
  m_settings = readSeekerSettings();
  for (const SeekerFieldLabel& label : m_settings.labels) {
    // A label may name a field without a caption or an edit on this screen; the hash then returns
    // null and that part is skipped.
    if (QLabel* caption = m_labels.value(label.field)) caption->setText(label.caption());
    if (TxEdit* box = edit(label.field))
      box->setInputMethodHints(label.englishInput ? Qt::ImhPreferLatin : Qt::ImhNone);
  }
  m_transport->clear();
  dbf::Table transports;
  xOpenILTABLE17(xDataPath(), transports, false, false);
  transports.setOrder(transports.orderOf(u"SEQ"));
  for (transports.goTop(); !transports.eof(); transports.skip()) m_transport->addItem(transports.text(u"DATA").trimmed());
  transports.close();
  // Qt makes the first item added to an empty combo box the current one. Without this reset the
  // first transport would look chosen.
  m_transport->setCurrentIndex(-1);
}

void TFormIKSupMain::loadRecord() {
  paintEdits(mode() != ScreenMode::Browse);
  // No row under the cursor, as in an empty table: the edits are emptied and the grids are
  // filtered for an empty code, so nothing of the previous seeker stays visible.
  if (table().eof()) {
    clearFields();
    m_photo->hide();
    showOwnerRows(QString());
  } else {
    const RecordEntry entry = readRecordEntry(jobSeekerLedger(), table());
    edit(kCodeTag)->setText(entry.code);
    for (auto it = entry.fields.cbegin(); it != entry.fields.cend(); ++it)
      if (TxEdit* box = edit(it.key())) box->setText(it.value());
    // These two are set from the row after the loop, so the table's text wins over whatever the
    // entry supplied for them.
    edit(QStringLiteral("ILM22"))->setText(table().text(u"ILM22"));
    edit(QStringLiteral("ILM26"))->setText(table().text(u"ILM26"));
    // Trimmed like the items ApplySettings() loads, so that the stored text can match one of them.
    m_transport->setCurrentText(table().text(u"ILM15").trimmed());
    m_mailing->setChecked(entry.mailing);
    m_sms->setChecked(entry.sms);
    m_memo->setPlainText(entry.memo);
    showPhoto(entry.code);
    showOwnerRows(entry.code);
    showAttachmentCaptions(entry.code);
    // With AddPic the picture window follows the seeker shown.
    if (m_settings.addPic && isVisible()) runCommand(SeekerCommand::Picture);
  }
  const QStringList& orders = jobSeekerSortOrders().items;
  const int item = table().isOpen() ? sortItemOfOrder(table(), int(orders.size())) : -1;
  // Also takes back the "LastNo" caption that prepareNew() puts here.
  m_orderCaption->setText(QStringLiteral("정렬순서"));
  // An order that matches no item gives -1 and an empty label. The first two characters of an item
  // are left out of the display.
  m_orderLabel->setText(item < 0 ? QString() : orders[item].mid(2));
  updateCommands();
}

void TFormIKSupMain::showOwnerRows(const QString& code) {
  m_placements.setFilter(seekerPlacementsFilter(code));
  // The model is opened by folder and table name and is handed the order and filter as values, so
  // the filter has to be set on the table before this call.
  m_placementModel->open(m_placements.folder(), m_placements.tableName(), m_placements.order(), m_placements.filter());
  selectGridRow(m_placementGrid, m_placementModel->rowCount() - 1);
  // History rows refer to a seeker by "M" followed by the code, joined without trimming: a code of
  // eight blanks and "12" is looked for as "M", eight blanks, "12". The documents table is
  // searched with the same prefix.
  m_history.setFilter(QStringLiteral("ILH02 = ") + dbf::quoteLiteral(QStringLiteral("M") + code));
  m_historyModel->open(m_history.folder(), m_history.tableName(), m_history.order(), m_history.filter());
  selectGridRow(m_historyGrid, m_historyModel->rowCount() - 1);
}

void TFormIKSupMain::showPhoto(const QString& code) {
  const QString path = findSeekerPhoto(xDataPath(), code);
  // An empty path and an unreadable file both end as a null pixmap, so the visibility test below
  // covers the two cases alike.
  const QPixmap picture(path);
  // A photo that cannot be read shows no photo; the record shows all the same.
  m_photo->setPixmap(picture);
  m_photo->setVisible(!picture.isNull());
}

// "그림있음" for a seeker with a picture, "문서있음" with documents.
void TFormIKSupMain::showAttachmentCaptions(const QString& code) {
  const bool picture = QFileInfo::exists(jobSeekerLedger().picturePath(xDataPath(), code));
  m_commands.value(SeekerCommand::Picture)->setText(picture ? QStringLiteral("그림있음") : QStringLiteral("그림참조"));
  bool documents = false;
  // Finding the row is not enough: its SLDOC02 must be above zero, so a row with zero still shows
  // the plain caption. The seek relies on the SLDOC01 order set in openTables().
  if (m_documents.seek(QStringLiteral("M") + code)) documents = m_documents.number(u"SLDOC02") > 0;
  m_commands.value(SeekerCommand::Documents)->setText(documents ? QStringLiteral("문서있음") : QStringLiteral("문서파일"));
}

// Browsed records show in the button face, edited ones in white; a jump's
// matched telephone keeps its colour until the next record is shown.
void TFormIKSupMain::paintEdits(bool editing) {
  const QColor colour = editing ? QColor(Qt::white) : palette().color(QPalette::Button);
  for (TxEdit* box : std::as_const(m_edits)) {
    // The highlight of a jump is a style sheet, so clearing it here is what ends the highlight.
    box->setStyleSheet(QString());
    box->setColor(colour);
  }
  // The code can be typed for a new seeker only. During a modification its edit keeps the browsing
  // colour, in step with the read-only state modeChanged() gives it.
  if (mode() != ScreenMode::Insert) edit(kCodeTag)->setColor(palette().color(QPalette::Button));
}

// The two check boxes are left alone; prepareNew() sets them itself.
void TFormIKSupMain::clearFields() {
  for (TxEdit* box : std::as_const(m_edits)) box->setText(QString());
  m_transport->setCurrentIndex(-1);
  m_memo->clear();
}

void TFormIKSupMain::prepareNew() {
  // A new seeker takes over the mailing mark of the record shown before, whereas the SMS mark
  // starts checked whatever that record had.
  const bool mailing = m_mailing->isChecked();
  clearFields();
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  edit(QStringLiteral("ILM02"))->setText(today);
  edit(QStringLiteral("ILM05"))->setText(QStringLiteral("여"));
  edit(QStringLiteral("ILM08"))->setText(QStringLiteral("양"));
  // saveRecord() passes this same constant to textBeyond() when it reads the edit, so the two
  // places must keep using one value.
  edit(QStringLiteral("ILM14"))->setText(TxEdit::kMobilePrefill);
  edit(QStringLiteral("ILM17"))->setText(QStringLiteral("24시"));
  edit(QStringLiteral("ILM20"))->setText(QStringLiteral("대기중"));
  edit(QStringLiteral("ILM26"))->setText(QStringLiteral("  0"));
  m_mailing->setChecked(mailing);
  m_sms->setChecked(true);
  m_photo->hide();
  const CodeProposal proposal = NextSeekerCode(table());
  m_orderCaption->setText(QStringLiteral("LastNo"));
  m_orderLabel->setText(proposal.lastCode);
  edit(kCodeTag)->setText(proposal.nextCode);
  // Moves both grids from the previous seeker's rows to those of the proposed code.
  showOwnerRows(proposal.nextCode);
  edit(kCodeTag)->setFocus();
}

void TFormIKSupMain::prepareModify() { edit(QStringLiteral("ILM02"))->setFocus(); }

bool TFormIKSupMain::saveRecord(ScreenMode mode) {
  RecordEntry entry;
  entry.code = edit(kCodeTag)->text();
  // The ledger's field list drives the collection. ILM15 comes from the combo box, and a field
  // that has no edit here is not put into the entry.
  for (const EntryField& field : jobSeekerLedger().entryFields) {
    if (field.name == u"ILM15")
      entry.fields.insert(field.name, m_transport->currentText());
    else if (TxEdit* box = edit(field.name))
      entry.fields.insert(field.name, field.name == u"ILM14" ? box->textBeyond(TxEdit::kMobilePrefill) : box->text());
  }
  entry.mailing = m_mailing->isChecked();
  entry.sms = m_sms->isChecked();
  entry.memo = m_memo->toPlainText();
  // The question is passed as a callback, so it is asked from within the save and only if the save
  // calls for it. The entry is passed along too, and its code may differ afterwards.
  const SaveOutcome outcome =
      saveLedgerRecord({jobSeekerLedger(), table(), m_audit}, mode, entry, [] { return xAsk(duplicateCodeQuestion()); });
  // Shows the code the record was really given in place of the one typed or proposed.
  if (outcome.renumbered) edit(kCodeTag)->setText(entry.code);
  return outcome.saved;
}

void TFormIKSupMain::deleteRecord() { deleteLedgerRecord(jobSeekerLedger(), table(), m_audit); }

void TFormIKSupMain::findRecord() {
  SeekResult result;
  // Record numbers of a DBF table start at 1, so a result of 0 leaves the cursor where it is.
  if (SeekJobSeeker(0, QString(), result) && result.RecNo > 0) table().go(result.RecNo);
}

void TFormIKSupMain::chooseOrder() {
  TFormIkSupSort dialog(this);
  dialog.DataSet = &table();
  dialog.exec();
}

void TFormIKSupMain::showAll() {
  TFormIkSupAll dialog(this);
  // The dialog gets a pointer to the screen's own table, not a copy, so what it does to order or
  // position happens to this screen's cursor.
  dialog.DataSet = &table();
  dialog.EventTable = &m_audit;
  dialog.exec();
}

void TFormIKSupMain::printRecords() {
  TIKPrt3C print;
  print.DataSet = &table();
  print.Print(QStringLiteral("신상카드 인쇄"));
  activateWindow();
}

void TFormIKSupMain::modeChanged(ScreenMode mode) {
  const bool editing = mode != ScreenMode::Browse;
  edit(kCodeTag)->setReadOnly(mode != ScreenMode::Insert);
  m_jobGroup->setEnabled(editing);
  m_mailing->setEnabled(editing);
  m_sms->setEnabled(editing);
  // Read-only rather than disabled, so a long memo can still be scrolled and its text selected
  // while browsing.
  m_memo->setReadOnly(!editing);
  m_memo->setStyleSheet(editing ? QStringLiteral("background: blue; color: white") : QStringLiteral("color: blue"));
  paintEdits(editing);
  updateCommands();
}

void TFormIKSupMain::updateCommands() {
  for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it) it.value()->setEnabled(commandEnabled(it.key()));
}

bool TFormIKSupMain::commandEnabled(SeekerCommand command) const {
  const SeekerRights rights{xCanChange(), xCanSUP(), xCanPrint()};
  // Short-circuits on a closed table, so eof() is not asked of one. Without a current row the
  // commands have nothing to act on, apart from Settings, which is exempted below.
  const bool onRecord = table().isOpen() && !table().eof();
  return seekerCommandEnabled(command, mode(), rights, commandAvailable(command)) &&
         (onRecord || command == SeekerCommand::Settings);
}

void TFormIKSupMain::GoToSeeker(QWidget* caller, const QString& phone, const QString& code, const QString& callerNote) {
  m_jumpOpened = true;
  m_caller = caller;
  m_callerNote = callerNote;
  JumpOutcome outcome;
  runAction([&] {
    // The callback settles pending input first. A save that is refused leaves the screen in its
    // input mode, the callback returns false, and the jump does not go ahead.
    outcome = ::GoToSeeker(table(), code, phone, [this] {
      if (mode() != ScreenMode::Browse) run(ScreenCommand::Save);
      return mode() == ScreenMode::Browse;
    });
  });
  // Must come before the colouring: showing a record runs paintEdits(), which clears the style
  // sheet of each edit and would wipe the highlight.
  showCursorRecord();
  if (TxEdit* box = edit(outcome.phoneField))
    box->setStyleSheet(QStringLiteral("background: %1").arg(kMatchedPhone.name()));
}

void TFormIKSupMain::NewRecordFromCall(const QString& number, const QString& callKey) {
  if (mode() != ScreenMode::Browse) run(ScreenCommand::Save);
  if (mode() != ScreenMode::Browse) return;
  run(ScreenCommand::New);
  // Starting a new record can be refused, for example without the right to add. The number must
  // not then land in the edits of the record being browsed.
  if (mode() != ScreenMode::Insert) return;
  // "01012345678" goes to ILM14, where it replaces the prefill, and "0212345678" goes to ILM12.
  edit(number.startsWith(u"01") ? QStringLiteral("ILM14") : QStringLiteral("ILM12"))->setText(xFormatPhone(number));
  // Set last, so a refused start leaves the earlier caller note unchanged.
  m_callerNote = callKey;
}

void TFormIKSupMain::cancelInput() {
  // Answering No leaves mode() as it was, which is how offerDuplicates() learns that the user
  // wants to go on typing.
  if (mode() != ScreenMode::Browse && xAsk(kCancelQuestion)) run(ScreenCommand::Cancel);
}

// Alt+M while editing: into the memo on a blank line of its own, the first
// one with GoMemo, else the last.
void TFormIKSupMain::goToMemo() {
  // Splitting an empty memo yields one empty line, so first() and last() have an element to
  // return.
  QStringList lines = m_memo->toPlainText().split(u'\n');
  const bool atTop = m_settings.goMemo;
  // With the memo "a", "b" and GoMemo off, an empty third line is added and the cursor lands
  // there. A line already blank is reused, so pressing the key again does not pile up empty lines.
  if (!xIsBlank(atTop ? lines.first() : lines.last())) {
    if (atTop)
      lines.prepend(QString());
    else
      lines.append(QString());
    m_memo->setPlainText(lines.join(u'\n'));
  }
  QTextCursor cursor = m_memo->textCursor();
  cursor.movePosition(atTop ? QTextCursor::Start : QTextCursor::End);
  // The reused last line may consist of blanks; this puts the cursor in front of them.
  if (!atTop) cursor.movePosition(QTextCursor::StartOfBlock);
  m_memo->setTextCursor(cursor);
  m_memo->setFocus();
}

void TFormIKSupMain::keyPressEvent(QKeyEvent* event) {
  const bool editing = mode() != ScreenMode::Browse;
  if (editing && event->key() == Qt::Key_M && event->modifiers() == Qt::AltModifier) {
    goToMemo();
    return;
  }
  // Paging is limited to browsing, since moving the cursor during an input would leave the typed
  // text standing over a different row.
  if (!editing && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
    const int step = event->key() == Qt::Key_PageUp ? -1 : 1;
    runAction([this, step] {
      table().skip(step);
      // A step past the last row ends on eof, where loadRecord() would show an empty record, so
      // the cursor is brought back to the last row. The next line does the same at the top.
      if (table().eof()) table().goBottom();
      if (table().bof()) table().goTop();
    });
    return;
  }
  DataScreen::keyPressEvent(event);
}

bool TFormIKSupMain::eventFilter(QObject* watched, QEvent* event) {
  // The key is swallowed only if enterPressed() used it. Otherwise it goes on to the frame, as the
  // focus event below does in any case.
  if (event->type() == QEvent::KeyPress && isEnterKey(event) && enterPressed(watched)) return true;
  if (event->type() == QEvent::FocusOut) fieldLeft(watched);
  return DataScreen::eventFilter(watched, event);
}

// Enter in an edit while a record is edited: the duplicate checks of a new
// seeker's name and telephones, the picker of a blank edit, the address
// lookups. True when the key was used up.
bool TFormIKSupMain::enterPressed(QObject* watched) {
  if (mode() == ScreenMode::Browse) return false;
  // Object names carry five characters before the field name. The comparison with watched below
  // then makes sure that the object really is the edit registered for that field.
  const QString field = watched->objectName().mid(5);
  TxEdit* box = edit(field);
  if (!box || watched != box) return false;
  // Tested ahead of the pickers and lookups, so for a new seeker these edits get the duplicate
  // check instead. Returning false lets Enter continue as usual.
  if (mode() == ScreenMode::Insert && (field == u"ILM03" || kPhoneFields.contains(field))) {
    checkDuplicates(watched);
    return false;
  }
  // An edit that already holds a value does not open its picker, so Enter can be used to move
  // through a filled record.
  if (m_pickers.contains(field) && (xIsBlank(box->text()) || box->text() == kEmptyDate)) {
    openPicker(field);
    return true;
  }
  if (field == u"ILM10") {
    lookUpAddress(false);
    return true;
  }
  // The postcode is looked up only while the address is blank, so Enter here does not replace an
  // address already entered.
  if (field == u"ILM09" && xIsBlank(edit(QStringLiteral("ILM10"))->text())) {
    lookUpAddress(true);
    return true;
  }
  return false;
}

namespace {

// The one age a seeker's birth date gives, however the date came (typed,
// picked or taken from the resident number), as the register counts it too.
void showAgeOf(const QString& birthDate, TxEdit* ageBox) {
  // A date that gives no age returns an empty text, and the age already in the edit is then kept.
  const QString age = ageByDays(birthDate, QDate::currentDate());
  if (!age.isEmpty()) ageBox->setText(age);
}

}  // namespace

void TFormIKSupMain::openPicker(const QString& field) {
  TxEdit* box = edit(field);
  const int picker = m_pickers.value(field);
  if (picker == -1) {
    // The age follows only when a date was really picked and the edit is the birth date; closing
    // the calendar without a choice changes nothing.
    if (pickDate(box) && field == u"ILM04") showAgeOf(box->text(), edit(QStringLiteral("ILM07")));
  } else if (picker == -2) {
    TFormSLStatSex dialog(this);
    if (dialog.exec() == QDialog::Accepted) box->setText(dialog.SexResult);
    // The focus returns to the edit whether the choice was accepted or not.
    box->setFocus();
  } else {
    pickLookup(this, picker, box);
  }
}

void TFormIKSupMain::lookUpAddress(bool byPostcode) {
  // The telephones' local number begins after "####-".
  const AddressEdits edits{edit(QStringLiteral("ILM09")), edit(QStringLiteral("ILM10")), edit(QStringLiteral("ILM11")),
                           {edit(QStringLiteral("ILM12")), edit(QStringLiteral("ILM13"))}, 5};
  keepingInput([&] {
    // Created inside the guarded work, so a Failure while opening the lookup is shown as well.
    // Without a registered factory the pointer is null and is passed on as such.
    const std::unique_ptr<PostcodeLookup> lookup =
        m_services.postcodeLookup ? m_services.postcodeLookup(this) : nullptr;
    lookUpAddressInto(lookup.get(), byPostcode, edits);
  });
}

void TFormIKSupMain::checkDuplicates(QObject* watched) {
  // The cast holds because enterPressed() has already matched watched against an edit from
  // m_edits.
  const auto* box = static_cast<TxEdit*>(watched);
  const QString typed = box->text();
  if (watched == edit(QStringLiteral("ILM03"))) {
    if (xIsBlank(typed)) return;
    bool taken = false;
    // The seek matches beginnings, so a typed "Kim" also reports a stored "Kim Su". A failed seek
    // has shown its message by now and ends the check.
    if (!keepingInput([&] { taken = nameTaken(table(), typed); }) || !taken) return;
  } else {
    // Counts the characters as typed, separators included: "010-123" has 7 and is checked,
    // "010-12" has 6 and is not.
    if (!phoneWorthChecking(typed)) return;
    int count = 0;
    if (!keepingInput([&] { count = countDuplicates(table(), duplicateSearchText(typed)); }) || count == 0) return;
  }
  offerDuplicates(duplicateSearchText(typed));
}

void TFormIKSupMain::offerDuplicates(const QString& text) {
  TFormIKSupDupe dialog(this);
  dialog.SearchText = text;
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenRecNo <= 0) return;
  // Leaving for the chosen seeker gives up the input, so the user is asked first; on No the new
  // entry stays as typed.
  cancelInput();
  if (mode() != ScreenMode::Browse) return;
  const qint64 chosen = dialog.ChosenRecNo;
  runAction([this, chosen] { table().go(chosen); });
  showCursorRecord();
}

void TFormIKSupMain::fieldLeft(QObject* watched) {
  if (mode() == ScreenMode::Browse) return;
  const QString field = watched->objectName().mid(5);
  TxEdit* box = edit(field);
  if (!box || watched != box) return;
  if (field == u"ILM01" || field == u"ILM26") {
    const int width = field == u"ILM01" ? 10 : 3;
    // Pads on the left to the fixed width: "12" becomes eight blanks and "12" in the code, and "5"
    // becomes "  5" in ILM26, the form of the "  0" set by prepareNew(). Longer text is not cut.
    box->setText(box->text().trimmed().rightJustified(width, u' '));
  } else if (kPhoneFields.contains(field)) {
    box->setText(xFormatPhone(box->text()));
  } else if (field == u"ILM04") {
    showAgeOf(box->text(), edit(QStringLiteral("ILM07")));
  } else if (field == u"ILM06") {
    TxEdit* birth = edit(QStringLiteral("ILM04"));
    // Compared as text, so an empty or blank year sorts before "1900" and is filled from the
    // resident number. A year such as "1985" sorts after it, and the date already entered is kept.
    if (birth->text().left(4) < QStringLiteral("1900")) {
      const QString date = birthDateFromResidentNumber(box->text());
      if (!date.isEmpty()) birth->setText(date);
    }
    // Taken from the birth date edit, so the age is refreshed both for a date just derived and for
    // one that was already there.
    showAgeOf(birth->text(), edit(QStringLiteral("ILM07")));
  }
}
