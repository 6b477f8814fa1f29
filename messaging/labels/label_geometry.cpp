/*
 * Turns a paper's margin strings and a measured page into pixel positions. The page gets its
 * millimetre size first, because the two scale functions divide by it; computeLabelGeometry uses
 * them for the origins and gaps of the grid. placeCell then walks down one cell and returns its
 * texts with place and font. Nothing is kept between calls.
 */
#include "messaging/labels/label_geometry.h"

#include "foundation/print/print_settings.h"
#include "foundation/routines/number_routines.h"

#include <cmath>

namespace {

// 2480 px at 300 dpi come to 209.97 and give 210; a dpi of 0 gives 0 instead of a division by
// zero.
int millimetres(int px, int dpi) { return dpi > 0 ? roundHalfEven(double(px) / dpi * 25.4) : 0; }

int scale(int mm, int px, int pageMm) { return pageMm > 0 ? roundHalfEven(double(mm) * px / pageMm) : 0; }

PrintFont printFont(const LabelFont& font) { return PrintFont{font.name.trimmed(), xToInt(font.size)}; }

// Lays lines down a cell: each line at the current y in its font; the
// next step down is measured in the font of the line drawn last, as on the
// printer's canvas.
class CellWriter {
 public:
  CellWriter(int y, int dpiY, QList<PlacedText>& out) : m_y(y), m_dpiY(dpiY), m_out(out) {}

  void put(int x, const LabelFont& font, const QString& text) {
    // The font is taken over even when the text is empty, so a line left out still takes up its
    // height in the next down().
    m_font = font;
    if (!text.isEmpty()) m_out.append({x, m_y, printFont(font), text});
  }
  // Moves down by heights of the current font and gap pixels.
  void down(int heights, int gap) { m_y += heights * fontHeightPx(m_font.size, m_dpiY) + gap; }

 private:
  int m_y;
  int m_dpiY;
  QList<PlacedText>& m_out;
  LabelFont m_font;
};

}  // namespace

LabelPage measureLabelPage(int widthPx, int heightPx, int dpiX, int dpiY) {
  return {widthPx, heightPx, dpiX, dpiY, millimetres(widthPx, dpiX), millimetres(heightPx, dpiY)};
}

int scaleVertical(const LabelPage& page, int mm) { return scale(mm, page.heightPx, page.heightMm); }
int scaleHorizontal(const LabelPage& page, int mm) { return scale(mm, page.widthPx, page.widthMm); }

// 10 points at 300 dpi are 41.67 and give 42 pixels.
int fontHeightPx(const QString& pointSize, int dpiY) { return int(std::lround(xToInt(pointSize) * double(dpiY) / 72)); }

LabelGeometry computeLabelGeometry(const TPaperData& paper, const LabelPage& page) {
  LabelGeometry g;
  const int top = xToInt(paper.TOPMARGIN), left = xToInt(paper.LEFTMARGIN);
  g.top = top > 0 ? scaleVertical(page, top) : 0;
  g.left = left > 0 ? scaleHorizontal(page, left) : 0;
  g.rowGap = scaleVertical(page, xToInt(paper.ROWMARGIN));
  g.colGap = scaleHorizontal(page, xToInt(paper.StripOK ? paper.PCOLMARGIN : paper.COLMARGIN));
  // The gap comes on top of an even split of the page. With top 20, gap 10 and 3500 px in 5 rows,
  // row 2 starts at 20 + 20 + 1400 = 1440. Multiplying before rounding keeps rounding errors from
  // adding up down the page.
  for (int r = 0; r < paper.Rows; ++r)
    g.rowOrigins.append(g.top + roundHalfEven(double(g.rowGap) * r + double(page.heightPx) / paper.Rows * r));
  for (int c = 0; c < paper.Cols; ++c)
    g.colOrigins.append(g.left + roundHalfEven(double(g.colGap) * c + double(page.widthPx) / paper.Cols * c));
  g.lineGap = scaleVertical(page, xToInt(paper.CROWMARGIN));
  // The indents follow the vertical scale, as the stored settings expect;
  // on a printer of equal resolutions the two scales differ by a rounding.
  g.nameIndent = scaleVertical(page, xToInt(paper.NAMECOLMARGIN));
  g.zipIndent = scaleVertical(page, xToInt(paper.POSTCOLMARGIN));
  g.senderDown = scaleVertical(page, xToInt(paper.ROWMARGIN));
  g.senderRight = scaleHorizontal(page, xToInt(paper.COLMARGIN));
  g.dpiY = page.dpiY;
  return g;
}

QList<PlacedText> placeCell(const LabelGeometry& g, const TPaperData& paper, int cell, const LabelLines& receiver,
                            const SenderLines& sender) {
  QList<PlacedText> out;
  // Cell 5 on a paper of 2 columns stands in column 1 of row 2, both counted from 0.
  int x = g.colOrigins.value(cell % paper.Cols);
  CellWriter lines(g.rowOrigins.value(cell / paper.Cols), g.dpiY, out);
  const bool western = isOn(paper.AIROK);
  if (paper.SenderOK && isOn(paper.SENDOK)) {
    lines.put(x, paper.F[0], sender[0]);
    lines.down(1, g.lineGap);
    lines.put(x, paper.F[1], sender[1]);
    lines.down(1, g.lineGap);
    lines.put(x, paper.F[2], sender[2]);
    if (!western) {
      lines.down(2, g.lineGap);
      lines.put(x, paper.F[3], sender[3]);
    }
    // The step is measured in the font of the last sender line, F[2] when western and F[3]
    // otherwise, since the western form leaves the fourth line out.
    lines.down(1, g.senderDown + g.lineGap);
    x += g.senderRight;
  }
  lines.put(x, paper.T[0], receiver[0]);
  lines.down(1, g.lineGap);
  lines.put(x, paper.T[1], receiver[1]);
  lines.down(1, g.lineGap);
  lines.put(x + g.nameIndent, paper.T[2], receiver[2]);
  if (!western) {
    lines.down(1, g.lineGap);
    // The third font serves two lines, so five receiver lines need four fonts.
    lines.put(x + 2 * g.nameIndent, paper.T[2], receiver[3]);
    lines.down(2, g.lineGap);
    lines.put(x + 2 * g.nameIndent + g.zipIndent, paper.T[3], receiver[4]);
  }
  return out;
}
