/*
 * Shows one document for entry, recomputes it as boxes are left, and stores it. On the first show
 * load() reads the header row under the cursor or starts a blank document, and showDocument fills
 * the boxes. From then on the boxes hold the state, and document() rebuilds a TaxDocument from
 * them whenever sums or a save need one. Leaving a box reaches leaveBox through the event filter,
 * and a changed line flows from amount to VAT to totals. Headers, Lines and Mode must be set
 * before the window is first shown.
 */
#include "tax/invoices/tax_item_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/amount_limits.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/typing_box.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_book_rows.h"
#include "tax/invoices/tax_numbering.h"
#include "tax/invoices/tax_search_dialogs.h"
#include "tax/invoices/tax_searches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kTaxItemScreenPositionKey = QStringLiteral("SLTaxITem");
const QString kNumber = QStringLiteral("SLTAX01");
const QString kDate = QStringLiteral("SLTAX02");
const QString kBuyerNo = QStringLiteral("SLTAX03");
const QString kBuyerKind = QStringLiteral("SLTAX22");
const QString kCompanyCaption = QStringLiteral("업체번호");
const QString kPersonCaption = QStringLiteral("관리번호");
const QString kTaxItemScreenBizNoError = QStringLiteral("사업자등록번호에 오류가 있습니다");
const QString kBlankDate = QStringLiteral("    .  .  ");

// The header's boxes: caption, field, bytes (0: by the mask), mask.
struct HeaderBox {
  const char* caption;
  const char* field;
  int bytes;
  const char* mask;
};
// The order is the order on screen, left to right and three boxes to a row; it also decides the
// Tab path, as boxes are created in this order.
constexpr HeaderBox kHeaderBoxes[] = {
    {" 문서번호", "SLTAX01", 10, ""},       {"*발행일자", "SLTAX02", 0, "9999.99.99"},
    {"업체번호", "SLTAX03", 10, ""},        {"사업자번호", "SLTAX04", 0, "999-99-99999"},
    {"종사업장번호", "SLTAX34", 0, "999-99-99999"}, {"업체상호", "SLTAX05", 26, ""},
    {"대표자명", "SLTAX06", 16, ""},        {"사업장주소1", "SLTAX07", 32, ""},
    {"주소2", "SLTAX08", 32, ""},           {"업태", "SLTAX09", 32, ""},
    {"종목", "SLTAX10", 32, ""},            {"기타1", "SLTAX19", 42, ""},
    {"기타2", "SLTAX20", 42, ""},           {"담당자명", "SLTAX24", 30, ""},
    {"휴대폰", "SLTAX25", 20, ""},          {"이메일", "SLTAX26", 40, ""},
    // The totals and the balance are computed: their boxes show every digit
    // a sum can reach, and the save refuses one past its limit.
    {"공급가", "SLTAX13", 0, "99,999,999,999"}, {"부가세", "SLTAX14", 0, "99,999,999,999"},
    {"합계", "SLTAX15", 0, "99,999,999,999"},   {"이전미수", "SLTAX16", 0, "9,999,999,999"},
    {"입금금액", "SLTAX17", 0, "9,999,999,999"}, {"결제잔액", "SLTAX18", 0, "99,999,999,999"},
};

// The item rows' columns: caption, field, bytes, mask. The unit price and
// the VAT take ten digits, so that a price up to its limit of 21억 can be
// typed and a stored amount always shows whole; the save refuses a VAT past
// its limit.
constexpr HeaderBox kRowBoxes[] = {
    {"거래일자", "SLTAXB03", 0, "9999.99.99"},  {"품      목", "SLTAXB04", 20, ""},
    {"규   격", "SLTAXB05", 12, ""},           {"단   가", "SLTAXB06", 0, "9,999,999,999"},
    {"수  량", "SLTAXB07", 0, "9,999,999"},    {"단 위", "SLTAXB11", 12, ""},
    {"공급가액", "SLTAXB08", 0, "9,999,999,999"}, {"부가세액", "SLTAXB10", 0, "9,999,999,999"},
};

struct ListBox {
  const char* caption;
  const char* field;
  QStringList items;
};

