#pragma once

#include "cms/members/link/bank_link_channel.h"

// The notifier that the screens and the billing runs give the bank link:
// each numbered message in the program's OK box (xShowMsg). User-interface
// thread only.
BankLinkNotifier bankLinkBoxes();
