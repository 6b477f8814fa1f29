#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Reading a sheet that an export wrote by its caption row, whatever the user
// did to it since: columns moved, left out or added. The one rule every
// import of an own export keeps. Pure; thread-safe.
//
// A sheet is read by its captions when more of its captions are the
// export's than not (the export with the user's columns added); a sheet
// from elsewhere, whose captions are its own ("열9", "열10" ...) save a few
// that happen to be the export's, is read in the import's fixed column
// order, as is one none of whose captions is the export's. Captions are compared without
// the blanks around them. A caption the export gives to several columns
// ("관계" twice) names them in turn, its first use the first of them; a
// caption that is none of the export's, or a use past the columns it names,
// fills nothing and is named (ignored()), so the user learns that the
// column was not brought in. A blank caption fills nothing and is not
// named.
class CaptionColumns {
 public:
  // The columns of sheetCaptions (a sheet's first row) against the
  // export's captions, in the export's column order.
  CaptionColumns(const QStringList& exportCaptions, const QStringList& sheetCaptions);

  // Whether the sheet is read by its captions.
  bool byCaption() const { return m_byCaption; }
  // The export column that sheet column fills, or -1.
  int exportColumn(int sheetColumn) const { return m_exportColumn.value(sheetColumn, -1); }
  // The sheet column that fills export column, or -1 (a column the sheet
  // lacks). A sheet read in order fills each export column from the sheet
  // column of its place.
  int sheetColumn(int exportColumn) const;
  // The columns of the sheet, read by captions, that fill nothing:
  // "F열 '메모'", in sheet order.
  const QStringList& ignored() const { return m_ignored; }
  // Of the export columns required, the captions of those a sheet read by
  // captions lacks; empty for a sheet read in order.
  QStringList missing(const QList<int>& required) const;

 private:
  QStringList m_exportCaptions;
  bool m_byCaption = false;
  QList<int> m_exportColumn;  // per sheet column
  QStringList m_ignored;
};

// "A" to "Z", then "AA" on: a sheet's name of column (0 for A).
QString sheetColumnLetters(int column);

// The refusal of a sheet read by its captions without the columns it must
// have: "엑셀의 제목 줄에 '관리번호' 칸이 없어서 ...".
QString missingCaptionsRefusal(const QStringList& captions);

// How many of a sheet's first rows are looked through for an export's
// caption row: one an office put heading rows above (a title merged over
// every column, a subtitle, a group row, empty rows) is found among them.
constexpr int kCaptionSearchRows = 20;

// The first of rows (a sheet's first rows) that isCaptions takes, or -1.
int firstCaptionRow(const QList<QStringList>& rows, const std::function<bool(const QStringList& row)>& isCaptions);
