#pragma once

#include "organiser/money_books/money_book_kinds.h"
#include "organiser/money_books/money_panel.h"
#include "foundation/screens/data_screen.h"
#include "platform/dbf/table.h"

#include <QDialog>

#include <memory>

class GridModelAdapter;
class QTableView;

namespace dbf {
class TableModel;
}

// The editor of a list that names a money book's rows (TFormBankData,
// TFormLentData, TFormCardData): the list's rows in key order in a grid
// over its panel, on the shared data-screen frame. "신규입력[F2]" starts
// from single blanks, "자료수정[F3]", "자료삭제[F4]" (after the key and
// the second field and " 확실히 삭제하겠습니까 ?"), save and cancel, and
// "작업완료[Esc]"; the rights as everywhere. Nothing ties the books to the
// list: a second row with the same key is saved, a deleted row leaves the
// books' rows as they are. Grid layout and position under the list's
// editor key. User-interface thread only.
class MoneyListEditor : public DataScreen {
  Q_OBJECT

 public:
  MoneyListEditor(const MoneyList& list, QWidget* parent = nullptr);
  ~MoneyListEditor() override;

  const MoneyPanel& fields() const { return *m_panel; }

 protected:
  void openTables() override;
  void loadRecord() override;
  void prepareNew() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void modeChanged(ScreenMode mode) override;

 private:
  const MoneyList& m_list;
  std::unique_ptr<MoneyPanel> m_panel;
};

// The picker of a list (TFormBankSeek, TFormLentSeek, TFormCardSeek): its
// rows in key order, the key column yellow and the third light blue.
// "자료선택[F12]" (F12, a double click or Enter in the grid) closes with
// OK; "작업취소[Esc]" cancels. Key is the chosen row's key as stored,
// blank-padded to its width. Grid layout and position under the list's
// picker key. User-interface thread only.
class MoneyListPicker : public QDialog {
 public:
  MoneyListPicker(const MoneyList& list, QWidget* owner);
  ~MoneyListPicker() override;

  QString Key;

  QTableView* grid() const { return m_grid; }
  void Choose();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const MoneyList& m_list;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
};

// Asks the picker of list over owner: the chosen key, or nothing when it
// was cancelled or failed (the failure shown).
std::optional<QString> pickMoneyListKey(const MoneyList& list, QWidget* owner);
