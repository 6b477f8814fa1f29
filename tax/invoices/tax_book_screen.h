#pragma once

#include "foundation/screens/register_screen.h"
#include "office/callbacks/record_callbacks.h"
#include "tax/invoices/tax_book_services.h"
#include "tax/invoices/tax_settings.h"

#include <QString>

#include <memory>

class QAction;

// TFormSLTaxMain (" 세금계산서/거래명세서 관리"): the book of tax invoices
// and transaction statements, every document of SLTAX.DBF in a read-only
// grid on the registers' frame (order, layout and place under
// "SLTaxMain9", marks in SLTAX99). Documents not yet issued at the e-tax
// service show in blue.
//
// Commands: F2 a new document and F3 (or a double click) the current one
// in the entry screen (TFormSLTaxItem), F5 quick search, F6 sort order,
// F7/F8 the tax-invoice and statement prints, F9/F10 the issue lists by
// period and of one company, F11 the range (the selection's query), F12
// every document and a new selection, Space marks or unmarks a row. The
// pop-up menu cancels a registration at the e-tax service (of the current
// row, or by a typed key), deletes the current document (never one
// registered at the service: it is cancelled there first; every delete is
// written to the audit log as "SLTAX"/"삭제"), renumbers, and holds the
// font, column reset and help. The prints, lists, link, history and
// renumbering are the receivers of setServices(): each hands on the
// selection and a copy of the settings, and stays disabled without its
// receiver.
//
// Created once per run; each showing opens the tables, starts without a
// range and reads the settings. User-interface thread only.
class TFormSLTaxMain : public RegisterScreen {
  Q_OBJECT

 public:
  explicit TFormSLTaxMain(QWidget* parent = nullptr);
  ~TFormSLTaxMain() override;

  // The host's business lookup, installed before every showing; handed to
  // the entry screen.
  QuickBusinessSearchCallback BusinessLookup;
  // The number-change callback, handed to the entry screen and the
  // renumbering; optional.
  TaxRenumberHook RenumberHook;

  void setServices(TaxBookServices services) { m_services = std::move(services); }
  const TaxBookServices& services() const { return m_services; }

  // The commands, as their buttons, keys and menu items run them.
  void newDocument();
  void modifyDocument();
  void seekDocument();
  void chooseOrder();
  void printInvoices();
  void printStatements();
  void reportByPeriod();
  void reportByCompany();
  void chooseRange();
  void showAllDocuments();
  void editSettings();
  void showLink();
  void showHistory();
  void cancelLink();
  void cancelLinkByKey();
  void deleteDocument();
  void renumber();

  // Reads the rows again (the e-tax link does, when it closes).
  void RefreshBook();
  // Reads the settings of this PC into settings().
  void LoadTaxSettings();

  // What the receivers get.
  TaxBookSelection bookSelection() const;
  const TSGSet& settings() const { return m_settings; }
  dbf::Table& documents() { return table(); }
  dbf::Table& lines() { return *m_lines; }
  QMenu* gridMenu() const { return m_menu; }

 protected:
  void openTables() override;
  void closeTables() override;
  QString counterText() override;

 private:
  void buildGrid();
  void buildCommands();
  void buildMenu();
  void enableMenu();
  void editDocument(const QString& mode);
  void print(const std::function<void(QWidget*, const TaxPrintRequest&)>& receiver);
  void report(bool byCompany);
  bool empty();
  // Runs a command and enables the buttons again (F3 and the history need
  // a document).
  void runAndEnable(const std::function<void()>& command);

  std::unique_ptr<dbf::Table> m_lines;
  std::unique_ptr<dbf::Table> m_audit;
  TaxBookServices m_services;
  TSGSet m_settings;
  QString m_dataFolder;
  QMenu* m_menu = nullptr;
  QAction* m_cancelLink = nullptr;
  QAction* m_cancelByKey = nullptr;
  QAction* m_delete = nullptr;
  QAction* m_renumber = nullptr;
};

// The book as both programs create it at start, owned by owner, with the
// receivers of its statement print, issue lists, renumbering and history.
TFormSLTaxMain* createTaxBook(QWidget* owner);
