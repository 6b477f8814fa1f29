#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The results of one withdrawal batch: its result file
// DOCPAY/p<yyyymmdd>.DBF (created empty when missing), listed under four
// filters with the batch's counts, which are also kept in its row of
// SLCMSB.DBF. Failures of the engine pass on. User-interface thread only.
//
// Filters: "SP" all but cancelled, "CP" succeeded (neither failed nor
// cancelled), "EP" failed ("15"), "PP" cancelled ("16").

inline constexpr int kBatchResultLimit = 2000;
inline constexpr int kBatchResultColumns = 18;

struct BatchCounts {
  int all = 0;  // every row not cancelled
  qint64 allAmount = 0;
  int succeeded = 0;
  qint64 succeededAmount = 0;
  int failed = 0;
  qint64 failedAmount = 0;
  int cancelled = 0;
  bool operator==(const BatchCounts&) const = default;
};

// Counts every row of the batch's result file.
BatchCounts countBatchResults(const QString& dataFolder, const QString& batchDate);
// Writes the counts into the batch's row of SLCMSB.DBF (key batchDate
// "yyyy.mm.dd"); false when there is no such row.
bool writeBatchCounts(const QString& dataFolder, const QString& batchDate, const BatchCounts& counts);

// The xBase filter of a filter code on the result file; the notice kind its
// SMS column serves ("13", "11", "15"; "" for "PP"); the heading of that
// column.
QString batchFilterExpression(const QString& filter);
QString batchNoticeKind(const QString& filter);
QString batchNoticeHeading(const QString& filter);
// The word of a result state ("  접수", "  실패", "  완료", "  취소", "기타").
QString batchStateWord(const QString& state);

// The SMS column of a row: nothing, a tick box, or "  전송" (already sent).
enum class NoticeCell { None, Box, Sent };

struct BatchResultRow {
  qint64 recNo = 0;      // the row of the result file
  QStringList cells;     // kBatchResultColumns texts, 0 to 17 of the list
  NoticeCell notice = NoticeCell::None;
  bool ticked = false;   // the tick box, kept by the screen
};

// The rows under filter in customer-number order, at most
// kBatchResultLimit, each with its member (SLCMS.DBF by DPAY01) and, for the
// rows of the filter's notice kind, whether that notice was logged
// (SLTRANS.DBF, tag SLTR02: unique id + batch date + DPAY08 in 10 + state).
QList<BatchResultRow> listBatchResults(const QString& dataFolder, const QString& batchDate, const QString& filter);

// The text a search looks for: the trimmed text of at most 53 characters;
// "/" and a number is the customer number right-aligned in 10.
QString batchSearchText(const QString& typed);
// The first row from index from whose name (2), information (3), holder
// (11) or customer number (1) contains text; -1 when none.
int findBatchRow(const QList<QStringList>& rows, const QString& text, int from);

// Ties a result row marked "찾기" to its bill: the discriminator of the
// customer's first bill of the row's month (order BCMS01) goes into the row
// (DPAY08) and the mark is cleared.
enum class FixOutcome { NotMarked, NoBill, Fixed };
FixOutcome fixBatchDiscriminator(const QString& dataFolder, const QString& batchDate, const BatchResultRow& row);
