/*
 * Builds the mail sender's window, fills its address list and carries its state from one showing
 * to the next. A hand-over copies the request into the public fields, builds the list and shows
 * the window; a plain show builds the list from whatever those fields hold. Each show also
 * restores the kept switches and text, the position and the button rights, and each close that is
 * let through writes position and text back. Two flags steer this: m_listFilled stops a show from
 * building the list twice, and m_sending blocks closing during a batch.
 */
#include "messaging/mail/mail_sender_screen.h"

#include "messaging/mail/mail_address_list.h"
#include "messaging/mail/mail_message.h"
#include "messaging/mail/mail_sender_memory.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/memo_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kMailSenderScreenPositionKey = QStringLiteral("SLMailSend");

// The parent owns the button. The object name repeats the field's name, so the widget can be found
// by it.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent, const QString& hint = {}) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  return b;
}

// The progress window of a group list, opened at the first row. It shows
// about a hundred steps however long the table, so a long walk is not
// spent painting; the stop key counts at every row.
class ListProgress {
 public:
  // Called with the current row and the total; returning false asks the walk to stop. The window
  // is made at the first call, so a table without rows never shows one.
  bool operator()(qint64 row, qint64 rows) {
    if (!m_window) {
      m_window = std::make_unique<TFormProgressTerm>();
      m_window->show();
      m_window->SetTitle(QStringLiteral("메일 주소록을 만드는 중입니다."));
      m_window->SetMax(int(rows));
      // 25,000 rows give a step of 250; 60 rows give 60 / 100 = 0, raised to 1 so that the
      // remainder below never divides by zero.
      m_every = std::max<qint64>(1, rows / 100);
    }
    // The last row is painted even when it is no multiple of the step, so the bar ends full.
    if (row % m_every == 0 || row == rows) m_window->SetPosition(int(row));
    m_stopped = m_window->Stopped();
    return !m_stopped;
  }
  bool stopped() const { return m_stopped; }

 private:
  std::unique_ptr<TFormProgressTerm> m_window;
  qint64 m_every = 1;
  bool m_stopped = false;
};

}  // namespace

