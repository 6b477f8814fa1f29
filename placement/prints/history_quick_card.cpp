/*
 * Draws an owner's consultation card directly with a painter, without a template. Preview and
 * Print both copy the rows out of the table first, set the paper to A4 and then share draw, which
 * splits the copied rows into pages and paints them. Drawing works from that copy and never
 * touches the table or its cursor. Positions are computed in millimetres and multiplied by the
 * printer's units per millimetre at the moment of painting, so the layout is the same at any
 * resolution.
 */
#include "placement/prints/history_quick_card.h"

#include "platform/print/postscript_job.h"
#include "platform/print/print_words.h"
#include "platform/dbf/table.h"

#include <QPageLayout>
#include <QPageSize>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// Millimetres of the paint area (A4 less 12 mm margins) and of its parts.
constexpr double kMargin = 12;
// 210 - 2 * 12 = 186 mm; the cell widths below are fractions of this.
constexpr double kWidth = 210 - 2 * kMargin;
constexpr double kOwnerTop = 18;
constexpr double kCellHeight = 8;
// The owner cells end at 18 + 8 = 26, which leaves 7 mm before the first consultation. Six of them
// reach 33 + 6 * 39 - 7 = 260 mm, inside the 297 - 24 = 273 mm of paint height; a change to the
// row height or to kRowsPerPage has to keep that sum within it.
constexpr double kRowsTop = 33;
constexpr double kRowHeight = 39;  // 8 for the heading line, 24 for the content, 7 apart
constexpr double kLabelWidth = 20;

QFont cardFont(double points, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A labelled cell: the caption on grey, the value beside it, both framed.
void drawCell(QPainter& painter, const QRectF& cell, double labelWidth, const QString& caption, const QString& value) {
  // The label takes labelWidth off the left of the cell and the value gets the rest, so labelWidth
  // must be smaller than the cell's width. The painter is left with the regular 10 point font.
  const QRectF label(cell.left(), cell.top(), labelWidth, cell.height());
  const QRectF text = cell.adjusted(labelWidth, 0, 0, 0);
  painter.fillRect(label, QColor(0xE8, 0xE8, 0xE8));
  painter.drawRect(label);
  painter.drawRect(text);
  painter.setFont(cardFont(10, true));
  drawWordsIn(painter, label, Qt::AlignHCenter | Qt::AlignVCenter, caption);
  painter.setFont(cardFont(10));
  // The padding follows the label width: a 20 mm label gives 2 mm at both sides, the same as the
  // content lines in drawRow.
  const double pad = labelWidth / 10;
  drawWordsIn(painter, text.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter, value);
}

void useA4(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter));
}

}  // namespace

QString TFormIKPrtQuick77::pageLabel(int page, int pageCount) {
  // For example, page 2 of 3 gives "Page 2/ 3", while a single page gives an empty text.
  return pageCount >= 2 ? QStringLiteral("Page %1/ %2").arg(page).arg(pageCount) : QString();
}

// Walks the table from its last row back to its first, which puts the newest consultation at index
// 0. Old rows are cleared first, so one object can print again after Table has changed.
void TFormIKPrtQuick77::readRows() {
  m_rows.clear();
  dbf::Table& table = *Table;
  // 0 marks a cursor that stood on no row; there is then nothing to go back to.
  const qint64 shown = table.eof() ? 0 : table.recNo();
  table.goBottom();
  // Testing eof as well as bof keeps an empty row set from adding a blank consultation.
  for (; !table.eof() && !table.bof(); table.skip(-1)) {
    const auto text = [&table](QStringView field) { return table.text(field).trimmed(); };
    m_rows.append({table.text(u"ILH03"), text(u"ILH05"), text(u"ILH06"), text(u"ILH07"),
                   {text(u"ILH21"), text(u"ILH22"), text(u"ILH23")}});
  }
  if (shown > 0) table.go(shown);
}

void TFormIKPrtQuick77::Preview() {
  readRows();
  QPrinter printer(QPrinter::HighResolution);
  useA4(printer);
  QPrintPreviewDialog preview(&printer, m_owner);
  preview.setWindowTitle(QStringLiteral(" 상담카드"));
  // The preview may ask for painting again, for instance after the user changes the page setup;
  // each request redraws the rows read above, so the table is not read while the dialog is open.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [this](QPrinter* target) { draw(*target); });
  preview.exec();
}

int TFormIKPrtQuick77::Print(QPrinter& printer) {
  readRows();
  useA4(printer);
  return draw(printer);
}