// The object name is the field name, which leaveBox relies on for header boxes. The width allows 8
// pixels for each byte or mask character: 26 bytes give 208, the ten characters of a date mask 80.
TxEdit* makeBox(const HeaderBox& header, QWidget* parent) {
  auto* box = new TxEdit(parent);
  box->setObjectName(QString::fromLatin1(header.field));
  if (*header.mask) box->setTextFormat(QString::fromLatin1(header.mask));
  // The totals are named in refusals as the save names them.
  const QString field = QString::fromLatin1(header.field);
  const QString caption = field == u"SLTAX13"   ? QStringLiteral("공급가 합계")
                          : field == u"SLTAX14" ? QStringLiteral("부가세 합계")
                          : field == u"SLTAX15" ? QStringLiteral("합계금액")
                                                : QString::fromUtf8(header.caption).remove(u' ');
  box->setAmountLimit(taxAmountLimit(field), caption);
  if (header.bytes > 0) box->setMaxLength(header.bytes);
  box->setMinimumWidth(std::max(70, (header.bytes > 0 ? header.bytes : int(qstrlen(header.mask))) * 8));
  return box;
}

}  // namespace

TFormSLTaxItem::TFormSLTaxItem(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral(" 거래내역"));
  setWindowFlag(Qt::Tool, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  new QVBoxLayout(this);  // the builders below add to it
  // Each builder appends its layout to the same column, so the order of the calls is the order
  // from top to bottom.
  buildHeader();
  buildRows();
  buildButtons();
}

TFormSLTaxItem::~TFormSLTaxItem() = default;

// --- Building ---------------------------------------------------------------------

void TFormSLTaxItem::buildHeader() {
  auto* grid = new QGridLayout;
  // The business number's errors stand on a line of their own under the
  // boxes, their room kept while hidden: shown beside a box they would
  // widen the window past the screen, and a refusal would change its size.
  auto* errors = new QHBoxLayout;
  int at = 0;
  for (const HeaderBox& header : kHeaderBoxes) {
    const QString field = QString::fromLatin1(header.field);
    TxEdit* box = makeBox(header, this);
    // Lets eventFilter see the focus leave the box, which is what starts the computing and
    // checking in leaveBox.
    box->installEventFilter(this);
    m_boxes.insert(field, box);
    // The field a box is saved to as typed; the totals and the balance are
    // computed from the lines when saved (withStoredTotals).
    static const QStringList computedOnSave = {QStringLiteral("SLTAX13"), QStringLiteral("SLTAX14"),
                                               QStringLiteral("SLTAX15"), QStringLiteral("SLTAX18")};
    if (!computedOnSave.contains(field)) box->setProperty("field", field);
    QWidget* caption = nullptr;
    if (field == kDate) {
      auto* pick = new QPushButton(QString::fromUtf8(header.caption), this);
      pick->setObjectName(QStringLiteral("LabelDate"));
      pick->setFlat(true);
      // A click on the caption then takes no focus, so the box being typed in is not left by it.
      pick->setFocusPolicy(Qt::NoFocus);
      connect(pick, &QPushButton::clicked, this, [this] { pickDate(); });
      caption = pick;
    } else if (field == kBuyerNo) {
      m_buyerKind = new QLabel(kCompanyCaption, this);
      m_buyerKind->setObjectName(QStringLiteral("LabelBuyerKind"));
      caption = m_buyerKind;
    } else {
      caption = new QLabel(QString::fromUtf8(header.caption), this);
    }
    // Three grid columns are reserved per box, of which caption and box use two. The fifth box (at
    // is 4) lands in row 1, column 3.
    const int row = at / 3;
    const int column = (at % 3) * 3;
    grid->addWidget(caption, row, column);
    grid->addWidget(box, row, column + 1);
    if (field == u"SLTAX04" || field == u"SLTAX34") {
      auto* error = new QLabel(kTaxItemScreenBizNoError, this);
      error->setObjectName(field + QStringLiteral("Error"));
      error->setStyleSheet(QStringLiteral("color: red"));
      QSizePolicy keepsRoom = error->sizePolicy();
      keepsRoom.setRetainSizeWhenHidden(true);
      error->setSizePolicy(keepsRoom);
      error->hide();
      m_bizNoErrors.insert(box, error);
      errors->addWidget(error);
    }
    ++at;
  }
  // showDocument selects an item by its text and document() reads that text back, so these
  // spellings are stored data: changing one here parts the screen from the rows already in the
  // table.
  const ListBox lists[] = {
      {"발행구분", "SLTAX21", {QStringLiteral("영수"), QStringLiteral("청구"), QStringLiteral("제외")}},
      {"결제구분", "SLTAX23",
       {QString(), QStringLiteral("현금"), QStringLiteral("수표"), QStringLiteral("어음"), QStringLiteral("외상")}},
      {"전자발행상태", "SLTAX29",
       {QStringLiteral("연동예정"), QStringLiteral("연동완료"), QStringLiteral("수정예정"), QStringLiteral("발행안함")}},
  };
  // The lists continue the count of the boxes: after 22 boxes the first list lands in row 7,
  // column 3.
  for (const ListBox& choice : lists) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(choice.field));
    list->addItems(choice.items);
    m_lists.insert(QString::fromLatin1(choice.field), list);
    const int row = at / 3;
    const int column = (at % 3) * 3;
    grid->addWidget(new QLabel(QString::fromUtf8(choice.caption), this), row, column);
    grid->addWidget(list, row, column + 1);
    ++at;
  }
  errors->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(grid);
  static_cast<QVBoxLayout*>(layout())->addLayout(errors);
}

