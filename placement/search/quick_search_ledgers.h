#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "tables/table_openers.h"

// What sets the quick search dialogs of the three ledgers apart: their
// table, their settings key, their search keys and the fields they hand
// back. One description per ledger; the search (quick_search.h) and the
// dialog (quick_search_dialog.h) are the same for all three.
struct QuickSearchLedger {
  QString dialogKey;  // settings key: SLFOUND.INI, SLSTRING.INI, layout, position
  TableOpener open;   // the ledger table's opener
  QString tableName;  // "ILM.DBF"

  QStringList buttonCaptions;  // the search-key radio buttons, in order
  // Fields button 0 searches (several are joined with .or.), then the field
  // of each further button.
  QStringList nameFields;
  QStringList buttonFields;    // index 1 onwards; index 0 unused
  QStringList continueFields;  // tried in turn when button 0 finds nothing

  QString codeTag;  // the tag a "/"-code is sought in; also the start order
  QString nameTag;  // the order of the name-order box
  QString nameOrderCaption;
  QString missingCodeMessage;

  TableOpener statusTable = nullptr;  // lookup table of state colours; none for a plain grid
  QStringList statusColourFields;     // the columns painted in the state's colours
  QString statusField;                // the field whose text names the state
  QStringList leftAlignedCodes;       // code columns shown trimmed and left-aligned

  QStringList gridFields;  // the grid's columns as designed

  // The result: code, name, first and second phone.
  QString codeField, nameField, phone1Field, phone2Field;
};

// The job-seeker (TFormIkSupSeek), job-offer (TFormIkCliSeek) and placement
// (TFormIKSerSeek) dialogs. Process-wide constants.
const QuickSearchLedger& jobSeekerSearch();
const QuickSearchLedger& jobOfferSearch();
const QuickSearchLedger& placementSearch();
