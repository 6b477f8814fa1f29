/*
 * Builds a five-tab settings dialog whose widgets are created once in the constructor and filled
 * from the settings file when the dialog is shown. Text boxes are registered with an accessor for
 * their field, so fill() and page() walk the same list in opposite directions, while radio groups,
 * check boxes and the form list are copied by hand in both. Saving collects page() into a fresh
 * settings object, writes it for CollectionMonth and closes only if that succeeded.
 * CollectionMonth must therefore be set before showing and stay the same until saving.
 */
#include "cms/billing/settings/bill_settings_dialog.h"

#include "foundation/widgets/save_cancel_layout.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kBillSettingsDialogPositionKey = QStringLiteral("SLCashBillSet");
constexpr int kBillSettingsDialogDefaultTop = 120;
constexpr int kBillSettingsDialogDefaultLeft = 220;

// The button of value among count buttons numbered from 1: the value's own
// when it is one of them, else the last.
int choiceOf(const QString& value, int count) {
  bool ok = false;
  const int n = value.toInt(&ok);
  // The size test turns away texts that toInt() accepts but that are not a single digit, such as
  // "03". With count 5, "3" gives 3, while "5", "0", "12" and an empty text all give 5. The result
  // is thus an id from 1 to count, and fill() relies on that when it dereferences the button.
  return ok && value.size() == 1 && n >= 1 && n < count ? n : count;
}

// The text field M of the settings, for edit().
template <QString CashBillSettings::*M>
QString& setting(CashBillSettings& s) {
  // With the member pointer as a template argument, each use is a plain function that fits the
  // std::function edit() takes. An element of an array field, such as MEMO[i], has no member
  // pointer of its own, so those callers pass a lambda instead.
  return s.*M;
}

}  // namespace

// Only builds the widgets: the tab functions set the member pointers and fill m_edits, and no
// radio button is checked until fill() runs.
TFormSLCashBillSet::TFormSLCashBillSet(QWidget* parent) : QDialog(parent), m_tabs(new QTabWidget) {
  setWindowTitle(QStringLiteral(" 환경설정"));
  m_tabs->addTab(cellTab(), QStringLiteral(" 1.수납관리 엑셀붙여넣기 "));
  m_tabs->addTab(reportTab(), QStringLiteral(" 2.보 고 서 "));
  m_tabs->addTab(arrearsTab(), QStringLiteral(" 3.미수금방식 "));
  m_tabs->addTab(slipTab(), QStringLiteral(" 4.고지서 출력 "));
  m_tabs->addTab(giroTab(), QStringLiteral(" 5.고지서 양식 "));

  layOutAboveSaveAndCancel(*this, m_tabs, [this] { SaveSettings(); }, QStringLiteral(" 저장[F12]"), QStringLiteral(" 취소[Esc]"));
}

QButtonGroup* TFormSLCashBillSet::choices(QLayout* layout, const QStringList& captions) {
  auto* group = new QButtonGroup(this);
  for (qsizetype i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions[i]);
    // Ids start at 1 so that a button's id is the digit kept in the settings. Without an explicit
    // id QButtonGroup would hand out negative ones.
    group->addButton(button, static_cast<int>(i + 1));
    layout->addWidget(button);
  }
  return group;
}

// Makes a text box and ties it to a field: fill() and page() then load and save it with no further
// code. With a mask the length is not used, since the mask itself bounds the text.
TxEdit* TFormSLCashBillSet::edit(std::function<QString&(CashBillSettings&)> field, int bytes, const QString& mask) {
  auto* box = new TxEdit;
  if (mask.isEmpty())
    box->setMaxLength(bytes);
  else
    box->setTextFormat(mask);
  m_edits.append({box, std::move(field)});
  return box;
}

QWidget* TFormSLCashBillSet::cellTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  // The order of the captions gives the stored value of CELL, so moving one changes what existing
  // files mean. A new caption also needs the count in fill() raised.
  m_cell = choices(layout, {QStringLiteral("1. 납부자번호, 납입액, 고객명 - 출금성공내역만"),
                            QStringLiteral("2. 납부자번호, 출금신청액, 고객명, 출금실패사유 - 출금실패내역만"),
                            QStringLiteral("3. 납부자번호, 고객명, 출금일, 출금금액, 출금상태, 은행명 - 출금 성공/실패 내역"),
                            QStringLiteral("4. 납부자번호, 고객명, 최종출금일, 납부총액 - 납부총액만 이력에 저장"),
                            QStringLiteral("5. 고객번호, 출금액")});
  layout->addSpacing(12);
  layout->addWidget(new QLabel(QStringLiteral("납기내금액 엑셀붙여넣기")));
  layout->addWidget(new QLabel(QStringLiteral("1. 관리번호, 납기내금액 - 나머지 셀은 무시됩니다.")));
  layout->addStretch();
  return tab;
}

QWidget* TFormSLCashBillSet::reportTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  m_report = choices(layout, {QStringLiteral("1. 보고서 양식 1"), QStringLiteral("2. 보고서 양식 2"),
                              QStringLiteral("3. 보고서 양식 3"), QStringLiteral("4. 보고서 양식 4")});
  auto* title = new QHBoxLayout;
  m_titleOk = new QCheckBox(QStringLiteral("보고서 제목을 지정합니다"));
  title->addWidget(m_titleOk);
  // The title text is a setting of its own: it is loaded and saved whether or not the box beside
  // it is ticked.
  title->addWidget(edit(setting<&CashBillSettings::RTITLE>, 40));
  layout->addLayout(title);
  m_noLine = new QCheckBox(QStringLiteral("자료와 자료 사이에 구분선을 넣지 않습니다"));
  layout->addWidget(m_noLine);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLCashBillSet::arrearsTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  m_arrears = choices(layout, {QStringLiteral("1. 약정 출금일이 지나지 않은 월납액은 미수금에 넣지 않습니다"),
                               QStringLiteral("2. 출금이 완료된 회원을 빼고 월납액을 모두 미수금에 넣습니다")});
  layout->addStretch();
  return tab;
}