// Captions take grid row 0, so item row n stands in grid row n, while its boxes are kept at
// m_rows[n - 1].
void TFormSLTaxItem::buildRows() {
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(1);
  int column = 0;
  for (const HeaderBox& header : kRowBoxes) {
    grid->addWidget(new QLabel(QString::fromUtf8(header.caption), this), 0, column++);
    // The tick has no entry in kRowBoxes. Its caption is slipped in behind SLTAXB08, and the loop
    // below does the same with the tick, so captions and boxes stay in step.
    if (qstrcmp(header.field, "SLTAXB08") == 0) {
      auto* caption = new QLabel(QStringLiteral("포함"), this);
      caption->setToolTip(QStringLiteral("단가와 공급가액에 부가세가 이미 포함되어있는 경우에 선택합니다."));
      grid->addWidget(caption, 0, column++);
    }
  }
  for (int n = 1; n <= kTaxLineCount; ++n) {
    QHash<QString, TxEdit*> row;
    column = 0;
    for (const HeaderBox& header : kRowBoxes) {
      const QString field = QString::fromLatin1(header.field);
      TxEdit* box = makeBox(header, this);
      // Replaces the name makeBox gave, which would be the same in each row: the price box of row
      // 3 becomes SLTAXB06_3.
      box->setObjectName(field + QLatin1Char('_') + QString::number(n));
      // Marks the box as an item box for leaveBox. Header boxes lack the property and read as 0,
      // so rows must be counted from 1.
      box->setProperty("row", n);
      box->setProperty("field", field);
      box->installEventFilter(this);
      row.insert(field, box);
      grid->addWidget(box, n, column++);
      if (field == u"SLTAXB08") {
        // Computed, yet on the Tab path: the keyboard reaches the tick
        // beside it, and a line is entered VAT-included by keys alone.
        box->setReadOnly(true);
        auto* gross = new QCheckBox(this);
        gross->setObjectName(QStringLiteral("SLTAXB09_") + QString::number(n));
        gross->setToolTip(QStringLiteral("단가와 공급가액에 부가세가 이미 포함되어있는 경우에 선택합니다."));
        // clicked comes from the user and not from setChecked, so showDocument can set the tick
        // without overwriting a stored VAT.
        connect(gross, &QCheckBox::clicked, this, [this, n] { CalcLineVat(n); });
        m_gross.append(gross);
        grid->addWidget(gross, n, column++);
      }
    }
    m_rows.append(row);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(grid);
  static_cast<QVBoxLayout*>(layout())->addWidget(
      new QLabel(QStringLiteral("품목을 공백으로 저장하면 목록에서 자동으로 삭제됩니다."), this));
}

void TFormSLTaxItem::buildButtons() {
  auto* row = new QHBoxLayout;
  auto* fromInvoices = commandButton(QStringLiteral("BitBtnTaxSeek"), QStringLiteral("세금계산서 발행내역"), this);
  fromInvoices->setToolTip(QStringLiteral("이전에 발행한 세금계산서 자료에서 사업자정보를 가져옵니다."));
  connect(fromInvoices, &QPushButton::clicked, this, [this] { fetchFromInvoices(); });
  m_fetchBusiness = commandButton(QStringLiteral("BitBtnSaup"), QStringLiteral("사업자 정보"), this);
  m_fetchBusiness->setToolTip(QStringLiteral("고객관리에 기록한 사업자정보를 가져옵니다."));
  connect(m_fetchBusiness, &QPushButton::clicked, this, [this] { fetchBusiness(); });
  m_save = commandButton(QStringLiteral("BitBtnSave"), QStringLiteral("자료저장[F12]"), this);
  connect(m_save, &QPushButton::clicked, this, [this] { save(); });
  // keyPressEvent finds this button by its object name, so the two must be changed together.
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("저장취소[Esc]"), this);
  connect(cancel, &QPushButton::clicked, this, [this] {
    // With the button disabled save() returns at once. The result 2 tells the caller of a cancel,
    // where a finished save gives 1.
    m_save->setEnabled(false);
    done(2);
  });
  for (QPushButton* b : {fromInvoices, m_fetchBusiness, m_save, cancel}) setTabFocusOnly(b);
  row->addWidget(fromInvoices);
  row->addWidget(m_fetchBusiness);
  row->addStretch();
  row->addWidget(m_save);
  row->addWidget(cancel);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Rows count from 1. A row outside the grid or a field that is no row column gives nullptr.
TxEdit* TFormSLTaxItem::rowBox(int row, const QString& field) const {
  return row >= 1 && row <= m_rows.size() ? m_rows[row - 1].value(field) : nullptr;
}

QPushButton* TFormSLTaxItem::button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName);
}

