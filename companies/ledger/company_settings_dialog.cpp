/*
 * Shows the screen settings on three pages of controls and gathers them back into a settings
 * value. The pages are built once from the defaults, with a control row per label and a box per
 * duplicate check. Showing reads the stored values and copies them into the controls; saving lays
 * the controls' state over a copy of m_shown and writes that. Rows and controls are matched by
 * index alone, so m_labels and m_duplicates must keep the order of the lists in m_shown.
 */
#include "companies/ledger/company_settings_dialog.h"

#include "foundation/edit/masked_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCompanySettingsDialogPositionKey = QStringLiteral("SLCorpMainSet");
constexpr int kCompanySettingsDialogDefaultTop = 270;
constexpr int kCompanySettingsDialogDefaultLeft = 330;
// A Hangul syllable takes two bytes in CP949, so "가입일자" is 8 and "클 럽 명" is 3 x 2 + 2 = 8: the
// dialog's proposed words just fit.
constexpr int kLabelBytes = 8;

// The box is made without a parent; the layout it is added to hands it to the page, which then
// owns and deletes it.
QCheckBox* checkBox(const QString& name, const QString& text) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  return box;
}

TxEdit* labelEdit(const QString& name) {
  auto* edit = new TxEdit;
  edit->setObjectName(name);
  edit->setMaxLength(kLabelBytes);
  edit->setFixedWidth(100);
  return edit;
}

QLabel* companySettingsDialogNote(const QString& text) {
  auto* label = new QLabel(text);
  // Equals the spacing before the title edit in basicPage(), so notes and edit share one indent
  // under their boxes.
  label->setIndent(24);
  return label;
}

}  // namespace

TFormCorpMainSet::TFormCorpMainSet(QWidget* parent)
    : SettingsDialog(parent, kCompanySettingsDialogPositionKey, kCompanySettingsDialogDefaultTop, kCompanySettingsDialogDefaultLeft),
      m_pages(new QTabWidget),
      m_noZip(checkBox(QStringLiteral("CheckBoxNoZIP"),
                       QStringLiteral("1. 우편번호 입력시 하이폰(-)을 자동입력하지 않습니다."))),
      m_goMemo(checkBox(QStringLiteral("CheckBoxGoMemo"),
                        QStringLiteral("2. 고객정보를 입력하다가 ALT+M을 누르면 메모장으로 이동합니다."))),
      m_addPic(checkBox(QStringLiteral("CheckBoxAddPic"), QStringLiteral("3. 그림참조 화면을 같이 보여줍니다."))),
      m_corpMode(checkBox(QStringLiteral("CheckBoxCorpMode"),
                          QStringLiteral("4. 화면상단의 업체관리를 다음과 같은 제목으로 변경합니다"))),
      m_corpTitle(labelEdit(QStringLiteral("xEditCorpMode"))) {
  // The rows and checks are laid out from the defaults; the stored settings
  // fill them when the dialog shows.
  m_shown = companyScreenDefaults(SettingsDefaults::Dialog);
  // The page builders loop over m_shown, so it must be filled by now; an empty one would leave the
  // second and third pages without rows.
  m_pages->addTab(basicPage(), QStringLiteral(" 1.기본설정 "));
  m_pages->addTab(labelsPage(), QStringLiteral(" 2.화면표시변경 "));
  m_pages->addTab(duplicatesPage(), QStringLiteral(" 3.중복검사 "));

  layOut(m_pages);
}

QWidget* TFormCorpMainSet::basicPage() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->addWidget(m_noZip);
  column->addWidget(m_goMemo);
  column->addWidget(companySettingsDialogNote(QStringLiteral("이때 자료의 마지막이 아니라 첫 번째 줄로 이동하게 합니다.")));
  column->addWidget(m_addPic);
  column->addWidget(m_corpMode);
  auto* title = new QHBoxLayout;
  title->addSpacing(24);
  title->addWidget(m_corpTitle);
  title->addWidget(new QLabel(QStringLiteral("프로그램 종료하고 다시 실행해야 반영됩니다")));
  title->addStretch();
  column->addLayout(title);
  column->addStretch();
  return page;
}

