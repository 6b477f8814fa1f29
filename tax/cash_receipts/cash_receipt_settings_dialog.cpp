/*
 * Builds the settings dialog and moves values between its controls and ECashSettings. While the
 * tabs are built, the edit and choice helpers record each control with the field it stands for;
 * fill and settings then walk those records in opposite directions. The form box and the printer
 * check box are not recorded and are converted by hand in both. Each showing loads from the file,
 * while saving and test printing write the controls' present values back. Every step that can fail
 * on a file runs inside runShowingFailure, whose result decides whether the dialog goes on.
 */
#include "tax/cash_receipts/cash_receipt_settings_dialog.h"

#include "foundation/widgets/save_cancel_layout.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/print/template_editor.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "tax/cash_receipts/cash_receipt_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCashReceiptSettingsDialogPositionKey = QStringLiteral("SLECashSet");
const QString kReceiptTemplate = QStringLiteral("SLPRT#56.TXT");

// The margins are zero so that a row lines up with widgets placed directly in the tab, and the
// stretch at the end keeps its widgets at their own width on the left. The widgets become children
// of the returned box, which owns them.
QWidget* cashReceiptSettingsDialogRow(std::initializer_list<QWidget*> widgets) {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) layout->addWidget(widget);
  layout->addStretch();
  return box;
}

// Gives 31 entries, "LPT1" and "COM1" to "COM30". These texts are stored in the file as they
// stand, so rewording one would orphan saved settings.
QStringList ports() {
  QStringList items{QStringLiteral("LPT1")};
  for (int n = 1; n <= 30; ++n) items.append(QStringLiteral("COM%1").arg(n));
  return items;
}

}  // namespace

TFormSLECashSet::TFormSLECashSet(QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget),
      m_form(new QComboBox),
      m_receiptPrinter(new QCheckBox(QStringLiteral("일반 프린터 대신에 영수증 프린터를 직접 설정합니다"))),
      m_bizNoError(new QLabel(kBizNoError)) {
  setWindowTitle(QStringLiteral(" 현금영수증 환경설정"));
  setWindowFlag(Qt::Tool);
  // Building the tabs also fills m_edits and m_choices and sets m_bizNo, so both must be built
  // before the dialog is shown or its settings are read.
  m_tabs->addTab(receiptTab(), QStringLiteral(" 1.현금영수증 관련 "));
  m_tabs->addTab(issuerTab(), QStringLiteral(" 2.발급자정보 "));

  layOutAboveSaveAndCancel(*this, m_tabs, [this] { save(); });
}

// Creating a box here is what makes it load and save. The name is optional and only sets the
// object name; boxes without one work the same.
TxEdit* TFormSLECashSet::edit(int bytes, QString ECashSettings::* field, const char* name) {
  auto* box = new TxEdit;
  box->setMaxLength(bytes);
  if (name) box->setObjectName(QString::fromLatin1(name));
  m_edits.append({box, field});
  return box;
}

// The chosen item's text is stored, not its index, so items can be reordered freely but not
// reworded.
QComboBox* TFormSLECashSet::choice(const QStringList& items, QString ECashSettings::* field, const char* name) {
  auto* box = new QComboBox;
  box->addItems(items);
  box->setObjectName(QString::fromLatin1(name));
  m_choices.append({box, field});
  return box;
}

QWidget* TFormSLECashSet::receiptTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  m_form->setObjectName(QStringLiteral("ComboCForm"));
  // The position in this box is what CFORM holds, counted from 1, so further forms belong at the
  // end.
  m_form->addItem(QStringLiteral("1.자사제공 A4 표준양식"));
  auto* changeForm = commandButton(QStringLiteral("BitBtnForm"), QStringLiteral("양식변경"), nullptr);
  changeForm->setToolTip(QStringLiteral("양식을 사용자 임의로 변경합니다"));
  connect(changeForm, &QPushButton::clicked, this, &TFormSLECashSet::changeTemplate);
  layout->addWidget(new QLabel(QStringLiteral("1. 현금영수증에 사용할 양식을 선택하세요")));
  layout->addWidget(cashReceiptSettingsDialogRow({m_form, changeForm}));

  m_receiptPrinter->setObjectName(QStringLiteral("CheckBoxPR1ON"));
  m_receiptPrinter->setToolTip(QStringLiteral("프린터 드라이버를 설치하여 사용하는 경우에는 체크하지 마세요"));
  layout->addWidget(m_receiptPrinter);
  auto* printer = new QFormLayout;
  printer->addRow(QStringLiteral("모 델 명"),
                  choice({QStringLiteral("사용안함"), QStringLiteral("SRP350"), QStringLiteral("STP131"),
                          QStringLiteral("HS-P01")},
                         &ECashSettings::P1Name, "ComboP1Name"));
  printer->addRow(QStringLiteral("포트번호"), choice(ports(), &ECashSettings::P1Port, "ComboP1Port"));
  printer->addRow(QStringLiteral("통신속도"),
                  choice({"1200", "2400", "4800", "9600", "14400", "19200", "38400"}, &ECashSettings::P1Baud,
                         "ComboP1Baud"));
  layout->addLayout(printer);
  auto* sheet = commandButton(QStringLiteral("BitBtnTest"), QStringLiteral("시험인쇄"), nullptr);
  sheet->setToolTip(QStringLiteral("프린터 설정이 제대로 되었는지 시험인쇄를 합니다"));
  connect(sheet, &QPushButton::clicked, this, [this] { testPrint(); });
  layout->addWidget(cashReceiptSettingsDialogRow({sheet}));
  // The state of the item box is not stored.
  layout->addWidget(cashReceiptSettingsDialogRow({new QCheckBox(QStringLiteral("2. 품목을 다음과 같이 합니다")),
                         edit(20, &ECashSettings::CPUM, "xEditCPUM")}));
  layout->addStretch();
  return tab;
}

