#pragma once

// Registers, for the screen that settles requests by hand
// (foundation/journal/manual_settlement.h), how the members' requests book
// a decision, and which request a member's mark without a journal row
// stood for: a virtual account's issue or cancel (asked by the account
// query; an issued account typed when the service cannot tell), and an
// account request to the bank (done, the member moves to sent and is not in
// the next file; not done, it stays planned for it). Called once at the
// program's start (registerManualBookings does it).
void registerMemberManualBookings();