QWidget* TFormCorpMainSet::labelsPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0;
  for (const CompanyFieldLabel& label : m_shown.labels) {
    // The third member starts as null and stays so for a row without a HAN key; showSettings() and
    // settings() test it before use.
    LabelRow controls{checkBox(QStringLiteral("CheckBoxCHK") + label.number, label.rowCaption),
                      labelEdit(QStringLiteral("xEditFLD") + label.number), nullptr};
    grid->addWidget(controls.relabel, row, 0);
    grid->addWidget(controls.label, row, 1);
    if (label.hasHangulKey) {
      controls.hangul = checkBox(QStringLiteral("CheckBoxHAN") + label.number, QStringLiteral("한글"));
      grid->addWidget(controls.hangul, row, 2);
    }
    // Every label is appended, with or without a HAN box. Skipping one would shift the later
    // controls onto the wrong labels.
    m_labels.append(controls);
    ++row;
  }
  // Column 3 holds nothing, and row is now one past the last label (13 after rows 0 to 12). Both
  // take up the spare space, which keeps the controls together at the top left.
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(row, 1);
  return page;
}

QWidget* TFormCorpMainSet::duplicatesPage() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->addWidget(new QLabel(QStringLiteral("신규로 자료를 입력할 때 다음 항목의 중복검사를 합니다.")));
  for (const CompanyDuplicateCheck& check : m_shown.duplicateChecks) {
    // The position in m_duplicates must match that in duplicateChecks; the key serves only for the
    // object name, as in "CheckBoxDUP27".
    m_duplicates.append(checkBox(QStringLiteral("CheckBox") + check.key, check.caption));
    column->addWidget(m_duplicates.last());
  }
  column->addStretch();
  return page;
}

void TFormCorpMainSet::showStored() {
  // Reads the file anew on each call, so edits that were not saved are dropped and replaced by the
  // stored values.
  m_shown = readCompanyScreenSettings(SettingsDefaults::Dialog);
  showSettings(m_shown);
  m_pages->setCurrentIndex(0);
}

void TFormCorpMainSet::showSettings(const CompanyScreenSettings& settings) {
  m_noZip->setChecked(settings.noZip);
  m_goMemo->setChecked(settings.goMemo);
  m_addPic->setChecked(settings.addPic);
  m_corpMode->setChecked(settings.corpMode);
  m_corpTitle->setText(settings.corpTitle);
  // The loops run over the controls and index into settings, which must hold at least as many
  // rows. Values from companyScreenDefaults() and readCompanyScreenSettings() do, as both take
  // their rows from the same tables.
  for (qsizetype i = 0; i < m_labels.size(); ++i) {
    const CompanyFieldLabel& label = settings.labels[i];
    m_labels[i].relabel->setChecked(label.relabelled);
    m_labels[i].label->setText(label.label);
    if (m_labels[i].hangul) m_labels[i].hangul->setChecked(label.hangulInput);
  }
  for (qsizetype i = 0; i < m_duplicates.size(); ++i) m_duplicates[i]->setChecked(settings.duplicateChecks[i].on);
}

CompanyScreenSettings TFormCorpMainSet::settings() const {
  // Starts from a copy because the controls do not hold the numbers, field names and keys that the
  // save needs. Only what the user can edit is overwritten; a label without a HAN box keeps the
  // hangulInput it was read with.
  CompanyScreenSettings settings = m_shown;
  settings.noZip = m_noZip->isChecked();
  settings.goMemo = m_goMemo->isChecked();
  settings.addPic = m_addPic->isChecked();
  settings.corpMode = m_corpMode->isChecked();
  settings.corpTitle = m_corpTitle->text();
  for (qsizetype i = 0; i < m_labels.size(); ++i) {
    CompanyFieldLabel& label = settings.labels[i];
    label.relabelled = m_labels[i].relabel->isChecked();
    // Taken as typed, with outer blanks, since caption() trims when the label is shown.
    label.label = m_labels[i].label->text();
    if (m_labels[i].hangul) label.hangulInput = m_labels[i].hangul->isChecked();
  }
  for (qsizetype i = 0; i < m_duplicates.size(); ++i) settings.duplicateChecks[i].on = m_duplicates[i]->isChecked();
  return settings;
}

// Collects the controls at the moment of saving and leaves m_shown as it was read. A Failure from
// a refused text or from the file passes on to the caller.
void TFormCorpMainSet::writeSettings() { writeCompanyScreenSettings(settings()); }
