#include "messaging/sms/sender/sms_sender_screen.h"

#include "messaging/sms/phrases/phrase_picker.h"
#include "messaging/sms/phrases/phrase_book.h"
#include "messaging/sms/sender/recipient_list_model.h"
#include "messaging/sms/sender/sms_message_pane.h"
#include "messaging/sms/sender/sms_send_rules.h"
#include "messaging/sms/spreadsheet_list.h"
#include "messaging/sms/spreadsheet_list_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/news_windows.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"

#include "platform/failure.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QGroupBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>

// The screen's commands and its showing and closing.

namespace {

const QString kPictureCaption = QStringLiteral("사진첨부");
const QString kPictureAttached = QStringLiteral("사진첨부(1)");

// A group loop's progress in the stoppable progress window.
class WindowProgress : public SmsProgress {
 public:
  WindowProgress(const QString& title, int maximum) {
    m_window.show();
    m_window.SetTitle(title);
    m_window.SetMax(maximum);
  }
  bool step(int position) override {
    m_window.SetPosition(position);
    return !m_window.Stopped();
  }

 private:
  TFormProgressTerm m_window;
};

}  // namespace

// --- Showing and closing -------------------------------------------------------

void SmsSenderScreen::ShowAgain() {
  // A request from a screen that runs modally (the ledger screens do) would
  // show a screen its modality blocks; the sender then stands above it,
  // modal in turn, until it is closed.
  const QWidget* modal = QApplication::activeModalWidget();
  const Qt::WindowModality wanted =
      modal == this ? windowModality() : modal ? Qt::ApplicationModal : Qt::NonModal;
  if (windowModality() != wanted) {
    if (isVisible()) hide();
    setWindowModality(wanted);
  }
  showInFront(this);
}

// A background task's request shows the screen where it is seen but leaves
// the keyboard with the window or program the user types in; a later
// showing of the user's takes it as ever.
void SmsSenderScreen::showUnattended() {
  // Modal, it would shut the user out of the window they work in.
  if (windowModality() != Qt::NonModal && (!isVisible() || isMinimized())) {
    hide();
    setWindowModality(Qt::NonModal);
  }
  showWithoutKeyboard(this);
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void SmsSenderScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  if (!m_placed) {
    m_placed = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  guarded([this] { prepareShowing(); });
}

void SmsSenderScreen::prepareShowing() {
  const bool mayLogin = m_link->prepareShow(*this);
  setWindowTitle(m_link->caption());
  setFormColor(this, xColor());
  const SmsKeptCheckBoxes boxes = m_kept.readCheckBoxes();
  m_keepMessage->setChecked(boxes.save);
  m_closeAfterSend->setChecked(boxes.down);
  m_skipRepeats->setChecked(boxes.dupe);
  m_date->setText(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
  m_time->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
  m_cost->setText(QStringLiteral("0"));
  m_count->setText(QStringLiteral("0"));
  setPicture(QString());
  for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it)
    it.value()->setEnabled(!m_profile.loginGated.contains(it.key()) && m_link->commandAllowed(it.key()));
  // A provider that cannot be reached ends the login, not the showing: the
  // screen still takes what was kept, for editing.
  bool loggedIn = false;
  if (mayLogin) guarded([&] { loggedIn = login(false); });
  const QPushButton* balance = m_commands.value(SmsCommand::Balance);
  if (loggedIn && balance && balance->isEnabled()) refreshBalance();

  if (m_keepMessage->isChecked() && trimSpaceAndControls(m_message->text()).isEmpty()) {
    m_message->setText(m_kept.readMessage());
    if (m_profile.kept.keepsTitle) m_title->setText(m_kept.readTitle());
  }
  // A kept sender fills only a sender the request left blank.
  if (!m_keepFrom && m_from->text().trimmed().isEmpty()) m_from->setText(m_kept.readSender());
  if (!m_keepFromRight && m_fromRight->text().trimmed().isEmpty()) m_fromRight->setText(m_kept.readSenderRight());
  m_pages->setCurrentWidget(m_list);
  m_list->setCurrentIndex(m_model->index(0));
  // Every showing starts where the message is typed, not on whatever held
  // the keyboard when the screen was last closed (a Space there would press
  // it, the close key among them).
  m_message->setFocus();
}

void SmsSenderScreen::closeEvent(QCloseEvent* event) {
  guarded([this] { storeKeptTexts(); });
  m_link->screenClosed();
  QWidget::closeEvent(event);
}

void SmsSenderScreen::storeKeptTexts() {
  SmsKeptTexts texts;
  texts.boxes = {m_keepMessage->isChecked(), m_closeAfterSend->isChecked(), m_skipRepeats->isChecked()};
  texts.message = m_message->text();
  texts.title = m_title->text();
  if (!m_keepFrom) texts.sender = m_from->text();
  if (!m_keepFromRight) texts.senderRight = m_fromRight->text();
  texts.groupShown = isGroupRecipient(m_to->text());
  m_kept.write(texts);
}

void SmsSenderScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- What the send command and the link borrow ---------------------------------

void SmsSenderScreen::tell(const QString& text) {
  if (text.isEmpty()) return;
  if (m_unattendedReport)
    m_unattendedReport(text);
  else if (!m_quiet)
    xShowMsg(text);
}

bool SmsSenderScreen::ask(const QString& question) {
  // Nobody is there to answer a background task's request: the task's own
  // setting is the consent to send.
  if (m_unattendedReport) return true;
  return xAsk(question);
}

void SmsSenderScreen::focusTitle() { m_title->setFocus(); }

void SmsSenderScreen::selectReserved() { m_reserved->setChecked(true); }

std::unique_ptr<SmsProgress> SmsSenderScreen::startProgress(const QString& title, int maximum) {
  return std::make_unique<WindowProgress>(title, maximum);
}

void SmsSenderScreen::refreshBalance() {
  const std::optional<SmsBalance> balance = m_link->refreshBalance(*this);
  if (balance) showBalance(*balance);
}

void SmsSenderScreen::showBalance(const SmsBalance& balance) {
  m_cost->setText(balance.cost);
  m_price->setText(balance.price);
  m_count->setText(balance.count);
}

void SmsSenderScreen::closeScreen() { close(); }

bool SmsSenderScreen::guarded(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const Failure& failure) {
    tell(failure.text());
    return false;
  }
}

