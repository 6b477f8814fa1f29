/*
 * Puts a confirmed run over a grid's rows behind a progress window, leaving the work on each row
 * to the caller's function, and reports the count at the end.
 */
#include "callmark/browser/customer_recheck_run.h"

#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"

#include <QString>

int RunCustomerRecheck(int firstRow, int rowCount, const std::function<bool(int row)>& recheckRow) {
  if (!xAsk(QStringLiteral("고객정보 재확인\r\n\r\n등록 안된 곳에서 걸려온 전화번호의 고객정보를 다시 한번 확인합니다\r\n"
                           "처음부터가 아닌 현재위치부터 마지막위치까지 처리됩니다\r\n확실히 진행하겠습니까 ?\r\n\r\n")))
    return -1;
  // Declared outside the lambda, so the rows counted before a failure still reach the closing
  // message and the return value.
  int changed = 0;
  runShowingFailure([&] {
    const WaitCursor hourglass;
    TFormProgressTerm progress;
    progress.SetTitle(QStringLiteral("고객정보 재확인"));
    // With firstRow 3 and rowCount 10 the bar gets 7 steps, for rows 3 to 9.
    progress.SetMax(rowCount - firstRow);
    progress.show();
    for (int row = firstRow; row < rowCount; ++row) {
      progress.StepIt();  // lets the grid repaint on the row
      if (progress.Stopped()) break;
      if (recheckRow(row)) ++changed;
    }
  });
  xShowMsg(QString::number(changed) + QStringLiteral("건의 자료가 갱신되었습니다."));
  return changed;
}
