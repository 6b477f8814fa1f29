/*
 * Builds the settings dialog for tax invoices and statements and moves its values between the
 * controls and a TaxSettingsPage. The tab builders make the tick boxes and nearly all edits
 * through check() and edit(), which pair a control with a TSGSet member; fill() and page() walk
 * those pairs in opposite directions and handle the lists, radio buttons and second phone box by
 * hand. Showing the dialog reads the page into m_opened and fills the controls from it. Saving
 * hands the current page and m_opened to saveTaxSettingsPage, so a showing has to come before a
 * save.
 */
#include "tax/invoices/tax_settings_dialog.h"


#include "foundation/widgets/save_cancel_layout.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "tax/identity/office_identity.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SGSet");
constexpr int kDefaultTop = 190;
constexpr int kDefaultLeft = 280;
const QString kBizNoError = QStringLiteral("사업자등록번호에 오류가 있습니다");
const QString kBizNoMask = QStringLiteral("999-99-99999");

// The layout makes the new box the parent of the widgets, and the stretch at the end keeps them
// together at the left. The zero margins let the row line up with widgets added straight to a tab.
QWidget* row(std::initializer_list<QWidget*> widgets) {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) layout->addWidget(widget);
  layout->addStretch();
  return box;
}

// A choice list's position from its stored number: none outside 1..count.
int listPosition(const QString& value, int count) {
  // The stored number counts from 1 and a list from 0: with five entries "3" gives 2 and "5" gives
  // 4, while "0" or "6" gives -1, which Qt takes as no entry chosen.
  const int number = xToInt(value);
  return number >= 1 && number <= count ? number - 1 : -1;
}

}  // namespace

// The lists, radio buttons and second phone box are created here because the tab builders called
// below use them at once. They have no parent yet and get one from the layouts they are put in;
// the button group is no widget, so it takes the dialog as its parent.
TFormSLTaxSet::TFormSLTaxSet(QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget),
      m_taxForm(new QComboBox),
      m_statementForm(new QComboBox),
      m_details(new QRadioButton(QStringLiteral("세부내역으로 인쇄"))),
      m_summary(new QRadioButton(QStringLiteral("..외 몇건으로 인쇄"))),
      m_misMode(new QButtonGroup(this)),
      m_tel2(new TxEdit) {
  setWindowTitle(QStringLiteral(" 세금계산서/거래명세서 환경설정"));
  setWindowFlag(Qt::Tool);
  m_tabs->addTab(taxInvoiceTab(), QStringLiteral(" 1.세금계산서 관련 "));
  m_tabs->addTab(statementTab(), QStringLiteral(" 2.거래명세서 관련 "));
  m_tabs->addTab(commonTab(), QStringLiteral(" 3.공통사항 "));
  m_tabs->addTab(supplierTab(), QStringLiteral(" 4.공급자정보 "));

  layOutAboveSaveAndCancel(*this, m_tabs, [this] { save(); });
}

// Registering the box with its field is what makes fill() and page() carry the value; a tick box
// made without this method would be neither set from the settings nor saved.
QCheckBox* TFormSLTaxSet::check(const QString& caption, QString TSGSet::* field) {
  auto* box = new QCheckBox(caption);
  m_checks.append({box, field});
  return box;
}

// An empty mask leaves the box without a text format. The pair added to m_edits makes fill() write
// the field into the box and page() read it back, with no trimming or checking here.
TxEdit* TFormSLTaxSet::edit(int bytes, QString TSGSet::* field, const QString& mask) {
  auto* box = new TxEdit;
  if (!mask.isEmpty()) box->setTextFormat(mask);
  box->setMaxLength(bytes);
  m_edits.append({box, field});
  return box;
}

// Length 12 fits a number in the form of kBizNoMask, ten digits and two hyphens. The filter brings
// the box's focus events to eventFilter(), which finds the label through m_bizNos. The caller
// creates the label and also has to place it.
TxEdit* TFormSLTaxSet::bizNoEdit(QString TSGSet::* field, QLabel* error, const QString& mask) {
  TxEdit* box = edit(12, field, mask);
  error->setStyleSheet(QStringLiteral("color: red"));
  box->installEventFilter(this);
  m_bizNos.append({box, error});
  return box;
}

