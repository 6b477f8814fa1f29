#include "foundation/widgets/settings_dialog.h"

#include "foundation/widgets/save_cancel_layout.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog(QWidget* parent, const QString& positionKey, int defaultTop, int defaultLeft)
    : QDialog(parent), m_positionKey(positionKey), m_defaultTop(defaultTop), m_defaultLeft(defaultLeft) {
  setWindowTitle(QStringLiteral(" 환경설정"));
}

void SettingsDialog::layOut(QWidget* page, const QString& saveCaption, const QString& cancelCaption) {
  layOutAboveSaveAndCancel(*this, page, [this] { saveSettings(); }, saveCaption, cancelCaption)
      ->setSizeConstraint(QLayout::SetFixedSize);
}

void SettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_placed) return;
  m_placed = true;
  runShowingFailure([this] {
    setFormColor(this, xColor());
    showStored();
    xReadPosition(this, m_positionKey, m_defaultTop, m_defaultLeft);
  });
}

bool SettingsDialog::saveSettings() {
  if (!runShowingFailure([this] { writeSettings(); })) return false;
  accept();
  return true;
}

// F12 reaches the dialog from every control: none of them takes it.
void SettingsDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    saveSettings();
    return;
  }
  QDialog::keyPressEvent(event);
}

void SettingsDialog::done(int result) {
  if (m_placed) {
    m_placed = false;
    runShowingFailure([this] { xWritePosition(this, m_positionKey); });
  }
  QDialog::done(result);
}