// --- Showing -----------------------------------------------------------------------

void TFormSLTaxItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loading again on a later show would replace what the user has typed. m_loaded takes the
  // outcome of openOnShow, and done() also goes by it.
  if (m_loaded) return;
  m_loaded = openOnShow(this, [this] { load(); });
}

void TFormSLTaxItem::load() {
  setFormColor(this, xColor());
  for (QLabel* error : std::as_const(m_bizNoErrors)) error->hide();
  // Changing a document needs an open header table with its cursor on a row; otherwise the screen
  // falls back to a new document, whatever Mode said.
  const bool modify = Mode == kModify && Headers && Headers->isOpen() && !Headers->eof();
  if (modify) {
    // save() goes back to this row by its record number, wherever the shared header cursor stands
    // by then.
    m_recNo = Headers->recNo();
    showDocument(readTaxDocument(*Headers, *Lines));
    // The stored lines are found by this number, so it is kept apart from the box, where the user
    // may type another. SaveInvoice brings the new number to the same ten characters.
    m_oldNumber = xPadRight(box(kNumber)->text().trimmed(), 10);
    // With this setting a stored document keeps its number; a new one can still be given any, as
    // the lock sits in this branch alone.
    if (Settings.SGS_ChangeNo.trimmed() == u"Y") {
      TxEdit* number = box(kNumber);
      number->setReadOnly(true);
      number->setFocusPolicy(Qt::NoFocus);
      number->setColor(fromWindowsColor(0xEBEBEB));
    }
  } else {
    Mode = kNew;
    m_recNo = 0;
    TaxDocument blank = blankTaxDocument();
    // The blank document comes without a date, and today's is put in before the boxes are filled.
    blank.texts[kDate] = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    showDocument(blank);
    // Must follow showDocument, which would write the blank document's empty number over the
    // proposed one.
    NewDocumentNumber();
    box(kNumber)->setFocus();
  }
  m_fetchBusiness->setEnabled(bool(BusinessLookup));
  xReadPosition(this, kTaxItemScreenPositionKey, 120, 30);
}

