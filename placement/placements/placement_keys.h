#pragma once

#include "placement/records/record_entry.h"

#include <QString>

namespace dbf {
class Table;
}

// The derived keys of a placement (a row of ILS.DBF), built from the values
// of its fields as the row stores them: each padded with blanks, or cut
// without splitting a two-byte character, to its field's width. Written
// with every save of a placement and every imported row, so the register's
// quick find and the seekers' placement lists find them. Upper-casing
// touches ASCII letters only. Stateless.
struct PlacementKeys {
  // ILS12 + "," + ILS34 + "," + ILS35 without blanks and "-", upper-cased
  // (name and telephones; 50 bytes).
  QString slm55;
  // ILS32 + ILS33 upper-cased, blanks kept: the 40 bytes of ILS32 keep
  // their trailing blanks inside the key (80 bytes).
  QString slm66;
  // The five candidate codes ILSA2 .. ILSE2 joined with ",": always 54
  // characters, an empty block giving ten blanks (placementSeekerCodes).
  QString slm67;
  // The trimmed candidate names ILSA1 .. ILSE1: block A's as it is (an
  // empty one leaves the key starting with ","), then "," and each of the
  // others that is not blank (50 bytes).
  QString slm68;
};

// The keys of a placement whose fields hold values (field name -> text as
// typed or as stored; a field missing from the map counts as empty).
PlacementKeys placementKeys(const RecordFields& values);

// Sets SLM55, SLM66, SLM67 and SLM68 of the current row from its fields as
// it now holds them (changes not yet committed included). Failure as
// Table::setText.
void writePlacementKeys(dbf::Table& placements);
