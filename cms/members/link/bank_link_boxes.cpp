#include "cms/members/link/bank_link_boxes.h"

#include "foundation/widgets/message_boxes.h"

BankLinkNotifier bankLinkBoxes() {
  return [](const QString& text) { xShowMsg(text); };
}