// --- Account ----------------------------------------------------------------------

bool SmsSenderScreen::login(bool announce) {
  setGatedCommands(false);
  const bool ok = m_link->login(*this, announce);
  // An "&" of the id is shown, not taken as a shortcut mark.
  if (!m_link->accountId().isEmpty())
    m_accountBox->setTitle(QStringLiteral(" 전송정보 / ") + QString(m_link->accountId()).replace(u'&', QStringLiteral("&&")));
  if (ok) setGatedCommands(true);
  return ok;
}

void SmsSenderScreen::setGatedCommands(bool enabled) {
  for (SmsCommand command : m_profile.loginGated)
    if (QPushButton* button = m_commands.value(command)) button->setEnabled(enabled && m_link->commandAllowed(command));
}

bool SmsSenderScreen::Login() {
  bool ok = false;
  guarded([&] { ok = login(true); });
  return ok;
}

void SmsSenderScreen::ShowBalance() {
  guarded([this] {
    refreshBalance();
    tell(m_link->balanceReport());
  });
}

void SmsSenderScreen::RunCommand(SmsCommand command) {
  guarded([this, command] { m_link->runCommand(command, *this); });
}

// --- Sending -----------------------------------------------------------------------

bool SmsSenderScreen::skipRepeats() const {
  return m_profile.hasDupeCheckBox ? m_skipRepeats->isChecked() : m_link->skipRepeats();
}

SmsSendForm SmsSenderScreen::currentForm() const {
  SmsSendForm form;
  SmsOutgoing& message = form.message;
  message.kind = m_profile.hasKindChoice && m_mms->isChecked() ? SmsKind::Mms : SmsKind::Sms;
  message.title = m_title->text();
  message.text = m_message->text();
  message.picture = m_pictureKey->text().contains(u"(1)") ? m_picture : QString();
  message.reserved = m_reserved->isChecked();
  message.date = m_date->text();
  message.time = m_time->text();
  message.sender = m_from->text();
  form.recipient = m_to->text();
  form.label = Recipients().Count() > 0 ? Recipients().entry(0).Name : m_to->text();
  form.twoPane = m_twoPane;
  form.textRight = m_messageRight->text();
  form.senderRight = m_fromRight->text();
  form.recipientRight = m_toRight->text();
  form.closeAfterSuccess = m_closeAfterSend->isChecked();
  return form;
}

bool SmsSenderScreen::runSend() {
  // The progress window lets events run: a second press waits for the first.
  if (m_sending) return false;
  m_sending = true;
  // The screen waits for the send; the progress window's stop key stays live.
  // Disabling it takes the keyboard off its boxes: it goes back to the one
  // it was on.
  const QPointer<QWidget> typing = focusWidget();
  setEnabled(false);
  bool ok = false;
  {
    WaitCursor wait;
    guarded([this, &ok] {
      SmsSendCommand command(*m_link, *this, Recipients(), skipRepeats(), m_onMessage);
      ok = command.run(currentForm());
    });
  }
  setEnabled(true);
  if (typing && typing->isVisible() && typing->isEnabled())
    typing->setFocus(Qt::OtherFocusReason);
  else
    m_message->setFocus(Qt::OtherFocusReason);
  m_sending = false;
  return ok;
}

