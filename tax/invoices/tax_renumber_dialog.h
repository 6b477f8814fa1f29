#pragma once

#include "tax/invoices/tax_book_services.h"

#include <QDialog>

class QComboBox;

namespace dbf {
class Table;
}

// TFormSLTaxChange (" 문서번호정리"): pads the book's document numbers to
// one width (tax_renumbering.h). The book sets Headers, Lines and the
// optional RenumberHook and runs exec(). The width is typed or chosen from
// "5" to "10" (default "10"). "진행[F12]" (or F12) refuses, with the
// reason, a width that does not fit the book or that would make two numbers
// equal, and keeps the dialog open; otherwise it runs with a progress window
// whose stop ends the run after the current row, tells "작업을 완료하였습니다."
// and closes with result 1. "취소[Esc]" closes with result 2; "도움말[F1]"
// (or F1) opens the help page. The place is kept under "SLTaxChange".
// Engine failures end the run with their message. User-interface thread only.
class TFormSLTaxChange : public QDialog {
 public:
  explicit TFormSLTaxChange(QWidget* parent = nullptr);

  dbf::Table* Headers = nullptr;  // not owned
  dbf::Table* Lines = nullptr;    // not owned
  TaxRenumberHook RenumberHook;

  QComboBox* widthBox() const { return m_width; }
  void run();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QComboBox* m_width;
};
