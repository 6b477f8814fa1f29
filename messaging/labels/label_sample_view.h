#pragma once

#include "messaging/labels/label_papers.h"

#include <QWidget>

class QLabel;
class SheetThumbnail;

// The sample of a paper in the label dialog: a small picture of the sheet
// (its columns and rows of cells) and a sample label whose lines show the
// paper's fonts: the sender's four lines (F1-F4, on papers that carry a
// sender) and the receiver's (T1 first address line, T2 second, T3 company
// and name, T4 postcode). A right click on a line asks for its font.
class LabelSampleView : public QWidget {
  Q_OBJECT

 public:
  // Line numbers: 0-3 the receiver's T1-T4, 4-7 the sender's F1-F4.
  static constexpr int kLines = 8;

  explicit LabelSampleView(QWidget* parent = nullptr);

  void showPaper(const TPaperData& paper);
  // The sample text of line, as the font dialog shows it.
  static QString sampleText(int line);
  QLabel* line(int number) const { return m_lines[number]; }

 signals:
  void fontRequested(int line);

 private:
  SheetThumbnail* m_sheet;
  QLabel* m_lines[kLines];
};
