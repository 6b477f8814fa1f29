#pragma once

#include <QList>
#include <QString>

#include <array>

// The documents of a record in SLDOC.DBF: one row per record that ever
// saved its documents, keyed by SLDOC01, the owner key ("C", "Y" or "M"
// followed by the record's code as stored, 10 characters right-aligned).
// Its nine slots hold a description (SLDOC{n}1) and a file name (SLDOC{n}2)
// each, packed: slots 1 to SLDOC02 are filled, the rest blank.
//
// The table is opened through xOpenSLDOC on the data folder as the openers
// take it, and closed before each call returns. Failures of the engine
// throw Failure. User-interface thread only.

constexpr int kDocumentSlotCount = 9;

struct DocumentSlot {
  QString description;
  QString fileName;
  bool operator==(const DocumentSlot&) const = default;
};
using DocumentRows = std::array<DocumentSlot, kDocumentSlotCount>;

// The rows a save keeps, in their order: those whose file name is not
// blank, each trimmed (a description without a file goes with its row).
QList<DocumentSlot> packedDocumentSlots(const DocumentRows& rows);

// The slots of ownerKey, trimmed; nine empty ones when it has no row.
DocumentRows readDocumentSlots(const QString& dataFolder, const QString& ownerKey);

// Writes the packed rows into the row of ownerKey (appended when it has
// none) under the row's lock, blanks the slots after them and sets SLDOC02
// to their number.
void writeDocumentSlots(const QString& dataFolder, const QString& ownerKey, const DocumentRows& rows);
