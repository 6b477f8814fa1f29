/*
 * Matches a sheet's captions to the export's and keeps, per sheet column, the export column it
 * fills. The constructor does the matching and decides once whether captions or plain order rule;
 * sheetColumn() and missing() follow that decision. The free functions name columns, word the
 * refusal and find the caption row.
 */
#include "foundation/excel/caption_columns.h"

#include <QHash>

CaptionColumns::CaptionColumns(const QStringList& exportCaptions, const QStringList& sheetCaptions) {
  for (const QString& caption : exportCaptions) m_exportCaptions.append(caption.trimmed());
  // The export columns of each caption, in order; the uses made of each.
  QHash<QString, QList<int>> columnsOf;
  for (qsizetype column = 0; column < m_exportCaptions.size(); ++column)
    columnsOf[m_exportCaptions[column]].append(int(column));
  QHash<QString, int> uses;
  int known = 0, unknown = 0;
  for (qsizetype sheet = 0; sheet < sheetCaptions.size(); ++sheet) {
    const QString caption = sheetCaptions[sheet].trimmed();
    int column = -1;
    if (!caption.isEmpty()) {
      const QList<int> columns = columnsOf.value(caption);
      const int use = uses[caption]++;
      if (use < columns.size()) column = columns[use];
      // A repeat past the columns of its caption still counts as known: with two export columns, a
      // third use is ignored but does not speak against reading by captions.
      ++(columns.isEmpty() ? unknown : known);
      if (column < 0) m_ignored.append(QStringLiteral("%1열 '%2'").arg(sheetColumnLetters(int(sheet)), caption));
    }
    // Appended for blank and ignored captions too, so the index stays the sheet column.
    m_exportColumn.append(column);
  }
  // A tie, or a row of blank captions (0 against 0), means plain order.
  m_byCaption = known > unknown;
  if (!m_byCaption) {
    m_exportColumn.clear();
    m_ignored.clear();
  }
}

int CaptionColumns::sheetColumn(int exportColumn) const {
  if (!m_byCaption) return exportColumn;
  return int(m_exportColumn.indexOf(exportColumn));
}

QStringList CaptionColumns::missing(const QList<int>& required) const {
  QStringList captions;
  if (!m_byCaption) return captions;
  for (int column : required)
    if (sheetColumn(column) < 0) captions.append(m_exportCaptions.value(column));
  return captions;
}

QString sheetColumnLetters(int column) {
  const QChar last(static_cast<char16_t>(u'A' + column % 26));
  // Column 27 gives "A" from 27 / 26 - 1 = 0 and "B" from 27 % 26 = 1; two letters reach up to
  // 701, "ZZ".
  return column < 26 ? QString(last) : QString(QChar(static_cast<char16_t>(u'A' + column / 26 - 1))) + last;
}

QString missingCaptionsRefusal(const QStringList& captions) {
  QStringList quoted;
  for (const QString& caption : captions) quoted.append(u'\'' + caption + u'\'');
  return QStringLiteral("엑셀의 제목 줄에 %1 칸이 없어서 가져올 수 없습니다.\r"
                        "이 자료를 엑셀로 저장한 파일이면 그 칸을 지우지 말고 다시 가져오십시오.\r\r"
                        "바뀐 자료는 없습니다.")
      .arg(quoted.join(QStringLiteral(", ")));
}

int firstCaptionRow(const QList<QStringList>& rows, const std::function<bool(const QStringList& row)>& isCaptions) {
  // Calling an empty std::function would throw.
  if (!isCaptions) return -1;
  for (qsizetype row = 0; row < rows.size() && row < kCaptionSearchRows; ++row)
    if (isCaptions(rows[row])) return int(row);
  return -1;
}
