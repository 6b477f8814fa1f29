#pragma once

#include "platform/dbf/table.h"

#include <QString>

// Keys of the ledger records as the callbacks look them up.

// A record code as the ledgers store it: 10 characters, right-aligned with
// blanks. A code given trimmed is aligned; a longer one stays as it is.
QString storedCode(const QString& code);

// Selects the order of the tag named tag. Failure(NotFound) naming the tag
// and the table when the index lacks it.
void selectTag(dbf::Table& table, const QString& tag);

// Whether the field of the current row holds key, trailing blanks aside.
bool fieldHolds(const dbf::Table& table, const QString& field, const QString& key);

// Whether the current row of ASDOC.DBF is a job offer's business
// registration: its kind ASDOC35 is blank. A company's ("C") or CMS
// member's ("M") row of the same number is theirs.
bool isOfferRegistration(const dbf::Table& registrations);
