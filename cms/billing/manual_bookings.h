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
// And where the card, cash-receipt, e-tax and virtual-account services set
// their hosts (same_service.h registerServiceHost), for the refusals that
// name both hosts and the request screen's list of hosts set anew.
// Called once at the program's start.
void registerManualBookings();
