/*
 * Finds, searches, edits, imports and recognises the lookup lists that share the rows of
 * SLWITH.DBF. lookupListOf turns a code into field names, and the other routines work on those
 * names, so one-column and two-column lists take the same path. Changes that touch many rows run
 * inside holdingListTable, while a single entry is saved under its record lock. Exported captions
 * are the bare field names, which lets isLookupListCaptionRow tell an exported sheet's first row
 * from an entry.
 */
#include "foundation/lookup_lists/lookup_lists.h"

#include "foundation/excel/export_rows.h"

#include "platform/failure.h"
#include "foundation/lookup_lists/list_columns.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kTwoColumnCode = QStringLiteral("SLB021");

// Built on the first call and only read afterwards; lookupListOf supplies the caption for a code
// that has no row here.
const QHash<QString, QString>& captions() {
  static const QHash<QString, QString> table = {
      {QStringLiteral("ASM03"), QStringLiteral(" 모델명")},
      {QStringLiteral("ASM04"), QStringLiteral(" 제품사양")},
      {QStringLiteral("ASM10"), QStringLiteral(" 고장증상")},
      {QStringLiteral("ASM11"), QStringLiteral(" 고장부분")},
      {QStringLiteral("ASM13"), QStringLiteral(" 고장원인")},
      {QStringLiteral("ASM14"), QStringLiteral(" 조치사항")},
      {QStringLiteral("ASM17"), QStringLiteral(" 보증기간")},
      {QStringLiteral("ASM19"), QStringLiteral(" 누구")},
      {QStringLiteral("ILM23"), QStringLiteral(" 간병인특기")},
      {QStringLiteral("ILY20"), QStringLiteral(" 환자구분")},
      {QStringLiteral("IP032"), QStringLiteral(" 가족관계")},
      {QStringLiteral("SLB021"), QStringLiteral(" 금전적요")},
      {QStringLiteral("SLB022"), QStringLiteral(" 예금적요")},
      {QStringLiteral("SLC14"), QStringLiteral(" 업태")},
      {QStringLiteral("SLC15"), QStringLiteral(" 종목")},
      {QStringLiteral("SLM04"), QStringLiteral(" 분류")},
      {QStringLiteral("SLM26"), QStringLiteral(" 직책")},
      {QStringLiteral("WWM12"), QStringLiteral(" 모터명")},
      {QStringLiteral("SLLST03"), QStringLiteral(" 거래내용")},
      {QStringLiteral("SLFRONT06"), QStringLiteral(" 상담제목")},
      {QStringLiteral("SLFRONT09"), QStringLiteral(" 처 리 자")},
      {QStringLiteral("SLFRONT11"), QStringLiteral(" 기타사항1")},
      {QStringLiteral("SLFRONT13"), QStringLiteral(" 기타사항2")},
      {QStringLiteral("SLFRONT14"), QStringLiteral(" 기타사항3")},
      {QStringLiteral("SLFRONT15"), QStringLiteral(" 기타사항4")},
      {QStringLiteral("SLFRONT16"), QStringLiteral(" 기타사항5")},
      {QStringLiteral("SLCCM21"), QStringLiteral(" 보험종류")},
      {QStringLiteral("PAN04"), QStringLiteral(" 판매방식")},
      {QStringLiteral("ASM21"), QStringLiteral(" 테이블")},
      {QStringLiteral("ASM51"), QStringLiteral(" 제품정보1")},
      {QStringLiteral("ASM52"), QStringLiteral(" 제품정보2")},
  };
  return table;
}

}  // namespace

// The order matters: the import puts a sheet's first cell into the first field and its second cell
// into the second, and the caption row is compared in the same order.
QStringList LookupList::fields() const { return twoColumn() ? QStringList{field, kindField} : QStringList{field}; }

LookupList lookupListOf(const QString& code) {
  LookupList list;
  list.code = code;
  list.caption = captions().value(code, QStringLiteral(" 테이블"));
  if (code == kTwoColumnCode) {
    list.field = QStringLiteral("SLB0211");
    list.kindField = QStringLiteral("SLB0212");
  } else {
    list.field = code;
  }
  return list;
}

QString lookupSeq(qint64 recNo) { return xIntToStrPad(recNo, 4); }

LookupChoice lookupChoiceAt(const dbf::Table& table, const LookupList& list) {
  LookupChoice choice;
  choice.value = table.text(list.field).trimmed();
  if (list.twoColumn()) choice.kind = table.text(list.kindField).trimmed();
  return choice;
}

// The scan moves the table's cursor: on a match it stands on the returned row, otherwise on the
// last row read. The "/" forms and an empty table only compute a number, so the caller has to move
// there itself.
qint64 searchLookupList(dbf::Table& table, const QString& field, const QString& text, qint64 startRecNo,
                        bool prefixOnly) {
  const QString wanted = text.trimmed();
  const qint64 rows = table.recordCount();
  if (rows == 0) return 1;
  if (wanted.startsWith(u'/')) {
    // The upper bound is one past the last row, so a search started after the last entry stays at
    // the end.
    if (wanted.size() == 1) return std::clamp<qint64>(startRecNo, 1, rows + 1);
    bool ok = false;
    const qint64 number = wanted.mid(1).trimmed().toLongLong(&ok);
    // In a table of 30 rows "/45" gives 30, while "/0" and "/abc" both give 1.
    return std::clamp<qint64>(ok ? number : 0, 1, rows);
  }
  // A start below 1 is raised to 1; a start past the last row skips the loop and returns the end.
  for (qint64 n = std::max<qint64>(startRecNo, 1); n <= rows; ++n) {
    table.go(n);
    const QString entry = table.text(field);
    if (prefixOnly ? entry.startsWith(wanted) : entry.contains(wanted)) return n;
  }
  return rows + 1;
}

