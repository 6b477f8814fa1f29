#pragma once

#include "office/callbacks/record_callbacks.h"
#include "tax/invoices/tax_book_services.h"
#include "tax/invoices/tax_document.h"
#include "tax/invoices/tax_settings.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace dbf {
class Table;
}

// TFormSLTaxItem (" 거래내역"): one document of the tax-invoice book typed
// in a modal window: the buyer, dates, remarks, issue and payment kind,
// e-tax state, up to twenty item lines with amounts and VAT, the totals
// and the balance. The book creates it, sets Mode ("신규" a new document,
// "수정" the document its header cursor stands on), its two cursors, a copy
// of its settings and its hooks, runs exec() and frees it. Result 1 after
// a save ("자료저장[F12]", or F12), 2 after "저장취소[Esc]"; one showing
// saves at most once.
//
// The totals cover the rows that will be stored: a row whose item is blank
// is no line of the document and counts in no total. A new document takes
// the next free number; when another PC stores that number first, the
// duplicate question is asked again at the save. User-interface thread only.
class TFormSLTaxItem : public QDialog {
  Q_OBJECT

 public:
  static inline const QString kNew = QStringLiteral("신규");
  static inline const QString kModify = QStringLiteral("수정");

  explicit TFormSLTaxItem(QWidget* owner);
  ~TFormSLTaxItem() override;

  // Set before exec().
  QString Mode = kNew;
  dbf::Table* Headers = nullptr;  // SLTAX.DBF of the book, on the document when modifying
  dbf::Table* Lines = nullptr;    // SLTAXB.DBF of the book
  TSGSet Settings;
  QuickBusinessSearchCallback BusinessLookup;
  TaxRenumberHook RenumberHook;

  // The boxes, by field: the header's (SLTAX01 ... SLTAX34) and row n's
  // (1 to 20; SLTAXB03 ... SLTAXB11), the lists (SLTAX21, SLTAX23,
  // SLTAX29) and the "포함" box of row n.
  TxEdit* box(const QString& field) const { return m_boxes.value(field); }
  TxEdit* rowBox(int row, const QString& field) const;
  QComboBox* list(const QString& field) const { return m_lists.value(field); }
  QCheckBox* grossBox(int row) const { return m_gross.value(row - 1); }
  QLabel* buyerKindCaption() const { return m_buyerKind; }
  QPushButton* button(const QString& objectName) const;

  // What a box's leaving runs (the handler of every box), and the named
  // routines.
  void leaveBox(TxEdit* box);
  void CalcLineVat(int row);
  void CalcTotals();
  // "자료저장[F12]": the checks, the save and the close; false when the
  // screen stays open.
  bool save();
  void fetchFromInvoices();
  void fetchBusiness();

  // The document as the boxes hold it.
  TaxDocument document() const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildHeader();
  void buildRows();
  void buildButtons();
  void load();
  void showDocument(const TaxDocument& document);
  void NewDocumentNumber();
  void setBuyerKind(bool person);
  void computeAmount(int row);
  void applyBalance();
  void checkBizNo(TxEdit* box);
  bool numberFree();
  bool SaveInvoice();
  void refuseNumber(const QString& message);
  void pickDate();
  qint64 amountOf(TxEdit* box) const;
  void setAmount(TxEdit* box, qint64 value);

  QHash<QString, TxEdit*> m_boxes;
  QHash<QString, QComboBox*> m_lists;
  QHash<TxEdit*, QLabel*> m_bizNoErrors;
  QList<QHash<QString, TxEdit*>> m_rows;
  QList<QCheckBox*> m_gross;
  QLabel* m_buyerKind = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_fetchBusiness = nullptr;
  QString m_oldNumber;
  QString m_toldLineProblem;  // the last line amount refused while typing
  qint64 m_recNo = 0;
  bool m_loaded = false;
};
