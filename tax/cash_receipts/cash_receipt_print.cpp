/*
 * Prints cash receipts either as bytes sent to a receipt printer or as pages through the card
 * engine. PrintReceipt reloads the settings, checks that the template loads and then picks the
 * path by PrinterOn. The receipt printer gets the current row only, while the card engine calls
 * back for the tokens and layout of each receipt. DataSet must be set before PrintReceipt;
 * TestPrint does not use it.
 */
#include "tax/cash_receipts/cash_receipt_print.h"

#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/widgets/message_boxes.h"
#include "placement/prints/template_card_report.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/receipt_printer_port.h"

namespace {

const QString kCashReceiptPrintTemplateName = QStringLiteral("SLPRT#56.TXT");
const QString kTitle = QStringLiteral("현금영수증");
// An index counted from 0: the paper loop includes it, and the card engine is given the count, 98
// + 1 = 99.
constexpr int kHighestLine = 98;  // lines 1 to 99

// Success stays silent; any other result is shown as its message.
void tell(ReceiptPortResult result) {
  if (result != ReceiptPortResult::Sent) xShowMsg(receiptPortMessage(result));
}

// One receipt on paper: the template's lines up to ".EOF", the heading
// line (isReceiptHeadingLine) in the large face and a blank line.
void paperReceipt(const CardPage& page, const QString& kind) {
  TxPrtOn& out = page.prtOn;
  for (int i = 0; i <= kHighestLine && i < page.lines.size(); ++i) {
    const QString& line = page.lines[i];
    // The mark ends the receipt wherever it stands in the line, and that line itself is not
    // printed.
    if (line.contains(u".EOF")) break;
    if (isReceiptHeadingLine(line)) {
      // The template's own heading text is replaced by the one for kind. It goes on the current
      // row, not the next one as ordinary lines do.
      out.PrintLine(out.CurrentRow(), 1, QStringLiteral("#F20 ") + receiptHeading(kind) + QStringLiteral("#L"));
      out.PrintLine(out.CurrentRow() + 2, 1, QString());
      continue;
    }
    out.PrintLine(out.CurrentRow() + 1, 1, xFillTemplate(line, page.tokens, false));
  }
}

}  // namespace

void TFormSLECashPrint::LoadSettings() { Settings = loadReceiptPrintSettings(); }

void TFormSLECashPrint::PrintReceipt() {
  LoadSettings();
  QStringList lines;
  // A template that cannot be loaded stops both paths here. Only the receipt printer uses these
  // lines; the paper layout works on the lines of its CardPage.
  if (!xLoadPrintForm(xPrintFormFile(kCashReceiptPrintTemplateName), lines, kHighestLine)) return;
  if (Settings.PrinterOn)
    PrintOnReceiptPrinter(lines);
  else
    PrintOnPaper();
}

void TFormSLECashPrint::PrintOnReceiptPrinter(const QStringList& lines) {
  if (!DataSet || DataSet->eof()) return;
  // The bytes depend on whether the port is an LPT port, so they must be built for the same port
  // they are sent to.
  const QByteArray bytes = receiptPrinterBytes(lines, receiptTokens(*DataSet, false), DataSet->text(u"SLEC03"),
                                               isReceiptLptPort(Settings.Port));
  tell(sendToReceiptPrinter(Settings.Port, Settings.Baud, bytes));
}

void TFormSLECashPrint::PrintOnPaper() {
  TemplateCard card;
  card.reportKey = QStringLiteral("SLPRT#56");
  card.table = DataSet;
  card.scopeChoosable = true;
  card.loadedLines = kHighestLine + 1;
  // Tokens and kind are read from DataSet when the engine calls, not when the card is built, so
  // each receipt gets its own values. The callbacks hold this object, which must outlive the
  // printing.
  card.tokens = [this] { return receiptTokens(*DataSet, false); };
  card.memoName = [] { return QString(); };
  card.layout = [this](const CardPage& page) { paperReceipt(page, DataSet->text(u"SLEC03")); };
  printTemplateCards(card, kTitle);
}

void TFormSLECashPrint::TestPrint() {
  // The test goes to the configured port even when PrinterOn is off.
  LoadSettings();
  tell(sendToReceiptPrinter(Settings.Port, Settings.Baud, receiptTestSheetBytes()));
}