// Shows amounts as stored and computes nothing, so a VAT the user once corrected by hand survives
// opening. It is computed anew when the line's price or quantity box is left or its tick is
// clicked.
void TFormSLTaxItem::showDocument(const TaxDocument& document) {
  for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
    if (taxHeaderAmountFields().contains(it.key()))
      setAmount(it.value(), document.amount(it.key()));
    else
      it.value()->setText(document.text(it.key()));
  }
  for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) it.value()->setCurrentText(document.text(it.key()));
  // C and a blank both mean a company; any other kind is shown as a customer record.
  setBuyerKind(document.text(kBuyerKind).trimmed() != u"C" && !document.text(kBuyerKind).trimmed().isEmpty());
  for (int n = 1; n <= kTaxLineCount; ++n) {
    // value() gives a default row past the end of the list, so a shorter document still fills the
    // whole grid, with quantity 1 in the spare rows.
    const TaxItemRow& row = document.rows.value(n - 1);
    rowBox(n, QStringLiteral("SLTAXB03"))->setText(row.date);
    rowBox(n, QStringLiteral("SLTAXB04"))->setText(row.item);
    rowBox(n, QStringLiteral("SLTAXB05"))->setText(row.standard);
    rowBox(n, QStringLiteral("SLTAXB11"))->setText(row.unit);
    // A zero price shows as an empty box in an unused row, but as 0 beside a named item, where it
    // is a real price.
    rowBox(n, QStringLiteral("SLTAXB06"))->setText(row.price == 0 && row.item.isEmpty() ? QString() : QString::number(row.price));
    setAmount(rowBox(n, QStringLiteral("SLTAXB07")), row.quantity);
    setAmount(rowBox(n, QStringLiteral("SLTAXB08")), row.amount);
    setAmount(rowBox(n, QStringLiteral("SLTAXB10")), row.vat);
    grossBox(n)->setChecked(row.gross);
  }
}

// The label's text is the only place the screen keeps the buyer kind: document() compares it with
// kPersonCaption to decide between P and C.
void TFormSLTaxItem::setBuyerKind(bool person) { m_buyerKind->setText(person ? kPersonCaption : kCompanyCaption); }

void TFormSLTaxItem::NewDocumentNumber() {
  const TaxNumberResult next = proposeTaxDocumentNumber(*Headers);
  // A refusal leaves the number box as it was, so the user can type a number instead.
  if (!next.ok()) {
    xShowMsg(next.refusal);
    return;
  }
  box(kNumber)->setText(next.number.trimmed());
}

// --- Typing ------------------------------------------------------------------------

qint64 TFormSLTaxItem::amountOf(TxEdit* box) const { return readWholeAmount(box->text()).value_or(0); }

void TFormSLTaxItem::setAmount(TxEdit* box, qint64 value) { box->setText(QString::number(value)); }

// Runs before the box handles the event itself and does not swallow it: the result is that of
// QDialog, so editing goes on as usual.
bool TFormSLTaxItem::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<TxEdit*>(watched);
  if (box && event->type() == QEvent::FocusOut) leaveBox(box);
  // The comparison is by character code, and a blank sorts before the digit 0. An empty or blank
  // date therefore takes the document's date, while 2024.05.01 stays as typed.
  if (box && event->type() == QEvent::FocusIn && box->property("field").toString() == u"SLTAXB03" &&
      box->text() < QStringLiteral("0000.00.00"))
    box->setText(this->box(kDate)->text());
  // Return in a document date without digits opens the calendar; once something is typed, Return
  // keeps its usual effect.
  if (box == this->box(kDate) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return && xDigitsOnly(box->text(), false).isEmpty())
    pickDate();
  return QDialog::eventFilter(watched, event);
}

void TFormSLTaxItem::leaveBox(TxEdit* box) {
  const int row = box->property("row").toInt();
  // Header boxes go by object name because the computed ones, SLTAX15 among them, carry no field
  // property.
  const QString field = row > 0 ? box->property("field").toString() : box->objectName();
  if (row > 0 && (field == u"SLTAXB06" || field == u"SLTAXB07")) {
    computeAmount(row);
  } else if (row > 0 && field == u"SLTAXB04") {
    TxEdit* date = rowBox(row, QStringLiteral("SLTAXB03"));
    if (!xIsBlank(box->text()) && date->text() < QStringLiteral("0000.00.00")) date->setText(this->box(kDate)->text());
    CalcTotals();  // a row blanked or filled leaves or joins the totals
  } else if (row > 0 && field == u"SLTAXB10") {
    // A VAT typed by hand changes the totals alone; going through CalcLineVat here would overwrite
    // it at once.
    CalcTotals();
  } else if (field == u"SLTAX15" || field == u"SLTAX16" || field == u"SLTAX17") {
    // CalcTotals does not touch the balance. It follows when one of these three boxes is left, and
    // once more in save().
    applyBalance();
  } else if (m_bizNoErrors.contains(box)) {
    checkBizNo(box);
  } else if (field == kNumber) {
    box->setText(box->text().trimmed());
  }
}

