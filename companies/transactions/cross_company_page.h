#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QPushButton;
class QShortcut;
class QStandardItemModel;
class QTableView;

// A page of the transactions ledger that lists rows across companies (the
// company balances, the period list): a read-only grid under its column
// titles, with " 화면갱신[F4]" (list again), " 엑셀로 저장[F5] " (the grid
// to a spreadsheet) and " 닫기[Esc]" (closeRequested). The host lists the
// rows when the page becomes active and turns the keys on while it shows
// the page. User-interface thread only.
class CrossCompanyPage : public QWidget {
  Q_OBJECT

 public:
  // Lists the rows of the grid; throws Failure when a table fails.
  using RowSource = std::function<QList<QStringList>()>;

  // titles: the columns; rightAligned: the columns of amounts;
  // exportName: the spreadsheet's name ("PELNOR-업체미수").
  CrossCompanyPage(QStringList titles, QList<int> rightAligned, QString exportName, RowSource rows,
                   QWidget* parent = nullptr);

  QTableView* grid() const { return m_grid; }
  QStandardItemModel* model() const { return m_model; }
  // Room above the grid for the page's own edits.
  QBoxLayout* topBar() const { return m_topBar; }
  // F4, F5 and Esc act while on.
  void setKeysEnabled(bool on);

  // Lists the rows again under the hourglass; the grid then stands on the
  // last row. A failure is shown and leaves the grid empty.
  void Refresh();
  // Asks the file (proposed in the program's DOC folder as the export name,
  // "-YY-MM-DD-HH" and ".xlsx") and writes the grid to it through the
  // spreadsheet export form.
  void Export();

 signals:
  void closeRequested();

 private:
  void showRows(const QList<QStringList>& rows);

  QStringList m_titles;
  QList<int> m_rightAligned;
  QString m_exportName;
  RowSource m_rows;
  QStandardItemModel* m_model;
  QTableView* m_grid;
  QBoxLayout* m_topBar;
  QList<QShortcut*> m_keys;
};