LookupShift insertLookupEntry(dbf::Table& table, const QStringList& fields, qint64 current) {
  LookupShift result = LookupShift::Done;
  holdingListTable(table, [&] {
    // The size is checked inside the hold, so the count tested is the count the shift works on.
    // 1998 rows pass and become 1999; 1999 rows are refused, because the appended row would exceed
    // the slots.
    if (table.recordCount() > kLookupColumnSlots - 1)
      result = LookupShift::TooLarge;
    else
      shiftInBlankEntry(table, fields, current);
  });
  return result;
}

LookupShift deleteLookupEntry(dbf::Table& table, const QStringList& fields, qint64 current) {
  LookupShift result = LookupShift::Done;
  holdingListTable(table, [&] {
    // A delete adds no row, so the limit is one higher than for an insert: 1999 rows still pass
    // and 2000 are refused.
    if (table.recordCount() > kLookupColumnSlots)
      result = LookupShift::TooLarge;
    else
      shiftOutEntry(table, fields, current);
  });
  return result;
}

// A value missing from values stores a blank in its field. Because the cursor moves on at the end,
// repeated calls fill consecutive rows.
void saveLookupEntry(dbf::Table& table, const QStringList& fields, const QStringList& values) {
  table.lockRecord();
  for (qsizetype f = 0; f < fields.size(); ++f) table.setText(fields[f], values.value(f));
  table.unlockRecord();
  table.commit();
  table.skip();
}

LookupImport importLookupEntries(dbf::Table& table, const QStringList& fields, const QList<QStringList>& sheet,
                                 const std::function<void(qint64)>& progress) {
  LookupImport result;
  // Only rows within the cap are checked and written: a sheet of 3005 rows gives rows 3000 and
  // skipped 5, and an unencodable character in row 3001 stops nothing.
  const qint64 rows = std::min<qint64>(sheet.size(), kLookupImportCap);
  result.skipped = sheet.size() - rows;
  for (qint64 k = 0; k < rows; ++k)
    for (qsizetype f = 0; f < fields.size(); ++f)
      if (cp949::firstUnencodable(sheet[k].value(f)) >= 0)
        throw Failure(Failure::Kind::InvalidArgument,
                      QStringLiteral("엑셀 %1번째 줄의 %2번째 칸에 저장할 수 없는 글자가 있습니다: %3\r"
                                     "그 글자를 고친 뒤 다시 불러오십시오. 아무것도 저장하지 않았습니다.")
                          .arg(k + 1)
                          .arg(f + 1)
                          .arg(sheet[k].value(f)));
  // The cell check above must stay ahead of this block, since rows are committed one by one and a
  // bad cell found midway would leave earlier rows already changed.
  holdingListTable(table, [&] {
    for (qint64 k = 0; k < rows; ++k) {
      // k grows by one, so at most one row is missing at a time. With 2 rows in the table and 4 in
      // the sheet, rows 1 and 2 are overwritten, then 3 and 4 appended.
      if (table.recordCount() < k + 1)
        table.append();
      else
        table.go(k + 1);
      // A blank sheet row is written too and clears the entry at its position; skipping it would
      // leave the old entry standing.
      for (qsizetype f = 0; f < fields.size(); ++f) table.setText(fields[f], sheet[k].value(f));
      table.commit();
      result.written = k + 1;
      if (progress) progress(result.written);
    }
  });
  return result;
}

QList<ExportField> lookupListExportFields(const QStringList& fields) {
  QList<ExportField> exportFields;
  // The caption repeats the field name because the import compares the caption row with field
  // names, not with the picker's captions.
  for (const QString& field : fields) exportFields.append({field, field});
  return exportFields;
}

// For the field SLM04, a row of " SLM04 " and two blank cells matches, while "SLM04" followed by
// "x" does not. Only trailing blanks are dropped, so a blank before or between the names prevents
// a match.
bool isLookupListCaptionRow(const QStringList& row, const QStringList& fields) {
  QStringList trimmed;
  for (const QString& cell : row) trimmed.append(cell.trimmed());
  while (!trimmed.isEmpty() && trimmed.last().isEmpty()) trimmed.removeLast();
  return trimmed == fields;
}

QList<QStringList> lookupListSheetRows(const QList<QStringList>& sheet, const QStringList& fields) {
  // The empty test must come first, as first() needs an element; later rows that repeat the
  // captions stay entries.
  return !sheet.isEmpty() && isLookupListCaptionRow(sheet.first(), fields) ? sheet.mid(1) : sheet;
}
