/*
 * Provides two small dialogs for deposits, one asking for a date and one completing a deposit with
 * a memo. Both take their input from a public member when shown, so the caller must set it before
 * exec(), and both share the button row and the F12 handling below. The completing dialog reads
 * the deposit on show and saves through completeDeposit, closing with OK only when that succeeded.
 */
#include "cms/billing/deposits/deposit_dialogs.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

const QString kGetKey = u"SLVirtGet"_s;
const QString kHandyKey = u"SLVirtHandy"_s;
constexpr int kDialogTop = 200;
constexpr int kDialogLeft = 200;

// The two buttons under a dialog's page.
QHBoxLayout* dialogButtons(QDialog* dialog, QPushButton* ok) {
  auto* cancel = new QPushButton(u" 취소[Esc]  "_s);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Enter belongs to the fields, never to a button.
  for (QPushButton* button : {ok, cancel}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  return buttons;
}

// F12 presses ok when it is enabled.
bool pressedF12(QKeyEvent* event, QPushButton* ok) {
  // Returns true even when ok is disabled, so the key counts as handled and goes no further. Using
  // click() runs the same steps as the mouse.
  if (event->key() != Qt::Key_F12) return false;
  if (ok->isEnabled()) ok->click();
  return true;
}

}  // namespace

TFormSLVirtGet::TFormSLVirtGet(QWidget* parent)
    : QDialog(parent), m_date(new TxEdit), m_ok(new QPushButton(u" 확인[F12]"_s)) {
  setWindowTitle(u" 지정일자 입금확인"_s);
  m_date->setTextFormat(u"9999.99.99"_s);
  m_date->setKeyEnter(false);
  auto* pick = new QPushButton(u"*해당일자"_s);
  pick->setAutoDefault(false);
  connect(pick, &QPushButton::clicked, this, &TFormSLVirtGet::pickDate);
  connect(m_date, &QLineEdit::returnPressed, this, [this] {
    // An empty masked field may still hold its dots and blanks, such as "    .  .  ", so these are
    // removed before the test for emptiness.
    if (QString(m_date->text()).remove(u'.').trimmed().isEmpty()) pickDate();
  });
  connect(m_ok, &QPushButton::clicked, this, [this] {
    // Date changes only on OK; after a cancel it still holds what the caller set.
    Date = m_date->text();
    accept();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(pick);
  row->addWidget(m_date);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(u"지정된 날짜의 입금내역을 서버에 요청합니다"_s));
  layout->addLayout(row);
  layout->addLayout(dialogButtons(this, m_ok));
}

void TFormSLVirtGet::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  xReadPosition(this, kGetKey, kDialogTop, kDialogLeft);
  m_date->setText(Date);
  m_date->setFocus();
  QDialog::showEvent(event);
}

void TFormSLVirtGet::pickDate() {
  QString date = m_date->text();
  // The field keeps its text when no date is picked.
  if (xPickDate(date)) m_date->setText(date);
}

void TFormSLVirtGet::keyPressEvent(QKeyEvent* event) {
  if (pressedF12(event, m_ok)) return;
  QDialog::keyPressEvent(event);
}

// OK and cancel both pass through done(), so the place is stored either way.
void TFormSLVirtGet::done(int result) {
  xWritePosition(this, kGetKey);
  QDialog::done(result);
}

TFormSLVirtHandy::TFormSLVirtHandy(QWidget* parent)
    : QDialog(parent), m_memo(new TxEdit), m_save(new QPushButton(u" 저장[F12]"_s)) {
  setWindowTitle(u" 가상계좌 입금관리"_s);
  m_memo->setMaxLength(30);
  m_memo->setMinimumWidth(240);
  auto* group = new QGroupBox(u" 입금완료 "_s);
  auto* form = new QFormLayout(group);
  // The order of these labels fixes the indexes of m_fields; showEvent fills them by position and
  // must keep the same order.
  for (const QString& label : {u"입금일자"_s, u"입금액"_s, u"은행명"_s, u"가상계좌번호"_s, u" 예 금 주"_s}) {
    auto* field = new QLabel;
    field->setFrameShape(QFrame::StyledPanel);
    field->setMinimumWidth(240);
    form->addRow(label, field);
    m_fields.append(field);
  }
  form->addRow(u"참고사항"_s, m_memo);
  connect(m_save, &QPushButton::clicked, this, &TFormSLVirtHandy::SaveClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(dialogButtons(this, m_save));
}

void TFormSLVirtHandy::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  xReadPosition(this, kHandyKey, kDialogTop, kDialogLeft);
  // Stays empty both when reading fails and when the row is gone. The fields then show blanks, not
  // a date and a zero amount, and saving is disabled, which also stops F12.
  std::optional<DepositEntry> entry;
  runShowingFailure([&] { entry = readDeposit(Deposit); });
  const DepositEntry shown = entry.value_or(DepositEntry{});
  // The first field shows what its label names, the deposit date.
  const QStringList texts{entry ? Deposit.date : QString(),
                          entry ? xFormatMask(QString::number(shown.amount), u"99,999,999") : QString(), shown.bank,
                          shown.account, shown.depositor};
  for (int i = 0; i < texts.size(); ++i) m_fields[i]->setText(texts[i]);
  m_memo->setText(shown.memo);
  m_save->setEnabled(bool(entry));
  QDialog::showEvent(event);
  if (!entry) xDbErrorMsg(false);
}

// A memo of blanks alone is refused, but an accepted one is passed on as typed, outer blanks
// included.
void TFormSLVirtHandy::SaveClick() {
  const QString memo = m_memo->text();
  if (memo.trimmed().isEmpty()) {
    xShowMsg(u"참고사항을 입력하셔야 합니다"_s);
    return;
  }
  bool saved = false;
  // Two outcomes keep the dialog open: a failure while writing, reported by runShowingFailure, and
  // a row that no longer matches, which leaves saved false and shows the database message.
  if (!runShowingFailure([&] { saved = completeDeposit(Deposit, memo); })) return;
  if (!saved) {
    xDbErrorMsg(false);
    return;
  }
  accept();
}

void TFormSLVirtHandy::keyPressEvent(QKeyEvent* event) {
  if (pressedF12(event, m_save)) return;
  QDialog::keyPressEvent(event);
}

void TFormSLVirtHandy::done(int result) {
  xWritePosition(this, kHandyKey);
  QDialog::done(result);
}
