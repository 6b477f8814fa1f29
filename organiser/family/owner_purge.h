#pragma once

#include "placement/ledger/dependant_delete.h"

#include <QString>

// TFormSLFam.PurgeOwner, the organiser's part of the ledgers' cascade
// delete: prepares, for ownerKey in dataFolder, the purge of the owner's
// anniversaries (SLMS.DBF) and family members (SLFAM.DBF). Both tables and
// this year's planner file are opened here, before the cascade deletes
// anything (Failure when one cannot be opened); the purge then deletes the
// owner's SLMS.DBF rows, each with its line on this year's day of the
// planner, and then its SLFAM.DBF rows. Only rows whose key is exactly
// ownerKey go. User-interface thread only.
FamilyPurge PurgeOwner(const QString& dataFolder, const QString& ownerKey);

// Installs PurgeOwner as the ledgers' family purge (setFamilyPurgeHook).
// Both programs call it at start.
void installOrganiserFamilyPurge();
