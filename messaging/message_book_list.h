#pragma once

#include "platform/dbf/table.h"

#include <QDialog>
#include <QString>

#include <memory>

class GridModelAdapter;
class MessageBookEditor;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace dbf {
class TableModel;
}

// What tells one message book's list from the other's: the key of its
// window position and grid layout, the grid's columns (the group, yellow,
// then the message's line) and the buttons' captions.
struct MessageBookListLook {
  QString layoutKey;
  QString groupField;
  QString lineField;
  QString lineTitle;
  int groupWidth;   // pixels
  int listStretch;  // the grid's share of the width beside the book's own view
  QString addCaption;
  QString changeCaption;
  QString deleteCaption;
  QString chooseCaption;
  QString closeCaption;
};

// The frame of a message book's list (message_book.h): the rows by group
// and line in a grid with a navigator and the row's position, the book's
// own view of the current message beside it (showCurrent), and below them
// the commands add (F2), change (F3) and delete (F4), each only with its
// right, through the book's editor (newEditor), then choose (F12, Enter,
// double click; accept()) and close (Esc; reject()).
//
// The table is opened shared (openBook) on the first showing, with the
// window's colour, rights, grid layout and place; one that cannot be
// opened is reported and the window closes. Closing saves the grid layout
// and the place and closes the table. User-interface thread only.
class MessageBookList : public QDialog {
  Q_OBJECT

 public:
  ~MessageBookList() override;

  QTableView* grid() const { return m_grid; }
  QLabel* positionLabel() const { return m_position; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* changeButton() const { return m_change; }
  QPushButton* deleteButton() const { return m_delete; }

 protected:
  // Builds the grid, navigator and commands; a derived list adds its view
  // of the current message to body().
  MessageBookList(QWidget* parent, const MessageBookListLook& look);

  QHBoxLayout* body() const { return m_body; }

  // Opens the book's table shared into table; throws Failure.
  virtual void openBook(dbf::Table& table) = 0;
  // The add/change window of the book.
  virtual std::unique_ptr<MessageBookEditor> newEditor() = 0;
  // The question asked before the current row of table is deleted.
  virtual QString deleteQuestion(const dbf::Table& table) const = 0;
  // Shows the current message in the book's own view: onRecord with the
  // table on its row, otherwise (an empty list) nothing. May throw Failure.
  virtual void showCurrent(bool onRecord) = 0;

  // Adds a message (add) or changes the current one in the book's editor.
  void editMessage(bool add);
  // Asks, then deletes the current message.
  void deleteMessage();

  bool isOpen() const { return m_open; }
  dbf::Table& table() { return m_table; }
  // The record of the grid's current row, the table's cursor on it; 0 for none.
  qint64 currentRecord();

  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void openTable();
  void closeTable();
  void refreshCurrent();
  // Reads the table again and selects the row of recNo (or the nearest).
  void reloadAt(qint64 recNo, int fallbackRow);
  void moveTo(int row);

  QString m_layoutKey;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QLabel* m_position;
  QPushButton* m_add;
  QPushButton* m_change;
  QPushButton* m_delete;
  QHBoxLayout* m_body;
  bool m_open = false;
};
