/*
 * Builds a three-page modal dialog that lists the cash receipts still to be sent, sends them, and
 * checks or saves the merchant's business number. Showing the dialog reads the number and opens
 * the book under the send filter; a book that cannot be opened closes the dialog again. A send
 * walks a table of its own, so the grid learns of the results only by rereading the book
 * afterwards. The selection must be set before the dialog is shown, because the filter is built
 * from it then. Each command makes its own approval link, and the number last read is kept between
 * commands to detect a change by another PC.
 */
#include "tax/cash_receipts/cash_receipt_approval_screen.h"

#include "tax/identity/identity_save.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/same_service_offer.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/tab_page_keys.h"
#include "foundation/widgets/wait_cursor.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_columns.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

// Grid layout and window position are both stored under this key; a different key would no longer
// find what users have saved.
const QString kFormKey = QStringLiteral("SLECashKT5");
const QString kBook = QStringLiteral("SLECASH.DBF");

}  // namespace

// The widgets that commands update later are created here, most without a parent; the page
// builders place them in layouts, which hand them to their page.
TFormSLECashKT::TFormSLECashKT(QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget(this)),
      m_model(new dbf::TableModel(this)),
      m_grid(new QTableView),
      m_listLine(new QLabel),
      m_count(new QLabel),
      m_send(commandButton(QStringLiteral("SpeedButtonSend"), QStringLiteral("KT로 전송[F5]"), nullptr)),
      m_merchantNo(new TxEdit),
      m_checkLine(new QLabel) {
  setObjectName(QStringLiteral("TFormSLECashKT"));
  setWindowTitle(QStringLiteral(" 현금영수증"));
  // The order of the pages matters: showing the dialog and the F5 test count on the send page
  // being 0, and a refused merchant number turns to page 1.
  m_tabs->addTab(sendTab(), QStringLiteral(" 1.현금영수증 발행"));
  m_tabs->addTab(merchantTab(), QStringLiteral(" 2.현금영수증 로그인 및 가맹점등록 "));
  m_tabs->addTab(guideTab(), QStringLiteral(" 3.이용안내 "));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  addTabPageKeys(m_tabs);
}

// The list's sixteen columns want room: a first opening takes this much,
// as far as the screen has it.
QSize TFormSLECashKT::sizeHint() const { return QSize(900, 480).expandedTo(minimumSizeHint()); }

TFormSLECashKT::~TFormSLECashKT() = default;

// Makes a new button at each call, since a widget can sit in only one layout and every page has
// its own. Its click goes through reject() to done(), so the layout and position are saved on this
// way out too.
QPushButton* TFormSLECashKT::closeButton() {
  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("닫기[Esc]"), nullptr);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  return close;
}

QWidget* TFormSLECashKT::sendTab() {
  auto* tab = new QWidget;
  setUpRowGrid(m_grid, m_model);  // Tab leaves it for the buttons
  // SLEC02 is listed twice, as the third and the fifteenth column, so a column cannot be found by
  // its field name alone.
  m_model->setColumns(markFreeColumns(cashReceiptColumns({"SLEC18", "SLEC01", "SLEC02", "SLEC14", "SLEC15", "SLEC03", "SLEC04",
                                          "SLEC10", "SLEC05", "SLEC06", "SLEC07", "SLEC09", "SLEC13", "SLEC17",
                                          "SLEC02", "SLEC24"})));
  m_listLine->setObjectName(QStringLiteral("LabelResult"));
  m_count->setObjectName(QStringLiteral("LabelCount"));
  connect(m_send, &QPushButton::clicked, this, [this] { SpeedButtonSendClick(); });
  auto* top = new QHBoxLayout;
  top->addWidget(m_listLine, 1);
  top->addWidget(m_count);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(m_send);
  bottom->addWidget(closeButton());
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(top);
  layout->addWidget(m_grid, 1);
  layout->addLayout(bottom);
  return tab;
}

QWidget* TFormSLECashKT::merchantTab() {
  auto* tab = new QWidget;
  m_merchantNo->setObjectName(QStringLiteral("EditMerchantNo"));
  m_merchantNo->setTextFormat(QStringLiteral("999-99-99999"));
  m_checkLine->setObjectName(QStringLiteral("LabelCheck"));
  m_checkLine->setWordWrap(true);  // a refusal names its setting at length
  auto* check = commandButton(QStringLiteral("SpeedButtonCheck"), QStringLiteral("가맹점등록 확인"), nullptr);
  auto* save = commandButton(QStringLiteral("SpeedButtonLoginRep"), QStringLiteral("회원정보저장"), nullptr);
  connect(check, &QPushButton::clicked, this, [this] { SpeedButtonCheckClick(); });
  connect(save, &QPushButton::clicked, this, [this] { SpeedButtonLoginRepClick(); });
  auto* number = new QHBoxLayout;
  number->addWidget(new QLabel(QStringLiteral("사업자등록번호")));
  number->addWidget(m_merchantNo);
  number->addWidget(check);
  number->addWidget(save);
  number->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(closeButton());
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(number);
  layout->addWidget(m_checkLine);
  layout->addStretch(1);
  layout->addLayout(bottom);
  return tab;
}