QWidget* TFormSLCashBillSet::slipTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel(QStringLiteral("이 탭의 값은 화면에 보이는 수납월의 고지서에만 적용됩니다.")));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("사용월"), edit(setting<&CashBillSettings::PDATE>, 7, QStringLiteral("9999.99")));
  form->addRow(QStringLiteral("납기일"), edit(setting<&CashBillSettings::NDATE>, 10, QStringLiteral("9999.99.99")));
  form->addRow(QStringLiteral("품 명"), edit(setting<&CashBillSettings::GOOD>, 40));
  // The lambda captures i by value because it runs later, in fill() and page(), when the loop
  // variable is gone.
  for (int i = 0; i < 5; ++i)
    form->addRow(QStringLiteral("안내문%1").arg(i + 1), edit([i](CashBillSettings& s) -> QString& { return s.MEMO[i]; }, 80));
  layout->addLayout(form);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLCashBillSet::giroTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  auto* form = new QFormLayout;
  m_giroForm = new QComboBox;
  // The position in this list is what GFORM stores: "0" for the first item, "1" for the second.
  m_giroForm->addItems({QStringLiteral("고지서 양식 1 (WWPRT#B1)"), QStringLiteral("고지서 양식 2 (WWPRT#B2)")});
  form->addRow(QStringLiteral("고지서 양식"), m_giroForm);
  form->addRow(QStringLiteral("지로번호"), edit(setting<&CashBillSettings::NO>, 20));
  form->addRow(QStringLiteral("상 호"), edit(setting<&CashBillSettings::COMP>, 40));
  form->addRow(QStringLiteral("전화번호"), edit(setting<&CashBillSettings::TELE>, 20));
  for (int i = 0; i < 6; ++i)
    form->addRow(QStringLiteral("수납처%1").arg(i + 1), edit([i](CashBillSettings& s) -> QString& { return s.BANK[i]; }, 40));
  for (int i = 0; i < 3; ++i)
    form->addRow(QStringLiteral("주 소%1").arg(i + 1), edit([i](CashBillSettings& s) -> QString& { return s.ADDR[i]; }, 60));
  layout->addLayout(form);
  layout->addStretch();
  return tab;
}

// Loading runs before the base handler, so the boxes are filled by the time the dialog appears.
// After a failure the dialog is closed again through reject(), so that boxes that were not filled
// cannot be saved over the file.
void TFormSLCashBillSet::showEvent(QShowEvent* event) {
  const bool filled = runShowingFailure([this] {
    setFormColor(this, xColor());
    LoadSettings();
    xReadPosition(this, kBillSettingsDialogPositionKey, kBillSettingsDialogDefaultTop, kBillSettingsDialogDefaultLeft);
  });
  QDialog::showEvent(event);
  if (!filled) reject();
}

void TFormSLCashBillSet::LoadSettings() { fill(readCashBillSettings(CollectionMonth)); }

void TFormSLCashBillSet::fill(const CashBillSettings& settings) {
  // The accessors take a non-const reference because page() writes through them, so reading needs
  // a copy that can be modified.
  CashBillSettings values = settings;
  for (const auto& [box, field] : m_edits) box->setText(field(values));
  m_cell->button(choiceOf(settings.CELL, 5))->setChecked(true);
  m_report->button(choiceOf(settings.RFORM, 4))->setChecked(true);
  // Anything but "1" selects the second mode, so an empty or unknown value still leaves one button
  // checked.
  m_arrears->button(settings.MStat == u"1" ? 1 : 2)->setChecked(true);
  m_titleOk->setChecked(settings.RTITLEOK);
  m_noLine->setChecked(settings.RNOLINE);
  m_giroForm->setCurrentIndex(settings.GFORM == u"1" ? 1 : 0);
  m_tabs->setCurrentIndex(0);
}

// Needs fill() to have run: checkedId() is -1 for a group with no checked button, and that number
// would go into the settings as it is. A field without a widget keeps the default of
// CashBillSettings.
CashBillSettings TFormSLCashBillSet::page() const {
  CashBillSettings settings;
  for (const auto& [box, field] : m_edits) field(settings) = box->text();
  settings.CELL = QString::number(m_cell->checkedId());
  settings.RFORM = QString::number(m_report->checkedId());
  settings.MStat = QString::number(m_arrears->checkedId());
  settings.RTITLEOK = m_titleOk->isChecked();
  settings.RNOLINE = m_noLine->isChecked();
  settings.GFORM = QString::number(m_giroForm->currentIndex());
  return settings;
}

void TFormSLCashBillSet::SaveSettings() {
  // page() is read inside the guarded call, and done() runs only when the write went through.
  // After a failure the boxes keep their contents and the user can try again.
  if (runShowingFailure([this] { saveCashBillSettings(page(), CollectionMonth); })) done(QDialog::Accepted);
}

// QDialog's accept() and reject() both end here, so the position is kept on saving and on
// cancelling alike. A failure to write it is shown but does not stop the dialog from closing.
void TFormSLCashBillSet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kBillSettingsDialogPositionKey); });
  QDialog::done(result);
}

void TFormSLCashBillSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    SaveSettings();
    return;
  }
  // Keys other than F12 must reach the base class, which turns Esc into reject().
  QDialog::keyPressEvent(event);
}
