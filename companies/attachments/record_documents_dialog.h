#pragma once

#include "companies/attachments/document_slots.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class TxEdit;

// TFormSLDoc (" 문서관리"): up to nine documents of a company, job-offer or
// job-seeker record. The documents are copies in the document folder of
// this PC (document_files.h); SLDOC.DBF names them (document_slots.h).
//
// Host protocol: create, set OwnerKey and OwnerName, exec(), free.
//
// Each row n has a description, a file name and three buttons:
//  - "첨부" picks a file and copies it into the document folder for the
//    row; a failed copy is shown and the row stays as it was;
//  - "보기" opens the row's file with the desktop's program for it;
//  - "삭제" clears the row (the file stays in the folder).
// "상태검사" shows in red the rows whose file is missing and disables
// their "보기"; it runs at once on a local data folder. "환경설정" (the SUP
// right) sets the document folder (TFormSLDocPath), then checks again.
// "자료저장[F12]" (F12) writes the rows that have a file name, packed, and
// closes; a file name that reaches outside the document folder (or that
// the table could not hold) is refused with a message and nothing is
// written. "저장취소[Esc]" closes without writing.
//
// A failure of the engine is shown; on show it closes the dialog.
// User-interface thread only.
class TFormSLDoc : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLDoc(QWidget* parent = nullptr);
  ~TFormSLDoc() override;

  // --- Set by the host --------------------------------------------------------
  QString OwnerKey;   // SLDOC01: kind letter and the record's code as stored
  QString OwnerName;  // names the copies

  // Picks the file to attach, starting in folder; the empty text when the
  // user cancels. A file dialog unless set.
  std::function<QString(const QString& folder)> ChooseFile;
  // Opens a document; false when it could not be opened. The desktop's
  // opener unless set.
  std::function<bool(const QString& path)> OpenDocument;

  // --- Commands (row from 1 to 9) ---------------------------------------------
  void attach(int row);
  void view(int row);
  void remove(int row);
  void check();
  void settings();
  bool saveDocuments();

  // --- Parts --------------------------------------------------------------------
  TxEdit* descriptionEdit(int row) const { return m_rows[row - 1].description; }
  TxEdit* fileNameEdit(int row) const { return m_rows[row - 1].fileName; }
  QPushButton* viewButton(int row) const { return m_rows[row - 1].view; }
  QPushButton* settingsButton() const { return m_settings; }
  // The document folder shown (LabelDocPath).
  QString folder() const;
  // Whether row is shown as missing (red).
  bool shownMissing(int row) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  struct Row {
    TxEdit* description;
    TxEdit* fileName;
    QPushButton* view;
  };

  void buildLayout();
  void open();
  void fill(const DocumentRows& rows);
  DocumentRows rows() const;
  void markRow(int row, bool present);

  std::array<Row, kDocumentSlotCount> m_rows;
  QLabel* m_folder;
  QPushButton* m_settings;
  QString m_dataFolder;
  QString m_lastFolder;
  bool m_shown = false;
};
