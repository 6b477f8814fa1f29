/*
 * Runs the counsellor master screen: browsing, editing, deleting, finding, sorting, printing and
 * sending SMS. The DataScreen base supplies the frame, table and mode and is extended through the
 * hooks here, which move data between the edits and the table's current row by way of a
 * CounsellorRecord. The table's cursor is shared by these actions, so whatever moves it decides
 * which row is shown, changed or messaged next. The SMS handover and the postcode lookup are
 * optional and tested before use. The field behaviour in the event filter applies only outside
 * Browse mode.
 */
#include "office/counsellors/counsellor_screen.h"

#include "foundation/edit/postcode_mask.h"
#include "office/agency/job_agency_openers.h"
#include "office/callbacks/postcode_lookup.h"
#include "office/counsellors/counsellor_list_print.h"
#include "office/counsellors/counsellor_picker.h"
#include "office/counsellors/counsellor_records.h"
#include "office/counsellors/counsellor_sort_dialog.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/routines/format_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"

#include "platform/failure.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/memo_edit.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCounsellorScreenFormKey = QStringLiteral("IKDriver");

DataScreenSetup screenSetup() {
  return {.formKey = kCounsellorScreenFormKey,
          .defaultTop = 100,
          .defaultLeft = 2,
          .gridKey = kCounsellorScreenFormKey,
          .columns = counsellorScreenColumns(),
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Find, QStringLiteral("검색[F5]")},
                       {ScreenCommand::Sort, QStringLiteral("정렬[F6]")},
                       // On F7: F9 sends the SMS to all.
                       {ScreenCommand::Print, QStringLiteral("출력[F7]"), Qt::Key_F7, xCanPrint},
                       {ScreenCommand::Save, QStringLiteral("저 장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("취 소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("완료[Esc]")}}};
}

}  // namespace

