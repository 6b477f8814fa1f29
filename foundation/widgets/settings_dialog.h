#pragma once

#include <QDialog>
#include <QString>

// The frame of a small dialog of per-PC settings: its own page above
// "저장[F12]" and "취소[Esc]", in a window of fixed size.
//
// On its first showing the dialog is coloured, shows the stored settings
// (showStored) and is placed as kept under its position key. "저장[F12]"
// (also F12, from any control) writes the settings (writeSettings) and
// accepts; "취소[Esc]" writes nothing. A failure to read or write is told
// in the OK box; a failed save keeps the dialog open. Closing a dialog that
// has been shown keeps its place. User-interface thread only.
class SettingsDialog : public QDialog {
 public:
  // Writes the settings and accepts the dialog; false (dialog open) on a
  // failure.
  bool saveSettings();

  void done(int result) override;

 protected:
  SettingsDialog(QWidget* parent, const QString& positionKey, int defaultTop, int defaultLeft);

  // Lays out page (the dialog's own controls) above the buttons, which may
  // carry captions of their own. Called once, by the derived dialog's
  // constructor.
  void layOut(QWidget* page, const QString& saveCaption = QStringLiteral("저장[F12]"),
              const QString& cancelCaption = QStringLiteral("취소[Esc]"));

  // Shows the stored settings in the controls; may throw Failure.
  virtual void showStored() = 0;
  // Writes the settings as the controls hold them; may throw Failure.
  virtual void writeSettings() = 0;

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_positionKey;
  int m_defaultTop;
  int m_defaultLeft;
  bool m_placed = false;
};