QWidget* TFormSLTaxSet::taxInvoiceTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  m_taxForm->setObjectName(QStringLiteral("ComboSForm"));
  // The order is part of the stored data: SGS_SFORM holds the position counted from 1, so the
  // third entry is saved as "3". An entry inserted in the middle would give numbers already stored
  // another meaning.
  m_taxForm->addItems({QStringLiteral("1.자사제공 A4 폼용지"), QStringLiteral("2.자사제공 연속전산용지(2P)"),
                       QStringLiteral("3.타사제공 전산용지(낱장, A4, 183mmx133mm)"),
                       QStringLiteral("4.타사제공 전산용지(낱장, A4, 182mmx128mm)"),
                       QStringLiteral("5.퀵레포트 A4 빈용지에 출력 ")});
  layout->addWidget(new QLabel(QStringLiteral("1. 세금계산서에 사용할 양식을 선택하세요")));
  layout->addWidget(m_taxForm);
  layout->addWidget(row({check(QStringLiteral("2. 세금계산서 하단 여백에 다음과 같이 인쇄합니다"), &TSGSet::SGS_SLINEOK),
                         edit(60, &TSGSet::SGS_SLINE)}));
  layout->addWidget(check(QStringLiteral("3. 품목+규격을 품목에 인쇄합니다"), &TSGSet::SGS_DANOK));
  layout->addWidget(check(QStringLiteral("4. 문서번호를 인쇄하지 않습니다"), &TSGSet::SGS_SEQOK));
  layout->addWidget(check(QStringLiteral("5. 빈칸에 '이하여백'이라고 추가로 인쇄합니다"), &TSGSet::SGS_SSPCOK));
  layout->addWidget(new QLabel(QStringLiteral("6. 품목이 여러개인 경우 다음과 같이 인쇄합니다")));
  // These two buttons need no group: row() puts them under one parent, and Qt lets only one radio
  // button of a parent be checked at a time. In separate rows they would no longer exclude each
  // other.
  layout->addWidget(row({m_details, m_summary}));
  layout->addStretch();
  return tab;
}

