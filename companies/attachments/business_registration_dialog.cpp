/*
 * Shows and edits one owner's registration. The first show leads to open(), which fills the edits
 * from the stored row or from the host's proposals; the event filter passes the focus leaving a
 * watched field to left(), which warns or tidies. F12 and the save button both reach
 * saveRegistration, which writes what typed() collects and then accepts. Accepting and cancelling
 * alike end in done(), where the dialog's place is kept.
 */
#include "companies/attachments/business_registration_dialog.h"

#include "companies/attachments/dialog_parts.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/format_routines.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kBusinessRegistrationDialogFormKey = QStringLiteral("SLSaup");
constexpr int kBusinessRegistrationDialogDefaultTop = 260;
constexpr int kBusinessRegistrationDialogDefaultLeft = 300;
const QString kNumberMask = QStringLiteral("999-99-99999");
const QString kPersonal = QStringLiteral("개인");
const QString kBusiness = QStringLiteral("사업");

// An edit of width bytes (or of the number mask when width is 0).
TxEdit* fieldEdit(const char* name, int width) {
  TxEdit* edit = newTxEdit(nullptr, width, width == 0 ? kNumberMask : QString());
  edit->setObjectName(QString::fromLatin1(name));
  // Nine pixels a character within limits: 16 gives 144, while 50 would give 450 and is held at
  // 420.
  edit->setMinimumWidth(width == 0 ? 130 : qBound(90, width * 9, 420));
  return edit;
}

QLabel* errorLabel(const char* name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  label->setStyleSheet(QStringLiteral("color: red"));
  // Its place is kept while hidden, so the dialog does not widen when it shows.
  QSizePolicy policy = label->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  label->setSizePolicy(policy);
  label->hide();
  return label;
}

}  // namespace

TFormSLSaup::TFormSLSaup(QWidget* parent)
    : QDialog(parent),
      m_group(new QGroupBox),
      m_tradeName(fieldEdit("xEdit03", 32)),
      m_representative(fieldEdit("xEdit04", 16)),
      m_address1(fieldEdit("xEdit05", 50)),
      m_address2(fieldEdit("xEdit06", 50)),
      m_businessType(fieldEdit("xEdit07", 32)),
      m_businessItem(fieldEdit("xEdit09", 32)),
      m_registrationNo(fieldEdit("xEdit12", 0)),
      m_subWorkplaceNo(fieldEdit("xEdit34", 0)),
      m_contact(fieldEdit("xEdit24", 30)),
      m_mobile(fieldEdit("xEdit25", 20)),
      m_email(fieldEdit("xEdit26", 40)),
      m_receiptKind(new QComboBox),
      m_receiptIdentity(fieldEdit("xEdit32", 20)),
      m_registrationError(errorLabel("LabelBizNo", QStringLiteral("사업자번호 오류"))),
      m_subWorkplaceError(errorLabel("LabelSubNo", QStringLiteral("종사업장번호 오류"))) {
  setObjectName(QStringLiteral("TFormSLSaup"));
  setWindowTitle(QStringLiteral(" 사업자등록증"));
  m_receiptKind->setObjectName(QStringLiteral("ComboBox31"));
  m_receiptKind->addItems({kPersonal, kBusiness});
  // The filter must be in place before the dialog is shown, or the first focus change would go
  // unchecked.
  for (QObject* field : watchedFields()) field->installEventFilter(this);
  buildLayout();
  bindKey(this, Qt::Key_F12, [this] { saveRegistration(); });
}

// The fields go with the dialog's children, after this: none of their
// last events may reach the dialog.
TFormSLSaup::~TFormSLSaup() {
  for (QObject* field : watchedFields()) field->removeEventFilter(this);
}

// Used for installing and for removing the filter, so the two cannot differ. A field added here
// also needs its case in left() or eventFilter().
QList<QObject*> TFormSLSaup::watchedFields() const {
  return {m_registrationNo, m_subWorkplaceNo, m_mobile, m_receiptKind};
}

void TFormSLSaup::buildLayout() {
  auto* grid = new QGridLayout(m_group);
  int row = 0;
  // Puts one caption and field on the next grid row, so the order of the calls below is the order
  // on screen. The optional third widget holds the error label.
  const auto add = [&](const QString& caption, QWidget* field, QWidget* beside = nullptr) {
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(field, row, 1, Qt::AlignLeft);
    if (beside) grid->addWidget(beside, row, 2);
    ++row;
  };
  add(QStringLiteral("등록번호"), m_registrationNo, m_registrationError);
  add(QStringLiteral("종사업장번호"), m_subWorkplaceNo, m_subWorkplaceError);
  add(QStringLiteral("상    호"), m_tradeName);
  add(QStringLiteral("대표자명"), m_representative);
  add(QStringLiteral("주    소"), m_address1);
  // The second address line has no caption of its own.
  add(QString(), m_address2);
  add(QStringLiteral("업    태"), m_businessType);
  add(QStringLiteral("종    목"), m_businessItem);
  add(QStringLiteral("담당자명"), m_contact);
  add(QStringLiteral("휴 대 폰"), m_mobile);
  add(QStringLiteral("이 메 일"), m_email);
  add(QStringLiteral("발행구분"), m_receiptKind);
  add(QStringLiteral("신분확인"), m_receiptIdentity);
  grid->setColumnStretch(2, 1);

  auto* save = commandButton("AdvSmoothButtonSaveOK", QStringLiteral("자료저장[F12]"));
  auto* cancel = commandButton("AdvSmoothButtonCancel", QStringLiteral("저장취소[Esc]"));
  connect(save, &QPushButton::clicked, this, &TFormSLSaup::saveRegistration);
  // reject() also passes through done(), so cancelling keeps the dialog's place although it writes
  // no row.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_group);
  layout->addLayout(buttons);
  // The dialog takes the size its layout asks for and cannot be resized by hand, so showing or
  // hiding a widget could change its width.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Gives nullptr for an unknown name, and also for the receipt kind, which is a combo box.
TxEdit* TFormSLSaup::edit(const char* objectName) const { return findChild<TxEdit*>(QString::fromLatin1(objectName)); }

void TFormSLSaup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get further show events, for instance when it is restored after being minimised.
  // Opening again would overwrite what the user has typed with the stored values.
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] { open(); });
}

