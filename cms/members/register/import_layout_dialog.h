#pragma once

#include "cms/members/register/import_layout_settings.h"

#include <QDialog>

class QRadioButton;
class QTabWidget;

// TFormSLCashGuestSet (" 환경설정 "): chooses the cell layouts of the
// register's spreadsheet imports (import_layout_settings.h). Shown, it
// selects the stored layouts: CELL "1", "2" or any other value layout 3;
// PELL "1" or any other value layout 2; DELL "1" its one button, any other
// value none. " 저장[F12]" (or F12) writes the three keys and closes with
// result 1, after which the register reads them again; "  취소[Esc]  " (or
// Esc) closes with result 0 and writes nothing. A failure to read or write
// the file is shown (a failed save keeps the dialog open). The place is
// kept under "SLCashGuestSet". User-interface thread only.
class TFormSLCashGuestSet : public QDialog {
 public:
  explicit TFormSLCashGuestSet(QWidget* parent = nullptr);

  // The layouts as the buttons hold them now.
  ImportLayoutSettings settings() const;
  void save();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* page(const QList<QRadioButton*>& buttons, const QStringList& notes);

  QTabWidget* m_tabs;
  QRadioButton* m_c1;
  QRadioButton* m_c2;
  QRadioButton* m_c3;
  QRadioButton* m_p1;
  QRadioButton* m_p2;
  QRadioButton* m_d1;
};
