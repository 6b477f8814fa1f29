/*
 * Lets the user edit the job-seeker settings on two tab pages. The constructor reads the stored
 * settings, builds the widgets and fills them; save() puts the widgets' state into a copy and
 * writes it. The rows of the second page run parallel to the labels list, so row n edits label n.
 * The dialog is accepted only after a successful write, and that result tells the caller to apply
 * the settings.
 */
#include "placement/seekers/seeker_settings_dialog.h"

#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSeekerSettingsDialogKey = QStringLiteral("iKSupSet");
// Counts characters, for the title as well as the labels. QLineEdit also cuts a longer text set
// from the file down to this length.
constexpr int kLabelLength = 8;

}  // namespace

TFormIKSupSet::TFormIKSupSet(QWidget* owner)
    : QDialog(owner),
      m_settings(readSeekerSettings()),
      m_pages(new QTabWidget(this)),
      m_goMemo(new QCheckBox(QStringLiteral("1. 고객정보를 입력하다가 ALT+M을 누르면 메모장으로 이동합니다."), this)),
      m_addPic(new QCheckBox(QStringLiteral("2. 그림참조 화면을 같이 보여줍니다."), this)),
      m_supMode(new QCheckBox(QStringLiteral("3. 화면상단의 구직관리를 다음과 같은 제목으로 변경합니다"), this)),
      m_supTitle(new QLineEdit(this)) {
  setObjectName(QStringLiteral("TFormIKSupSet"));
  setWindowTitle(QStringLiteral(" 환경설정"));

  auto* base = new QWidget(m_pages);
  auto* baseLayout = new QVBoxLayout(base);
  baseLayout->addWidget(m_goMemo);
  baseLayout->addWidget(new QLabel(QStringLiteral("    이때 자료의 마지막이 아니라 첫 번째 줄로 이동하게 합니다."), base));
  baseLayout->addWidget(m_addPic);
  baseLayout->addWidget(m_supMode);
  m_supTitle->setMaxLength(kLabelLength);
  m_supTitle->setObjectName(QStringLiteral("xEditSupMode"));
  baseLayout->addWidget(m_supTitle);
  baseLayout->addStretch();
  m_pages->addTab(base, QStringLiteral(" 1.기본설정 "));

  auto* screen = new QWidget(m_pages);
  auto* grid = new QGridLayout(screen);
  grid->addWidget(new QLabel(QStringLiteral("화면에 표시되는 내용을 다음과 같이 변경합니다"), screen), 0, 0, 1, 3);
  // Indexed by the label row, so there must be at least as many captions as labels;
  // seekerSettingsDefaults() gives four.
  const char* const captions[] = {"1. 메일", "2. 기타1", "3. 기타2", "4. 계좌번호"};
  for (int row = 0; row < int(m_settings.labels.size()); ++row) {
    LabelRow widgets{new QCheckBox(QString::fromUtf8(captions[row]), screen), new QLineEdit(screen),
                     new QCheckBox(QStringLiteral("영문으로 입력합니다."), screen)};
    widgets.label->setMaxLength(kLabelLength);
    grid->addWidget(widgets.shown, row + 1, 0);
    grid->addWidget(widgets.label, row + 1, 1);
    grid->addWidget(widgets.english, row + 1, 2);
    m_rows.append(widgets);
  }
  // The heading is row 0 and four labels take rows 1 to 4, so the stretch goes to row 5 and holds
  // the others at the top.
  grid->setRowStretch(int(m_rows.size()) + 1, 1);
  m_pages->addTab(screen, QStringLiteral(" 2.화면표시변경 "));

  auto* saveButton = new QPushButton(QStringLiteral("저장[F12]"), this);
  auto* cancelButton = new QPushButton(QStringLiteral("취소[Esc]"), this);
  cancelButton->setStyleSheet(QStringLiteral("color: red"));
  connect(saveButton, &QPushButton::clicked, this, &TFormIKSupSet::save);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  layout->addLayout(buttons);

  m_goMemo->setChecked(m_settings.goMemo);
  m_addPic->setChecked(m_settings.addPic);
  m_supMode->setChecked(m_settings.supMode);
  m_supTitle->setText(m_settings.supTitle);
  for (int row = 0; row < int(m_rows.size()); ++row) {
    const SeekerFieldLabel& label = m_settings.labels[row];
    m_rows[row].shown->setChecked(label.relabelled);
    m_rows[row].label->setText(label.label);
    m_rows[row].english->setChecked(label.englishInput);
  }
}

void TFormIKSupSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_pages->setCurrentIndex(0);
  xReadPosition(this, kSeekerSettingsDialogKey, 240, 210);
}

// Starts from a copy of what was read, so the number, field and built-in text, which have no
// widget, are kept.
void TFormIKSupSet::save() {
  SeekerSettings settings = m_settings;
  settings.goMemo = m_goMemo->isChecked();
  settings.addPic = m_addPic->isChecked();
  settings.supMode = m_supMode->isChecked();
  settings.supTitle = m_supTitle->text();
  for (int row = 0; row < int(m_rows.size()); ++row) {
    settings.labels[row].relabelled = m_rows[row].shown->isChecked();
    settings.labels[row].label = m_rows[row].label->text();
    settings.labels[row].englishInput = m_rows[row].english->isChecked();
  }
  try {
    writeSeekerSettings(settings);
  } catch (const Failure& failure) {
    // A refused text or a failed write leaves the dialog open with the input intact, so the user
    // can correct it and save again.
    xShowMsg(failure.text());
    return;
  }
  accept();
}

// The "[F12]" on the button is only text, so the key is handled here. Esc goes on to QDialog,
// which rejects.
void TFormIKSupSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Both accept() and reject() pass through here, so the position is kept on saving and on
// cancelling alike. It is written first, while the window is still shown, as QDialog::done() hides
// it.
void TFormIKSupSet::done(int result) {
  xWritePosition(this, kSeekerSettingsDialogKey);
  QDialog::done(result);
}
