#pragma once

#include "tax/etax/etax_link.h"
#include "tax/invoices/tax_book_services.h"
#include "tax/invoices/tax_settings.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class GridModelAdapter;
enum class EtaxPage;

namespace dbf {
class Table;
class TableModel;
}

// TFormSLTaxBaro (" 전자세금계산서"): the window from which the tax-invoice
// book's pending invoices go to the e-tax service. Six pages:
//  1. the send targets (FilterSendTargets) in a grid (layout and place
//     "SLTaxBaro4"), under it the rows set aside from the send with their
//     reasons, "바로빌로 전송[F5]", the linked-document and sales boxes
//     (F6, F7), "상태확인[F8]" and the pop-up command "발행안함"; a send
//     names the documents the service held already;
//  2. the member page: membership check, sign-up, member update and the
//     password change; the password goes to this PC's secret store;
//  3. the balance, the unit costs and the sends they allow, the top-up and
//     member-home pages;
//  4. the certificate's expiry and the certificate and seal pages;
//  5. the three options (FILE, ETC1, ETC2), written when the window closes;
//  6. choosing it closes the window.
// The service's pages open in the desktop's browser (xOpenInBrowser).
// Sending and "발행안함" write rows and need the right to change.
//
// One instance lives for the whole run (createTaxLinkScreen); the book
// hands it its settings and selection (showFor) and shows it. Closing polls
// the issue states when the member is signed up (MODE "OK"), writes the
// options and lets the book read its rows again (setBookRefresh).
//
// Service calls wait through awaitPeer; engine and service failures end
// the command with their message. User-interface thread only.
class TFormSLTaxBaro : public QWidget {
  Q_OBJECT

 public:
  explicit TFormSLTaxBaro(QWidget* owner = nullptr);
  ~TFormSLTaxBaro() override;

  // The book's settings record and selection, then shows the window.
  void showFor(const TSGSet& settings, const TaxBookSelection& selection);
  // Called to refresh a visible book: after a state check (focusBook
  // false: the keyboard stays here) and when the window closes (true).
  void setBookRefresh(std::function<void(bool focusBook)> refresh) { m_bookRefresh = std::move(refresh); }

  // The commands, as their buttons, keys and menu items run them.
  void FilterSendTargets();
  void sendTargets();
  void CheckInvoiceStates();
  void markCurrentNotToIssue();
  void checkMembership();
  void registerMember();
  void updateMember();
  void showBalance();
  void showCertificateExpiry();
  void openPage(EtaxPage page);

  // TFormSLTaxBaro.CheckMemberInput: shows the first problem; false then.
  bool CheckMemberInput();
  // TFormSLTaxBaro.LoadEtaxSettings with the page filled.
  void LoadEtaxSettings();

  QTabWidget* pages() const { return m_pages; }
  QTableView* grid() const { return m_grid; }
  QListWidget* setAsideList() const { return m_setAside; }
  QLineEdit* memberField(const QString& key) const { return m_fields.value(key); }
  QCheckBox* passwordChange() const { return m_passwordChange; }
  QCheckBox* option(const QString& key) const { return m_options.value(key); }
  QPushButton* button(const QString& objectName) const;
  QLabel* label(const QString& objectName) const;
  const EtaxLink& link() const { return *m_link; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildSendPage();
  QWidget* buildMemberPage();
  QWidget* buildBalancePage();
  QWidget* buildCertificatePage();
  QWidget* buildOptionsPage();
  QPushButton* addButton(QWidget* page, const char* name, const QString& caption, std::function<void()> action);
  QLabel* addLabel(QWidget* page, const char* name, const QString& text);
  void open();
  void refreshGrid();
  // Lists the rows of the selection set aside from the send, with why.
  void listSetAside();
  // The member page's texts as settings (PW the password field's).
  EtaxSettings memberPage() const;
  void setPasswordEditable(bool editable);
  void setIdEditable(bool editable);
  void writeOptions();
  // Sends the member page by call (waiting: what the wait says) and keeps
  // what the service took (sendMemberPage). A supplier another PC saved
  // since the page was filled is named first, with what a yes does (doing);
  // without a yes nothing is sent and the page shows the new values. A
  // refusal of the service is shown. True when the service took the page.
  bool sendMemberPage(const QString& doing, const QString& waiting,
                      const std::function<qint64(const EtaxService&)>& call);
  // Runs a call of the screen's service through awaitPeer.
  void awaitService(const QString& what, const std::function<void(const EtaxService&)>& call);
  void pageChosen(int index);

  std::unique_ptr<EtaxLink> m_link;
  std::unique_ptr<dbf::Table> m_table;  // SLTAX.DBF, held open while the window is
  TSGSet m_settings;
  TaxBookSelection m_selection;
  QString m_dataFolder;
  bool m_open = false;
  std::function<void(bool focusBook)> m_bookRefresh;

  QTabWidget* m_pages = nullptr;
  dbf::TableModel* m_model = nullptr;
  GridModelAdapter* m_adapter = nullptr;
  QTableView* m_grid = nullptr;
  QListWidget* m_setAside = nullptr;
  QHash<QString, QLineEdit*> m_fields;
  EtaxSettings m_memberOpened;  // the member page as it was last filled
  QHash<QString, QCheckBox*> m_options;
  QCheckBox* m_passwordChange = nullptr;
};
