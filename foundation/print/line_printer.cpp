/*
 * Sends report lines to one of four outputs chosen by Target: a printer job, a screen work file, a
 * CP949 text file or spreadsheet records. OpenTarget comes first and CloseTarget last, and Target
 * must not change between them. The PrintLine variants update Row and may break the page, then
 * either draw at pixel positions or write the text as the next line. ExcelRow is the way in for
 * spreadsheet output, where the PrintLine variants write nothing.
 */
#include "foundation/print/line_printer.h"

#include "platform/print/print_canvas.h"
#include "foundation/routines/text_routines.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <cmath>

namespace {

QString printerUnavailable() { return QStringLiteral("프린터를 사용할 수 없습니다"); }

// Entries whose token is blank, holds "_" or ".SEQ" make no spreadsheet cell.
bool isCellToken(const QString& token) {
  return !xIsBlank(token) && !token.contains(u'_') && !token.contains(QStringLiteral(".SEQ"));
}

// Packs "item||" cells into the nine slots of one record: a piece that would
// pass 249 bytes goes to the next slot; pieces past the ninth overwrite it.
WorkRecord packCells(const QStringList& cells) {
  WorkRecord texts;
  int next = 0;
  QString piece;
  const auto store = [&] {
    // next keeps counting past the slots while the index stops at the last one, so a tenth piece
    // replaces the ninth.
    texts[std::min(next, kWorkSlotCount - 1)] = piece;
    ++next;
    piece.clear();
  };
  for (const QString& cell : cells) {
    const QString item = cell + QStringLiteral("||");
    // With 200 bytes gathered, an item of 60 would make 260, so the 200 are stored and the item
    // starts a new piece. A cell is never split between slots.
    if (cp949::byteWidth(piece) + cp949::byteWidth(item) > 249)
      store();
    piece += item;
  }
  // The last piece is still pending here; without this call the final cells would be lost.
  store();
  return texts;
}

}  // namespace

TxPrtOn::TxPrtOn() = default;

TxPrtOn::~TxPrtOn() {
  // A run that ends by an exception still leaves its files closed; errors
  // of that last flush are not worth a second exception here.
  TextFile.close();
  try {
    WorkFile.close();
  } catch (const Failure&) {
  }
}

// Drawing goes through this check, so a missing printer or an inactive job ends in a Failure
// rather than a null access.
PrintCanvas& TxPrtOn::printer() {
  if (Printer == nullptr || !Printer->jobActive())
    throw Failure(Failure::Kind::IoError, printerUnavailable());
  return *Printer;
}