QWidget* TFormSLECashSet::issuerTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel(QStringLiteral("현금영수증에 인쇄할 발급자정보를 입력하세요 ")));
  auto* form = new QFormLayout;
  // The limit of 12 fits the format exactly: 3 + 2 + 5 digits and two dashes.
  m_bizNo = edit(12, &ECashSettings::FRNO, "xEditFrNo");
  m_bizNo->setTextFormat(QStringLiteral("999-99-99999"));
  // The filter lets the dialog notice when the focus leaves this box; see eventFilter.
  m_bizNo->installEventFilter(this);
  m_bizNoError->setObjectName(QStringLiteral("LabelFrNoError"));
  m_bizNoError->setStyleSheet(QStringLiteral("color: red"));
  form->addRow(QStringLiteral("등록번호"), cashReceiptSettingsDialogRow({m_bizNo, m_bizNoError}));
  form->addRow(QStringLiteral("업 체 명"), edit(24, &ECashSettings::FRCOMP, "xEditFrComp"));
  form->addRow(QStringLiteral("대표자명"), edit(10, &ECashSettings::FRNAME));
  form->addRow(QStringLiteral("사업장주소1"), edit(32, &ECashSettings::FRADDR1));
  form->addRow(QStringLiteral("주소2"), edit(32, &ECashSettings::FRADDR2));
  form->addRow(QStringLiteral("업    태"), edit(40, &ECashSettings::FRUP));
  form->addRow(QStringLiteral("종    목"), edit(40, &ECashSettings::FRJONG));
  form->addRow(QStringLiteral("전화번호"), cashReceiptSettingsDialogRow({edit(14, &ECashSettings::FRTEL1), edit(14, &ECashSettings::FRTEL2)}));
  layout->addLayout(form);
  layout->addStretch();
  return tab;
}

// Values are loaded at each showing, not in the constructor, so edits dropped by a cancel do not
// reappear when the same dialog is shown again.
void TFormSLECashSet::showEvent(QShowEvent* event) {
  const bool filled = runShowingFailure([this] {
    setFormColor(this, xColor());
    fill(readECashSettings());
    xReadPosition(this, kCashReceiptSettingsDialogPositionKey, 190, 280);
  });
  QDialog::showEvent(event);
  // The dialog is closed only after the base class has handled the event. Staying open with
  // unloaded controls would let a save overwrite the file with them.
  if (!filled) reject();
}

void TFormSLECashSet::fill(const ECashSettings& settings) {
  // CFORM counts from 1 and the box from 0: "1" selects index 0, while "0" or a number past the
  // last form selects nothing.
  const int form = xToInt(settings.CFORM) - 1;
  m_form->setCurrentIndex(form >= 0 && form < m_form->count() ? form : -1);
  m_receiptPrinter->setChecked(settings.PR1ON == u"Y");
  // findText wants an exact match, case included; a stored text that is not in the list leaves the
  // box with no choice.
  for (const auto& [box, field] : m_choices) box->setCurrentIndex(box->findText(settings.*field));
  for (const auto& [box, field] : m_edits) box->setText(settings.*field);
  // The warning belongs to the last check of the number, so it is cleared for the freshly loaded
  // one.
  m_bizNoError->hide();
  m_tabs->setCurrentIndex(0);
}

ECashSettings TFormSLECashSet::settings() const {
  ECashSettings settings;
  // The reverse of fill: index 0 becomes "1", and no selection (-1) becomes "0".
  settings.CFORM = QString::number(m_form->currentIndex() + 1);
  settings.PR1ON = m_receiptPrinter->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
  for (const auto& [box, field] : m_choices) settings.*field = box->currentText();
  for (const auto& [box, field] : m_edits) settings.*field = box->text();
  return settings;
}

void TFormSLECashSet::save() {
  // The dialog closes only when the write succeeded; after a failure it stays open with the
  // entries intact.
  if (runShowingFailure([this] { saveECashSettings(settings()); })) accept();
}

void TFormSLECashSet::testPrint() {
  runShowingFailure([this] {
    // Saved first because printing takes its settings from the file, not from these controls. If
    // saving fails, nothing is printed. A later cancel does not take back what was saved here.
    saveECashSettings(settings());
    TFormSLECashPrint printing;
    printing.TestPrint();
  });
}

void TFormSLECashSet::changeTemplate() {
  QString path;
  // A failure leaves path empty, just as a missing template does, so in both cases no editor
  // opens.
  runShowingFailure([&] { path = xEditablePrintFormFile(kReceiptTemplate); });
  if (!path.isEmpty()) xOpenTemplateEditor(path);
}

// Accepting and rejecting both end here, so the window's place is kept after a cancel too. A
// failure to store it is shown but does not stop the closing.
void TFormSLECashSet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kCashReceiptSettingsDialogPositionKey); });
  QDialog::done(result);
}

void TFormSLECashSet::keyPressEvent(QKeyEvent* event) {
  // F12 is handled and goes no further; other keys go to QDialog, which is what makes Esc cancel.
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFormSLECashSet::eventFilter(QObject* watched, QEvent* event) {
  // The check only shows or hides the warning. The event itself is passed on, so the box still
  // handles losing the focus as usual.
  if (watched == m_bizNo && event->type() == QEvent::FocusOut) m_bizNoError->setVisible(!xCheckBizNo(m_bizNo->text()));
  return QDialog::eventFilter(watched, event);
}