QWidget* TFormSLTaxSet::statementTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  m_statementForm->setObjectName(QStringLiteral("ComboGForm"));
  // As with the tax form, SGS_GFORM is the position in this list plus one, so a new entry belongs
  // at the end.
  m_statementForm->addItems({QStringLiteral("1.자사제공 A4 표준양식(폼지)"), QStringLiteral("2.자사제공 연속전산용지(2P)"),
                             QStringLiteral("3.표준양식 빈용지( A4 )위에 2장 인쇄"),
                             QStringLiteral("4.표준양식 빈용지( A4 )위에 1장 인쇄")});
  layout->addWidget(new QLabel(QStringLiteral("1. 거래명세서에 사용할 양식을 선택하세요")));
  layout->addWidget(m_statementForm);
  layout->addWidget(row({check(QStringLiteral("2. 거래명세서 하단 여백에 다음과 같이 인쇄합니다"), &TSGSet::SGS_GLINEOK),
                         edit(60, &TSGSet::SGS_GLINE)}));
  layout->addWidget(check(QStringLiteral("3. 거래일자를 품명규격자리에 추가로 인쇄합니다"), &TSGSet::SGS_GDATE));
  layout->addWidget(check(QStringLiteral("4. 빈칸에 '이하여백'이라고 추가로 인쇄합니다"), &TSGSet::SGS_GSPCOK));
  layout->addWidget(check(QStringLiteral("5. 품명과 규격을 바짝 붙여서 인쇄합니다"), &TSGSet::SGS_GTrmOK));
  auto* misModes = new QGroupBox(QStringLiteral("6. 이전미수와 결제잔액을 거래명세서에 다음과 같이 인쇄합니다 "));
  auto* misLayout = new QVBoxLayout(misModes);
  const QStringList captions = {QStringLiteral("이전미수와 결제잔액을 인쇄하지 않습니다"),
                                QStringLiteral("공급가 밑의 여백에 이전미수와 결제잔액을 추가로 인쇄합니다"),
                                QStringLiteral("공급가 밑의 여백에 이전미수(결제잔액)를 인쇄합니다")};
  for (int i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions[i]);
    // The id is the value stored in SGS_GMISMODE, "0" to "2" in the order of the captions, so
    // moving a caption changes what a saved number means.
    m_misMode->addButton(button, i);
    misLayout->addWidget(button);
  }
  layout->addWidget(misModes);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLTaxSet::commonTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(check(QStringLiteral("1. 품목입력을 한글로 합니다"), &TSGSet::SGS_HANName));
  layout->addWidget(check(QStringLiteral("2. 규격입력을 한글로 합니다"), &TSGSet::SGS_HANSpec));
  layout->addWidget(check(QStringLiteral("3. 단가, 수량이 0이면 공백으로 합니다"), &TSGSet::SGS_ZEROHIDE));
  layout->addWidget(check(QStringLiteral("4. 단가, 수량을 무조건 인쇄하지 않습니다"), &TSGSet::SGS_NODANS));
  layout->addWidget(check(QStringLiteral("5. 공급가액, 세액이 0이면 공백으로 합니다"), &TSGSet::SGS_ZEROBUGA));
  TxEdit* rate = edit(2, &TSGSet::SGS_BUGAPER, QStringLiteral("99"));
  rate->setObjectName(QStringLiteral("xEditBugaPer"));
  layout->addWidget(row({check(QStringLiteral("6. 부가세 기능을 사용하며 부가세는"), &TSGSet::SGS_BUGAOK), rate,
                         new QLabel(QStringLiteral("% 입니다"))}));
  layout->addWidget(check(QStringLiteral("7. 저장된 문서번호를 변경하지 못하게 합니다"), &TSGSet::SGS_ChangeNo));
  auto* prices = new QGroupBox(QStringLiteral("8. 단가 인쇄방법을 선택하세요"));
  auto* priceLayout = new QVBoxLayout(prices);
  priceLayout->addWidget(check(QStringLiteral("a. 단가 = ( 공급가액 / 수량 ) 공식으로 출력합니다"), &TSGSet::SGS_ORGDAN));
  priceLayout->addWidget(
      check(QStringLiteral("b. 단가 = ( 공급가액 + 세액 ) / 수량  공식으로 출력합니다"), &TSGSet::SGS_NEWDAN));
  layout->addWidget(prices);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLTaxSet::supplierTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel(QStringLiteral("세금계산서/거래명세서에 인쇄할 공급자정보를 입력하세요 ")));
  auto* form = new QFormLayout;
  // Both labels are made first because bizNoEdit() styles them and remembers them beside their
  // boxes.
  auto* noError = new QLabel(kBizNoError);
  auto* jongError = new QLabel(kBizNoError);
  TxEdit* number = bizNoEdit(&TSGSet::SGS_FRNO, noError, kBizNoMask);
  number->setObjectName(QStringLiteral("xEditFrNo"));
  noError->setObjectName(QStringLiteral("LabelFrNoError"));
  form->addRow(QStringLiteral("등록번호"), row({number, noError}));
  // The 종사업장 number is kept as typed: four digits ("0002") as the e-tax
  // service knows it, or a number in the registration number's form. A
  // registration-number mask would show "0002" as "000-  -" and save that.
  m_branchNo = bizNoEdit(&TSGSet::SGS_FRNOJONG, jongError, QString());
  m_branchNo->setObjectName(QStringLiteral("xEditFrNoJong"));
  jongError->setObjectName(QStringLiteral("LabelFrNoJongError"));
  form->addRow(QStringLiteral("종사업장"), row({m_branchNo, jongError}));
  TxEdit* company = edit(24, &TSGSet::SGS_FRCOMP);
  company->setObjectName(QStringLiteral("xEditFrComp"));
  form->addRow(QStringLiteral("업 체 명"), company);
  form->addRow(QStringLiteral("대표자명"), edit(10, &TSGSet::SGS_FRNAME));
  form->addRow(QStringLiteral("사업장주소1"), edit(32, &TSGSet::SGS_FRADDR1));
  form->addRow(QStringLiteral("주소2"), edit(32, &TSGSet::SGS_FRADDR2));
  form->addRow(QStringLiteral("업    태"), edit(40, &TSGSet::SGS_FRUP));
  form->addRow(QStringLiteral("종    목"), edit(40, &TSGSet::SGS_FRJONG));
  // This box stays out of m_edits because SGS_FRTEL2 belongs to TaxSettingsPage itself, where a
  // TSGSet member pointer cannot reach it. fill() and page() copy it on lines of their own.
  m_tel2->setMaxLength(14);
  form->addRow(QStringLiteral("전화번호"), row({edit(14, &TSGSet::SGS_FRTEL1), m_tel2}));
  form->addRow(QStringLiteral("담당자명"), edit(30, &TSGSet::SGS_FRCONTACT));
  form->addRow(QStringLiteral("휴 대 폰"), edit(20, &TSGSet::SGS_FRMOBILE));
  TxEdit* email = edit(40, &TSGSet::SGS_FREMAIL);
  email->setObjectName(QStringLiteral("xEditFrEmail"));
  form->addRow(QStringLiteral("이 메 일"), email);
  layout->addLayout(form);
  layout->addWidget(
      new QLabel(QStringLiteral("공급자정보는 자료폴더에 저장되어 모든 PC가 함께 쓰며, 전자세금계산서의\n"
                                "2.전자세금계산서 로그인 및 회원가입의 회원정보와 같은 정보입니다.")));
  layout->addStretch();
  return tab;
}

void TFormSLTaxSet::showEvent(QShowEvent* event) {
  // The page is kept in m_opened before the controls are filled, since save() needs the values as
  // they were read. A failure in one step skips the rest and leaves filled false.
  const bool filled = runShowingFailure([this] {
    setFormColor(this, xColor());
    m_opened = readTaxSettingsPage();
    fill(m_opened);
    xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  });
  QDialog::showEvent(event);
  // The base class handles the event first; only then is a dialog that could not be filled closed,
  // through done() with result 0.
  if (!filled) reject();
}

