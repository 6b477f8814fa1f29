#pragma once

#include "organiser/anniversaries/anniversary_settings.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QRadioButton;
class TxEdit;

// TFormDMMakePSet (" 보고서 환경설정"): the options of the anniversary
// report, shown modally by the list. The host sets DefaultTitle, runs
// exec() and, on OK, reads the results. Shown with the options stored in
// DMMakePSet.INI (anniversary_settings.h); OK ("작업진행[F12]", or F12
// anywhere) stores the options shown and accepts; "인쇄취소[Esc]" rejects.
// The window position is kept under "DMMakePSet". A failure to store the
// options is shown and the dialog stays open. User-interface thread only.
class TFormDMMakePSet : public QDialog {
 public:
  explicit TFormDMMakePSet(QWidget* parent = nullptr);

  QString DefaultTitle;

  // Results after OK.
  QString ReportForm;  // "1" the long form, "2" the short form
  QString ReportKey;   // "SLPRT#04" or "SLPRT#05"
  QString TitleOK;     // "Y" or "N", as NoScope and NoLine
  QString ReportTitle;
  QString NoScope;
  QString NoLine;

  QRadioButton* longForm() const { return m_long; }
  QRadioButton* shortForm() const { return m_short; }
  QCheckBox* titleBox() const { return m_titleOk; }
  QCheckBox* noScopeBox() const { return m_noScope; }
  QCheckBox* noLineBox() const { return m_noLine; }
  TxEdit* titleEdit() const { return m_title; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void confirm();

  QRadioButton* m_long;
  QRadioButton* m_short;
  QCheckBox* m_titleOk;
  TxEdit* m_title;
  QCheckBox* m_noScope;
  QCheckBox* m_noLine;
};
