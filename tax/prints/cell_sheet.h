#pragma once

#include <QList>
#include <QString>

class TxPrtOn;

// Texts placed at (row, column) cells of the line printer's grid, as the
// forms for pre-printed paper place them. On the printer each text goes to
// its cell moved by fractions of a row and a cell (TxPrtOn's scaled
// placement); the preview and the text file, which know no cells, get one
// line per row from the row after the printer's current row to the last
// row placed, each text laid at its byte column as on paper: a later
// text's characters cover an earlier one's, its blanks cover nothing. Rows
// and columns as TxPrtOn counts them; a column below 1 is 1.
//
// Collect a block with place(), then send() it; the printer's current row
// is the last row placed afterwards. User-interface thread only.
class CellSheet {
 public:
  explicit CellSheet(TxPrtOn& prtOn) : m_prtOn(prtOn) {}

  // small: in the small face (size 9) on the printer.
  void place(int row, int column, const QString& text, double rowFraction = 0, double columnFraction = 0,
             bool small = false);
  // Moved by printer pixels instead; inline codes are not interpreted.
  void placeAt(int row, int column, const QString& text, int offsetY = 0, int offsetX = 0);
  // An amount in the number mask the form gives for its cell, placed as
  // place() and placeAt() place it; an amount with more digits than the
  // mask (taxAmountText) reaches further left, so its last digit stays
  // where the form has it and no digit is lost.
  void placeAmount(int row, int column, qint64 value, const QString& mask, double rowFraction = 0,
                   double columnFraction = 0);
  void placeAmountAt(int row, int column, qint64 value, const QString& mask, int offsetY = 0, int offsetX = 0);

  // One amount of a row of amounts side by side, or a short text among
  // them (a unit) that moves with them.
  struct AmountCell {
    int column;
    qint64 value;
    QString mask;
    double columnFraction = 0;  // added to the row's own
    QString text = {};          // a text cell: laid from column, value and mask unused
    bool isText = false;

    static AmountCell textCell(int column, const QString& text, double columnFraction = 0) {
      return {column, 0, {}, columnFraction, text, true};
    }
  };
  // The row's amounts, left to right, each as placeAmount places it,
  // except that one reaching into the cell to its left pushes that cell's
  // amount further left, a blank between them, so a wide amount never hides
  // its neighbour. Returns the first column the row's cells take, for the
  // texts to their left to stop short of (placeBefore); INT_MAX for no cell.
  int placeAmountRow(int row, const QList<AmountCell>& cells, double rowFraction = 0, double columnFraction = 0);
  // The same moved by printer pixels, as placeAt() moves a text.
  int placeAmountRowAt(int row, const QList<AmountCell>& cells, int offsetY = 0);
  // A text at column cut, without splitting a two-byte character, so that
  // a blank stays before column end (cutBefore).
  void placeBefore(int row, int column, const QString& text, int end, double rowFraction = 0,
                   double columnFraction = 0);
  // The same moved by printer pixels, as placeAt() moves a text.
  void placeBeforeAt(int row, int column, const QString& text, int end, int offsetY = 0);
  // Two lines that share one row of the form (an address and its second
  // line): on the printer both in row, moved by their own row fractions;
  // in the preview and the text file, which cannot place between rows, the
  // second takes the row below, so it never covers the first.
  void placePair(int row, int column, const QString& first, const QString& second, double firstFraction,
                 double secondFraction, double columnFraction = 0);
  void send();

 private:
  struct Cell {
    int row;
    int column;
    QString text;
    double rowFraction;
    double columnFraction;
    bool small;
    bool pixels = false;
    int offsetY = 0;
    int offsetX = 0;
    int textRows = 0;  // rows further down in the preview and the text file
  };

  TxPrtOn& m_prtOn;
  QList<Cell> m_cells;
};