QWidget* TFormSLECashKT::guideTab() {
  auto* tab = new QWidget;
  auto* notes = new QLabel(QStringLiteral(
      "1. 현금영수증 관리에서 발행할 자료를 입력한 후 [KT로 전송]을 누르면 승인이 되지 않은 자료가 모두 "
      "전송됩니다.\n"
      "2. 승인된 현금영수증은 KT가 하루나 이틀 뒤에 국세청으로 전달합니다.\n"
      "3. 소비자는 국세청 현금영수증 누리집에서 발급 내역을 조회할 수 있습니다.\n"
      "4. 처음 사용할 때에는 2번 탭에서 사업자등록번호를 저장하고 가맹점등록을 확인하세요.\n"
      "5. 탭은 Ctrl+Tab 또는 Ctrl+PgDn(앞으로), Ctrl+Shift+Tab 또는 Ctrl+PgUp(뒤로)으로 옮깁니다."));
  notes->setWordWrap(true);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(closeButton());
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(notes);
  layout->addStretch(1);
  layout->addLayout(bottom);
  return tab;
}

// Gives 0 while the book is not open, so the count can be shown even after a failed opening.
int TFormSLECashKT::listCount() const { return m_model->isOpen() ? m_model->rowCount() : 0; }

// Uses the same filter call as sendList, so that the rows shown are the rows a send works through.
// Change both together.
void TFormSLECashKT::FilterSendTargets() {
  m_model->setFilter(cashReceiptSendFilter(SelectionMark, MarkedCount));
  m_listLine->setText(QStringLiteral("전송대상은 다음과 같습니다"));
  m_count->setText(QString::number(listCount()));
}

void TFormSLECashKT::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  m_tabs->setCurrentIndex(0);
  m_send->setEnabled(xCanChange());
  // Guarded apart from the book below: if the settings cannot be read, the send list still opens.
  // The text read is also the baseline that a later save compares with the file.
  runShowingFailure([this] {
    m_merchantNoShown = CashReceiptApprovalLink().MerchantNoText;
    m_merchantNo->setText(m_merchantNoShown);
  });
  const bool opened = runShowingFailure([this] {
    dbf::Table book;
    xOpenSLECASH(xDataPath(), book, false, false);  // builds a missing index
    book.close();
    m_model->open(xDataPath(), kBook, 1);
    m_model->setOrderColumn(0);
    FilterSendTargets();
  });
  xLoadGridLayout(kFormKey, m_grid);
  xReadPosition(this, kFormKey, 190, 280);
  focusCurrentPage(m_tabs);
  // Queued, so that the dialog closes after the show event has finished and not in the middle of
  // it.
  if (!opened) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

// Every ordinary close passes here. The grid layout is saved only while the book is open, so a
// failed opening does not overwrite the stored one; the position is written in either case.
void TFormSLECashKT::done(int result) {
  if (m_model->isOpen()) {
    xSaveGridLayout(kFormKey, m_grid);
    m_model->close();
  }
  xWritePosition(this, kFormKey);
  QDialog::done(result);
}