// Starts the chain for one line: price 1500 and quantity 3 put 4500 into SLTAXB08, from which
// CalcLineVat takes the VAT and CalcTotals the sums.
void TFormSLTaxItem::computeAmount(int row) {
  // The boxes keep price and quantity within their limits, so the product
  // is exact in 64 bits. One past its own limit stays as it is, whole, for
  // the user to see: the save refuses it.
  TxEdit* price = rowBox(row, QStringLiteral("SLTAXB06"));
  TxEdit* quantity = rowBox(row, QStringLiteral("SLTAXB07"));
  // amountOf reads a box without a readable number as 0, so a line lacking a price or quantity
  // amounts to 0.
  const qint64 amount = amountOf(price) * amountOf(quantity);
  setAmount(rowBox(row, QStringLiteral("SLTAXB08")), amount);
  // Said once, naming the box the user typed past its limit: the message
  // box takes the focus from the box Tab went to, whose leaving comes here
  // again, and each box tabbed through afterwards does too.
  QString problem = price->amountProblem();
  if (problem.isEmpty()) problem = quantity->amountProblem();
  if (problem.isEmpty()) problem = amountLimitProblem(QStringLiteral("공급가액"), amount, taxAmountLimit(u"SLTAXB08"));
  // exchange must stand first, as it has to run even when problem is empty: that clears the
  // memory, and the same mistake made later is told again. It also stores the text before the
  // message opens, so the focus change the message causes finds it already told.
  if (problem != std::exchange(m_toldLineProblem, problem) && !problem.isEmpty()) xShowMsg(problem);
  // Runs after a problem too, so that VAT and totals always belong to the amount shown.
  CalcLineVat(row);
}

// Works from the amount now in SLTAXB08, the row's tick and the VAT rule of the settings, and
// replaces whatever VAT the box held, typed or computed.
void TFormSLTaxItem::CalcLineVat(int row) {
  const qint64 vat =
      taxLineVat(amountOf(rowBox(row, QStringLiteral("SLTAXB08"))), grossBox(row)->isChecked(), vatRuleOf(Settings));
  setAmount(rowBox(row, QStringLiteral("SLTAXB10")), vat);
  CalcTotals();
}

// Goes through document() so that storedRowTotals sees the rows just as a save would and leaves
// out those with a blank item.
void TFormSLTaxItem::CalcTotals() {
  const TaxTotals totals = storedRowTotals(document().rows);
  setAmount(box(QStringLiteral("SLTAX13")), totals.supply);
  setAmount(box(QStringLiteral("SLTAX14")), totals.vat);
  setAmount(box(QStringLiteral("SLTAX15")), totals.total);
}

// Reads the grand total from its box, so after a change to the lines CalcTotals has to run first.
// The balance now shown is passed along as the last input of taxBalance.
void TFormSLTaxItem::applyBalance() {
  TxEdit* balance = box(QStringLiteral("SLTAX18"));
  setAmount(balance, taxBalance(amountOf(box(QStringLiteral("SLTAX15"))), amountOf(box(QStringLiteral("SLTAX16"))),
                                amountOf(box(QStringLiteral("SLTAX17"))), amountOf(balance)));
}

// Shows or hides the red line under the boxes and nothing more; it neither holds the focus nor
// changes the number.
void TFormSLTaxItem::checkBizNo(TxEdit* box) { m_bizNoErrors.value(box)->setVisible(!xCheckBizNo(box->text())); }

void TFormSLTaxItem::pickDate() {
  QString date = box(kDate)->text();
  if (xPickDate(date)) box(kDate)->setText(date);
}

