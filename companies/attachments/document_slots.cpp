/*
 * Reads and writes the document slots of one owner as a single table row. Both directions open the
 * table on its key tag and find the row through seekOwner, but only writing appends a row when
 * none is found. Writing packs the slots first, so a row read back later can have its documents in
 * other slots than the caller passed.
 */
#include "companies/attachments/document_slots.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "foundation/tables/table_openers.h"

namespace {

const QString kKeyField = QStringLiteral("SLDOC01");

// The slot number stands in the middle of the name: slot 3 uses SLDOC31 for the description and
// SLDOC32 for the file name.
QString descriptionField(int slot) { return QStringLiteral("SLDOC") + QString::number(slot) + u'1'; }
QString fileNameField(int slot) { return QStringLiteral("SLDOC") + QString::number(slot) + u'2'; }

void openDocuments(const QString& dataFolder, dbf::Table& table) {
  xOpenSLDOC(dataFolder, table, true, false);
  selectTag(table, kKeyField);
}

// Goes to the row of ownerKey; false (at the end) when there is none.
bool seekOwner(dbf::Table& table, const QString& ownerKey) {
  if (!table.seek(ownerKey)) return false;
  // A longer key can begin with ownerKey too, so each row in the run is compared in full before it
  // is accepted.
  for (; !table.eof() && table.text(kKeyField).startsWith(ownerKey); table.skip())
    if (fieldHolds(table, kKeyField, ownerKey)) return true;
  return false;
}

}  // namespace

QList<DocumentSlot> packedDocumentSlots(const DocumentRows& rows) {
  QList<DocumentSlot> kept;
  for (const DocumentSlot& row : rows)
    if (!row.fileName.trimmed().isEmpty()) kept.append({row.description.trimmed(), row.fileName.trimmed()});
  return kept;
}

DocumentRows readDocumentSlots(const QString& dataFolder, const QString& ownerKey) {
  dbf::Table table;
  openDocuments(dataFolder, table);
  DocumentRows rows;
  if (!seekOwner(table, ownerKey)) return rows;
  for (int slot = 1; slot <= kDocumentSlotCount; ++slot)
    rows[slot - 1] = {table.text(descriptionField(slot)).trimmed(), table.text(fileNameField(slot)).trimmed()};
  return rows;
}

void writeDocumentSlots(const QString& dataFolder, const QString& ownerKey, const DocumentRows& rows) {
  const QList<DocumentSlot> kept = packedDocumentSlots(rows);
  dbf::Table table;
  openDocuments(dataFolder, table);
  // A new row gets its key at once; without it, later seeks for this owner would not find the row.
  if (!seekOwner(table, ownerKey)) {
    table.append();
    table.setText(kKeyField, ownerKey);
  }
  table.lockRecord();
  for (int slot = 1; slot <= kDocumentSlotCount; ++slot) {
    // Slots past the kept ones are written blank, which clears old entries. Files in slots 1 and 4
    // alone end up in slots 1 and 2, with SLDOC02 set to 2.
    const DocumentSlot filled = slot <= kept.size() ? kept[slot - 1] : DocumentSlot{};
    table.setText(descriptionField(slot), filled.description);
    table.setText(fileNameField(slot), filled.fileName);
  }
  table.setNumber(u"SLDOC02", double(kept.size()));
  table.unlockRecord();
  table.commit();
}
