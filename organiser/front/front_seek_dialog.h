#pragma once

#include <QDialog>
#include <QList>

#include "platform/dbf/table.h"

class GridModelAdapter;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TxEdit;

namespace dbf {
class TableModel;
}

// " 빠른검색": the quick search of the consultation log over a cursor of
// its own on SLFRONT.DBF (date order), under the log's view filter when
// the log passed a non-zero row count. Scopes "1. 고객정보+전화번호+상담제목",
// "2. 상담일자", "3. 상 담 자", "4. 상담내용" (kept as "SLFrontSeek" in
// SLFOUND.INI; Alt+1 to Alt+4). Enter in the text or "▷" searches
// (frontSeekFilter): no row says so, one row is chosen at once, more are
// counted and the grid takes the focus. Choosing (F12, Enter or a double
// click in the grid) closes the dialog with OK and RecNo. A text no literal
// can hold is refused with the quoting's message. Grid layout and position
// under "SLFrontSeek". User-interface thread only.
class TFormSLFrontSeek : public QDialog {
 public:
  explicit TFormSLFrontSeek(QWidget* owner);
  ~TFormSLFrontSeek() override;

  // Set by the log before exec().
  QString ViewFilter;
  qint64 ViewCount = 0;
  // The record chosen, after OK.
  qint64 RecNo = 0;

  TxEdit* searchEdit() const { return m_text; }
  QLabel* resultLabel() const { return m_result; }
  QRadioButton* scopeButton(int index) const { return m_scopes.value(index); }
  QTableView* grid() const { return m_grid; }
  void Search();
  void Choose();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openDataSet();
  int scope() const;
  void selectScope(int index);

  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  TxEdit* m_text;
  QLabel* m_result;
  QTableView* m_grid;
  QList<QRadioButton*> m_scopes;
};
