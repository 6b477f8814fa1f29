#pragma once

// Registers, for the screen that settles requests by hand
// (foundation/journal/manual_settlement.h), how each money service books a
// decision, and which request a mark without a journal row stood for:
//  - the card service's charge and cancel (asked of the service by the
//    query of their date and sequence; a charge's typed when its row was
//    lost, and asked by its day's sequences before its mark is freed);
//  - the cash receipts of the book and of the bills (the approval number
//    typed: the service cannot be asked);
//  - the invoices of the book and of the bills (asked by the state of their
//    management key, typed when its row was lost);
//  - the members' virtual accounts (asked by the account query; an issued
//    account typed when the service cannot tell);
//  - the members' bank account requests (the member moves to sent, or
//    stays planned for the next file).
// Called once at the program's start.
void registerManualBookings();
