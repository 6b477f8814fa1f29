#include "labels/label_dialog_handover.h"

#include "labels/label_dialog.h"

bool LabelDialogHandover::PrintLabels(const LabelRequest& request) {
  TFormSLDM dialog(request, m_owner);
  dialog.exec();
  return dialog.printed();
}
