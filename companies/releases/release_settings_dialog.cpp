#include "releases/release_settings_dialog.h"

#include "edit/masked_edit.h"
#include "forms/form_memory.h"
#include "widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SLModelSet");
constexpr int kDefaultTop = 120;
constexpr int kDefaultLeft = 100;
constexpr int kCaptionBytes = 8;

QPushButton* dialogButton(const QString& name, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFormSLModelSet::TFormSLModelSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 환경설정"));
  auto* group = new QGroupBox(QStringLiteral(" 화면에 표시되는 내용을 변경합니다 "));
  auto* grid = new QGridLayout(group);
  const QStringList switches = {QStringLiteral("1.모 델 명"), QStringLiteral("2.제품사양 "),
                                QStringLiteral("3.수 입 원 ")};
  for (int i = 0; i < switches.size(); ++i) {
    const Row row{new QCheckBox(switches[i]), newTxEdit(group, kCaptionBytes),
                  new QCheckBox(QStringLiteral("영문으로 입력합니다."))};
    row.own->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    row.caption->setObjectName(QStringLiteral("xEditFLD%1").arg(i + 1));
    row.caption->setFixedWidth(100);
    row.english->setObjectName(QStringLiteral("CheckBoxENG%1").arg(i + 1));
    grid->addWidget(row.own, i, 0);
    grid->addWidget(row.caption, i, 1);
    grid->addWidget(row.english, i, 2);
    m_rows.append(row);
  }

  auto* save = dialogButton(QStringLiteral("BitBtnOK"), QStringLiteral("저장[F12]"));
  auto* cancel = dialogButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"));
  connect(save, &QPushButton::clicked, this, &TFormSLModelSet::saveSettings);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(group);
  layout->addLayout(buttons);
}

void TFormSLModelSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_placed) return;
  m_placed = true;
  runShowingFailure([this] {
    setFormColor(this, xColor());
    const QList<ReleaseFieldSetting> stored = readReleaseFieldSettings();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
      m_rows[i].own->setChecked(stored[i].ownCaption);
      m_rows[i].caption->setText(stored[i].caption);
      m_rows[i].english->setChecked(stored[i].english);
    }
    xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  });
}

QList<ReleaseFieldSetting> TFormSLModelSet::settings() const {
  QList<ReleaseFieldSetting> fields = releaseFieldDefaults();
  for (qsizetype i = 0; i < m_rows.size(); ++i) {
    fields[i].ownCaption = m_rows[i].own->isChecked();
    fields[i].caption = m_rows[i].caption->text();
    fields[i].english = m_rows[i].english->isChecked();
  }
  return fields;
}

bool TFormSLModelSet::saveSettings() {
  if (!runShowingFailure([this] { writeReleaseFieldSettings(settings()); })) return false;
  accept();
  return true;
}

// F12 reaches the dialog from every control: none of them takes it.
void TFormSLModelSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    saveSettings();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLModelSet::done(int result) {
  if (m_placed) {
    m_placed = false;
    runShowingFailure([this] { xWritePosition(this, kPositionKey, y(), x()); });
  }
  QDialog::done(result);
}
