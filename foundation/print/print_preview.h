#pragma once

#include "foundation/print/report_work_file.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QScrollBar;

// TFormPrtBoard " 미리보기": pages through a report's work file in its
// preview form. The engine sets PageCount (its final page counter) and
// FileName, then shows it modally; the work file stays open while shown.
//
// A work file that cannot be opened or read throws Failure(IoError) from
// exec() (through ShowPage) to the caller. User-interface thread only.
class TFormPrtBoard : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPrtBoard(QWidget* parent = nullptr);

  int PageCount = 1;
  QString FileName;

  // Shows page n (1-based): the label "Page: n / PageCount" and the lines.
  void ShowPage(int n);
  // The zoom buttons: the memo's font size in points.
  void setZoom(int pointSize);

  QString pageLabel() const;
  QString pageText() const;
  int memoPointSize() const;
  QScrollBar* pageBar() const { return m_bar; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  ReportWorkFileReader m_reader;
  QLabel* m_label;
  QPlainTextEdit* m_memo;
  QScrollBar* m_bar;
};
