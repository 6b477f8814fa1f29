#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class SameServiceOffer;
class TxEdit;

namespace dbf {
class TableModel;
}

// TFormSLECashKT (" 현금영수증"): the approval screen of the cash-receipt
// book, shown modally by the book with its selection. Three tabs:
//  - " 1.현금영수증 발행": the send list (the rows neither approved nor
//    cancelled; with rows marked in the book, only the marked ones) and
//    "KT로 전송[F5]" (F5), which runs the send (cash_receipt_send_run.h)
//    while the button is off and shows its two counts, and each receipt's
//    outcome in a box when a row failed or waits; it needs the modify
//    right, as it writes rows. Under settings the link refuses (merchant
//    number, server, certificate file) nothing is sent, no row is touched,
//    and the reason is shown whole; a merchant number refused turns to the
//    page where it is saved;
//  - " 2.현금영수증 로그인 및 가맹점등록 ": the merchant's business number
//    (mask "999-99-99999"),
//    "가맹점등록 확인" (asks the service, shows the answer below) and
//    "회원정보저장" (saves the number: at least 4 characters, and ten
//    digits passing their check digit);
//  - " 3.이용안내 ": how receipts are issued.
// Every command reads the settings of SLECASH.INI when it runs, never when
// the screen opened. Ctrl+Tab and Ctrl+PgDn turn the page from anywhere,
// the grid included, and the keyboard sits on the page's first control
// when it opens, after a send and on a page turned. Every tab closes with
// "닫기[Esc]". Place and grid layout are kept under "SLECashKT5". Failures
// end the command with their message. User-interface thread only.
class TFormSLECashKT : public QDialog {
 public:
  static inline const QString kMerchantNoError = QStringLiteral("오류: 사업자등록번호");
  // The result line's start when settings refused the send.
  static inline const QString kNotSentLine = QStringLiteral("전송하지 않음 - ");

  explicit TFormSLECashKT(QWidget* parent = nullptr);
  ~TFormSLECashKT() override;

  // The book's selection; set before exec().
  QString SelectionMark;
  int MarkedCount = 0;

  // The commands as the buttons run them.
  void SpeedButtonSendClick();
  void SpeedButtonCheckClick();
  void SpeedButtonLoginRepClick();

  QLabel* resultLine() const { return m_listLine; }
  QLabel* checkLine() const { return m_checkLine; }
  int listCount() const;

  void done(int result) override;
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* sendTab();
  QWidget* merchantTab();
  QWidget* guideTab();
  QPushButton* closeButton();
  void FilterSendTargets();
  // The send of the list, its outcome shown through offer.
  void sendList(SameServiceOffer& offer);

  QTabWidget* m_tabs;
  dbf::TableModel* m_model;
  QTableView* m_grid;
  QLabel* m_listLine;
  QLabel* m_count;
  QPushButton* m_send;
  TxEdit* m_merchantNo;
  QString m_merchantNoShown;  // the number as the data folder held it when the box was filled
  QLabel* m_checkLine;
};
