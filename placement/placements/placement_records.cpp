/*
 * Reads, checks, writes and deletes placement rows, copies contact data back to the offer, and
 * builds the filters of the placement lists. writePlacementEntry first refuses text the code page
 * cannot hold, then appends or changes a row; both ways end in placementRecordsWriteFields, which
 * sets the fields and then the derived keys. placementEntryFields and candidateField name the
 * fields for checking, writing and reading alike. Changes and deletes lock the row and then test
 * its deleted flag, since another user may have removed it between the seek and the lock.
 */
#include "placement/placements/placement_records.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "placement/placements/placement_keys.h"
#include "placement/records/code_order.h"
#include "placement/records/row_numbers.h"
#include "placement/records/search_keys.h"
#include "placement/records/unencodable_text.h"
#include "placement/records/write_guards.h"

namespace {

const QString kPlacementRecordsNumberTag = QStringLiteral("ILS01");
constexpr int kBlocks = 5;

// Fields the editor shows as stored; the others it shows trimmed.
bool shownAsStored(const QString& field) {
  static const QStringList asStored = {QStringLiteral("ILS11"), QStringLiteral("ILS04"), QStringLiteral("ILS52"),
                                       QStringLiteral("ILS55"), QStringLiteral("ILS53"), QStringLiteral("ILS56"),
                                       QStringLiteral("ILS34"), QStringLiteral("ILS35")};
  return asStored.contains(field);
}

// Blocks with a blank name are checked as well, although their values are later written as empty:
// an unencodable note alone refuses the entry.
void refuseUnencodable(const PlacementEntry& entry) {
  refuseUnencodable(kPlacementRecordsNumberTag, entry.number);
  for (const QString& field : placementEntryFields()) refuseUnencodable(field, entry.fields.value(field));
  for (int block = 0; block < kBlocks; ++block) {
    const CandidateBlock& candidate = entry.candidates[block];
    const QString values[] = {candidate.name, candidate.seekerCode, candidate.note, candidate.state};
    for (int kind = 1; kind <= 4; ++kind) refuseUnencodable(candidateField(block, kind), values[kind - 1]);
  }
}

void placementRecordsWriteFields(dbf::Table& placements, const PlacementEntry& entry) {
  placements.setText(kPlacementRecordsNumberTag, rowNumberKey(entry.number));
  for (const QString& field : placementEntryFields()) placements.setText(field, entry.fields.value(field));
  for (int block = 0; block < kBlocks; ++block) {
    // Clearing a candidate's name removes the candidate.
    const CandidateBlock& candidate = entry.candidates[block];
    const bool named = !candidate.name.trimmed().isEmpty();
    const QString values[] = {candidate.name, candidate.seekerCode, candidate.note, candidate.state};
    for (int kind = 1; kind <= 4; ++kind)
      placements.setText(candidateField(block, kind), named ? values[kind - 1] : QString());
  }
  // Comes last because it reads the fields back from the row just filled.
  writePlacementKeys(placements);
}

PlacementWrite appendPlacement(dbf::Table& placements, const PlacementEntry& entry) {
  // The table lock spans the number test and the commit, so no other PC can add the same number in
  // between.
  TableLock lock(placements);
  if (seekRowNumber(placements, kPlacementRecordsNumberTag, rowNumberKey(entry.number))) return PlacementWrite::NumberTaken;
  AppendedRow row(placements);
  placementRecordsWriteFields(placements, entry);
  placements.commit();
  // From here on the guard keeps the row; a failure before this leaves it deleted.
  row.written();
  lock.release();
  placements.unlockRecord();
  return PlacementWrite::Saved;
}

PlacementWrite changePlacement(dbf::Table& placements, const PlacementEntry& entry, const QString& previous) {
  const QString key = rowNumberKey(entry.number);
  const QString previousKey = rowNumberKey(previous);
  // The free-number test runs first because a seek moves the cursor, and the next one must leave
  // it on the row to change. Renumbering 12 to 15 seeks 15, then 12. An unchanged number skips the
  // test, which would find the placement itself.
  if (key != previousKey && seekRowNumber(placements, kPlacementRecordsNumberTag, key)) return PlacementWrite::NumberTaken;
  if (!seekRowNumber(placements, kPlacementRecordsNumberTag, previousKey)) return PlacementWrite::Vanished;
  const RowLock lock(placements);
  // The lock reads the row again: another user may have deleted it since.
  if (placements.isDeleted()) return PlacementWrite::Vanished;
  placementRecordsWriteFields(placements, entry);
  placements.commit();
  return PlacementWrite::Saved;
}

}  // namespace

