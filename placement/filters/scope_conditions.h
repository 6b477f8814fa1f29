#pragma once

#include <QList>
#include <QString>

// The multi-condition filters of the three ledgers: what each condition of
// a filter dialog tests, how its values are kept between showings and the
// xBase expression the ticked conditions make. Plain data and routines, no
// windows; the dialogs (scope_dialog.h) show and collect them.

// How a condition tests its field.
enum class ScopeKind {
  Range,           // field >= from .and. field <= to
  Equal,           // field = value
  Contains,        // value $ field
  ContainsEither,  // value $ field .or. value $ otherField
};

// The edit that holds a condition's value (or values, for a range).
enum class ScopeEntry {
  Code,  // a record number: trimmed on entry, right-aligned with blanks to 10 on leaving
  Date,  // masked "####.##.##"
  Age,   // masked (mask), both digits selected on entry
  Text,  // plain, at most width bytes (0: no limit)
};

// What Enter in the condition's edit opens.
enum class ScopeAid {
  None,
  Calendar,    // on the empty date
  Sex,         // on a blank edit: the sex choice
  Lookup,      // on a blank edit: the lookup table lookupTable
  Counsellor,  // on a blank edit: the counsellor picker
  List,        // on a blank edit: the lookup list listCode
};

struct ScopeCondition {
  QString caption;  // the check box's text
  QString field;    // the field tested; also names the INI keys ("C" / "F" / "T" + field)
  ScopeKind kind = ScopeKind::Equal;
  ScopeEntry entry = ScopeEntry::Text;
  int width = 0;    // Text: the edit's limit in bytes (0: none)
  QString mask;     // Age: the edit mask
  // Taken trimmed when the dialog closes; otherwise exactly as the edit
  // shows it (a number right-aligned, a date with its mask).
  bool trimmed = false;
  ScopeAid aid = ScopeAid::None;
  int lookupTable = 0;  // ScopeAid::Lookup
  QString listCode;     // ScopeAid::List
  QString otherField;   // ScopeKind::ContainsEither
  // The labels after the first and the second edit of a range.
  QString fromLabel = QStringLiteral("부터");
  QString toLabel = QStringLiteral("까지");
  // Names the INI keys in place of field when set.
  QString keyName{};
};

// One filter dialog: its conditions in the order in which they enter the
// expression, and its section of its settings file.
struct ScopeDescription {
  QString section;
  QList<ScopeCondition> conditions;
  // The per-PC file that keeps the values, and where the window's place is
  // kept (empty: under the section) with its place when none is stored.
  QString settingsFile = QStringLiteral("IKSCOPE.INI");
  QString positionKey{};
  int defaultTop = 150;
  int defaultLeft = 370;
};

// The job offers' filter (ILY.DBF, section "iKCliScope", 12 conditions).
const ScopeDescription& offerScope();
// The placements' filter (ILS.DBF, section "iKSerScope", 17 conditions).
const ScopeDescription& placementScope();
// The job seekers' filter (ILM.DBF, section "iKSupScope", 25 conditions).
const ScopeDescription& seekerScope();

// The state of one condition: ticked or not, and its values; to is used by
// ranges only. "_" is the value of a condition never saved.
struct ScopeValue {
  bool ticked = false;
  QString from = QStringLiteral("_");
  QString to = QStringLiteral("_");

  bool operator==(const ScopeValue&) const = default;
};
