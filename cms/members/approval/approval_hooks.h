#pragma once

#include "cms/members/link/bank_link_channel.h"

#include <functional>

// What the screen gives an account-approval exchange: its progress bar,
// the message box, the status label of the receipt-check dialog and the
// reloads of the member register and of the request history list. Any may
// be empty.
//
// The dialogue with the service runs through awaitPeer (peer_wait.h), on a
// thread of its own when the program installs a waiter: message is then
// called on that thread (bankLinkBoxes() shows its box on the user-interface
// thread), while progress and status are always called on the
// user-interface thread.
struct ApprovalHooks {
  std::function<void(int maximum, int position)> progress;
  BankLinkNotifier message;
  std::function<void(const QString& text)> status;
  std::function<void()> reloadRegister;
  std::function<void()> reloadHistory;

  void step(int maximum, int position) const;
  void show(const QString& text) const;
  void showStatus(const QString& text) const;
  void reload() const;
};
