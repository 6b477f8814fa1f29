/*
 * Writes rows through an XlsxStream, one at a time, and completes it after the last.
 */
#include "platform/sheet/sheet_writer.h"

#include "platform/failure.h"
#include "platform/sheet/xlsx_stream.h"

namespace sheet {

void writeXlsx(const QString& path, const QList<QStringList>& rows, const WriteProgress& progress,
               const ColumnKinds& kinds) {
  // Checked before the stream exists, so too many rows fail before any writing; it also keeps r +
  // 1 within int.
  if (rows.size() > kMaxWriteRows)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("엑셀 파일에 저장할 수 있는 행은 %1개까지입니다.").arg(kMaxWriteRows));
  XlsxStream stream(path, kinds);
  for (qsizetype r = 0; r < rows.size(); ++r) {
    stream.addRow(rows[r]);
    if (progress) progress(static_cast<int>(r + 1));
  }
  stream.complete();
}

}  // namespace sheet
