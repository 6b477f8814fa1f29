/*
 * Turns a book row and a line template into the bytes a receipt printer takes. receiptTokens reads
 * the row into template words with their values, then receiptPrinterBytes walks the template and
 * emits for each line the heading, a control sequence or filled text in CP949. The heading and the
 * test sheet pick their size bytes from kSizeWords by position, so reordering that table changes
 * both. No port is opened here: the caller gets finished bytes and sends them.
 */
#include "tax/cash_receipts/receipt_printer_bytes.h"

#include "foundation/journal/document_marks.h"
#include "platform/dbf/table.h"
#include "platform/text/cp949.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_settings.h"
#include "tax/invoices/tax_amounts.h"

#include <array>
#include <cmath>

namespace {

constexpr int kTemplateLines = 99;
const QByteArray kStart = QByteArray::fromHex("1b4701") + QByteArray::fromHex("1b4d30");
const QByteArray kEnd = QByteArray::fromHex("1d5601");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// The hex member is text that QByteArray::fromHex decodes at each use, which lets the table itself
// be constexpr.
struct ControlWord {
  const char* word;
  const char* hex;
};
// Tested in this order; the first a line holds decides.
constexpr std::array<ControlWord, 7> kControlWords{{
    {".LOGO1", "1c700100"},
    {".DESC1", "1c700200"},
    {".LOGO2", "1c700300"},
    {".DESC2", "1c700400"},
    {".DESC3", "1c700500"},
    {".CUT", "1d564200"},
    {".BARCO", "1d683c1d6b470431323334"},  // the length byte counts the four digits sent
}};

struct SizeWord {
  const char* word;
  const char* hex;
  const char16_t* name;
};
// Entries 0 and 3 are used by index: the heading switches to 0 and back to 3. Keep the largest
// size first and the normal size last.
constexpr std::array<SizeWord, 4> kSizeWords{{
    {".R2C2", "1d2112", u"세로2배+가로2배확대"},
    {".R2C1", "1d2102", u"세로2배확대"},
    {".R1C2", "1d2110", u"가로2배확대"},
    {".R1C1", "1d2100", u"정상크기"},
}};

const QString kHeadingWord = QStringLiteral(".현금영수증");

// The order matters: tokens are filled first, the text is encoded, and only then are the size
// words swapped, so the raw printer bytes never pass through the encoder. Searching the encoded
// bytes works because CP949 keeps ASCII as single bytes and a "." is never the second half of a
// Korean character.
QByteArray textLine(const QString& line, const TemplateEntries& tokens) {
  QByteArray bytes = cp949::encode(xFillTemplate(line, tokens, false));
  for (const SizeWord& size : kSizeWords) bytes.replace(size.word, QByteArray::fromHex(size.hex));
  return bytes + kLineEnd;
}

QString receiptPrinterBytesAmount(const dbf::Table& row, const char16_t* field, const char16_t* picture) {
  return taxAmountText(std::llround(row.number(field)), QString::fromUtf16(picture));
}

}  // namespace

TECashSet loadReceiptPrintSettings() {
  const ECashSettings stored = readECashSettings(ECashDefaults::Printing);
  // Filled by position in the order TECashSet declares its members. Four of the five are strings,
  // so a swapped pair would still compile.
  return {stored.CFORM, stored.PR1ON == u"Y", stored.P1Name, stored.P1Port, stored.P1Baud};
}

qint32 receiptBaudRate(const QString& text) {
  static const QList<qint32> kRates{1200, 2400, 4800, 9600, 14400, 19200, 38400, 115200};
  bool ok = false;
  const qint32 rate = text.trimmed().toInt(&ok);
  // Comparing the number's text with the input refuses other spellings of a listed rate: "019200"
  // parses to 19200, which is in the list, but "19200" differs from "019200", so the result is
  // 9600.
  return ok && kRates.contains(rate) && QString::number(rate) == text.trimmed() ? rate : 9600;
}

QString maskedIdentification(const QString& idNo) {
  int digits = 0;
  // The ASCII test is needed because isDigit also accepts digits of other scripts, such as
  // full-width ones. The masking loop below uses the same test, so both passes count alike.
  for (const QChar c : idNo) digits += c.isDigit() && c.unicode() < 128;
  int from = 9, to = 12;
  // The leading zero is tested before the length, so a ten-digit telephone number is not taken for
  // a business number: "0212345678" becomes "021****678", while "123-45-67890" becomes
  // "12*-**-*7890".
  if (idNo.startsWith(u'0')) {
    from = 4, to = 7;
  } else if (digits == 13) {
    from = 7, to = 13;
  } else if (digits == 10) {
    from = 3, to = 6;
  }
  QString masked = idNo;
  int counted = 0;
  // Characters are replaced in place in a copy, so the length and the hyphens stay and positions
  // count digits only.
  for (QChar& c : masked) {
    if (!(c.isDigit() && c.unicode() < 128)) continue;
    ++counted;
    if (counted >= from && counted <= to) c = u'*';
  }
  return masked;
}

