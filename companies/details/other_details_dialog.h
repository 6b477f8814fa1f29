#pragma once

#include "platform/dbf/table.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class TxEdit;

// TFormSLCom (" 기타내역 ( company )"): the twenty other details of one
// customer company (other_details.h), created by the company screen with
// OwnerKey and OwnerName set, shown modally and freed.
//
// Each item shows its name (from SLCOM.INI) and its value (20 bytes). An
// item with a pick list (2 to 13, marked "*") picks its value from the list
// (TFormSLComMenu) on a click on its name (a chosen value moves the focus
// on to the next item), or on Enter in its empty edit.
// "저장[F12]" stores the values (the company's row is made by its first
// save) and closes with OK; "취소[Esc]" closes without saving;
// "환경설정[F9]" (right SUP) renames the items (TFormSLComSet).
//
// Position kept under "SLCom". A table that cannot be opened shows the
// engine's message and closes the dialog. User-interface thread only.
class TFormSLCom : public QDialog {
 public:
  explicit TFormSLCom(QWidget* parent = nullptr);
  ~TFormSLCom() override;

  QString OwnerKey;   // the company's number (SLM05) and "C"
  QString OwnerName;  // the company's name (SLM01)

  // The label and edit of item 2 to 21.
  QLabel* itemLabel(int item) const;
  TxEdit* itemEdit(int item) const;
  QPushButton* settingsButton() const { return m_settings; }

  // The commands, as their buttons and keys run them. pickValue leaves the
  // focus in the item's edit and says whether a value was chosen.
  bool pickValue(int item);
  void changeNames();
  void save();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openDetails();
  void showNames();
  int itemOf(QObject* watched) const;

  dbf::Table m_details;
  QStringList m_names;
  QList<QLabel*> m_labels;
  QList<TxEdit*> m_edits;
  QPushButton* m_settings;
  bool m_open = false;
};
