#include "tax/prints/cell_sheet.h"

#include <algorithm>
#include <limits>

#include "foundation/print/line_printer.h"
#include "foundation/routines/text_routines.h"
#include "tax/invoices/tax_amounts.h"

#include <QMap>

namespace {

// One printed row as byte columns: a two-byte character holds its column
// and leaves the next one null.
class RowCells {
 public:
  // Lays text from column on; its blanks leave what lies under them, as on
  // paper.
  void lay(int column, const QString& text) {
    qsizetype at = column - 1;
    for (const QChar c : text) {
      const int width = xByteLen(QStringView(&c, 1));
      if (c != u' ') {
        clearAt(at);
        if (width == 2) clearAt(at + 1);
        put(at, c);
        if (width == 2) put(at + 1, QChar());
      }
      at += width;
    }
  }

  QString text() const {
    QString out;
    for (const auto& [c, set] : m_cells)
      if (!set) out += u' ';
      else if (!c.isNull()) out += c;
    while (out.endsWith(u' ')) out.chop(1);
    return out;
  }

 private:
  // Half a two-byte character left alone becomes a blank.
  void clearAt(qsizetype at) {
    if (at >= m_cells.size() || !m_cells[at].second) return;
    if (m_cells[at].first.isNull() && at > 0) m_cells[at - 1] = {QChar(), false};
    else if (at + 1 < m_cells.size() && m_cells[at + 1].second && m_cells[at + 1].first.isNull())
      m_cells[at + 1] = {QChar(), false};
    m_cells[at] = {QChar(), false};
  }
  void put(qsizetype at, QChar c) {
    if (m_cells.size() <= at) m_cells.resize(at + 1, {QChar(), false});
    m_cells[at] = {c, true};
  }

  QList<std::pair<QChar, bool>> m_cells;  // (character or null half, set)
};

}  // namespace

void CellSheet::place(int row, int column, const QString& text, double rowFraction, double columnFraction,
                      bool small) {
  m_cells.append({row, qMax(1, column), text, rowFraction, columnFraction, small});
}

void CellSheet::placePair(int row, int column, const QString& first, const QString& second, double firstFraction,
                          double secondFraction, double columnFraction) {
  place(row, column, first, firstFraction, columnFraction);
  place(row, column, second, secondFraction, columnFraction);
  m_cells.last().textRows = 1;
}

void CellSheet::placeAt(int row, int column, const QString& text, int offsetY, int offsetX) {
  m_cells.append({row, qMax(1, column), text, 0, 0, false, true, offsetY, offsetX});
}

namespace {

// The amount's text and the column it starts at for a mask placed at column.
std::pair<QString, int> amountCell(int column, qint64 value, const QString& mask) {
  const QString text = taxAmountText(value, mask);
  return {text, column - int(text.size() - mask.size())};
}

}  // namespace

void CellSheet::placeAmount(int row, int column, qint64 value, const QString& mask, double rowFraction,
                            double columnFraction) {
  const auto [text, from] = amountCell(column, value, mask);
  place(row, from, text, rowFraction, columnFraction);
}

void CellSheet::placeAmountAt(int row, int column, qint64 value, const QString& mask, int offsetY, int offsetX) {
  const auto [text, from] = amountCell(column, value, mask);
  placeAt(row, from, text, offsetY, offsetX);
}

namespace {

// The texts of a row of amount cells and the columns they start at, each
// pushed left of the one to its right where it would reach into it.
QList<std::pair<int, QString>> pushedAmounts(const QList<CellSheet::AmountCell>& cells) {
  QList<RowText> texts;
  for (const CellSheet::AmountCell& cell : cells) {
    const auto [text, from] =
        cell.isText ? std::pair{cell.text, cell.column} : amountCell(cell.column, cell.value, cell.mask);
    texts.append({from, text});
  }
  QList<std::pair<int, QString>> placed;
  for (const RowText& text : sideBySide(texts)) placed.append({text.column, text.text});
  return placed;
}

// The first column the placed texts take; INT_MAX for none.
int firstColumn(const QList<std::pair<int, QString>>& placed) {
  int first = std::numeric_limits<int>::max();
  for (const auto& [from, text] : placed)
    if (!text.isEmpty()) first = std::min(first, from);
  return first;
}

// text at column cut, without splitting a two-byte character, so that a
// blank stays before column end; empty when there is no room.
QString cutBefore(int column, const QString& text, int end) {
  const int room = end - 1 - column;
  if (room <= 0) return {};
  QString head, tail;
  xSplitAt(text, 1, room, head, tail);
  return head;
}

}  // namespace

int CellSheet::placeAmountRow(int row, const QList<AmountCell>& cells, double rowFraction, double columnFraction) {
  const QList<std::pair<int, QString>> placed = pushedAmounts(cells);
  for (qsizetype i = 0; i < cells.size(); ++i)
    if (!placed[i].second.isEmpty())
      place(row, placed[i].first, placed[i].second, rowFraction, columnFraction + cells[i].columnFraction);
  return firstColumn(placed);
}

void CellSheet::placeBefore(int row, int column, const QString& text, int end, double rowFraction,
                            double columnFraction) {
  if (const QString head = cutBefore(column, text, end); !head.isEmpty())
    place(row, column, head, rowFraction, columnFraction);
}

int CellSheet::placeAmountRowAt(int row, const QList<AmountCell>& cells, int offsetY) {
  const QList<std::pair<int, QString>> placed = pushedAmounts(cells);
  for (const auto& [from, text] : placed) placeAt(row, from, text, offsetY);
  return firstColumn(placed);
}

void CellSheet::placeBeforeAt(int row, int column, const QString& text, int end, int offsetY) {
  if (const QString head = cutBefore(column, text, end); !head.isEmpty()) placeAt(row, column, head, offsetY);
}

void CellSheet::send() {
  if (m_cells.isEmpty()) return;
  if (m_prtOn.Target == u"PRT") {
    for (const Cell& cell : m_cells)
      if (cell.pixels)
        m_prtOn.PrintLineAt(cell.row, cell.column, cell.text, cell.offsetY, cell.offsetX);
      else
        m_prtOn.PrintLineAtScaled(cell.row, cell.column,
                                cell.small ? QStringLiteral("#F09") + cell.text + QStringLiteral("#L") : cell.text,
                                cell.rowFraction, cell.columnFraction);
  } else {
    QMap<int, RowCells> rows;
    int first = m_prtOn.CurrentRow() + 1;
    int last = 0;
    for (const Cell& cell : m_cells) {
      rows[cell.row + cell.textRows].lay(cell.column, cell.text);
      last = qMax(last, cell.row + cell.textRows);
      if (cell.row == 0) first = 0;
    }
    for (int row = first; row <= last; ++row) m_prtOn.PrintLine(row, 1, rows.value(row).text());
  }
  m_cells.clear();
}
