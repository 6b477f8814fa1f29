#pragma once

#include <QList>
#include <QString>

#include <array>

class QPainter;
class QPrinter;
class QWidget;

namespace dbf {
class Table;
}

// TFormIKPrtQuick77 (" Quick77"): the consultation card of one owner on A4
// portrait paper, drawn with Qt's painter and opened in Qt's print preview,
// from which the user prints. Every page has the title "상 담 카 드", the
// owner's name ("성 명"), telephone ("연락처") and kind of work
// ("희망직종") and, when the card has two pages or more, the label
// "Page n/ m" at the right; then up to six consultations, newest first in
// number order: "상담일자", "상담자", "상담방법", "상담영역" and the three
// lines of "상담내용".
//
// The rows are those of Table (the history list's data set, under its
// filter), read once when the card is printed or previewed; the cursor is
// put back on its row. User-interface thread only.
class TFormIKPrtQuick77 {
 public:
  static constexpr int kRowsPerPage = 6;

  explicit TFormIKPrtQuick77(QWidget* owner = nullptr) : m_owner(owner) {}

  QString OwnerName;
  QString OwnerPhone;
  QString OwnerPart;
  dbf::Table* Table = nullptr;  // not owned

  // Reads the rows and shows the print preview modally.
  void Preview();
  // Reads the rows and draws the card on printer, which must not be
  // printing yet; the number of pages. Failure when the rows cannot be read.
  int Print(QPrinter& printer);

  // "Page n/ m" when the card has two pages or more, else empty.
  static QString pageLabel(int page, int pageCount);

 private:
  struct Row {
    QString date, counsellor, method, area;
    std::array<QString, 3> content;
  };

  void readRows();
  int draw(QPrinter& printer) const;
  void drawPage(QPainter& painter, double mm, int page, int pageCount) const;
  void drawRow(QPainter& painter, double mm, double top, const Row& row) const;

  QWidget* m_owner;
  QList<Row> m_rows;
};
