#pragma once

#include "messaging/labels/label_geometry.h"
#include "messaging/labels/label_settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// TFormSLDMPageSetUp " 인쇄작업": the printer and the orientation of the
// labels (section DMPRINT of SLDM.INI), and the page they measure for the
// label dialog. The printer is kept by name as well as by index, since the
// system's list order is not stable; a printer that is gone gives the
// default printer. "프린터설정[F3]" opens the system's print dialog,
// "인쇄시작[F5]" closes with Accepted (print), "인쇄취소[Esc]" with Rejected.
// Closing either way selects and measures the printer again and stores the
// choice. On a PC without a printer "인쇄시작[F5]" says so and closes with
// Rejected. The printer is the process's (systemPrinter()), left selected
// for the print. It shows the printer's dots per inch ("프린트 해상도(DPI)")
// and the page measured in pixels, inches and millimetres ("용지크기").
// User-interface thread only.
class TFormSLDMPageSetUp : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLDMPageSetUp(QWidget* parent = nullptr);

  // The page as last measured (on show, after a change, on close).
  const LabelPage& page() const { return m_page; }
  const LabelPrinterChoice& choice() const { return m_choice; }

  void pressPrinterSetup();  // "프린터설정[F3]"
  void pressPrint();         // "인쇄시작[F5]"

  QCheckBox* landscapeBox() const { return m_landscape; }
  QLineEdit* printerNameEdit() const { return m_name; }
  QLineEdit* dpiEdit(Qt::Orientation axis) const { return axis == Qt::Vertical ? m_dpiY : m_dpiX; }
  QLineEdit* pixelEdit(Qt::Orientation axis) const { return axis == Qt::Vertical ? m_pixelY : m_pixelX; }
  QLineEdit* millimetreEdit(Qt::Orientation axis) const { return axis == Qt::Vertical ? m_mmY : m_mmX; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void apply();

  LabelPrinterChoice m_choice;
  LabelPage m_page;
  bool m_shown = false;
  QLineEdit* m_dpiY;
  QLineEdit* m_dpiX;
  QLineEdit* m_pixelY;
  QLineEdit* m_pixelX;
  QLineEdit* m_inchY;
  QLineEdit* m_inchX;
  QLineEdit* m_mmY;
  QLineEdit* m_mmX;
  QCheckBox* m_landscape;
  QLineEdit* m_name;
};