void TFormSLTaxSet::fill(const TaxSettingsPage& page) {
  // Only an exact "Y" ticks a box; an empty or other value clears it, and page() then gives "N"
  // for it.
  for (const auto& [box, field] : m_checks) box->setChecked(page.set.*field == u"Y");
  for (const auto& [box, field] : m_edits) box->setText(page.set.*field);
  // Numbers just read are not judged yet: the warnings stay hidden until a box loses the focus or
  // save() runs.
  for (const auto& [box, error] : m_bizNos) error->hide();
  m_tel2->setText(page.SGS_FRTEL2);
  m_taxForm->setCurrentIndex(listPosition(page.set.SGS_SFORM, m_taxForm->count()));
  m_statementForm->setCurrentIndex(listPosition(page.set.SGS_GFORM, m_statementForm->count()));
  // An exclusive group does not let its checked button be cleared, so a mode from an earlier
  // showing would stay when the stored value matches no id. With exclusivity off each button
  // follows its own comparison: "1" checks the second and clears the others, and an empty value
  // clears all three.
  m_misMode->setExclusive(false);
  for (QAbstractButton* button : m_misMode->buttons())
    button->setChecked(QString::number(m_misMode->id(button)) == page.set.SGS_GMISMODE);
  m_misMode->setExclusive(true);
  (page.set.SGS_DETOK == u"Y" ? m_details : m_summary)->setChecked(true);
  m_tabs->setCurrentIndex(0);
}

// Reads the controls only and leaves m_opened alone. Fields that no control stands for keep what a
// new TaxSettingsPage holds.
TaxSettingsPage TFormSLTaxSet::page() const {
  TaxSettingsPage page;
  for (const auto& [box, field] : m_checks) page.set.*field = box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
  for (const auto& [box, field] : m_edits) page.set.*field = box->text();
  page.SGS_FRTEL2 = m_tel2->text();
  // With no entry chosen currentIndex() is -1, so "0" is stored, and listPosition() turns that
  // back into no choice at the next reading.
  page.set.SGS_SFORM = QString::number(m_taxForm->currentIndex() + 1);
  page.set.SGS_GFORM = QString::number(m_statementForm->currentIndex() + 1);
  const int misMode = m_misMode->checkedId();
  // checkedId() is -1 while no button is checked; the empty text given then matches no id in
  // fill(), so the group comes up unchecked again.
  page.set.SGS_GMISMODE = misMode < 0 ? QString() : QString::number(misMode);
  page.set.SGS_DETOK = m_details->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
  return page;
}

// A supplier field the user changed that another PC changed too since the
// dialog opened is written over only when the user says so; the fields the
// user left keep what the other PC wrote.
void TFormSLTaxSet::save() {
  // A number the save refuses stands marked where it was typed.
  for (const auto& [box, error] : m_bizNos) markBizNo(box, error);
  // Stays false when the saving fails or ends in a result other than Saved; the dialog then stays
  // open with what the user typed.
  bool saved = false;
  runShowingFailure([&] {
    const auto ask = [](const QList<IdentityChange>& clashes) {
      return xAsk(identityChangeQuestion(clashes, QStringLiteral("이 화면에서 고친 값으로 바꾸어 저장할까요?\n"
                                                                 "(아니오: 저장하지 않습니다. 창을 다시 열면 바뀐 값이 보입니다)")));
    };
    // Passing the page as opened beside the current one lets the save tell the fields changed here
    // from those left alone.
    saved = saveTaxSettingsPage(page(), m_opened, ask) == IdentitySave::Saved;
  });
  if (saved) done(1);
}

// Also reached from reject(), so the position is stored on a cancel too. A failure to store it is
// shown but does not keep the dialog open, as the base call stands outside the guarded part.
void TFormSLTaxSet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kPositionKey); });
  QDialog::done(result);
}

// F12 goes no further after the save; other keys pass to QDialog, where Esc leads to reject().
void TFormSLTaxSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Watches without consuming: the number is checked as its box loses the focus, and the base
// class's answer is returned, so the edit still gets the event for its own work.
bool TFormSLTaxSet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    for (const auto& [box, error] : m_bizNos)
      if (box == watched) markBizNo(box, error);
  return QDialog::eventFilter(watched, event);
}

void TFormSLTaxSet::markBizNo(TxEdit* box, QLabel* error) {
  // The label is set either way, so it disappears again once the number is corrected. A branch
  // number such as "0002" is accepted only in m_branchNo; in the other box the text has to pass
  // xCheckBizNo.
  error->setVisible(!xCheckBizNo(box->text()) && !(box == m_branchNo && isBranchNumber(box->text())));
}
