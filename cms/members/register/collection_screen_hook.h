#pragma once

#include <functional>

// The billing side's collection screen as the member dialogs see it: a
// state change made by hand closes it when it is shown, so it never goes on
// with a member it read before. The main window installs the hook once the
// screen exists; without one there is nothing to close.
struct CollectionScreenHook {
  std::function<bool()> isShown;
  std::function<void()> close;
};

// Installs hook for the whole process and returns the one it replaces.
// User-interface thread only.
CollectionScreenHook installCollectionScreenHook(CollectionScreenHook hook);

// When the collection screen is shown: tells the user
// "수납관리 창을 자동으로 닫습니다." and closes it.
void closeCollectionScreenAfterStateChange();
