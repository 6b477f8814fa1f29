#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class GridModelAdapter;
class LabelHandover;
class MailHandover;
class QLabel;
class QPushButton;
class QTableView;
class SmsHandover;
class TFormSLMemoScan;

namespace dbf {
class Table;
class TableModel;
}  // namespace dbf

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
class TFormCorpRep : public QDialog {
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
  void showAllCompanies();
  void toggleMark();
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
  QTableView* grid() const { return m_grid; }
  QLabel* counter() const { return m_counter; }
  QPushButton* button(const QString& objectName) const;
  dbf::Table& companies() { return *m_companies; }
  const QString& mark() const { return m_mark; }
  int markedCount() const { return m_markedCount; }
  int queryCount() const { return m_queryCount; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildGrid();
  void buildCommands();
  void openTables();
  void closeTables();
  void enableByRights();
  // Runs command over the marked rows (or the whole view when none is
  // marked), then puts the view back.
  void onSelection(const std::function<void()>& command);
  void renumber(bool all);
  void followTable();
  void refresh();
  void showCounter();
  void colourColumns();
  void runCommand(const std::function<void()>& command);
  QString markFilter() const;

  std::unique_ptr<dbf::Table> m_companies;
  std::unique_ptr<dbf::Table> m_events;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QLabel* m_counter;
  CompanyRegisterServices m_services;
  TFormSLMemoScan* m_memoScan = nullptr;
  QString m_dataFolder;
  QString m_mark;
  int m_markedCount = 0;
  int m_queryCount = 0;
  QString m_query;
  bool m_open = false;
  bool m_following = false;
};
