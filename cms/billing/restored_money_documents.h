#pragma once

// Registers each money service's step at the end of every restore and of
// the start that finishes one cut short (office/backup/restored_documents.h):
// the card charges and cancels, the cash receipts, the e-tax invoices, the
// members' virtual accounts and bank account requests each bring the
// documents the request journal knows to its last state, or name them with
// the way out. Called once at each program's start, before a restore cut
// short is finished.
void registerRestoredMoneyDocuments();