// The list model is created before buildLayout, which hands it to the grid. Being a child of the
// screen, it is deleted with it.
TFormSLMailSend::TFormSLMailSend(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_addresses(new MailAddressList(this)) {
  setObjectName(QStringLiteral("TFormSLMailSend"));
  setWindowTitle(QStringLiteral(" 이메일 보내기"));
  buildLayout();
  connect(m_addresses, &MailAddressList::refused, this, [](const QString& why) { xShowMsg(why); });
}

TFormSLMailSend::~TFormSLMailSend() = default;

// Creates the widgets, arranges them and connects the buttons. Qt's default Tab order follows
// creation, so moving a widget's construction also moves its place in that order.
void TFormSLMailSend::buildLayout() {
  xEditTitle = new TxEdit(this);
  xEditTitle->setObjectName(QStringLiteral("xEditTitle"));
  MemoMail = new MemoEdit(this);
  MemoMail->setObjectName(QStringLiteral("MemoMail"));
  MemoMail->setPlainText(mailSampleBody());
  CheckBoxSave = new QCheckBox(QStringLiteral("창을 닫더라도 보낼 내용을 남겨둡니다"), this);
  CheckBoxSave->setObjectName(QStringLiteral("CheckBoxSave"));
  CheckBoxDown = new QCheckBox(QStringLiteral("전송을 성공하면 창을 자동으로 닫습니다"), this);
  CheckBoxDown->setObjectName(QStringLiteral("CheckBoxDown"));

  MyGrid = new QTableView(this);
  MyGrid->setObjectName(QStringLiteral("MyGrid"));
  MyGrid->setModel(m_addresses);
  MyGrid->verticalHeader()->hide();
  MyGrid->verticalHeader()->setDefaultSectionSize(18);
  // One fixed height for all rows spares the view from measuring them and keeps the user from
  // dragging them taller.
  MyGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MyGrid->setColumnWidth(0, 40);
  MyGrid->setColumnWidth(1, 270);
  MyGrid->setColumnWidth(2, 140);
  MyGrid->horizontalHeader()->setStretchLastSection(true);
  // A single click only selects; typing, a double click or the edit key opens the cell.
  MyGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
  MyGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  MyGrid->setTabKeyNavigation(false);  // Tab leaves the list for the other fields; the arrows walk it
  MyGrid->setMinimumWidth(480);

  SpeedButtonHelp = button(QStringLiteral("SpeedButtonHelp"), QStringLiteral("환경설정"), this);
  SpeedButtonLoad = button(QStringLiteral("SpeedButtonLoad"), QStringLiteral("메일양식 가져오기"), this);
  SpeedButtonSave = button(QStringLiteral("SpeedButtonSave"), QStringLiteral("메일양식 저장하기"), this);
  SpeedButtonImport = button(QStringLiteral("SpeedButtonImport"), QStringLiteral("엑셀에서 메일주소 가져오기"), this);
  SpeedButtonExport = button(QStringLiteral("SpeedButtonExport"), QStringLiteral("엑셀로 메일주소 저장하기"), this);
  SpeedButtonSend = button(QStringLiteral("SpeedButtonSend"), QStringLiteral("SMTP 메일전송"), this,
                           QStringLiteral("SMTP 메일서버를 통해 전송합니다 ( 인원수에 제한이 없습니다 )"));
  SpeedButtonLook = button(QStringLiteral("SpeedButtonLook"), QStringLiteral("아웃룩(OutLook) 방식"), this,
                           QStringLiteral("아웃룩(OutLook)의 메일보내기 창을 열어서 전송합니다 ( 최대 90명까지만 전송이 가능합니다 )"));
  BitBtnExit = button(QStringLiteral("BitBtnExit"), QStringLiteral("닫기[Esc]"), this);

  auto* mail = new QVBoxLayout;
  mail->addWidget(new QLabel(QStringLiteral("내용/제목"), this));
  mail->addWidget(xEditTitle);
  mail->addWidget(MemoMail, 1);
  mail->addWidget(CheckBoxSave);
  mail->addWidget(CheckBoxDown);
  auto* templates = new QHBoxLayout;
  for (QPushButton* b : {SpeedButtonHelp, SpeedButtonLoad, SpeedButtonSave}) templates->addWidget(b);
  mail->addLayout(templates);

  auto* list = new QVBoxLayout;
  list->addWidget(new QLabel(QStringLiteral("받는분 메일주소"), this));
  list->addWidget(MyGrid, 1);
  auto* sheets = new QHBoxLayout;
  sheets->addWidget(SpeedButtonImport);
  sheets->addWidget(SpeedButtonExport);
  list->addLayout(sheets);

  auto* body = new QHBoxLayout;
  // Equal stretch lets the mail and the address list share the width evenly as the window grows.
  body->addLayout(mail, 1);
  body->addLayout(list, 1);
  auto* commands = new QHBoxLayout;
  commands->addWidget(SpeedButtonSend);
  commands->addWidget(SpeedButtonLook);
  commands->addStretch(1);
  commands->addWidget(BitBtnExit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(commands);
  resize(1000, 620);

  connect(SpeedButtonHelp, &QPushButton::clicked, this, &TFormSLMailSend::OpenSettings);
  connect(SpeedButtonLoad, &QPushButton::clicked, this, &TFormSLMailSend::LoadTemplate);
  connect(SpeedButtonSave, &QPushButton::clicked, this, &TFormSLMailSend::SaveTemplate);
  connect(SpeedButtonImport, &QPushButton::clicked, this, &TFormSLMailSend::ImportAddresses);
  connect(SpeedButtonExport, &QPushButton::clicked, this, &TFormSLMailSend::ExportAddresses);
  connect(SpeedButtonSend, &QPushButton::clicked, this, &TFormSLMailSend::SendSmtp);
  connect(SpeedButtonLook, &QPushButton::clicked, this, &TFormSLMailSend::OpenMailProgram);
  // Goes through closeEvent, as Esc does, so the text and position are kept either way.
  connect(BitBtnExit, &QPushButton::clicked, this, &QWidget::close);
}

// A Failure from FillList leaves before the window is shown, though the fields already hold the
// new request. They stay set afterwards, so a later plain show in mode "A" reads DataSet again and
// needs it to be null or a live table.
bool TFormSLMailSend::MailPrepare(const MailRequest& request) {
  Mode = request.Mode;
  DataSet = request.DataSet;
  MailName = request.MailName;
  MailAddr = request.MailAddr;
  // Built here, not at the show, so a failure reaches the caller and the
  // caller may change its table as soon as this returns.
  const bool complete = FillList();
  // Taken before showing, when isVisible still tells the old state. If hidden, showEvent follows
  // and must skip its own FillList; if already open, no show event comes, and a flag left on would
  // make the next showing keep a stale list.
  m_listFilled = !isVisible();
  showInFront(this);
  return complete;
}

// Sets the list from Mode and the fields beside it. The check for an open table throws before
// setRows, so the previous list survives that failure.
bool TFormSLMailSend::FillList() {
  QList<MailRow> rows;
  bool complete = true;
  if (Mode == u"A") {
    if (!DataSet || !DataSet->isOpen())
      throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("메일을 보낼 자료가 열려 있지 않습니다."));
    const WaitCursor wait;
    ListProgress progress;
    // Passed by reference because stopped() is asked of this same object afterwards; it also owns
    // a window and cannot be copied. After a stop, the rows that were returned still go into the
    // list.
    rows = mailRowsOfTable(*DataSet, MailName, MailAddr, std::ref(progress));
    complete = !progress.stopped();
  } else if (Mode == u"P") {
    // A row is number, address, name, so the address comes first here, unlike in the line above.
    rows.append({1, MailAddr, MailName});
  }
  m_addresses->setRows(rows);
  // Starts at the first row in column 1, past the narrow number column, ready for typing.
  selectGridRow(MyGrid, 0, 1);
  MyGrid->setFocus();
  return complete;
}

void TFormSLMailSend::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Guarded apart from the list below, so a settings failure is shown and the list is still built.
  runShowingFailure([this] {
    setFormColor(this, xColor());
    restoreKept();
    xReadPosition(this, kMailSenderScreenPositionKey, 200, 200);
    setRights();
  });
  if (!m_listFilled) runShowingFailure([this] { FillList(); });
  // Cleared after every show, so a hand-over's list counts for one showing only.
  m_listFilled = false;
}

