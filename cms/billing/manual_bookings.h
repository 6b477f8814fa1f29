#pragma once

// Registers, for the screen that settles requests by hand
// (foundation/journal/manual_settlement.h), how each money service books a
// decision: the card service's charge and cancel, the cash receipts of the
// book and of the bills, the invoices of the book and of the bills. The
// virtual accounts and the bank's day files register nothing: what the
// service did there carries values no person can be asked for (the
// account number, the day's file), so such a request is closed with the
// decision and the book is corrected on its own screen. Called once at the
// program's start.
void registerManualBookings();