TFormIKDriver::TFormIKDriver(QWidget* parent) : DataScreen(screenSetup(), parent) {
  setWindowTitle(QStringLiteral(" 상담원 자료관리"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  // The build order matters: setHints() uses the SMS buttons made by buildExtraCommands(), and
  // modeChanged() uses both those buttons and the memo made by buildPanel().
  buildPanel();
  buildNavigator();
  buildExtraCommands();
  setHints();
  installGridMenu(grid(), kCounsellorScreenFormKey);
  connect(grid(), &QTableView::doubleClicked, this, [this] {
    // The double click follows the state of the Modify button, so it cannot start a change while
    // that command is missing or disabled.
    if (QPushButton* modify = button(ScreenCommand::Modify); modify && modify->isEnabled()) run(ScreenCommand::Modify);
  });
}

TFormIKDriver::~TFormIKDriver() = default;

void TFormIKDriver::buildPanel() {
  QGroupBox* box = panel();
  box->setObjectName(QStringLiteral("GroupBoxItem"));
  m_number = newTxEdit(box, 10);
  m_registered = newTxEdit(box, 0, QStringLiteral("9999.99.99"));
  m_name = newTxEdit(box, 10);
  m_zip = newTxEdit(box, 0, QString::fromLatin1(kPostcodeMask));
  m_address = newTxEdit(box, 40);
  m_detail = newTxEdit(box, 40);
  m_phone = newTxEdit(box, 0, QStringLiteral("####-#########"));
  m_mobile = newTxEdit(box, 0, QStringLiteral("###-##########"));
  for (int i = 0; i < 6; ++i) m_spare.append(newTxEdit(box, 20));
  m_leftOut = new QCheckBox(QStringLiteral("단체문자에서 제외"), box);

  // Read (and walked by the focus) row by row: who, how to reach them,
  // where (the postcode fills the address below it), then the free fields.
  auto* form = new QGridLayout(box);
  // column counts pairs of label and field: column 1 puts the label in grid column 2 and the field
  // in 3. A span of 3 from column 0 stretches the field over grid columns 1 to 3, as the two
  // address lines need.
  const auto addRow = [form, box](int row, int column, const QString& label, QWidget* field, int span = 1) {
    form->addWidget(new QLabel(label, box), row, column * 2);
    form->addWidget(field, row, column * 2 + 1, 1, span);
  };
  addRow(0, 0, QStringLiteral("관리번호"), m_number);
  addRow(0, 1, QStringLiteral("등록일자"), m_registered);
  addRow(1, 0, QStringLiteral("성   명"), m_name);
  addRow(2, 0, QStringLiteral("전화번호"), m_phone);
  addRow(2, 1, QStringLiteral("휴대폰"), m_mobile);
  addRow(3, 0, QStringLiteral("우편번호"), m_zip);
  addRow(4, 0, QStringLiteral("주소(행정구역)"), m_address, 3);
  addRow(5, 0, QStringLiteral("주소(상세주소)"), m_detail, 3);
  // Two fields to a row, starting at row 6: the sixth (i = 5) lands in row 8, second pair. That
  // leaves row 9 for the check box below.
  for (int i = 0; i < m_spare.size(); ++i)
    addRow(6 + i / 2, i % 2, QStringLiteral("기타%1").arg(i + 1), m_spare[i]);
  form->addWidget(m_leftOut, 9, 1, 1, 3);

  // Only these five edits reach the focus and Enter handling in eventFilter(). A field that is to
  // get such behaviour must be added here as well.
  for (TxEdit* edit : {m_number, m_zip, m_address, m_phone, m_mobile}) edit->installEventFilter(this);

  m_memo = new MemoEdit(this);
  m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The memo stands beside the panel, readable (and scrollable) while
  // browsing, when the frame disables the panel.
  frameLayout()->removeWidget(box);
  auto* top = new QHBoxLayout;
  top->addWidget(box, 3);
  top->addWidget(m_memo, 1);
  frameLayout()->insertLayout(0, top);
}

void TFormIKDriver::buildNavigator() {
  auto* moves = new QHBoxLayout;
  addNavigator(moves);
  buttonBar()->insertLayout(1, moves);
}

void TFormIKDriver::buildExtraCommands() {
  m_smsOne = new QPushButton(QStringLiteral("개별문자[F8]"), this);
  m_smsAll = new QPushButton(QStringLiteral("전체문자[F9]"), this);
  // The place is taken from the Print button at this moment, after buildNavigator() has shifted
  // the bar, so the SMS buttons stand directly after Print whatever comes before it.
  const int at = buttonBar()->indexOf(button(ScreenCommand::Print)) + 1;
  buttonBar()->insertWidget(at, m_smsOne);
  buttonBar()->insertWidget(at + 1, m_smsAll);
  for (QPushButton* sms : {m_smsOne, m_smsAll}) setTabFocusOnly(sms);
  connect(m_smsOne, &QPushButton::clicked, this, &TFormIKDriver::sendSmsToOne);
  connect(m_smsAll, &QPushButton::clicked, this, &TFormIKDriver::sendSmsToAll);

  const auto key = [this](Qt::Key k, auto slot) {
    auto* shortcut = new QShortcut(QKeySequence(k), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  key(Qt::Key_F8, [this] { sendSmsToOne(); });
  key(Qt::Key_F9, [this] { sendSmsToAll(); });
}

void TFormIKDriver::setHints() {
  const QList<QPair<ScreenCommand, QString>> hints = {
      {ScreenCommand::New, QStringLiteral("새로운 상담원을 추가합니다.")},
      {ScreenCommand::Modify, QStringLiteral("현재위치의 상담원정보를 변경합니다.")},
      {ScreenCommand::Delete, QStringLiteral("현재 위치의 상담원정보를 삭제합니다.")},
      {ScreenCommand::Find, QStringLiteral("특정 상담원의 위치로 이동합니다.")},
      {ScreenCommand::Sort, QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다.")},
      {ScreenCommand::Print, QStringLiteral("전체 상담원 목록을 프린터로 인쇄합니다.")},
      {ScreenCommand::Save, QStringLiteral("현재화면의 내용을 저장합니다.")},
      {ScreenCommand::Cancel, QStringLiteral("저장하지 않고 복귀합니다.")}};
  // The button is used without a null test, so each command in this list must be one that
  // screenSetup() defines.
  for (const auto& [command, hint] : hints) button(command)->setToolTip(hint);
  m_smsOne->setToolTip(QStringLiteral("현재위치의 상담원 한분에게 휴대폰으로 문자를 전송합니다."));
  m_smsAll->setToolTip(QStringLiteral("전체 상담원에게 휴대폰으로 문자를 전송합니다."));
}

// Null is allowed: both buttons are then disabled and handOver() returns at once. The mode is
// tested too, because the handover may be set while a record is being edited.
void TFormIKDriver::setSmsHandover(SmsHandover* handover) {
  m_sms = handover;
  for (QPushButton* sms : {m_smsOne, m_smsAll}) sms->setEnabled(mode() == ScreenMode::Browse && m_sms);
}

// --- Hooks -------------------------------------------------------------------

void TFormIKDriver::openTables() {
  xOpenILN(xDataPath(), table(), true, false);
  // The order is set before going to the bottom, so the screen starts on the last row of that
  // order; by number, that is the highest one.
  table().setOrder(readCounsellorOrder());
  table().goBottom();
}

void TFormIKDriver::closeTables() {
  // The order is read from the table itself and must be saved before the base closes it. This is
  // how a choice made in the sort dialog lasts until the next opening. If the table never opened,
  // the stored order is left alone.
  if (table().isOpen()) writeCounsellorOrder(table().order());
  DataScreen::closeTables();
}

// Stored texts are padded, so the free texts are trimmed for editing. The number keeps its leading
// blanks, and the date, postcode and telephone texts go to their masked edits as stored. At the
// end of the table the record is empty and every field is cleared.
void TFormIKDriver::loadRecord() {
  const CounsellorRecord record = readCounsellor(table());
  m_number->setText(record.number);
  m_registered->setText(record.registered);
  m_name->setText(record.name.trimmed());
  m_zip->setText(record.postcode);
  m_address->setText(record.address.trimmed());
  m_detail->setText(record.detail.trimmed());
  m_phone->setText(record.phone);
  m_mobile->setText(record.mobile);
  for (int i = 0; i < m_spare.size(); ++i) m_spare[i]->setText(record.spare.value(i).trimmed());
  m_leftOut->setChecked(record.leftOutOfGroupSms);
  m_memo->setPlainText(record.memo);
}

// The loop empties every TxEdit of the window, so the mobile prefill has to come after it. The
// check box and the memo are not TxEdits and are cleared separately.
void TFormIKDriver::prepareNew() {
  for (TxEdit* edit : findChildren<TxEdit*>()) edit->setText(QString());
  m_mobile->setText(TxEdit::kMobilePrefill);
  m_leftOut->setChecked(false);
  m_memo->clear();
  focusNumber();
}

void TFormIKDriver::prepareModify() { focusNumber(); }

// With the old number selected, the first key typed in a change replaces the whole padded text.
void TFormIKDriver::focusNumber() {
  m_number->setFocus();
  m_number->selectAll();
}

bool TFormIKDriver::saveRecord(ScreenMode mode) {
  CounsellorRecord record;
  record.number = m_number->text();
  record.registered = m_registered->text();
  record.name = m_name->text();
  record.postcode = m_zip->text();
  record.address = m_address->text();
  record.detail = m_detail->text();
  record.phone = m_phone->text();
  record.mobile = m_mobile->textBeyond(TxEdit::kMobilePrefill);
  for (int i = 0; i < m_spare.size(); ++i) record.spare[i] = m_spare[i]->text();
  record.leftOutOfGroupSms = m_leftOut->isChecked();
  record.memo = m_memo->toPlainText();
  // writeCounsellor() fills the current row. A new record therefore needs append() first, to have
  // a row of its own; a change writes into the row under the cursor.
  if (mode == ScreenMode::Insert) table().append();
  writeCounsellor(table(), record);
  return true;
}

QString TFormIKDriver::deleteQuestion() const { return counsellorDeleteQuestion(table()); }

void TFormIKDriver::deleteRecord() { deleteCounsellor(table()); }

// The picker works on its own table, so only the record number is carried over to this screen's
// cursor. Accepting an empty list gives record number 0, and the cursor then stays where it is.
void TFormIKDriver::findRecord() {
  TFormIKDriverTable picker(this);
  if (picker.exec() == QDialog::Accepted && picker.ChosenRecNo > 0) table().go(picker.ChosenRecNo);
}

void TFormIKDriver::chooseOrder() {
  TFormIKDriverSort dialog(table(), this);
  dialog.exec();
}

void TFormIKDriver::printRecords() {
  // The list walks the screen's cursor: the screen then goes back to the
  // row it showed, whether the print ran to its end or not.
  const qint64 shown = table().eof() ? 0 : table().recNo();
  // A shown value of 0 means the table stood at its end before the print; there is no row to
  // return to, and the cursor stays where the print left it.
  const auto goBack = [this, shown] {
    if (shown > 0) table().go(shown);
  };
  TIKPrt02 report(table());
  try {
    report.Print(QStringLiteral("상담원 관리대장"));
  } catch (const Failure&) {
    goBack();
    throw;
  }
  goBack();
}

// The memo stands outside the panel, so disabling the panel does not lock it; its read-only state
// has to be switched here. The colours show the state: blue on the window colour while browsing,
// white on blue while editing.
void TFormIKDriver::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  m_memo->setReadOnly(browsing);
  QPalette memo = m_memo->palette();
  memo.setColor(QPalette::Base, browsing ? palette().color(QPalette::Window) : QColor(Qt::blue));
  memo.setColor(QPalette::Text, browsing ? QColor(Qt::blue) : QColor(Qt::white));
  m_memo->setPalette(memo);
  for (QPushButton* sms : {m_smsOne, m_smsAll}) sms->setEnabled(browsing && m_sms);
}

// --- SMS -----------------------------------------------------------------------

void TFormIKDriver::sendSmsToOne() { handOver(counsellorSmsToOne); }

void TFormIKDriver::sendSmsToAll() { handOver(counsellorSmsToAll); }

// Takes the function that builds the request instead of a finished request, so the table is read
// only after the checks and inside runAction(). Comparing the pointer tells the two kinds of
// request apart.
void TFormIKDriver::handOver(TxSMS (*request)(dbf::Table&)) {
  // The F8 and F9 shortcuts call in here without passing through the buttons, so a disabled button
  // does not stop them. The conditions are therefore tested again.
  if (!m_sms || mode() != ScreenMode::Browse || !table().isOpen()) return;
  runAction([&] {
    // The request of one counsellor needs a row; the request of all, none.
    if (request == counsellorSmsToOne && table().eof()) return;
    m_sms->SmsPrepare(request(table()));
  });
}

// --- Field behaviour -------------------------------------------------------------

bool TFormIKDriver::eventFilter(QObject* watched, QEvent* event) {
  // Focus events are acted on and then passed to the base, so the edits still see them. Enter is
  // swallowed only when it started a lookup, because the lookup has already moved the focus. In
  // the postcode field that happens only while the address is blank; with an address present,
  // Enter takes its ordinary course.
  if (mode() != ScreenMode::Browse) {
    switch (event->type()) {
      case QEvent::FocusIn:
        fieldEntered(watched);
        break;
      case QEvent::FocusOut:
        fieldLeft(watched);
        break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) break;
        if (watched == m_zip && m_address->text().trimmed().isEmpty()) {
          seekPostcode();
          return true;
        }
        if (watched == m_address) {
          seekAddress();
          return true;
        }
        break;
      }
      default:
        break;
    }
  }
  return DataScreen::eventFilter(watched, event);
}

// In the telephone mask, positions 0 to 3 are the area code and 4 is the dash, so the selection
// from 5 covers the rest of the number: typing replaces that part and keeps the area code. A
// telephone text that starts with a blank has no area code to keep and gets no selection. Each
// timer has its edit as context, so it does not fire once the edit is gone.
void TFormIKDriver::fieldEntered(QObject* watched) {
  // After the edit's own focus handling has placed its caret.
  if (watched == m_phone && !m_phone->QLineEdit::text().startsWith(u' '))
    QTimer::singleShot(0, m_phone, [this] { m_phone->setSelection(5, 10); });
  else if (watched == m_mobile)
    // All of it, the new record's "01" included: a whole number typed
    // replaces it rather than following it.
    QTimer::singleShot(0, m_mobile, [this] { m_mobile->selectAll(); });
}

// Shows the number in its stored form as soon as the field is left; writeCounsellor() applies the
// same form again, so a save made without leaving the field stores it alike. Both telephone edits
// go through the same formatter, and the cast holds because the branch admits only those two.
void TFormIKDriver::fieldLeft(QObject* watched) {
  if (watched == m_number)
    m_number->setText(counsellorNumberText(m_number->text()));
  else if (watched == m_phone || watched == m_mobile) {
    auto* edit = static_cast<TxEdit*>(watched);
    edit->setText(xFormatPhone(edit->text()));
  }
}

namespace {

// All four edits are overwritten. The telephone text is built from the chosen area code and what
// the edit already holds, so it is read before being set.
void takeChoice(const PostcodeChoice& choice, TxEdit* zip, TxEdit* address, TxEdit* detail, TxEdit* phone) {
  zip->setText(choice.zipCode);
  address->setText(choice.address);
  detail->setText(choice.detail);
  phone->setText(phoneWithAreaCode(choice.areaCode, phone->text()));
}

}  // namespace

// Without a lookup or a choice the fields stay as they are and only the focus moves on. The caret
// goes to the end of the address with nothing selected, so typing adds to it; Enter there leads on
// to seekAddress().
void TFormIKDriver::seekPostcode() {
  if (m_postcode)
    if (const auto choice = m_postcode->SeekZipCode(m_zip->text(), m_address->text(), m_detail->text(), false))
      takeChoice(*choice, m_zip, m_address, m_detail, m_phone);
  m_address->setFocus();
  m_address->end(false);
}

// Uses the address as the search word and then moves to the detail field, with the caret at its
// start and nothing selected. That field is not watched by the event filter, so Enter there starts
// no further lookup.
void TFormIKDriver::seekAddress() {
  if (m_postcode)
    if (const auto choice = m_postcode->SeekAddress(m_address->text(), m_detail->text(), false))
      takeChoice(*choice, m_zip, m_address, m_detail, m_phone);
  m_detail->setFocus();
  m_detail->home(false);
}
