/*
 * Runs the label dialog modally on the stack and returns its printed flag.
 */
#include "messaging/labels/label_dialog_handover.h"

#include "messaging/labels/label_dialog.h"

bool LabelDialogHandover::PrintLabels(const LabelRequest& request) {
  TFormSLDM dialog(request, m_owner);
  dialog.exec();
  return dialog.printed();
}