int TFormIKPrtQuick77::draw(QPrinter& printer) const {
  // Rounds up, and gives at least one page so that an owner without consultations still gets a
  // card with the heading. With 6 per page, 13 rows make (13 + 5) / 6 = 3 pages and 0 rows make 1.
  const int pageCount = std::max<int>(1, (m_rows.size() + kRowsPerPage - 1) / kRowsPerPage);
  // The resolution is in dots per inch and an inch has 25.4 mm, so 600 dpi gives about 23.6 units
  // per millimetre.
  const double mm = printer.resolution() / 25.4;
  paintPrintJob(printer, [&](QPainter& painter) {
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * mm);
    painter.setPen(pen);
    for (int page = 1; page <= pageCount; ++page) {
      // The job starts on its first page, so a break is needed only between pages; one before page
      // 1 would print an empty sheet.
      if (page > 1) printer.newPage();
      drawPage(painter, mm, page, pageCount);
    }
  });
  return pageCount;
}

void TFormIKPrtQuick77::drawPage(QPainter& painter, double mm, int page, int pageCount) const {
  painter.setFont(cardFont(20, true));
  drawWordsIn(painter, QRectF(0, 0, kWidth * mm, 14 * mm), Qt::AlignHCenter | Qt::AlignVCenter,
              QStringLiteral("상 담 카 드"));
  painter.setFont(cardFont(9));
  drawWordsIn(painter, QRectF((kWidth - 40) * mm, 0, 40 * mm, 6 * mm), Qt::AlignRight | Qt::AlignVCenter,
              pageLabel(page, pageCount));

  // Three cells of 186 / 3 = 62 mm, each with a 20 mm label and 42 mm for the value.
  const double third = kWidth / 3;
  const QList<std::pair<QString, QString>> owner = {{QStringLiteral("성 명"), OwnerName.trimmed()},
                                                    {QStringLiteral("연락처"), OwnerPhone.trimmed()},
                                                    {QStringLiteral("희망직종"), OwnerPart.trimmed()}};
  for (int i = 0; i < owner.size(); ++i)
    drawCell(painter, QRectF(i * third * mm, kOwnerTop * mm, third * mm, kCellHeight * mm), kLabelWidth * mm,
             owner[i].first, owner[i].second);

  // Page 2 starts at index 6 and ends before 12; the loop's size test cuts a last page that is not
  // full.
  const int first = (page - 1) * kRowsPerPage;
  for (int i = first; i < m_rows.size() && i < first + kRowsPerPage; ++i)
    drawRow(painter, mm, kRowsTop + (i - first) * kRowHeight, m_rows[i]);
}

void TFormIKPrtQuick77::drawRow(QPainter& painter, double mm, double top, const Row& row) const {
  // Four cells of 46.5 mm fill the heading line, which leaves 26.5 mm for each value.
  const double quarter = kWidth / 4;
  const QList<std::pair<QString, QString>> heading = {{QStringLiteral("상담일자"), row.date},
                                                      {QStringLiteral("상담자"), row.counsellor},
                                                      {QStringLiteral("상담방법"), row.method},
                                                      {QStringLiteral("상담영역"), row.area}};
  for (int i = 0; i < heading.size(); ++i)
    drawCell(painter, QRectF(i * quarter * mm, top * mm, quarter * mm, kCellHeight * mm), kLabelWidth * mm,
             heading[i].first, heading[i].second);

  // The content block hangs directly under the heading line; its label spans the three content
  // lines, 3 * 8 = 24 mm.
  const double contentTop = top + kCellHeight;
  const QRectF label(0, contentTop * mm, kLabelWidth * mm, 3 * kCellHeight * mm);
  painter.fillRect(label, QColor(0xE8, 0xE8, 0xE8));
  painter.drawRect(label);
  painter.setFont(cardFont(10, true));
  drawWordsIn(painter, label, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("상담내용"));
  painter.setFont(cardFont(10));
  // The bound matches the size of Row::content and the height of the label beside it.
  for (int line = 0; line < 3; ++line) {
    const QRectF text((kLabelWidth)*mm, (contentTop + line * kCellHeight) * mm, (kWidth - kLabelWidth) * mm,
                      kCellHeight * mm);
    painter.drawRect(text);
    drawWordsIn(painter, text.adjusted(2 * mm, 0, -2 * mm, 0), Qt::AlignLeft | Qt::AlignVCenter, row.content[line]);
  }
}