const QStringList& placementEntryFields() {
  // The number and the candidate blocks are not listed, as the callers handle them apart. A field
  // added here is checked, written and read at once.
  static const QStringList fields = {
      QStringLiteral("ILS04"), QStringLiteral("ILS11"), QStringLiteral("ILS12"), QStringLiteral("ILS13"),
      QStringLiteral("ILS17"), QStringLiteral("ILS31"), QStringLiteral("ILS32"), QStringLiteral("ILS33"),
      QStringLiteral("ILS34"), QStringLiteral("ILS35"), QStringLiteral("ILS42"), QStringLiteral("ILS43"),
      QStringLiteral("ILS44"), QStringLiteral("ILS45"), QStringLiteral("ILS46"), QStringLiteral("ILS47"),
      QStringLiteral("ILS48"), QStringLiteral("ILS51"), QStringLiteral("ILS52"), QStringLiteral("ILS53"),
      QStringLiteral("ILS54"), QStringLiteral("ILS55"), QStringLiteral("ILS56"), QStringLiteral("ILS61"),
      QStringLiteral("ILS62")};
  return fields;
}

QString candidateField(int block, int kind) {
  // Block 4 and kind 1 give ILSE1; the caller keeps block within 0 to 4 and kind within 1 to 4.
  return QStringLiteral("ILS") + QChar(u'A' + block) + QChar(u'0' + kind);
}

PlacementEntry readPlacementEntry(const dbf::Table& placements) {
  PlacementEntry entry;
  entry.number = placements.text(kPlacementRecordsNumberTag);
  for (const QString& field : placementEntryFields()) {
    const QString value = placements.text(field);
    entry.fields.insert(field, shownAsStored(field) ? value : value.trimmed());
  }
  // The code keeps its blanks, because the seekers' list looks it up as a full ten-character group
  // of SLM67.
  for (int block = 0; block < kBlocks; ++block)
    entry.candidates[block] = {placements.text(candidateField(block, 1)).trimmed(),
                               placements.text(candidateField(block, 2)),
                               placements.text(candidateField(block, 3)).trimmed(),
                               placements.text(candidateField(block, 4)).trimmed()};
  return entry;
}

PlacementWrite writePlacementEntry(dbf::Table& placements, const PlacementEntry& entry, const QString& previous) {
  refuseUnencodable(entry);
  return previous.trimmed().isEmpty() ? appendPlacement(placements, entry)
                                      : changePlacement(placements, entry, previous);
}

bool writeBackToOffer(dbf::Table& offers, const QString& offerCode, const RecordFields& fields) {
  const QString code = storedCode(offerCode);
  if (code.trimmed().isEmpty()) return false;
  {
    CodeOrder byCode(offers, QStringLiteral("ILY01"));
    if (!offers.seek(code) || !fieldHolds(offers, QStringLiteral("ILY01"), code)) return false;
    byCode.keepRow();
  }
  const RowLock lock(offers);
  if (offers.isDeleted()) return false;
  // The offer's keys as its record screen builds them, from its texts
  // trimmed as that screen shows them.
  RecordFields keyFields;
  // These three feed the keys but are not copied from the placement, so they come from the offer.
  for (const char* field : {"ILY03", "ILY10", "ILY14"})
    keyFields.insert(QString::fromLatin1(field), offers.text(QString::fromLatin1(field)).trimmed());
  // The field numbers do not run parallel: ILY13 takes ILS34 and ILY15 takes ILS35.
  const std::pair<const char*, const char*> copied[] = {
      {"ILY31", "ILS31"}, {"ILY32", "ILS32"}, {"ILY33", "ILS33"}, {"ILY13", "ILS34"}, {"ILY15", "ILS35"}};
  for (const auto& [offerField, placementField] : copied) {
    // A field missing from fields yields an empty text, which clears the offer's field.
    const QString value = fields.value(QString::fromLatin1(placementField));
    offers.setText(QString::fromLatin1(offerField), value);
    keyFields.insert(QString::fromLatin1(offerField), value.trimmed());
  }
  const SearchKeys keys = offerSearchKeys(keyFields);
  offers.setText(u"SLM55", keys.slm55);
  offers.setText(u"SLM66", keys.slm66);
  offers.commit();
  return true;
}

bool deletePlacementRow(dbf::Table& placements) {
  const RowLock lock(placements);
  if (placements.isDeleted()) return false;
  placements.deleteRecord();
  placements.commit();
  return true;
}

QString offerPlacementsFilter(const QString& offerCode) {
  return QStringLiteral("ILS11 = ") + dbf::quoteLiteral(offerCode);
}

QString seekerPlacementsFilter(const QString& seekerCode) {
  if (seekerCode.trimmed().isEmpty()) return QStringLiteral(".F.");
  // Nine blanks and 7, for example, do not match a group of eight blanks and 17, while a bare 7
  // would. The commas of SLM67 keep a ten-character code without a comma from matching across two
  // groups.
  return dbf::quoteLiteral(seekerCode) + QStringLiteral(" $ SLM67");
}