bool SmsSenderScreen::Send() { return runSend(); }

bool SmsSenderScreen::SendAtOnce() {
  const bool wasQuiet = m_quiet;
  m_quiet = true;
  const bool ok = runSend();
  m_quiet = wasQuiet;
  return ok;
}

// --- The panes -----------------------------------------------------------------------

void SmsSenderScreen::updateCounter(bool right) {
  const int bytes = smsCounterBytes(messagePane(right)->text(), m_profile.counting);
  const bool over = bytes >= m_profile.counterLimit;
  QLabel* label = counterLabel(right);
  label->setText(QString::number(bytes) + m_profile.counterSuffix);
  label->setStyleSheet(over ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
  if (!right && m_profile.hasKindChoice) (over ? m_mms : m_sms)->setChecked(true);
}

void SmsSenderScreen::setTwoPane(bool on) {
  m_twoPane = on;
  m_rightPane->setVisible(on);
  // The size the parts shown need (no share of the screen as adjustSize
  // gives); the program keeps the window inside the screen.
  resize(sizeHint());
}

void SmsSenderScreen::ClearMessage() {
  m_message->clear();
  m_to->clear();
}

void SmsSenderScreen::AppendSymbol(const QString& symbol) {
  m_message->setText(trimSpaceAndControls(m_message->text()) + symbol);
  m_message->setFocus();
}

void SmsSenderScreen::Pack(bool right) {
  SmsMessagePane* pane = messagePane(right);
  pane->setText(packedText(pane->text()));
}

void SmsSenderScreen::LoadPhrase(bool right) {
  TFormSLSMSMessage picker(this);
  if (picker.exec() != QDialog::Accepted) return;
  messagePane(right)->setText(picker.SelectedText);
  if (!right && m_profile.phraseFillsTitle) m_title->setText(titleOfPhrase(picker.SelectedText));
}

void SmsSenderScreen::KeepPhrase(bool right) {
  const QString text = messagePane(right)->text();
  if (trimSpaceAndControls(text).isEmpty()) {
    tell(QStringLiteral("메시지창에 내용이 비워있으므로 저장이 안됩니다."));
    return;
  }
  const bool kept = guarded([&] { keepPhrase(openerDataFolder(), keptPhraseLine(text, m_profile), text); });
  if (kept && right) tell(QStringLiteral("저장이 완료되었습니다."));
}

// --- Picture and lists -------------------------------------------------------------

void SmsSenderScreen::ChoosePicture() {
  AttachPicture(QFileDialog::getOpenFileName(this, kPictureCaption, QString(),
                                             QStringLiteral("이미지파일 (*.JPG *.jpg *.JPEG *.jpeg)")));
}

void SmsSenderScreen::AttachPicture(const QString& path) {
  if (!setPicture(path)) setPicture(QString());
  if (m_profile.pictureSwitchesKind) (m_picture.isEmpty() ? m_sms : m_mms)->setChecked(true);
}

bool SmsSenderScreen::setPicture(const QString& path) {
  QPixmap picture;
  if (!path.isEmpty() && !picture.load(path)) {
    tell(QStringLiteral("사진파일을 열 수 없습니다: ") + path);
    return false;
  }
  m_picture = path;
  const bool attached = !path.isEmpty();
  m_image->setPixmap(picture);
  m_pages->setCurrentWidget(attached ? static_cast<QWidget*>(m_image) : m_list);
  m_pictureKey->setText(attached ? kPictureAttached : kPictureCaption);
  return true;
}

void SmsSenderScreen::LoadSpreadsheet() {
  TFormSLSMSExcel window(this);
  window.exec();
  if (window.Loaded) TakeSpreadsheetRows(window.ExcelRows);
}

void SmsSenderScreen::TakeSpreadsheetRows(const QList<ExcelRow>& rows) {
  WaitCursor wait;
  QStringList refused;
  m_model->setTable(SmsSpreadsheetList(rows, &refused));
  if (!refused.isEmpty())
    tell(QStringLiteral("휴대폰번호가 아닌 %1개의 자료는 목록에서 제외하였습니다\r\r").arg(refused.size()) +
         refused.join(u'\r'));
  m_to->setText(groupRecipientText(Recipients().Count()));
  m_list->setCurrentIndex(m_model->index(0));
}

void SmsSenderScreen::ToggleExclusion() {
  if (!m_profile.hasExclusion) return;
  const QModelIndex current = m_list->currentIndex();
  if (current.isValid()) m_model->toggleExclusion(current.row());
}
