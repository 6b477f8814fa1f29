#pragma once

#include "dbf/table.h"

#include <QDialog>
#include <QList>
#include <QString>

class GridModelAdapter;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace dbf {
class TableModel;
}

// TFormSLSMSMessage, " 문자메시지 - 이모티콘": the phrase book's picker
// (phrase_book.h). A modal list of the phrases by group and text, with the
// current phrase and the five after it shown as on a phone; from it the
// user adds, changes and deletes phrases (rights add, change and delete)
// through TFormSLSMSMsgGet and picks one:
//
//   TFormSLSMSMessage picker(this);
//   if (picker.exec() == QDialog::Accepted) pane->setText(picker.SelectedText);
//
// "자료선택[F12]", Enter and a double click choose (Accepted); "작업완료[Esc]"
// and the close box leave (Rejected). SelectedText is the phrase of the
// row current when the window closed, whichever way it closed. The table is
// open shared while the window is shown; one that cannot be opened is
// reported and the window closes. Window position and grid layout are kept
// under "xSMSMessage". User-interface thread only.
class TFormSLSMSMessage : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLSMSMessage(QWidget* parent = nullptr);
  ~TFormSLSMSMessage() override;

  QString SelectedText;

  // "신규입력[F2]", "자료수정[F3]", "자료삭제[F4]" (each only while its
  // button is enabled).
  void AddPhrase();
  void ChangePhrase();
  void DeletePhrase();

  QTableView* grid() const { return m_grid; }
  QLabel* positionLabel() const { return m_position; }
  // Preview i (0 to 5): the current phrase and the five after it.
  QPlainTextEdit* preview(int i) const { return m_previews.value(i); }
  QPushButton* addButton() const { return m_add; }
  QPushButton* changeButton() const { return m_change; }
  QPushButton* deleteButton() const { return m_delete; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void openPhrases();
  void closePhrases();
  void refreshPreview();
  // The record of the grid's current row, the table's cursor on it; 0 for none.
  qint64 currentRecord();
  void editPhrase(bool add);
  // Reads the table again and selects the row of recNo (or the nearest).
  void reloadAt(qint64 recNo, int fallbackRow);
  void moveTo(int row);

  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QLabel* m_position;
  QList<QPlainTextEdit*> m_previews;
  QPushButton* m_add;
  QPushButton* m_change;
  QPushButton* m_delete;
  bool m_open = false;
};
