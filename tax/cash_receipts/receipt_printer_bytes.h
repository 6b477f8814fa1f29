#pragma once

#include "foundation/print/template_lines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// What a cash receipt is made of before it reaches a printer: the receipt
// settings of this PC, the tokens of a book row and the ESC/POS bytes of a
// receipt and of the test sheet. Needs no window; thread-safe.

// The receipt printing's view of section ECASH of the per-PC SLTYPE.INI
// (cash_receipt_settings.h), with the printing's own defaults: form "0",
// no receipt printer, an SRP350 on COM4 at 9600.
struct TECashSet {
  QString CForm;
  bool PrinterOn = false;  // PR1ON "Y"
  QString Model;
  QString Port;
  QString Baud;
};
TECashSet loadReceiptPrintSettings();

// The port speed of P1Baud (trimmed): one of 1200, 2400, 4800, 9600, 14400,
// 19200, 38400 and 115200 by its text, else 9600.
qint32 receiptBaudRate(const QString& text);

// SLEC04 with digits hidden by "*": counting only the digits, the 4th to
// 7th of a number starting with "0" (a telephone), else the 7th to 13th of
// 13 digits (a resident number), the 3rd to 6th of 10 (a business number),
// the 9th to 12th of any other count (a card). Other characters stay.
QString maskedIdentification(const QString& idNo);

// The tokens of the book row the cursor stands on: .EC01 to .EC18 and
// .EC21 to .EC24, amounts in their pictures, .EC04 hidden unless
// idAsStored. Captions are the list reports' spreadsheet headings.
TemplateEntries receiptTokens(const dbf::Table& row, bool idAsStored);

// A template line holding ".현금영수증" stands for the receipt's heading,
// on paper and on a receipt printer alike: "현금영수증(소득공제)" for the
// kind (SLEC03) "개인", else "현금영수증(지출증빙)", in the large size and
// followed by an empty line.
bool isReceiptHeadingLine(const QString& line);
QString receiptHeading(const QString& kind);

// The bytes of a receipt from template (its lines 1 to 99, missing ones
// empty) filled with tokens: the start bytes, each line up to the one
// holding ".EOF" (a control word's bytes, the heading of kind in double
// size, or the filled text with its size words as bytes and CR LF), five
// CR LF and the end cut. ".BARCO" prints a bar code on the printer port
// (lpt) and stays text on a serial port.
QByteArray receiptPrinterBytes(const QStringList& templateLines, const TemplateEntries& tokens, const QString& kind,
                               bool lpt);

// The test sheet: the four character sizes, each named.
QByteArray receiptTestSheetBytes();