// With idAsStored true the full SLEC04 goes into the tokens, so the choice between hidden and full
// number is made here and not at printing. Amounts are rounded to whole numbers before their
// picture is applied.
TemplateEntries receiptTokens(const dbf::Table& row, bool idAsStored) {
  const auto text = [&](const char16_t* field) { return row.text(field); };
  const QString idNo = text(u"SLEC04");
  return {
      {".EC01", text(u"SLEC01"), QStringLiteral("발행일자")},
      {".EC02", text(u"SLEC02"), QStringLiteral("년월")},
      {".EC03", text(u"SLEC03"), QStringLiteral("구분")},
      {".EC04", idAsStored ? idNo : maskedIdentification(idNo), QStringLiteral("신분확인")},
      {".EC05", text(u"SLEC05"), QStringLiteral("승인번호")},
      {".EC06", receiptPrinterBytesAmount(row, u"SLEC06", u"999,999,999"), QStringLiteral("공급가액")},
      {".EC07", receiptPrinterBytesAmount(row, u"SLEC07", u"99,999,999"), QStringLiteral("부가가치세")},
      {".EC08", receiptPrinterBytesAmount(row, u"SLEC08", u"99,999,999"), QStringLiteral("봉사료")},
      {".EC09", receiptPrinterBytesAmount(row, u"SLEC09", u"999,999,999"), QStringLiteral("합계금액")},
      {".EC10", text(u"SLEC10"), QStringLiteral("승인상태")},
      {".EC11", text(u"SLEC11"), QStringLiteral("원거래")},
      {".EC12", text(u"SLEC12"), QStringLiteral("원거래일")},
      {".EC13", textWithoutMark(text(u"SLEC13")), QStringLiteral("처리결과")},
      {".EC14", text(u"SLEC14"), QStringLiteral("고객번호")},
      {".EC15", text(u"SLEC15"), QStringLiteral("고객명")},
      {".EC16", text(u"SLEC16"), QStringLiteral("구분")},
      {".EC17", text(u"SLEC17"), QStringLiteral("품목")},
      {".EC18", text(u"SLEC18"), QStringLiteral("영수증번호")},
      {".EC21", text(u"SLEC21"), QStringLiteral("취소일자")},
      {".EC22", text(u"SLEC22"), QStringLiteral("취소승인")},
      {".EC23", text(u"SLEC23"), QStringLiteral("취소사유")},
      {".EC24", text(u"SLEC24"), QStringLiteral("발행일시")},
  };
}

bool isReceiptHeadingLine(const QString& line) { return line.contains(kHeadingWord); }

// The kind is trimmed before the comparison, so padding does not matter; an empty kind gets the
// second heading.
QString receiptHeading(const QString& kind) {
  return kind.trimmed() == cash_receipt::kPersonal ? QStringLiteral("현금영수증(소득공제)")
                                                    : QStringLiteral("현금영수증(지출증빙)");
}

QByteArray receiptPrinterBytes(const QStringList& templateLines, const TemplateEntries& tokens, const QString& kind,
                               bool lpt) {
  QByteArray out = kStart;
  for (int i = 0; i < kTemplateLines; ++i) {
    // value() gives an empty string past the end of the list, so a short template needs no length
    // check. Without an ".EOF" line, 40 template lines are followed by 59 empty ones.
    const QString line = templateLines.value(i);
    if (line.contains(u".EOF")) break;
    if (isReceiptHeadingLine(line)) {
      // The whole template line is replaced, so other text on it is not printed. The normal size
      // is restored before the line ends, or the following lines would stay enlarged.
      out += QByteArray::fromHex(kSizeWords[0].hex) + cp949::encode(receiptHeading(kind)) +
             QByteArray::fromHex(kSizeWords[3].hex) + kLineEnd + kLineEnd;
      continue;
    }
    const ControlWord* control = nullptr;
    for (const ControlWord& word : kControlWords) {
      if (!line.contains(QLatin1String(word.word))) continue;
      // On a serial port the search ends with control still null, so the line falls through to
      // textLine and prints as text.
      if (!lpt && QLatin1String(word.word) == QLatin1String(".BARCO")) break;
      control = &word;
      break;
    }
    // A control word also replaces its whole line and adds no line end of its own; only text lines
    // get CR LF.
    out += control ? QByteArray::fromHex(control->hex) : textLine(line, tokens);
  }
  for (int i = 0; i < 5; ++i) out += kLineEnd;
  return out + kEnd;
}

QByteArray receiptTestSheetBytes() {
  QByteArray out = kStart + QByteArray::fromHex(kSizeWords[0].hex) + cp949::encode(kSizeWords[0].name);
  for (int i = 1; i < 4; ++i)
    out += kLineEnd + kLineEnd + QByteArray::fromHex(kSizeWords[i].hex) + cp949::encode(kSizeWords[i].name);
  for (int i = 0; i < 7; ++i) out += kLineEnd;
  return out + kEnd;
}
