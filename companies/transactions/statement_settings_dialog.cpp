/*
 * Lets the user choose the statement's template and closing line, and keeps both in the statement
 * settings. Showing the dialog loads the stored settings into the widgets, and Save writes the
 * widgets back and closes if that succeeded. ChangeTemplate works on the template selected in the
 * box at that moment, saved or not. The box's index is itself the form number, shared by loading,
 * saving and the template name. Closing by either button passes through done, which records the
 * window's place.
 */
#include "companies/transactions/statement_settings_dialog.h"

#include "companies/transactions/transaction_settings.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/print/template_editor.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kStatementSettingsDialogPositionKey = QStringLiteral("SLLSTSET");
constexpr int kStatementSettingsDialogDefaultTop = 120;
constexpr int kStatementSettingsDialogDefaultLeft = 100;
constexpr int kClosingLineWidth = 80;

}  // namespace

TFormSLLstSet::TFormSLLstSet(QWidget* parent)
    : QDialog(parent),
      ComboBoxRForm(new QComboBox),
      CheckBoxGLineOK(new QCheckBox(QStringLiteral("2. 거래내역서 하단에 다음과 같이 인쇄합니다"))),
      xEditGLine(newTxEdit(nullptr, kClosingLineWidth)) {
  setWindowTitle(QStringLiteral(" 환경설정"));
  ComboBoxRForm->setObjectName(QStringLiteral("ComboBoxRForm"));
  // The position in this list is the form number that is stored and given to
  // statementTemplateName, so inserting or reordering entries would make saved settings point to a
  // different template.
  ComboBoxRForm->addItems({QStringLiteral("0. A4 빈용지 - 부가세포함    "), QStringLiteral("1. A4 빈용지 - 부가세제외"),
                           QStringLiteral("2. A4 빈용지 - 비고사항 길이 20자 부가세포함"),
                           QStringLiteral("3. A4 빈용지 - 거래내용 30자,비고사항20자 부가세포함"),
                           QStringLiteral("4. A4 빈용지 - 거래내용 40자.비고사항뒤에짧게")});
  ComboBoxRForm->setMaxVisibleItems(20);
  xEditGLine->setObjectName(QStringLiteral("xEditGLine"));
  xEditGLine->setMinimumWidth(360);

  auto* change = commandButton(QStringLiteral("SpeedButtonChangeG"), QStringLiteral("양식변경"), nullptr);
  change->setToolTip(QStringLiteral("양식을 사용자 임의로 변경합니다"));
  connect(change, &QPushButton::clicked, this, &TFormSLLstSet::ChangeTemplate);

  auto* group = new QGroupBox(QStringLiteral(" 양식을 다음과 같이 설정합니다. "));
  auto* form = new QVBoxLayout(group);
  form->addWidget(new QLabel(QStringLiteral("1. 거래내역서에 사용할 양식을 선택하세요.")));
  auto* formRow = new QHBoxLayout;
  formRow->addWidget(ComboBoxRForm, 1);
  formRow->addWidget(change);
  form->addLayout(formRow);
  form->addWidget(CheckBoxGLineOK);
  form->addWidget(xEditGLine);

  auto* save = commandButton(QStringLiteral("BitBtnSave"), QStringLiteral("저장[F12]"), nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), nullptr);
  connect(save, &QPushButton::clicked, this, &TFormSLLstSet::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);

  // The widgets were made without a parent; installing this layout makes them children of the
  // dialog, directly or through the group box, so they are freed with it.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // placed, never resized
}

void TFormSLLstSet::showEvent(QShowEvent* event) {
  // Loading on show, not in the constructor, drops edits left over from an earlier showing that
  // was cancelled.
  runShowingFailure([this] {
    const StatementSettings settings = readStatementSettings();
    // A stored number outside the list selects nothing: with five entries, 7 gives index -1, and
    // ChangeTemplate then returns at once.
    ComboBoxRForm->setCurrentIndex(settings.form >= 0 && settings.form < ComboBoxRForm->count() ? settings.form : -1);
    xEditGLine->setText(settings.closingLine);
    CheckBoxGLineOK->setChecked(settings.closingLineOn);
  });
  // Runs apart from the settings above, so a failure to read them does not keep the window from
  // getting its colour and place.
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kStatementSettingsDialogPositionKey, kStatementSettingsDialogDefaultTop, kStatementSettingsDialogDefaultLeft);
  });
  QDialog::showEvent(event);
}

void TFormSLLstSet::ChangeTemplate() {
  const int form = ComboBoxRForm->currentIndex();
  if (form < 0) return;
  // The data folder's own copy, made from the program's template first.
  QString path;
  // If making or finding the copy fails, path stays empty and the editor is not opened.
  runShowingFailure([&] { path = xEditablePrintFormFile(statementTemplateName(form) + QStringLiteral(".txt")); });
  if (!path.isEmpty()) xOpenTemplateEditor(path);
}

void TFormSLLstSet::Save() {
  // A failed write leaves the dialog open with the user's entries still in it, so saving can be
  // tried again.
  const bool written = runShowingFailure([this] {
    writeStatementSettings({.form = ComboBoxRForm->currentIndex(),
                            .closingLineOn = CheckBoxGLineOK->isChecked(),
                            .closingLine = xEditGLine->text()});
  });
  if (written) accept();
}

void TFormSLLstSet::keyPressEvent(QKeyEvent* event) {
  // F12 is taken here and not passed on. Other keys go to QDialog, whose handling of Esc rejects
  // the dialog and so closes it without saving.
  if (event->key() == Qt::Key_F12) {
    Save();
    return;
  }
  QDialog::keyPressEvent(event);
}

// accept and reject both end here, so the place is kept after a save and after a cancel. It is
// written before the base class hides the window, and a failure to write it is shown without
// stopping the close.
void TFormSLLstSet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kStatementSettingsDialogPositionKey); });
  QDialog::done(result);
}
