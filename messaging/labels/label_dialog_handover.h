#pragma once

#include "office/callbacks/label_handover.h"

class QWidget;

// The label hand-over of this system: each request shows a new mailing-label
// dialog (TFormSLDM) modally over the owner window, which must outlive it.
// User-interface thread only.
class LabelDialogHandover : public LabelHandover {
 public:
  explicit LabelDialogHandover(QWidget* owner) : m_owner(owner) {}

  bool PrintLabels(const LabelRequest& request) override;

 private:
  QWidget* m_owner;
};
