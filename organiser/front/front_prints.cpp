/*
 * Turns the current row of the consultation log into template tokens and prints them in two ways.
 * The list report hands a token callback to TemplateListReport and a second callback that adds
 * rows for long memos, while the receipt is built as raw printer bytes and written to a port once
 * per card. Both take the memo from frontMemoLines and both read whatever row the table stands on
 * when they are called. DataSet must be set before either Print, which loads its template first
 * and gives up when that fails.
 */
#include "organiser/front/front_prints.h"

#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "foundation/print/report_engine_card.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/device_ports.h"

#include <QFile>

namespace {

constexpr int kMemoLines = 100;
constexpr int kMemoWidth = 67;
constexpr int kReceiptLines = 13;
constexpr int kContinuationLine = 17;

QString frontPrintsField(const dbf::Table& table, const QString& name) { return table.text(name); }

// Only the head of the split is kept; text beyond the width is dropped, not carried to another
// row.
QString firstBytes(const QString& text, int width) {
  QString head, tail;
  xSplitAt(text, 1, width, head, tail);
  return head;
}

// QStringList::value gives an empty string past the end, so the tokens of a short memo are filled
// with nothing.
QString memoLine(const QStringList& memo, int index) { return memo.value(index).left(kMemoWidth); }

// Separator and first row follow from headerLines, the footer from rowTo: 10 header lines give 11
// and 12, and rowTo 17 gives 18 and 19. rowTo is set on its own, so a changed header length needs
// it adjusted too.
ListTemplateLayout frontPrintsLayoutOf(bool first) {
  ListTemplateLayout layout;
  layout.reportKey = first ? QStringLiteral("SLPRT#F1") : QStringLiteral("SLPRT#F2");
  layout.loadedLines = 19;
  layout.headerLines = first ? 10 : 6;
  layout.titleToken = QStringLiteral(".TITLE");
  layout.titleLine = 4;
  layout.separatorLine = layout.headerLines + 1;
  layout.rowFrom = layout.headerLines + 2;
  layout.rowTo = first ? 17 : 9;
  layout.footerLines = {layout.rowTo + 1, layout.rowTo + 2};
  layout.footerReserve = 10;
  return layout;
}

}  // namespace

// CR LF is replaced before a lone CR; the other way round each CR LF would become two breaks and
// double the lines. One final break is dropped, so "a\r\nb\r\n" gives two lines. An empty memo
// gives an empty list, because split would return one empty line. Blank lines inside the memo
// stay.
QStringList frontMemoLines(const dbf::Table& table) {
  QString memo = table.text(u"SLFRONT88");
  memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  if (memo.endsWith(u'\n')) memo.chop(1);
  QStringList lines = memo.isEmpty() ? QStringList() : memo.split(u'\n');
  return lines.mid(0, kMemoLines);
}

TemplateEntries frontListTokens(const dbf::Table& table, int rowNumber) {
  const auto plain = [&table](const char* token, const char* name, const char16_t* caption) {
    return ExcelRowEntry{QLatin1String(token), frontPrintsField(table, QLatin1String(name)), QString::fromUtf16(caption)};
  };
  const auto cut = [&table](const char* token, const char* name, const char16_t* caption) {
    return ExcelRowEntry{QLatin1String(token), firstBytes(frontPrintsField(table, QLatin1String(name)), 40),
                         QString::fromUtf16(caption)};
  };
  // The number is right-aligned to four places, so row 7 becomes three spaces and a 7. The subject
  // and the five further fields are cut to a width of 40, the others go in at full length.
  TemplateEntries entries = {
      {QStringLiteral(".SEQ"), QStringLiteral("%1").arg(rowNumber, 4), QStringLiteral("순번")},
      plain(".F01", "SLFRONT01", u"상담일자"),
      plain(".F02", "SLFRONT02", u"상담시간"),
      plain(".F03", "SLFRONT03", u"상 담 자"),
      plain(".F10", "SLFRONT10", u"고객번호"),
      plain(".F04", "SLFRONT04", u"고객정보"),
      plain(".F05", "SLFRONT05", u"전화번호"),
      plain(".F12", "SLFRONT12", u"휴 대 폰"),
      cut(".F06", "SLFRONT06", u"상담제목"),
      cut(".F11", "SLFRONT11", u"기타사항1"),
      cut(".F13", "SLFRONT13", u"기타사항2"),
      cut(".F14", "SLFRONT14", u"기타사항3"),
      cut(".F15", "SLFRONT15", u"기타사항4"),
      cut(".F16", "SLFRONT16", u"기타사항5"),
      plain(".F07", "SLFRONT07", u"처리일자"),
      plain(".F08", "SLFRONT08", u"처리시간"),
      plain(".F09", "SLFRONT09", u"처 리 자"),
  };
  const QStringList memo = frontMemoLines(table);
  for (int i = 0; i < 6; ++i)
    entries.append({QStringLiteral(".MEMO%1").arg(i + 1), memoLine(memo, i), QStringLiteral("상담내용%1").arg(i + 1)});
  // No host lends an address lookup: the address tokens print empty.
  entries.append({QStringLiteral(".ADD1"), {}, QStringLiteral("주소(행정구역)")});
  entries.append({QStringLiteral(".ADD2"), {}, QStringLiteral("주소(상세주소)")});
  return entries;
}