// Starts from the blank document so that its rows exist before they are indexed below, and so that
// a field without a box or list keeps its blank value.
TaxDocument TFormSLTaxItem::document() const {
  TaxDocument document = blankTaxDocument();
  for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
    if (taxHeaderAmountFields().contains(it.key()))
      document.amounts[it.key()] = amountOf(it.value());
    else
      document.texts[it.key()] = it.value()->text();
  }
  for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) document.texts[it.key()] = it.value()->currentText();
  document.texts[kBuyerKind] = m_buyerKind->text() == kPersonCaption ? QStringLiteral("P") : QStringLiteral("C");
  for (int n = 1; n <= kTaxLineCount; ++n) {
    TaxItemRow& row = document.rows[n - 1];
    row.date = rowBox(n, QStringLiteral("SLTAXB03"))->text();
    row.item = rowBox(n, QStringLiteral("SLTAXB04"))->text();
    row.standard = rowBox(n, QStringLiteral("SLTAXB05"))->text();
    row.unit = rowBox(n, QStringLiteral("SLTAXB11"))->text();
    row.price = amountOf(rowBox(n, QStringLiteral("SLTAXB06")));
    row.quantity = amountOf(rowBox(n, QStringLiteral("SLTAXB07")));
    row.amount = amountOf(rowBox(n, QStringLiteral("SLTAXB08")));
    row.vat = amountOf(rowBox(n, QStringLiteral("SLTAXB10")));
    row.gross = grossBox(n)->isChecked();
  }
  return document;
}

// --- Fetching ----------------------------------------------------------------------

void TFormSLTaxItem::fetchFromInvoices() {
  runShowingFailure([this] {
    TFormSLTaxSeek seek(this);
    if (seek.exec() != QDialog::Accepted) return;
    // Results are paired with the field names by position, and the shorter of the two lists ends
    // the copying.
    const QStringList& fields = taxDocumentResultFields();
    for (int i = 0; i < fields.size() && i < seek.Results.size(); ++i) {
      // The buyer kind has no box, just the caption, so it is set apart; a field for which box()
      // finds nothing is passed over.
      if (fields[i] == kBuyerKind)
        setBuyerKind(seek.Results[i].trimmed() != u"C");
      else if (TxEdit* target = box(fields[i]))
        target->setText(seek.Results[i]);
    }
  });
}

void TFormSLTaxItem::fetchBusiness() {
  if (!BusinessLookup) return;
  BusinessRegistration found;
  // Without a choice nothing is touched: the kind and the boxes change only after the lookup has
  // succeeded.
  if (!BusinessLookup(found)) return;
  setBuyerKind(true);
  // found[i] goes into targets[i], so this order is a contract with the lookup, and it is not
  // numeric: SLTAX34 follows SLTAX04, and SLTAX06 comes before SLTAX05. SaveInvoice passes the
  // first nine to RenumberHook in the same order.
  const char* targets[] = {"SLTAX03", "SLTAX04", "SLTAX34", "SLTAX06", "SLTAX05", "SLTAX07",
                           "SLTAX08", "SLTAX09", "SLTAX10", "SLTAX24", "SLTAX25", "SLTAX26"};
  for (int i = 0; i < int(std::size(targets)); ++i) box(QString::fromLatin1(targets[i]))->setText(found[i]);
}

// --- Saving ------------------------------------------------------------------------

void TFormSLTaxItem::refuseNumber(const QString& message) {
  xShowMsg(message);
  box(kNumber)->selectAll();
  box(kNumber)->setFocus();
}

// The duplicate checks: a new document asks for another number while its
// number is taken; a modified one refuses a number another document holds.
bool TFormSLTaxItem::numberFree() {
  TxEdit* number = box(kNumber);
  if (Mode != kNew) {
    // The record number leaves the document's own row out of the search; otherwise an unchanged
    // number would count as taken.
    if (!taxNumberTaken(*Headers, number->text(), m_recNo)) return true;
    refuseNumber(QStringLiteral("문서번호는\r중복되어서는 안됩니다.!"));
    return false;
  }
  // A proposed number is tested like a typed one, so the question can come more than once. The
  // loop ends with a free number, the user's no, or a refused proposal.
  while (taxNumberTaken(*Headers, number->text())) {
    if (!xAsk(QStringLiteral("문서번호는\r중복되어서는 안됩니다.!\r\r새로운 문서번호를 자동으로 부여한 후\r"
                             "저장하겠습니까 ?")))
      return false;
    const TaxNumberResult next = proposeTaxDocumentNumber(*Headers);
    if (!next.ok()) {
      refuseNumber(next.refusal);
      return false;
    }
    number->setText(next.number.trimmed());
  }
  return true;
}

