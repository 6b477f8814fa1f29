/*
 * Holds up a save until the record's number is usable: a changed record is refused, while a new
 * one may take fresh numbers until one is free.
 */
#include "placement/views/editor_numbers.h"

#include "foundation/edit/masked_edit.h"
#include "placement/records/row_numbers.h"
#include "foundation/widgets/message_boxes.h"

namespace {

bool refuse(TxEdit* edit, const QString& message) {
  xShowMsg(message);
  edit->setFocus();
  edit->selectAll();
  return false;
}

}  // namespace

bool checkRowNumber(TxEdit* edit, dbf::Table& table, const QString& numberTag, const QString& previous,
                    const NumberMessages& messages, const std::function<void()>& renumber) {
  if (edit->text().trimmed().isEmpty()) return refuse(edit, messages.blank);
  if (!previous.trimmed().isEmpty()) {
    const QString key = rowNumberKey(edit->text());
    // Comparing keys first keeps the lookup from finding the record's own row when its number is
    // unchanged.
    if (key != rowNumberKey(previous) && seekRowNumber(table, numberTag, key)) return refuse(edit, messages.duplicate);
    return true;
  }
  // The text is read again each round, since renumber changes it.
  while (seekRowNumber(table, numberTag, rowNumberKey(edit->text()))) {
    if (!xAsk(messages.question)) return false;
    renumber();
  }
  return true;
}
