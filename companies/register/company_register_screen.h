#pragma once

#include "foundation/screens/register_screen.h"

#include <QString>

#include <functional>
#include <memory>

class LabelHandover;
class MailHandover;
class SmsHandover;
class TFormSLMemoScan;

// What the register borrows from its host (the main window); each is
// optional, and a command whose service is missing stays disabled.
struct CompanyRegisterServices {
  // Shows the company screen on the company of number (SLM05 as stored).
  std::function<void(QObject* sender, const QString& number)> showCompany;
  std::function<SmsHandover*()> sms;
  std::function<LabelHandover*()> labels;
  std::function<MailHandover*()> mail;
};

// TFormCorpRep (" 업체자료 관리대장"): every company of SLC.DBF in a
// read-only grid, in the order kept under "CorpRepx1"/"SORT", with a working
// selection of companies (their SLM99 holds this showing's mark) on which
// the group commands act: the cards (F8), the roster (F9), labels, group
// SMS, group e-mail and the spreadsheet export. When nothing is marked they
// act on the whole view (all companies or the multi-condition selection).
//
// Commands: F2/F3 renumber the current company or all from it (SUP; every
// satellite and file follows, CompanyRenumbering), F4 delete (DEL; asked,
// written to the audit log as "SLC"/"삭제"), F5 quick search, F6 sort order,
// F7 or a double click the company screen, F11 the multi-condition filter
// (TFormCorpScope) whose rows are marked, F12 all companies and a new
// selection, Space marks or unmarks the current row and moves on. The
// grid's pop-up menu: memo search (TFormSLMemoScan), spreadsheet
// export and import (REP; "init" only with DEL), font, column reset.
//
// Shown non-modally by the main window; each showing starts a new
// selection. Closing stores the order, the grid layout and the window's
// place. Failures end the command with their message. User-interface
// thread only.
class TFormCorpRep : public RegisterScreen {
  Q_OBJECT

 public:
  explicit TFormCorpRep(QWidget* parent = nullptr);
  ~TFormCorpRep() override;

  void setServices(CompanyRegisterServices services) { m_services = std::move(services); }

  // The commands, as their buttons and keys run them.
  void renumberOne();
  void renumberAll();
  void deleteCompany();
  void seekCompany();
  void chooseOrder();
  void showCompany();
  void printCards();
  void printRoster();
  void chooseScope();
  void showAllCompanies() { showAllRows(); }
  void printLabels();
  void sendSms();
  void sendMail();
  void exportSheet();
  void importSheet();
  void chooseRosterForm();
  // The memo search over the companies' memo files (TFormSLMemoScan), its
  // jump the company screen as "고객정보[F7]" shows it.
  void searchMemos();

  // The parts a host or a test reaches.
  dbf::Table& companies() { return table(); }
  const QString& mark() const { return selection().mark(); }
  int markedCount() const { return selection().markedCount(); }
  int queryCount() const { return selection().queryCount(); }

 protected:
  void openTables() override;
  void closeTables() override;

 private:
  void buildGrid();
  void buildCommands();
  void renumber(bool all);

  std::unique_ptr<dbf::Table> m_events;
  CompanyRegisterServices m_services;
  TFormSLMemoScan* m_memoScan = nullptr;
  QString m_dataFolder;
};