void TFormSLECashKT::keyPressEvent(QKeyEvent* event) {
  // On the send page F5 is consumed even when the button is off, which stops a second send during
  // a run and a send without the modify right. On the other pages the key goes on to the dialog.
  if (event->key() == Qt::Key_F5 && m_tabs->currentIndex() == 0) {
    if (m_send->isEnabled()) SpeedButtonSendClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The settings are read at each command, so a server or number set while
// the screen is open is the one used. Under settings refused nothing is
// sent and no row is touched: the reason is shown whole.
void TFormSLECashKT::SpeedButtonSendClick() {
  if (!xCanChange() || !m_model->isOpen()) return;
  m_send->setEnabled(false);
  runOfferingSameService(xDataPath(), [this](SameServiceOffer& offer) { sendList(offer); });
  // Cannot switch the button on for a user without the modify right, as the check at the top has
  // already returned.
  m_send->setEnabled(true);
}

// Works in two stages: the run, with its outcome kept in locals, then the messages once the
// hourglass is gone and the list is reread. A failure is reported first, then a refusal, then the
// counts.
void TFormSLECashKT::sendList(SameServiceOffer& offer) {
  CashReceiptSendCounts counts;
  QString refusal;
  bool merchantRefused = false;
  std::optional<QString> failed;
  {
    const WaitCursor hourglass;
    try {
      CashReceiptApprovalLink link;
      refusal = link.settingsRefusal();
      // Tested apart from the refusal, which may concern the server or the certificate instead;
      // only a bad number should turn the page.
      merchantRefused = !CashReceiptApprovalLink::CheckMerchantNo(link.MerchantNoText);
      if (refusal.isEmpty()) {
        dbf::Table list;
        xOpenSLECASH(xDataPath(), list, false, false);
        list.setOrder(1);
        list.setFilter(cashReceiptSendFilter(SelectionMark, MarkedCount));
        // The callback lets the window handle events during the run. Clicks and keys therefore
        // arrive meanwhile, which is why the send button has to be off.
        counts = runCashReceiptSend(list, link, [] { QCoreApplication::processEvents(); });
      }
    } catch (const Failure& failure) {
      // Shown once the list shows what the run wrote before it ended.
      failed = failure.text();
    }
    // Runs after a failed send as well, since rows may have been written before it stopped. Its
    // own guard keeps a failed reread from hiding the outcome of the send.
    runShowingFailure([this] { m_model->refresh(); });
  }
  m_count->setText(QString::number(listCount()));
  focusCurrentPage(m_tabs);
  // Returns before the result line is set: the counts were never assigned, and showing them would
  // report a run that did not finish.
  if (failed) {
    offer.show(*failed);
    return;
  }
  if (!refusal.isEmpty()) {
    // Takes the words before the first colon: "승인서버 미설정: ..." gives "전송하지 않음 - 승인서버 미설정". The box
    // then shows the whole text.
    m_listLine->setText(kNotSentLine + refusal.section(u':', 0, 0));
    xShowMsg(refusal);
    // The merchant's number is saved on the next page: it opens there.
    if (merchantRefused) {
      m_tabs->setCurrentIndex(1);
      focusCurrentPage(m_tabs);
    }
    return;
  }
  m_listLine->setText(cashReceiptSendResultText(counts));
  if (counts.hasNews || counts.failed > 0) offer.show(counts.documents.join(u'\n'));
}

void TFormSLECashKT::SpeedButtonCheckClick() {
  const WaitCursor hourglass;
  // Asks about the number in the box, saved or not, so it can be checked before it is stored.
  runShowingFailure([this] { m_checkLine->setText(CashReceiptApprovalLink().CheckRegistration(m_merchantNo->text())); });
}

void TFormSLECashKT::SpeedButtonLoginRepClick() {
  // Refused before a link is made, so the settings file is not touched and the typed text stays in
  // the box for correction.
  if (!CashReceiptApprovalLink::CheckMerchantNo(m_merchantNo->text())) {
    xShowMsg(kMerchantNoError + u' ' + m_merchantNo->text().trimmed() +
             QStringLiteral("\n열 자리 숫자와 끝자리 검증번호가 맞지 않아 저장하지 않습니다."));
    return;
  }
  runShowingFailure([this] {
    CashReceiptApprovalLink link;
    // Asked when the file's number is no longer the one shown. Yes writes the typed number; no
    // leaves the other PC's. Only one field is saved here, so the first clash is the one to show.
    const auto ask = [](const QList<IdentityChange>& clashes) {
      const IdentityChange& clash = clashes.first();
      return xAsk(QStringLiteral("이 화면을 연 뒤 다른 PC에서 현금영수증 가맹점의 사업자등록번호가 바뀌었습니다.\n"
                                 "  %1 -> %2\n이 화면에 적은 번호(%3)로 바꾸어 저장할까요?\n"
                                 "(아니오: 다른 PC의 번호를 그대로 둡니다)")
                      .arg(clash.opened, clash.now, clash.typed.value_or(QString())));
    };
    const bool saved = link.SaveMerchantNo(m_merchantNoShown, m_merchantNo->text(), ask) == IdentitySave::Saved;
    // The number read back becomes the new baseline. Without this, after saving B over A, a later
    // save of C would take the user's own B for another PC's change. When the user answers no, the
    // box takes the other PC's number and the typed one is dropped.
    m_merchantNoShown = link.MerchantNoText;
    m_merchantNo->setText(link.MerchantNoText);
    m_checkLine->setText(saved ? QStringLiteral("저장했습니다: %1. [가맹점등록 확인]으로 등록을 확인하십시오.").arg(link.MerchantNoText)
                               : QStringLiteral("저장하지 않았습니다. 다른 PC에서 저장한 번호: %1").arg(link.MerchantNoText));
  });
}
