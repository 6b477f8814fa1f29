#pragma once

#include "placement/records/record_entry.h"

#include <QString>
#include <QStringList>

#include <optional>

// The derived search keys of the two ledgers, written with every save and
// every imported row and searched with the xBase substring operator. Each
// table builds its own: they differ in commas, in which characters they
// drop and in whether they are upper-cased (ASCII letters only). A key
// longer than its field (SLM55 and SLM57 90 bytes, SLM66 70) is cut at the
// field's width in CP949 bytes without splitting a two-byte character.
//
// The values are the texts as their edits hold them (masked telephones
// with their blanks and dashes); a field missing from the map counts as
// empty. Stateless and thread-safe.

struct SearchKeys {
  QString slm55;  // names, telephones (and the seeker's account)
  std::optional<QString> slm57;  // the seeker's mail and free fields; offers write none
  QString slm66;  // the address
};

// Job seekers: SLM55 = ILM03 + ILM12 + "," + ILM13 + "," + ILM14 + "," +
// ILM51 (no comma after the name) without blanks and "-", upper-cased;
// SLM57 = SLM18 + "," + ILM30 + "," + ILM31 without blanks, upper-cased
// ("-" stays); SLM66 = ILM10 + ILM11 upper-cased, blanks kept.
SearchKeys seekerSearchKeys(const RecordFields& fields);

// Job offers: SLM55 = ILY03 + "," + ILY10 + "," + ILY13 + "," + ILY14 + ","
// + ILY15 without blanks and "-", upper-cased; SLM66 = ILY32 + ILY33
// upper-cased, blanks kept; no SLM57. The screen and the spreadsheet import
// write the same key, so an offer imported back from its own export keeps
// the comma after its name.
SearchKeys offerSearchKeys(const RecordFields& fields);

// A placement's SLM67: its five candidate codes (ILSA2 .. ILSE2, each as
// stored, 10 characters) joined with ",", 54 characters; an empty block
// gives ten blanks. A seeker's placements are found by the seeker's stored
// code as a substring of it.
QString placementSeekerCodes(const QStringList& blockCodes);