void TxPrtOn::OpenTarget(const QString& title, const QString& workFileName) {
  PageNo = 1;
  Row = 0;
  if (Target == QStringLiteral("PRT")) {
    if (Printer == nullptr)
      throw Failure(Failure::Kind::IoError, printerUnavailable());
    Printer->setTitle(title);
    if (!Printer->beginJob())
      throw Failure(Failure::Kind::IoError, printerUnavailable());
  } else if (Target == QStringLiteral("SCR")) {
    WorkFile.open(workFileName);
    WorkFile.writeLine(workTopPage());
  } else if (Target == QStringLiteral("TXT")) {
    // A QFile that is still open cannot be opened again, so the file of an earlier run is closed
    // before the name changes.
    TextFile.close();
    TextFile.setFileName(TextFileName);
    if (!TextFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw Failure(Failure::Kind::IoError, QStringLiteral("문서파일을 만들 수 없습니다: %1 (%2)")
                                                .arg(TextFileName, TextFile.errorString()));
  } else if (Target == QStringLiteral("EXC")) {
    WorkFile.open(workFileName);
  }
}

void TxPrtOn::CloseTarget() {
  if (Target == QStringLiteral("PRT")) {
    if (Printer != nullptr)
      Printer->endJob();
  } else if (Target == QStringLiteral("SCR")) {
    WorkFile.writeLine(workEndPage());
    WorkFile.close();
  } else if (Target == QStringLiteral("TXT")) {
    // close() returns no result, so the flush is done separately to learn whether the last bytes
    // were written. The file is closed before the throw, whichever way it went.
    const bool flushed = TextFile.flush();
    TextFile.close();
    if (!flushed)
      throw Failure(Failure::Kind::IoError,
                    QStringLiteral("문서파일을 저장할 수 없습니다: ") + TextFileName);
  } else if (Target == QStringLiteral("EXC")) {
    WorkFile.close();
  }
}

void TxPrtOn::breakPageIfDue(int row) {
  // Row takes the requested row first, because NewPage sets it back to 0 when the page breaks.
  Row = row;
  if (!NoAutoBreak && row > UsableLines)
    NewPage();
}

void TxPrtOn::PrintLine(int row, int column, const QString& text) {
  breakPageIfDue(row);
  // The printer position uses Row, not row: with UsableLines 60, a call for row 61 breaks the page
  // and draws at row 0 of the new one.
  if (Target == QStringLiteral("PRT"))
    drawOnPrinter(ColToX(column) + LeftFine, RowToY(Row) + TopFine, text, true);
  else
    writeLineOut(text, true);
}

// The text goes out as given: codes in it are neither interpreted on the printer nor blanked in
// files. The pixel offsets affect the printer only.
void TxPrtOn::PrintLineAt(int row, int column, const QString& text, int offsetY, int offsetX) {
  breakPageIfDue(row);
  if (Target == QStringLiteral("PRT"))
    drawOnPrinter(ColToX(column) + LeftFine + offsetX, RowToY(row) + TopFine + offsetY, text,
                  false);
  else
    writeLineOut(text, false);
}

void TxPrtOn::PrintLineAtScaled(int row, int column, const QString& text, double rowFraction,
                                double columnFraction) {
  breakPageIfDue(row);
  if (Target == QStringLiteral("PRT")) {
    // Fractions are parts of one line or column: with 6400 pixels, 64 lines and a rowFraction of
    // 0.5, dy is 50. The test avoids dividing by zero.
    const int dy = LinesPerPage > 0 ? int(std::trunc(PageHeightPx * rowFraction / LinesPerPage)) : 0;
    const int dx =
        CharsPerLine > 0 ? int(std::trunc(PageWidthPx * columnFraction / CharsPerLine)) : 0;
    drawOnPrinter(ColToX(column) + LeftFine + dx, RowToY(row) + TopFine + dy, text, true);
  } else {
    writeLineOut(text, true);
  }
}

void TxPrtOn::drawOnPrinter(int x, int y, const QString& text, bool withCodes) {
  // DrawCodedLine takes y before x, the reverse of drawText.
  if (withCodes && HasCodes(text))
    DrawCodedLine(y, x, text);
  else
    printer().drawText(x, y, text);
}

// Row and column are not passed here, so lines land in the file in call order, without padding.
void TxPrtOn::writeLineOut(const QString& text, bool blankCodes) {
  const QString line = blankCodes && HasCodes(text) ? BlankCodes(text) : text;
  if (Target == QStringLiteral("SCR")) {
    WorkFile.writeLine(line);
  } else if (Target == QStringLiteral("TXT")) {
    const QByteArray bytes = cp949::encode(line) + "\r\n";
    if (TextFile.write(bytes) != bytes.size())
      throw Failure(Failure::Kind::IoError, QStringLiteral("문서파일에 쓸 수 없습니다: %1 (%2)")
                                                .arg(TextFileName, TextFile.errorString()));
  }
}

void TxPrtOn::ExcelRow(const QList<ExcelRowEntry>& entries) {
  if (Target != QStringLiteral("EXC"))
    return;
  // The caption record is written only while the work file is empty, so it precedes the first
  // values and is not repeated.
  if (WorkFile.recordCount() == 0) {
    QStringList captions;
    for (const ExcelRowEntry& e : entries)
      if (isCellToken(e.Token) && !xIsBlank(e.Caption))
        captions << e.Caption;
    WorkFile.writeRecord(packCells(captions));
  }
  QStringList values;
  for (const ExcelRowEntry& e : entries)
    if (isCellToken(e.Token))
      values << e.Value;
  WorkFile.writeRecord(packCells(values));
}

// Text and spreadsheet targets get no page mark; for them only PageNo and Row change.
void TxPrtOn::NewPage() {
  ++PageNo;
  Row = 0;
  if (Target == QStringLiteral("PRT"))
    printer().newPage();
  else if (Target == QStringLiteral("SCR"))
    WorkFile.writeLine(workNewPage());
}

int TxPrtOn::RowToY(int row) const {
  if (LinesPerPage <= 0)
    return 0;
  // Rows count from 1, so row 1 without a margin is at 0. With TopMargin 2, row 3, 64 lines and
  // 6400 pixels, 4 / 64 * 6400 gives 400. The cast to double keeps the division from truncating
  // early.
  return int(std::trunc(double(TopMargin + row - 1) / LinesPerPage * PageHeightPx));
}

int TxPrtOn::ColToX(int column) const {
  if (CharsPerLine <= 0)
    return 0;
  return int(std::trunc(double(LeftMargin + column - 1) / CharsPerLine * PageWidthPx));
}
