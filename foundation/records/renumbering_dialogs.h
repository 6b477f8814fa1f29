#pragma once

#include <QDialog>
#include <QString>

#include <optional>

namespace dbf {
class Table;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TxEdit;

// The two dialogs of record renumbering (lib_proc_change.h). Both refuse a
// blank new code, and TFormChangeNo a code a live record holds, with the
// reason in their result label, staying open. F12 confirms, Escape cancels.
// Created, shown with exec() and freed by the renumbering object.
// User-interface thread only.

// Asks the new code of the current record (and of a second field).
class TFormChangeNo : public QDialog {
 public:
  explicit TFormChangeNo(QWidget* parent = nullptr);

  // Before exec(): the table, positioned on the record to change, and its
  // code field (with an index tag of that name); the old code; whether a
  // second field is changed too and its old value. Remembers the current
  // record and the one after it in the table's order (the last record for
  // the last one); the table stays where it was. Engine failures throw.
  void prepare(dbf::Table& table, const QString& keyField, const QString& oldCode, bool useSecond,
               const QString& oldSecond);

  // After a confirmed exec(): the new code as stored, the trimmed new
  // second value.
  QString newCode() const { return m_newCode; }
  QString newSecond() const { return m_newSecond; }
  // Whether to move on to the next record after the change.
  bool moveToNext() const;
  qint64 recordToChange() const { return m_recordToChange; }
  qint64 nextRecord() const { return m_nextRecord; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void confirm();

  dbf::Table* m_table = nullptr;
  QString m_keyField;
  QString m_newCode;
  QString m_newSecond;
  qint64 m_recordToChange = 0;
  qint64 m_nextRecord = 0;
  TxEdit* m_oldCodeEdit;
  TxEdit* m_newCodeEdit;
  TxEdit* m_oldSecondEdit;
  TxEdit* m_newSecondEdit;
  QLabel* m_result;
  QCheckBox* m_moveToNext;
};

// Asks the first new code of a renumbering run.
class TFormChangeNoAuto : public QDialog {
 public:
  explicit TFormChangeNoAuto(QWidget* parent = nullptr);

  // Before exec(): the code of the record the run starts on, shown read-only.
  void prepare(const QString& oldCode);
  // After a confirmed exec(): the first new code as stored.
  QString newCode() const { return m_newCode; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void confirm();

  QString m_newCode;
  TxEdit* m_oldCodeEdit;
  TxEdit* m_newCodeEdit;
  QLabel* m_result;
};
