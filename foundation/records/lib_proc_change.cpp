/*
 * Drives the two renumbering conversations: a dialog collects the new code, the record routines
 * write it, and the audit table and the owner's callback receive old and new code. Both methods
 * take the old code from the current row before the dialog runs, so Table must already stand on
 * the record to change. The single change writes its own audit row, while the run over many
 * records leaves audit rows and callbacks to renumberFrom and supplies only the progress steps and
 * the stop request.
 */
#include "foundation/records/lib_proc_change.h"

#include "foundation/audit/audit_log.h"
#include "platform/dbf/table.h"
#include "foundation/records/renumbering_dialogs.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"

namespace {

QString endMessage(RenumberingEnd end) {
  switch (end) {
    case RenumberingEnd::Stopped:
      return QStringLiteral("사용자가 작업을 중단시켰습니다.");
    case RenumberingEnd::Duplicate:
      return QStringLiteral(
          "작업을 중단합니다.\r\r동일한 관리번호가 발견되어 작업을 중단합니다.\r"
          "중단위치에서 관리번호를 다시 부여하여 작업을 진행하면 됩니다");
    case RenumberingEnd::EndOfTable:
      return QStringLiteral("작업을 중단합니다.\r\r자료의 마지막에 도달하였습니다.");
    case RenumberingEnd::BackAtStart:
      return QStringLiteral(
          "작업을 완료하였습니다.\r\r초기자료위치와 다음자료위치가 동일하면 자료의 마지막으로\r"
          "인식하여 작업을 중단합니다.\r마지막까지 작업이 정상적으로 완료되지않은 경우에\r"
          "중단된 위치 다음부터 작업을 다시 시도하십시오.");
  }
  return {};
}

}  // namespace

void TLibProcChange::ChangeOne() {
  const QString oldCode = Table->text(KeyField);
  const bool useSecond = !SecondField.trimmed().isEmpty();
  const QString oldSecond = useSecond ? Table->text(SecondField) : QString();

  TFormChangeNo dialog;
  dialog.prepare(*Table, KeyField, oldCode, useSecond, oldSecond);
  if (dialog.exec() != QDialog::Accepted) return;

  WaitCursor hourglass;
  const QString newCode = dialog.newCode();
  xLogEvent(QStringLiteral("ONE"), QStringLiteral("변경"), oldCode, newCode, *EventTable);
  writeRecordCode(*Table, dialog.recordToChange(), KeyField, newCode, useSecond ? SecondField : QString(),
                  dialog.newSecond());
  // The dialog looked up this record before the write. The new code can move the row within an
  // order built on the code, so skipping from here could land elsewhere.
  if (dialog.moveToNext()) Table->go(dialog.nextRecord());
  // The dialog returns the second value trimmed, so the old one is trimmed for the comparison;
  // otherwise trailing blanks in the field would count as a change.
  if (OnChangeEx)
    OnChangeEx(oldCode, oldSecond, useSecond && dialog.newSecond() != oldSecond.trimmed(), dialog.newSecond(),
               newCode);
  else if (OnChange)
    OnChange(oldCode, newCode);
}

void TLibProcChange::ChangeAll() {
  QString firstCode;
  {
    // The inner block destroys the dialog before the progress window opens.
    TFormChangeNoAuto dialog;
    dialog.prepare(Table->text(KeyField));
    if (dialog.exec() != QDialog::Accepted) return;
    firstCode = dialog.newCode();
  }

  TFormProgressTerm progress;
  progress.show();
  progress.SetTitle(QStringLiteral("관리번호 자동변경"));
  progress.SetMax(static_cast<int>(Table->recordCount()));
  progress.SetCount(static_cast<int>(Table->position()));
  // The step runs once for each record, before that record is written, so a stop leaves it
  // unchanged.
  const RenumberingEnd end = renumberFrom(*Table, *EventTable, KeyField, firstCode, OnChange, [&progress] {
    progress.StepIt();
    return progress.Stopped();
  });
  progress.hide();
  xShowMsg(endMessage(end));
}
