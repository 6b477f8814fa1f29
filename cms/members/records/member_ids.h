#pragma once

#include <QString>

// The member's unique id (SLCMS91): the key of every virtual-account and
// card request and of the notice log (SLTR02). A member made without one
// handed in (the job-seeker screen hands only a customer number) takes the
// id its customer number gives: customer numbers are unique among members,
// so no two members ever share an id, and the id is known before the row
// is written (a virtual account may be issued on a new member's first
// save).

// "CMS" followed by the customer number without its blanks; empty for a
// blank customer number.
QString memberIdOfCustomer(const QString& customerNo);

// stored when it is not blank, else handed when that is not blank, else
// memberIdOfCustomer(customerNo). Trimmed.
QString memberIdToKeep(const QString& stored, const QString& handed, const QString& customerNo);
