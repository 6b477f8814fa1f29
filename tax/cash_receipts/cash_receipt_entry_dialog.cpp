/*
 * Fills, checks and saves one cash receipt through the book cursor its opener lends it. Mode,
 * DataSet and BusinessLookup must be set before exec(), because the first show event fills the
 * boxes from them. Typing, or one of two lookups, then changes the boxes, and leaving an amount
 * box renews the total. Saving gathers the boxes into one CashReceiptEntry, checks number and
 * amounts, and either appends a row or changes the current one; the dialog closes only when that
 * succeeded.
 */
#include "tax/cash_receipts/cash_receipt_entry_dialog.h"

#include "foundation/journal/document_marks.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/amount_limits.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/typing_box.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/cash_receipt_dialogs.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCashReceiptEntryDialogPositionKey = QStringLiteral("SLECashData");
// These two captions also carry state: entry() tells a company number from a customer number by
// which of them the label shows.
const QString kCustomerNumber = QStringLiteral("고객번호");
const QString kCompanyNumber = QStringLiteral("업체번호");

// An amount box's whole amount (0 while it holds none).
qint64 cashBoxAmount(const TxEdit* box) { return readWholeAmount(box->text()).value_or(0); }

}  // namespace

TFormSLECashData::TFormSLECashData(QWidget* parent)
    : QDialog(parent),
      m_month(addEdit("xEditMonth", 7, QStringLiteral("9999.99"))),
      m_number(addEdit("xEditNumber", 10)),
      m_idNo(addEdit("xEditIdNo", 20)),
      m_kind(new QComboBox(this)),
      m_item(addEdit("xEditItem", 20)),
      m_supply(addEdit("xEditSupply", 0, QStringLiteral("999,999,999"))),
      m_vat(addEdit("xEditVat", 0, QStringLiteral("99,999,999"))),
      // The total is the sum of the two boxes above: it shows every digit
      // of it, and the save refuses one past its limit.
      m_total(addEdit("xEditTotal", 0, QStringLiteral("9,999,999,999"))),
      m_name(addEdit("xEditName", 30)),
      m_customerNo(addEdit("xEditCustomerNo", 10)),
      m_numberLabel(new QLabel(kCustomerNumber, this)),
      m_save(commandButton(QStringLiteral("BitBtnSaveOk"), QStringLiteral("자료저장[F12]"), this)),
      m_fromReceipts(commandButton(QStringLiteral("BitBtnReceipts"), QStringLiteral("현금영수증 발행내역"), this)),
      m_fromBusiness(commandButton(QStringLiteral("BitBtnBusiness"), QStringLiteral("사업자 정보"), this)) {
  setObjectName(QStringLiteral("TFormSLECashData"));
  setWindowTitle(QStringLiteral(" 현금영수증 거래내역"));
  m_kind->setObjectName(QStringLiteral("ComboKind"));
  m_kind->addItems({cash_receipt::kPersonal, cash_receipt::kBusiness});
  // Filled only from a stored receipt or a lookup, never by typing, so that number and label stay
  // together.
  m_customerNo->setReadOnly(true);
  m_numberLabel->setObjectName(QStringLiteral("LabelNumber"));
  // eventFilter needs to see the focus leave these three boxes to set the kind and the total.
  for (TxEdit* watched : {m_idNo, m_supply, m_vat}) watched->installEventFilter(this);
  // The largest amounts the two masks admit, 999,999,999 and 99,999,999, add up to 1,099,999,998.
  // That has ten digits, which is why the total's mask is wider than either.
  m_supply->setAmountLimit(cashReceiptAmountLimit(u"SLEC06"), QStringLiteral("공급가액"));
  m_vat->setAmountLimit(cashReceiptAmountLimit(u"SLEC07"), QStringLiteral("부가세"));
  m_total->setAmountLimit(cashReceiptAmountLimit(u"SLEC09"), QStringLiteral("합계금액"));
  for (const auto& [box, field] : {std::pair{m_supply, "SLEC06"}, std::pair{m_vat, "SLEC07"}, std::pair{m_total, "SLEC09"}})
    box->setProperty("field", QLatin1String(field));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("해당년월"), m_month);
  form->addRow(QStringLiteral("문서번호"), m_number);
  form->addRow(QStringLiteral("신분확인"), m_idNo);
  form->addRow(QStringLiteral("구분"), m_kind);
  form->addRow(QStringLiteral("품목"), m_item);
  form->addRow(QStringLiteral("공급가액"), m_supply);
  form->addRow(QStringLiteral("부가세"), m_vat);
  form->addRow(QStringLiteral("합계금액"), m_total);
  form->addRow(QStringLiteral("고객명"), m_name);
  form->addRow(m_numberLabel, m_customerNo);
  for (TxEdit* wide : {m_number, m_idNo, m_item, m_name}) wide->setMinimumWidth(200);
  for (TxEdit* amount : {m_supply, m_vat, m_total}) {
    amount->setMinimumWidth(120);
    amount->setAlignment(Qt::AlignRight);
  }

  auto* lookups = new QHBoxLayout;
  lookups->addWidget(m_fromReceipts);
  lookups->addWidget(m_fromBusiness);
  lookups->addStretch();
  auto* cancel = commandButton(QStringLiteral("BitBtnSaveCancel"), QStringLiteral("저장취소[Esc]"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a form: as large as its fields
  layout->addLayout(form);
  layout->addLayout(lookups);
  layout->addLayout(buttons);

  connect(m_save, &QPushButton::clicked, this, &TFormSLECashData::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_fromReceipts, &QPushButton::clicked, this, &TFormSLECashData::takeFromReceipts);
  connect(m_fromBusiness, &QPushButton::clicked, this, &TFormSLECashData::takeFromBusiness);
}

// A length of 0 sets no limit of its own, as for the amount boxes, which have a format instead; an
// empty format leaves a plain text box.
TxEdit* TFormSLECashData::addEdit(const char* name, int bytes, const QString& format) {
  auto* edit = new TxEdit(this);
  edit->setObjectName(QString::fromLatin1(name));
  if (!format.isEmpty()) edit->setTextFormat(format);
  if (bytes > 0) edit->setMaxLength(bytes);
  return edit;
}

// Finds a box by the object name addEdit gave it, and returns null for a name no box has.
TxEdit* TFormSLECashData::field(const char* objectName) const {
  return findChild<TxEdit*>(QString::fromLatin1(objectName));
}

// --- Showing ------------------------------------------------------------------------

void TFormSLECashData::showEvent(QShowEvent* event) {
  // Show events can come more than once in a dialog's life; filling again would overwrite what was
  // typed.
  if (!m_filled) {
    m_filled = true;
    const bool filled = runShowingFailure([this] {
      setFormColor(this, xColor());
      xReadPosition(this, kCashReceiptEntryDialogPositionKey, 120, 30);
      fill();
    });
    // When filling fails the dialog must not stay open with half-filled boxes. The reject is
    // queued because the dialog is still being shown; it takes effect once the event loop runs.
    if (!filled) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  }
  QDialog::showEvent(event);
}

void TFormSLECashData::fill() {
  // Change mode without a current row falls through to a new receipt.
  if (Mode == kChangeMode && DataSet && !DataSet->eof()) {
    const CashReceiptEntry entry = readCashReceiptEntry(*DataSet);
    m_month->setText(entry.month);
    m_idNo->setText(entry.idNo);
    // A stored kind that is not in the list gives index -1, which leaves the box without a choice
    // rather than showing a wrong kind.
    m_kind->setCurrentIndex(m_kind->findText(entry.kind));
    m_item->setText(entry.item);
    m_supply->setText(QString::number(entry.supply));
    m_vat->setText(QString::number(entry.vat));
    m_total->setText(QString::number(entry.total));
    m_name->setText(entry.name);
    m_customerNo->setText(entry.customerNo);
    m_number->setText(entry.number);
    setCustomerLabel(entry.company);
    // The row's state decides whether identification, kind and amounts may still be changed.
    fixIdentity(cashReceiptIdentityFixed(DataSet->text(u"SLEC10")));
    m_month->setFocus();
    return;
  }
  // Set explicitly, since save() chooses between appending and changing by Mode. A change that
  // found no row must not end up in saveChange.
  Mode = kNewMode;
  m_number->setText(NextReceiptNo());
  // Four digits, a point and two digits, to fit the box's 9999.99 mask.
  m_month->setText(QDate::currentDate().toString(QStringLiteral("yyyy.MM")));
  for (TxEdit* blank : {m_idNo, m_item, m_name, m_customerNo}) blank->setText(QString());
  m_kind->setCurrentText(cash_receipt::kBusiness);
  for (TxEdit* amount : {m_supply, m_vat, m_total}) amount->setText(QStringLiteral("0"));
  setCustomerLabel(false);
  fixIdentity(false);
  m_number->setFocus();
}

// Locks identification number, kind and amounts, and with them the lookups that would overwrite
// the first two. Month, number, item and name stay open. eventFilter takes the read-only
// identification box as the sign of this state.
void TFormSLECashData::fixIdentity(bool fixed) {
  for (TxEdit* edit : {m_idNo, m_supply, m_vat, m_total}) edit->setReadOnly(fixed);
  m_kind->setEnabled(!fixed);
  m_fromReceipts->setEnabled(!fixed);
  m_fromBusiness->setEnabled(!fixed);
}

void TFormSLECashData::setCustomerLabel(bool company) {
  m_numberLabel->setText(company ? kCompanyNumber : kCustomerNumber);
}

// A refusal is shown, yet the result's number is still returned, so the box may start blank and be
// filled by hand. Without a table there is no proposal.
QString TFormSLECashData::NextReceiptNo() {
  if (!DataSet) return QString();
  const BookNumberResult next = proposeCashReceiptNumber(*DataSet);
  if (!next.ok()) xShowMsg(next.refusal);
  return next.number.trimmed();
}

// --- Typing ------------------------------------------------------------------------

bool TFormSLECashData::eventFilter(QObject* watched, QEvent* event) {
  // Nothing is computed while the identity is fixed, so passing through the boxes cannot alter a
  // stored kind or total. Otherwise a supply of 10000 and a VAT of 1000 give a total of 11000, an
  // empty box counting as 0. The event is passed on in either case, so the box still handles its
  // own leaving.
  if (event->type() == QEvent::FocusOut && !m_idNo->isReadOnly()) {
    if (watched == m_idNo) m_kind->setCurrentText(cashReceiptKindOf(m_idNo->text()));
    if (watched == m_supply || watched == m_vat)
      m_total->setText(QString::number(cashBoxAmount(m_supply) + cashBoxAmount(m_vat)));
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLECashData::takeFromReceipts() {
  if (!DataSet) return;
  TFormSLECashSeek seek(this);
  if (seek.exec() != QDialog::Accepted || seek.ChosenRecNo <= 0) return;
  // Type "C" marks a company number. The label has to be set along with the number, because
  // entry() reads the type back from it. Amounts, item and month are not taken over.
  setCustomerLabel(seek.NumberType.trimmed() == u"C");
  m_customerNo->setText(seek.CustomerNo);
  m_name->setText(seek.CustomerName);
  m_kind->setCurrentText(seek.Kind.trimmed());
  m_idNo->setText(seek.IdNo);
}

void TFormSLECashData::takeFromBusiness() {
  if (!BusinessLookup) return;
  BusinessRegistration business;
  bool picked = false;
  // If the lookup fails, the failure is shown and picked stays false, so the boxes keep what they
  // held.
  runShowingFailure([&] { picked = BusinessLookup(business); });
  if (!picked) return;
  // Whatever label an earlier lookup left is reset, so the number taken here is saved as a
  // customer number.
  setCustomerLabel(false);
  m_customerNo->setText(business[0]);
  m_name->setText(business[4]);
  m_kind->setCurrentText(business[12].trimmed());
  m_idNo->setText(business[13]);
}

// --- Saving ------------------------------------------------------------------------

CashReceiptEntry TFormSLECashData::entry() const {
  // Number is trimmed here so that save() can recognise a blank one; the other texts are passed on
  // as typed.
  CashReceiptEntry entry;
  entry.month = m_month->text();
  entry.number = m_number->text().trimmed();
  entry.idNo = m_idNo->text();
  entry.kind = m_kind->currentText();
  entry.item = m_item->text();
  entry.supply = cashBoxAmount(m_supply);
  entry.vat = cashBoxAmount(m_vat);
  entry.total = cashBoxAmount(m_total);
  entry.name = m_name->text();
  entry.customerNo = m_customerNo->text();
  entry.company = m_numberLabel->text() != kCustomerNumber;
  return entry;
}

// Selecting the whole number lets the next typing replace the refused one.
void TFormSLECashData::focusNumber() {
  m_number->selectAll();
  m_number->setFocus();
}

void TFormSLECashData::save() {
  // F12 calls save() directly, so the disabled button also serves as the lock against a second
  // save while one is still running, for example behind a message box.
  if (!DataSet || !m_save->isEnabled()) return;
  // The box being typed in is left first, so that the total its leaving
  // computes is what is saved.
  TypingBoxLeaving typing(this);
  // Leaving the box can be refused, and then nothing is read or saved.
  if (!typing.mayGoOn()) return;
  bool saved = false;
  runShowingFailure([&] {
    // Read after the typing box was left, so the entry holds the renewed total.
    const CashReceiptEntry typed = entry();
    if (typed.number.isEmpty()) {
      xShowMsg(kBlankNumberMessage);
      focusNumber();
      return;
    }
    // Checked before either way of saving, so an amount past its limit never reaches the table.
    if (const QString problem = cashReceiptAmountProblem(typed); !problem.isEmpty()) {
      xShowMsg(problem + QStringLiteral("\r\r저장할 수 없습니다."));
      return;
    }
    m_save->setEnabled(false);
    saved = Mode == kChangeMode ? saveChange(typed) : saveNew(typed);
  });
  // Placed outside the guarded block so that the button comes back after a failure too.
  m_save->setEnabled(true);
  if (saved) accept();
  else typing.returnFocus();
}

bool TFormSLECashData::saveNew(const CashReceiptEntry& entry) {
  // The first try insists on the typed number. If that is taken and the user agrees, the next try
  // lets appendCashReceiptEntry find a free one. It is a loop because a try can meet a taken
  // number again, in which case the question is repeated.
  bool nextFree = false;
  for (;;) {
    const BookNumberResult result = appendCashReceiptEntry(*DataSet, entry, nextFree);
    if (result.ok()) {
      // The number stored may differ from the one typed, so the box is brought in line with it.
      m_number->setText(result.number.trimmed());
      return true;
    }
    // Any refusal other than a taken number cannot be cured by another number from the loop, so it
    // ends here with the reason shown.
    if (!result.taken) {
      xShowMsg(result.refusal);
      focusNumber();
      return false;
    }
    if (!xAsk(kDuplicateQuestion)) {
      focusNumber();
      return false;
    }
    nextFree = true;
  }
}

// The pending request is looked up under the number stored in the row, not the typed one, which
// the user may just have changed. A false result from saving is reported as a duplicate number,
// and the focus goes back to it.
bool TFormSLECashData::saveChange(const CashReceiptEntry& entry) {
  // A receipt a request is out for keeps what the request carries.
  if (const QString inFlight = inFlightRefusal(
          xDataPath(), QStringLiteral("SLEC|") + DataSet->text(u"SLEC18").trimmed());
      !inFlight.isEmpty()) {
    xShowMsg(inFlight);
    return false;
  }
  if (saveCashReceiptChange(*DataSet, entry)) return true;
  xShowMsg(kDuplicateMessage);
  focusNumber();
  return false;
}

// Keeps the place after saving and after cancelling; a failure to write it is shown but does not
// stop the dialog from closing.
void TFormSLECashData::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kCashReceiptEntryDialogPositionKey); });
  QDialog::done(result);
}

// F12 goes through the same save() as the button, including its checks and its lock.
void TFormSLECashData::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}
