#pragma once

#include "cms/members/link/bank_link_channel.h"

// The notifier that the screens and the billing runs give the bank link:
// each numbered message in the program's OK box (xShowMsg). A channel that
// runs on a worker thread has the box shown on the user-interface thread
// and waits until it is closed.
BankLinkNotifier bankLinkBoxes();