// With MailSave off, only the two boxes are set, and subject and body keep what the widgets held:
// the sample body at first, later the text of the last showing. A missing body file likewise
// leaves the body alone.
void TFormSLMailSend::restoreKept() {
  const MailSenderMemory memory = readMailSenderMemory();
  CheckBoxSave->setChecked(memory.MailSave);
  CheckBoxDown->setChecked(memory.MailDown);
  if (!memory.MailSave) return;
  if (const std::optional<QString> body = readKeptMailBody()) MemoMail->setPlainText(*body);
  xEditTitle->setText(memory.Title.trimmed());
}

// Asked again at each show, so a change of the user's rights takes effect the next time the screen
// appears.
void TFormSLMailSend::setRights() {
  SpeedButtonHelp->setEnabled(xCanSUP());
  SpeedButtonSave->setEnabled(xCanChange());
  SpeedButtonSend->setEnabled(xCanPrint());
}

void TFormSLMailSend::closeEvent(QCloseEvent* event) {
  if (m_sending) {
    // The batch's progress window lets events through; the screen stays
    // until the batch ends.
    event->ignore();
    return;
  }
  // Position and text are kept in separate guards: if one fails, its reason is shown, the other is
  // still tried and the window closes anyway.
  runShowingFailure([this] { xWritePosition(this, kMailSenderScreenPositionKey); });
  runShowingFailure([this] { keepOnClose(); });
  QWidget::closeEvent(event);
}

void TFormSLMailSend::keepOnClose() {
  MailSenderMemory memory;
  memory.MailSave = CheckBoxSave->isChecked();
  memory.MailDown = CheckBoxDown->isChecked();
  memory.Title = xEditTitle->text();
  writeMailSenderMemory(memory);
  // Written only when the box is on; otherwise a body file from an earlier run stays as it is.
  if (memory.MailSave) writeKeptMailBody(MemoMail->toPlainText());
}

// Reaches the screen only when the focused widget lets the key pass. Esc in an open grid cell is
// taken by the cell's editor, which drops the edit and leaves the window open.
void TFormSLMailSend::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape)
    close();
  else
    QWidget::keyPressEvent(event);
}
