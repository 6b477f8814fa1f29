#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class TxEdit;

// TFormSLDocPath (" 환경설정"): the document folder of this PC
// (document_files.h). It shows the data folder and the folder stored, or,
// while none is, the folder it proposes; "위치변경" picks another folder,
// "확인[F12]" (F12) stores the folder shown and closes with Accepted,
// "작업취소[Esc]" closes without storing. User-interface thread only.
class TFormSLDocPath : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLDocPath(QWidget* parent = nullptr);
  ~TFormSLDocPath() override;

  // Picks a folder, starting in folder; the empty text when the user
  // cancels. A folder dialog unless set.
  std::function<QString(const QString& folder)> ChooseFolder;

  void changeFolder();  // "위치변경"
  bool confirm();       // "확인[F12]"

  TxEdit* pathEdit() const { return m_path; }
  QLabel* serverLabel() const { return m_server; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  TxEdit* m_path;
  QLabel* m_server;
  bool m_shown = false;
};
