#pragma once

#include "dbf/table.h"

#include <QDialog>
#include <QString>

class GridModelAdapter;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace dbf {
class TableModel;
}

// TFormSLMailMessage, " 메일보내기-양식": the list of mail templates
// (mail_templates.h) by group and subject, with the body of the current one
// beside it. From it the user adds, changes and deletes templates (rights
// add, change and delete) through TFormSLMailMsgGet and picks one:
//
//   TFormSLMailMessage list(this);
//   if (list.exec() == QDialog::Accepted) take(list.SelectedTitle, list.SelectedBody);
//
// Only "선택[F12]", Enter and a double click choose (Accepted, with the
// current template in SelectedTitle and SelectedBody); "닫기[Esc]", Esc and
// the close box leave (Rejected), so the mail being written stays as it
// was. The table is open shared while the window is shown; one that cannot
// be opened is reported and the window closes. Position and grid layout
// are kept under "SLMailMessage". User-interface thread only.
class TFormSLMailMessage : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLMailMessage(QWidget* parent = nullptr);
  ~TFormSLMailMessage() override;

  QString SelectedBody;   // MAILMEM of the template chosen
  QString SelectedTitle;  // its MAILMSG, trimmed

  // "신규[F2]", "수정[F3]", "삭제[F4]" (each only while its button is enabled).
  void AddTemplate();
  void ChangeTemplate();
  void DeleteTemplate();

  QTableView* grid() const { return DBGrid1; }
  QLabel* positionLabel() const { return StaticTextRec; }
  QPlainTextEdit* bodyView() const { return MemoMem; }
  QPushButton* addButton() const { return SpeedButtonAdd; }
  QPushButton* changeButton() const { return SpeedButtonRep; }
  QPushButton* deleteButton() const { return SpeedButtonDel; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void openTemplates();
  void closeTemplates();
  void refreshStatus();
  // The record of the grid's current row, the table's cursor on it; 0 for none.
  qint64 currentRecord();
  void editTemplate(bool add);
  // Reads the table again and selects the row of recNo (or the nearest).
  void reloadAt(qint64 recNo, int fallbackRow);
  void moveTo(int row);

  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* DBGrid1;
  QLabel* StaticTextRec;
  QPlainTextEdit* MemoMem;
  QPushButton* SpeedButtonAdd;
  QPushButton* SpeedButtonRep;
  QPushButton* SpeedButtonDel;
  bool m_open = false;
};