bool TSLPrt3F::Print(const QString& title) {
  dbf::Table& table = *DataSet;
  const ListTemplateLayout layout = frontPrintsLayoutOf(Form == u"1");
  // Memo line 7 onwards, in the template line that carries ".MEMO6", read
  // here through the loader TemplateListReport uses.
  QString continuation;
  // continuation is captured by reference and still empty here; it is filled below, before the
  // report can call this. The row number is ignored, since the memo comes from the table's current
  // row.
  const auto more = [&table, &continuation](int) {
    QStringList lines;
    if (!continuation.contains(QLatin1String(".MEMO6"), Qt::CaseInsensitive)) return lines;
    const QStringList memo = frontMemoLines(table);
    for (qsizetype i = 6; i < memo.size(); ++i)
      lines << xFillTemplate(continuation, {{QStringLiteral(".MEMO6"), memo[i].left(kMemoWidth), {}}}, false);
    return lines;
  };
  QStringList lines;
  if (!xLoadPrintForm(xPrintFormFile(layout.reportKey + QStringLiteral(".txt")), lines, kContinuationLine - 1))
    return false;
  // A template shorter than 17 lines gives an empty string here, which lacks the token, so long
  // memos then end after their sixth line.
  continuation = lines.value(kContinuationLine - 1);
  ListTemplateTokens tokens{{}, [&table](int row) { return frontListTokens(table, row); }, {}};
  tokens.rowMore = more;
  TemplateListReport report(layout, tokens);
  report.Today = Today;
  return report.Print(table, title, true);
}

// Unlike the list, the receipt takes its fields uncut and without captions, and shows no more than
// five memo lines.
TemplateEntries frontReceiptTokens(const dbf::Table& table) {
  TemplateEntries entries = {{QStringLiteral(".SEQ"), {}, {}}};
  for (int i = 1; i <= 12; ++i) {
    // Padding to two digits lets one number serve both names: 3 becomes "03", giving ".F03" and
    // "SLFRONT03".
    const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    entries.append({QStringLiteral(".F") + number, frontPrintsField(table, QStringLiteral("SLFRONT") + number), {}});
  }
  const QStringList memo = frontMemoLines(table);
  for (int i = 0; i < 5; ++i) entries.append({QStringLiteral(".MEMO%1").arg(i + 1), memoLine(memo, i), {}});
  return entries;
}

QByteArray frontReceiptBytes(const QStringList& lines, const TemplateEntries& entries) {
  // The explicit length matters: the last command ends in a zero byte, which a constructor reading
  // up to the terminator would lose.
  static const QList<std::pair<QByteArray, QByteArray>> sizes = {
      {".R2C2", QByteArray("\x1d\x21\x12", 3)},
      {".R2C1", QByteArray("\x1d\x21\x02", 3)},
      {".R1C2", QByteArray("\x1d\x21\x10", 3)},
      {".R1C1", QByteArray("\x1d\x21\x00", 3)},
  };
  const QByteArray lineEnd("\r\n");
  QByteArray bytes("\x1b\x47\x01\x1b\x4d\x30", 6);
  // The count is fixed, so template lines after the thirteenth are ignored and each receipt has 18
  // line ends, 13 for text and 5 for the feed.
  for (int i = 0; i < kReceiptLines; ++i) {
    // A CP949 trail byte is never a dot, so a marker found in the bytes
    // always begins on a character.
    QByteArray line = cp949::encode(xFillTemplate(lines.value(i), entries, false));
    // Markers are swapped after encoding, so the control bytes never pass through the CP949
    // conversion.
    for (const auto& [marker, command] : sizes) line.replace(marker, command);
    bytes += line + lineEnd;
  }
  for (int i = 0; i < 5; ++i) bytes += lineEnd;
  bytes += QByteArray("\x1d\x56\x01", 3);
  return bytes;
}

namespace {

// The port is open only for this call; QFile closes it on return and also when a Failure is
// thrown.
void writeToPort(const QByteArray& bytes) {
  const QString path = devicePortPath(QStringLiteral("LPT1"));
  QFile port(path);
  // Append keeps the open from truncating, which WriteOnly alone would do if the path names an
  // ordinary file.
  if (!port.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
    throw Failure(Failure::Kind::IoError, QStringLiteral("영수증프린터(LPT1) %1 을(를) 열 수 없습니다.\r%2")
                                              .arg(path, port.errorString()));
  // A short write counts as a failure just like -1, as part of a receipt would be missing.
  if (port.write(bytes) != bytes.size() || !port.flush())
    throw Failure(Failure::Kind::IoError, QStringLiteral("영수증프린터(LPT1) %1 에 쓸 수 없습니다.\r%2")
                                              .arg(path, port.errorString()));
}

}  // namespace

bool TSLPrt3L::Print(const QString& title) {
  QStringList lines;
  // Loaded once, ahead of the engine, and reused for each card.
  if (!xLoadPrintForm(xPrintFormFile(QStringLiteral("SLPRT#L1.TXT")), lines, 97)) return false;
  dbf::Table& table = *DataSet;
  TxDBReport2 engine;
  engine.Title = title;
  engine.ReportKey = QStringLiteral("SLPRT#L1.TXT");
  engine.Table = &table;
  engine.ScopeChoosable = true;
  engine.NoPreview = true;
  engine.OwnOutput = true;
  // The callback holds references to the local lines and to the table, so it may be called only
  // while Run is active. The tokens are built anew at each call from the row the table then stands
  // on.
  engine.OnCard = [&table, &lines] { writeToPort(frontReceiptBytes(lines, frontReceiptTokens(table))); };
  engine.Run();
  // True means that the template was loaded and Run returned, not that a receipt came out.
  return true;
}
