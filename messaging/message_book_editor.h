#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <utility>

class QFormLayout;
class TxEdit;

namespace dbf {
class Table;
}

// The add/change window of a message book (message_book.h): the message's
// group ("메시지 그룹", at most 20 bytes) above the book's own message
// controls. Set before exec(): Table (the book's open cursor; for a change,
// on the message) and Mode ("ADD" for a new message, anything else to change
// the current row). On its first showing the window is coloured and placed
// as kept under its position key, and a change shows the current row
// (showRow). "자료저장[F12]" (also F12) writes the row (writeRow) and closes
// with Accepted; a failure is shown and the window stays. "저장취소[Esc]"
// leaves the table as it was. Closing keeps the window's position.
// User-interface thread only.
class MessageBookEditor : public QDialog {
  Q_OBJECT

 public:
  dbf::Table* Table = nullptr;
  QString Mode;

  TxEdit* groupEdit() const { return m_group; }
  void Save();

 protected:
  // A derived window creates its message controls (parented to it, after
  // this constructor, so they follow the group in the tab order) and then
  // calls layOut with them.
  MessageBookEditor(QWidget* parent, const QString& positionKey);

  // Lays out the group, then messageRows (caption and control, top down),
  // then the save and cancel buttons.
  void layOut(std::initializer_list<std::pair<QString, QWidget*>> messageRows);

  // Fills the group and message controls from the current row of table; may
  // throw Failure.
  virtual void showRow(const dbf::Table& table) = 0;
  // Writes the group and message controls into the current row of table, or
  // into a new row appended first; may throw Failure.
  virtual void writeRow(dbf::Table& table, bool append) = 0;

  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QString m_positionKey;
  TxEdit* m_group;
  bool m_shown = false;
};