void TFormSLSaup::open() {
  setFormColor(this, xColor());
  m_registrationError->hide();
  m_subWorkplaceError->hide();
  // The owner fields are read here and not in the constructor, which is why the host can set them
  // after creating the dialog.
  const std::optional<BusinessRegistrationRow> stored =
      readBusinessRegistration(openerDataFolder(), OwnerNo, OwnerKind);
  if (stored) {
    m_group->setTitle(QStringLiteral(" 사업자정보 ( 수정 ) "));
    setTyped(*stored);
  } else {
    m_group->setTitle(QStringLiteral(" 사업자정보 ( 신규 ) "));
    // The fields without a proposal, such as both registration numbers and the business type, stay
    // empty.
    BusinessRegistrationRow proposal;
    proposal.tradeName = DefName.trimmed();
    proposal.representative = DefRep.trimmed();
    proposal.address1 = DefAddr1.trimmed();
    proposal.address2 = DefAddr2.trimmed();
    proposal.contact = DefContact.trimmed();
    proposal.mobile = DefMobile.trimmed();
    proposal.email = DefMail.trimmed();
    proposal.receiptKind = kPersonal;
    setTyped(proposal);
  }
  m_registrationNo->setFocus();
  xReadPosition(this, kBusinessRegistrationDialogFormKey, kBusinessRegistrationDialogDefaultTop, kBusinessRegistrationDialogDefaultLeft);
}

void TFormSLSaup::done(int result) {
  // A dialog that was not shown has no place worth keeping. A failure here is shown but its result
  // is ignored, so the dialog still closes.
  if (m_shown) runShowingFailure([this] { xWritePosition(this, kBusinessRegistrationDialogFormKey); });
  QDialog::done(result);
}

// The values are matched to the struct by position, so they must follow its declaration order,
// with the sub-workplace number last. All are strings: two swapped entries would compile and end
// up in each other's table fields.
BusinessRegistrationRow TFormSLSaup::typed() const {
  return {m_tradeName->text(),     m_representative->text(), m_address1->text(),           m_address2->text(),
          m_businessType->text(),  m_businessItem->text(),   m_registrationNo->text(),     m_contact->text(),
          m_mobile->text(),        m_email->text(),          m_receiptKind->currentText(), m_receiptIdentity->text(),
          m_subWorkplaceNo->text()};
}

void TFormSLSaup::setTyped(const BusinessRegistrationRow& row) {
  m_tradeName->setText(row.tradeName);
  m_representative->setText(row.representative);
  m_address1->setText(row.address1);
  m_address2->setText(row.address2);
  m_businessType->setText(row.businessType);
  m_businessItem->setText(row.businessItem);
  m_registrationNo->setText(row.registrationNo);
  m_subWorkplaceNo->setText(row.subWorkplaceNo);
  m_contact->setText(row.contact);
  m_mobile->setText(row.mobile);
  m_email->setText(row.email);
  // A kind stored by another program is shown as it is.
  const QString kind = row.receiptKind.trimmed();
  // Without the added entry the lookup below would give -1 and empty the box, and the next save
  // would overwrite the stored kind with nothing.
  if (!kind.isEmpty() && m_receiptKind->findText(kind) < 0) m_receiptKind->addItem(kind);
  // A blank kind falls back to the first entry, "개인".
  m_receiptKind->setCurrentIndex(kind.isEmpty() ? 0 : m_receiptKind->findText(kind));
  m_receiptIdentity->setText(row.receiptIdentity);
}

bool TFormSLSaup::eventFilter(QObject* watched, QEvent* event) {
  // The event is examined but not consumed, so the field still does its own work on losing the
  // focus.
  if (event->type() == QEvent::FocusOut) left(watched);
  // Enter in the combo box moves on to the next field. Returning true stops the key there, so it
  // does not travel up to the dialog and press a button.
  if (watched == m_receiptKind && isEnterPress(event)) {
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The checks of a field the focus leaves: they only warn, or tidy up.
void TFormSLSaup::left(QObject* field) {
  // The label follows the check both ways: once the number is corrected, leaving the field again
  // hides the warning.
  if (field == m_registrationNo) m_registrationError->setVisible(!xCheckBizNo(m_registrationNo->text()));
  if (field == m_subWorkplaceNo) m_subWorkplaceError->setVisible(!xCheckBizNo(m_subWorkplaceNo->text()));
  if (field == m_mobile) m_mobile->setText(xFormatPhone(m_mobile->text()));
}

bool TFormSLSaup::saveRegistration() {
  // A number typed and saved at once, without leaving its field, is stored
  // with its dashes all the same.
  left(m_mobile);
  // The edits are read inside the call, after the mobile number has been tidied. If the write
  // fails, the dialog stays open with everything typed still in place. The warning labels are not
  // consulted, so a number that fails its check is stored as well.
  if (!runShowingFailure([this] { writeBusinessRegistration(openerDataFolder(), OwnerNo, OwnerKind, typed()); }))
    return false;
  // Comes after the write has succeeded, so a host that sees Accepted can count on the row being
  // there.
  accept();
  return true;
}
