#pragma once

#include "companies/register/memo_scan.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

// TFormSLMemoScan (" 메모장 검색"): the records of a ledger whose memo file
// holds all the words typed, separated by "," (scanMemos), one row per hit
// with the whole memo (each word's first occurrence in red), the key, name
// and extra information, phone and mobile, address and the record's place.
// At most 50,000 hits.
//
// The host sets Ledger and OnJump, then shows it (not modally). F10 focuses
// the words; F5, Enter or " ▷F5" searches; F3, " 고객정보[F3]" or a double
// click jumps to the hit's record (when OnJump is set: with the key
// right-aligned in 10 characters); F7, " 엑셀로 저장[F7]" saves the hits as
// a spreadsheet (print right); Esc or " 닫기[Esc]  " stops a search in
// progress, else closes. The place is kept under "SLMemoScan". Failures end
// the command with their message. User-interface thread only.
class TFormSLMemoScan : public QDialog {
 public:
  explicit TFormSLMemoScan(QWidget* parent = nullptr);

  MemoLedger Ledger;
  std::function<void(QObject* sender, const QString& key)> OnJump;

  void search(const QString& text);
  void jump();
  void saveSheet();
  void stopOrClose();

  QLineEdit* wordsEdit() const { return m_words; }
  QStandardItemModel* hits() const { return m_hits; }
  QTableView* grid() const { return m_grid; }
  bool searching() const { return m_searching; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showHits(const QList<MemoHit>& hits, const QStringList& words);

  QLineEdit* m_words;
  QPushButton* m_jump;
  QPushButton* m_save;
  QProgressBar* m_progress;
  QStandardItemModel* m_hits;
  QTableView* m_grid;
  bool m_searching = false;
  bool m_stopRequested = false;
  int m_jumpedRow = -1;
};
