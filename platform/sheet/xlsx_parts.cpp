#include "platform/sheet/cell_values.h"
#include "platform/sheet/date_styles.h"
#include "platform/sheet/merged_cells.h"
#include "platform/sheet/shown_size.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/xml_pull.h"

namespace sheet::detail {
namespace {

QString cellCeiling() { return QStringLiteral("한 칸에 %1자").arg(countText(kMaxCellChars)); }

// Joins the text of a cell, within the cell's ceiling: UTF-8 holds a
// character of the ceiling in at most three bytes.
void appendCellText(QByteArray& text, const QByteArray& piece, const QString& path) {
  if (text.size() + piece.size() > qsizetype(3) * kMaxCellChars) throwTooLarge(path, cellCeiling());
  text += piece;
}

QString finishCellText(const QByteArray& text, const QString& path) {
  QString cell = QString::fromUtf8(text);
  if (cell.size() > kMaxCellChars) throwTooLarge(path, cellCeiling());
  return cell;
}

// The text of the element just started, up to its end.
QString elementText(XmlPull& xml, const QString& path) {
  QByteArray text;
  const int depth = xml.depth();
  for (;;) {
    switch (xml.next()) {
      case XmlPull::Token::Text:
        appendCellText(text, xml.text(), path);
        break;
      case XmlPull::Token::End:
        if (xml.depth() < depth) return finishCellText(text, path);
        break;
      case XmlPull::Token::Start:
        break;
      case XmlPull::Token::Eof:
        throwDamaged(path);
    }
  }
}

// The text of the string item just started (<si> or <is>): its <t> runs,
// without the phonetic runs (<rPh>) that follow Asian texts.
QString stringItem(XmlPull& xml, const QString& path) {
  QByteArray text;
  int phonetic = 0;
  int runs = 0;
  const int depth = xml.depth();
  for (;;) {
    switch (xml.next()) {
      case XmlPull::Token::Start:
        phonetic += xml.name() == "rPh";
        runs += xml.name() == "t";
        break;
      case XmlPull::Token::End:
        if (xml.depth() < depth) return finishCellText(text, path);
        phonetic -= xml.name() == "rPh";
        runs -= xml.name() == "t";
        break;
      case XmlPull::Token::Text:
        if (runs > 0 && phonetic == 0) appendCellText(text, xml.text(), path);
        break;
      case XmlPull::Token::Eof:
        throwDamaged(path);
    }
  }
}

QString xlsxPartsCellText(const QByteArray& type, const QString& value, const QString& inlineText, const QStringList& shared,
                 const QString& path) {
  if (type == "s") {
    bool ok = false;
    const int index = value.toInt(&ok);
    if (!ok || index < 0 || index >= shared.size()) throwDamaged(path);
    return shared[index];
  }
  if (type == "inlineStr") return decodedCellText(inlineText);
  if (type == "b") return value.trimmed() == QLatin1StringView("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  if (type == "str") return decodedCellText(value);  // a formula's text
  return value;
}

// The cell just started, placed in the cells of its row.
void readCell(XmlPull& xml, QStringList& cells, qint64 row, qint64& column, const SheetStyles& styles,
              const QString& path) {
  qint64 cellRow = row;
  if (!parseReference(xml.attribute("r"), cellRow, column)) ++column;
  if (cellRow != row || row < 0) throwDamaged(path);
  const QByteArray type = xml.attribute("t");
  bool styled = false;
  const qsizetype style = xml.attribute("s").toLongLong(&styled);
  const DateForm form = styled && style >= 0 && style < styles.dateForms.size() ? styles.dateForms[style] : DateForm::None;
  QString value;
  QString inlineText;
  std::optional<QString> formula;
  bool valued = false;
  const int depth = xml.depth();
  for (;;) {
    const XmlPull::Token token = xml.next();
    if (token == XmlPull::Token::Eof) throwDamaged(path);
    if (token == XmlPull::Token::End && xml.depth() < depth) break;
    if (xml.isStart("v")) {
      value = elementText(xml, path);
      valued = true;
    } else if (xml.isStart("is")) {
      inlineText = stringItem(xml, path);
      valued = true;
    } else if (xml.isStart("f")) {
      formula = elementText(xml, path);
    }
  }
  // An error, or a formula never calculated, shows no value the file holds.
  if (type == "e") return placeCell(cells, column, QChar(kNoValueMark) + value);
  // A number has digits: a formula with none holds no value, only a text
  // result may be empty.
  if (formula && (!valued || (value.isEmpty() && (type.isEmpty() || type == "n"))))
    return placeCell(cells, column, QChar(kNoValueMark) + u'=' + *formula);
  // A number shown as a date or a time is read as one.
  const bool number = type.isEmpty() || type == "n";
  if (number && form != DateForm::None) value = dateCellText(value, form);
  else if (number && !value.isEmpty() && styles.numbers == NumberCells::Marked) value.prepend(QChar(kNumberMark));
  placeCell(cells, column, xlsxPartsCellText(type, value, inlineText, styles.shared, path));
}

// Whether the row just started is hidden: marked so, or of height zero.
bool rowIsHidden(const XmlPull& xml) {
  const QByteArray hidden = xml.attribute("hidden").trimmed();
  if (hidden == "1" || hidden == "true") return true;
  bool ok = false;
  const double height = xml.attribute("ht").toDouble(&ok);
  return ok && height == 0;
}

}  // namespace

QStringList readSharedStrings(XmlPull& xml, const QString& path) {
  QStringList strings;
  qint64 characters = 0;
  while (xml.next() != XmlPull::Token::Eof) {
    if (!xml.isStart("si")) continue;
    if (strings.size() >= kMaxSharedStrings)
      throwTooLarge(path, QStringLiteral("공유 문자열 %1개").arg(countText(kMaxSharedStrings)));
    strings.append(decodedCellText(stringItem(xml, path)));
    characters += strings.last().size();
    if (characters > kMaxSharedChars)
      throwTooLarge(path, QStringLiteral("공유 문자열 모두 %1자").arg(countText(kMaxSharedChars)));
  }
  return strings;
}

void streamSheetRows(XmlPull& xml, const SheetStyles& styles, const QString& path, int rowLimit,
                     RowsBeyond beyond, const MarkedRowVisitor& visit, const QList<CellRange>& merged) {
  MergedCells merges(merged);
  ShownSize shown;
  qint64 row = -1;      // the row being read
  qint64 passed = -1;   // the last row given its merged cells
  qint64 visited = -1;  // the last row handed to visit
  qint64 column = -1;
  int cellCount = 0;
  bool hidden = false;  // the row being read
  QStringList cells;
  // Takes each row in turn, those the sheet leaves out empty. A row holding
  // nothing (its merged cells filled) is handed over only when a later one
  // holds something: the empty rows of a used range that runs on past the
  // last row cost nothing. False: the reading stops.
  const auto pass = [&](qint64 at, QStringList& rowCells, bool rowHidden) {
    passed = at;
    merges.fill(at, rowCells);
    if (!shown.add(rowCells, merges)) throwTooLarge(path, shownSizeCeiling());
    if (rowCells.isEmpty()) return true;
    if (at >= rowLimit) {
      if (beyond == RowsBeyond::Stop) return false;
      throwTooManyRows(path, rowLimit);
    }
    while (visited + 1 < at)
      if (!visit(static_cast<int>(++visited), {}, false)) return false;
    visited = at;
    return visit(static_cast<int>(at), rowCells, rowHidden);
  };
  const auto passLeftOut = [&](qint64 before) {
    for (QStringList none; passed + 1 < before; none.clear())
      if (!pass(passed + 1, none, false)) return false;
    return true;
  };
  while (xml.next() != XmlPull::Token::Eof) {
    if (xml.isStart("row")) {
      bool ok = false;
      const qint64 number = xml.attribute("r").toLongLong(&ok);
      row = ok && number >= 1 ? number - 1 : passed + 1;
      // Rows come in their order; one that goes back cannot be placed.
      if (row <= passed) throwDamaged(path);
      column = -1;
      cellCount = 0;
      hidden = rowIsHidden(xml);
      cells.clear();
    } else if (xml.isStart("c")) {
      if (row < 0) throwDamaged(path);
      if (++cellCount > kMaxCellsPerRow)
        throwTooLarge(path, QStringLiteral("한 행에 %1칸").arg(countText(kMaxCellsPerRow)));
      readCell(xml, cells, row, column, styles, path);
    } else if (xml.isEnd("row") && row > passed) {
      if (!passLeftOut(row) || !pass(row, cells, hidden)) return;
    }
  }
  passLeftOut(merges.lastFilledRow() + 1);
}

}  // namespace sheet::detail
