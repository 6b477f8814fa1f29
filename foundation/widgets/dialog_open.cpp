/*
 * Rejects a dialog whose opening failed from a zero-delay timer, which is dropped if the dialog is
 * destroyed first.
 */
#include "foundation/widgets/dialog_open.h"

#include "foundation/widgets/message_boxes.h"

#include <QDialog>
#include <QTimer>

void rejectOnceShown(QDialog* dialog) { QTimer::singleShot(0, dialog, &QDialog::reject); }

bool openOnShow(QDialog* dialog, const std::function<void()>& open) {
  const bool opened = runShowingFailure(open);
  if (!opened) rejectOnceShown(dialog);
  return opened;
}