// Returns true once the document is stored, and the window then closes with result 1. A refusal on
// the way leaves the window open with the typed values in place.
bool TFormSLTaxItem::save() {
  // A disabled button means that a save is under way or the entry was cancelled, so a second call
  // does nothing.
  if (!m_save->isEnabled()) return false;
  // The box being typed in is left first, so that what leaving it computes
  // (a line's amount and VAT, the totals, the balance) is what is saved.
  TypingBoxLeaving typing(this);
  if (!typing.mayGoOn()) return false;
  bool saved = false;
  runShowingFailure([&] {
    if (Mode == kModify) {
      Headers->go(m_recNo);  // as stored now: another PC may have issued it
      if (const QString refusal = taxEditRefusal(*Headers); !refusal.isEmpty()) {
        xShowMsg(refusal);
        return;
      }
    }
    if (xIsBlank(box(kNumber)->text())) {
      refuseNumber(QStringLiteral("문서번호가\r공백이면 안됩니다.!"));
      return;
    }
    // The header keeps the sums of the lines it stores; the boxes show
    // them before the amounts are checked.
    CalcTotals();
    // Has to come after CalcTotals, since the balance is worked out from the grand total in its
    // box.
    applyBalance();
    // The limits are checked on the document as it would be stored, and before the number is dealt
    // with, so the user is not asked about a new number for a document that is refused anyway.
    const TaxDocument stored = withStoredTotals(document());
    const QString problem = taxDocumentAmountProblem(stored);
    if (!problem.isEmpty()) {
      xShowMsg(problem + QStringLiteral("\r\r저장할 수 없습니다."));
      return;
    }
    // Another PC may store the number between the check and the append:
    // the save then finds it taken and the question comes again.
    while (!saved) {
      if (!numberFree()) return;
      // Blocks a second click or F12 while the tables are being written; a number found taken
      // enables the button again for the next round.
      m_save->setEnabled(false);
      saved = SaveInvoice();
      if (!saved) m_save->setEnabled(true);
    }
  });
  if (saved) done(1);
  else typing.returnFocus();
  return saved;
}

// False means that the new number was taken in the meantime and nothing was written, which sends
// save() back to numberFree.
bool TFormSLTaxItem::SaveInvoice() {
  const TaxDocument typed = document();
  const QString number = xPadRight(box(kNumber)->text().trimmed(), 10);
  // A new document has no earlier lines to move, so both numbers are the same.
  const QString oldNumber = Mode == kNew ? number : m_oldNumber;
  if (!saveTaxDocument(*Headers, *Lines, typed, Mode == kNew ? 0 : m_recNo, oldNumber, number)) return false;
  // The hook concerns customer records alone: it needs kind P and a management number in SLTAX03.
  if (typed.text(kBuyerKind) == u"P" && !xIsBlank(typed.text(kBuyerNo)) && RenumberHook) {
    // Read back from the header row, on which saveTaxDocument leaves the cursor, so the hook
    // receives the texts as the table holds them and not as typed.
    QStringList stored;
    for (const char* field : {"SLTAX03", "SLTAX04", "SLTAX34", "SLTAX06", "SLTAX05", "SLTAX07", "SLTAX08", "SLTAX09",
                              "SLTAX10"})
      stored << Headers->text(QString::fromLatin1(field));
    RenumberHook(oldNumber, number, stored);
  }
  return true;
}

void TFormSLTaxItem::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    // click() does nothing on a disabled button, so F12 obeys the same lock as the mouse.
    m_save->click();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Goes through the cancel button so that the result is 2; QDialog's own handling of Escape
    // would end with 0.
    button(QStringLiteral("BitBtnCancel"))->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLTaxItem::done(int result) {
  // Save and cancel both close through here. The position is written just for a window that
  // finished loading, and before the dialog is closed.
  if (m_loaded) runShowingFailure([this] { xWritePosition(this, kTaxItemScreenPositionKey); });
  QDialog::done(result);
}
