#pragma once

#include "messaging/labels/label_composition.h"

#include "platform/print/print_canvas.h"

#include <QList>
#include <QString>

// Where the labels of a page stand, in printer pixels: the page measured by
// the label page setup, the scales from millimetres to pixels, the origins
// of the page's rows and columns, and the place and font of every line of
// a cell. Plain arithmetic; nothing here draws.

// The printable page of the label printer.
struct LabelPage {
  int widthPx = 0;
  int heightPx = 0;
  int dpiX = 0;
  int dpiY = 0;
  int widthMm = 0;
  int heightMm = 0;
};

// A page of widthPx by heightPx printer pixels at dpiX by dpiY dots per
// inch; its size in whole millimetres (rounded half to even).
LabelPage measureLabelPage(int widthPx, int heightPx, int dpiX, int dpiY);

// A length in millimetres in printer pixels, along the page's height or
// width, rounded to the nearest pixel (half to even); 0 on a page that
// measured nothing.
int scaleVertical(const LabelPage& page, int mm);
int scaleHorizontal(const LabelPage& page, int mm);

// The height in printer pixels of a font of the size given, in points.
int fontHeightPx(const QString& pointSize, int dpiY);

// The cell grid of one paper on one page. Column gaps are COLMARGIN, or
// PCOLMARGIN between the pieces of a strip.
struct LabelGeometry {
  int top = 0;   // TOPMARGIN when above 0
  int left = 0;  // LEFTMARGIN when above 0
  int rowGap = 0;
  int colGap = 0;
  QList<int> rowOrigins;  // y of each row of cells
  QList<int> colOrigins;  // x of each column of cells
  int lineGap = 0;        // CROWMARGIN
  int nameIndent = 0;     // NAMECOLMARGIN
  int zipIndent = 0;      // POSTCOLMARGIN
  int senderDown = 0;     // ROWMARGIN, below the sender block
  int senderRight = 0;    // COLMARGIN, the receiver's shift beside the sender block
  int dpiY = 0;
};
LabelGeometry computeLabelGeometry(const TPaperData& paper, const LabelPage& page);

// One line of a label as it is drawn: its cell's top-left corner at (x, y).
struct PlacedText {
  int x = 0;
  int y = 0;
  PrintFont font;
  QString text;
};

// The lines of cell number cell (0-based, row by row, left to right) with
// receiver: the sender block first when the paper carries one and SENDOK
// is on, then the receiver block. Empty lines are left out.
QList<PlacedText> placeCell(const LabelGeometry& geometry, const TPaperData& paper, int cell,
                            const LabelLines& receiver, const SenderLines& sender);
