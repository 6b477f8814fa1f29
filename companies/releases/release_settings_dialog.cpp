/*
 * Builds the three-row settings form and moves values between its controls and the stored release
 * settings. Row i stands for entry i of releaseFieldDefaults() throughout, so rows and fields are
 * matched by position alone. showStored() fills the controls, settings() reads them back, and
 * writeSettings() stores what settings() returns.
 */
#include "companies/releases/release_settings_dialog.h"

#include "foundation/edit/masked_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

namespace {

const QString kReleaseSettingsDialogPositionKey = QStringLiteral("SLModelSet");
constexpr int kReleaseSettingsDialogDefaultTop = 120;
constexpr int kReleaseSettingsDialogDefaultLeft = 100;
constexpr int kCaptionBytes = 8;

}  // namespace

TFormSLModelSet::TFormSLModelSet(QWidget* parent) : SettingsDialog(parent, kReleaseSettingsDialogPositionKey, kReleaseSettingsDialogDefaultTop, kReleaseSettingsDialogDefaultLeft) {
  auto* group = new QGroupBox(QStringLiteral(" 화면에 표시되는 내용을 변경합니다 "));
  auto* grid = new QGridLayout(group);
  // Keep the order of releaseFieldDefaults(), 04, 05, 06: swapping two captions here would save
  // one field's values under the other's keys.
  const QStringList switches = {QStringLiteral("1.모 델 명"), QStringLiteral("2.제품사양 "),
                                QStringLiteral("3.수 입 원 ")};
  for (int i = 0; i < switches.size(); ++i) {
    // The check boxes are made without a parent; adding them to the grid below gives them to
    // group, which owns the layout.
    const Row row{new QCheckBox(switches[i]), newTxEdit(group, kCaptionBytes),
                  new QCheckBox(QStringLiteral("영문으로 입력합니다."))};
    // Object names count from 1, not by field number: "xEditFLD1" edits the caption of field 04.
    row.own->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    row.caption->setObjectName(QStringLiteral("xEditFLD%1").arg(i + 1));
    row.caption->setFixedWidth(100);
    row.english->setObjectName(QStringLiteral("CheckBoxENG%1").arg(i + 1));
    grid->addWidget(row.own, i, 0);
    grid->addWidget(row.caption, i, 1);
    grid->addWidget(row.english, i, 2);
    m_rows.append(row);
  }

  layOut(group);
}

void TFormSLModelSet::showStored() {
  const QList<ReleaseFieldSetting> stored = readReleaseFieldSettings();
  for (qsizetype i = 0; i < m_rows.size(); ++i) {
    m_rows[i].own->setChecked(stored[i].ownCaption);
    m_rows[i].caption->setText(stored[i].caption);
    m_rows[i].english->setChecked(stored[i].english);
  }
}

QList<ReleaseFieldSetting> TFormSLModelSet::settings() const {
  // The defaults supply number, field and builtIn, which no control holds. The number must be
  // there because writeReleaseFieldSettings() forms its keys from it.
  QList<ReleaseFieldSetting> fields = releaseFieldDefaults();
  for (qsizetype i = 0; i < m_rows.size(); ++i) {
    fields[i].ownCaption = m_rows[i].own->isChecked();
    fields[i].caption = m_rows[i].caption->text();
    fields[i].english = m_rows[i].english->isChecked();
  }
  return fields;
}

void TFormSLModelSet::writeSettings() { writeReleaseFieldSettings(settings()); }
