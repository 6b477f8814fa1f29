/*
 * Keeps one process-wide hook in a function-local static. It starts empty, and while isShown is
 * unset or answers false, a state change ends here without a message.
 */
#include "cms/members/register/collection_screen_hook.h"

#include "foundation/widgets/message_boxes.h"

#include <utility>

namespace {

CollectionScreenHook& installed() {
  static CollectionScreenHook hook;
  return hook;
}

}  // namespace

CollectionScreenHook installCollectionScreenHook(CollectionScreenHook hook) {
  return std::exchange(installed(), std::move(hook));
}

void closeCollectionScreenAfterStateChange() {
  const CollectionScreenHook& hook = installed();
  if (!hook.isShown || !hook.isShown()) return;
  xShowMsg(QStringLiteral("수납관리 창을 자동으로 닫습니다."));
  if (hook.close) hook.close();
}
