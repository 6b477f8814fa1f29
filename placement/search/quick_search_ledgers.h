#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

#include "foundation/tables/table_openers.h"

// One step of a quick search: where the typed text is looked for, and how
// the text is prepared for it. Prepared texts lose every blank and are put
// in ASCII capitals, unless asCode or keepsCase.
struct SearchStep {
  QStringList fields;       // fields or expressions looked in; several are joined with .or.
  bool dropDashes = false;  // "-" removed as well (telephone numbers)
  bool asCode = false;      // the trimmed text right-aligned in 10 characters, as typed
  bool keepsCase = false;   // letters compared as typed (a key that keeps its case)
};

// What sets the quick search dialogs of the ledgers apart: their table,
// their settings key, their search steps, their texts and the fields they
// hand back. One description per ledger; the search (quick_search.h) and
// the dialog (quick_search_dialog.h) are the same for all.
struct QuickSearchLedger {
  QString dialogKey;  // settings key: SLFOUND.INI, SLSTRING.INI, layout, position
  TableOpener open;   // the ledger table's opener

  QString caption = QStringLiteral(" 자료검색");
  QStringList buttonCaptions;        // the search-key radio buttons, in order; none shown for one key
  QList<SearchStep> buttonSteps;     // the step of each button
  QList<SearchStep> continueSteps;   // tried in turn when button 0 finds nothing; none: no continue box

  QString codeTag;  // the tag a "/"-code is sought in; also the start order
  QString nameTag;  // the order of the name-order box; empty: no such box
  QString nameOrderCaption;
  QString continueCaption = QStringLiteral("1번 검색항목에 연속검색 기능을 사용합니다");
  QString missingCodeMessage;
  QString chooseCaption = QStringLiteral("선택[F12]");
  QString cancelCaption = QStringLiteral("취소[Esc]");
  int defaultLeft = 2;  // the window's left when no position is stored (top 230)
  // The prompt shown under the search text.
  QString startMessage = QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다.");
  // The box around the search text, which then carries a "▷" button that
  // searches; empty: the text stands alone.
  QString textBoxCaption{};
  // Set: a blank search text only puts the host's filter back and says so;
  // empty: a blank text counts the rows of the host's filter.
  QString blankTextMessage{};
  // Button 0 takes a text that begins with "/" for a code to seek.
  bool seeksSlashCode = true;
  // Set for a table without a tag on its code: a "/"-code is found by a
  // filter on this field (the code right-aligned in 10, as a literal), in
  // the code tag's order; empty: it is sought in the code tag.
  QString codeFilterField{};
  // The search key, the boxes, the list and the row are kept between
  // showings (quick_search_settings.h); otherwise each showing starts
  // afresh and only the grid's layout and the window's place are kept.
  bool keepsState = true;

  // How SORT stores the name-order box, and the box when SORT is missing.
  QString sortTicked = QStringLiteral("1");
  QString sortUnticked = QStringLiteral("2");
  bool nameOrderByDefault = true;
  // A showing without a remembered list starts in code order (else in the
  // order of the name-order box), on the last row.
  bool startsInCodeOrder = true;
  // Every search becomes the remembered list (QUERY and COUNT), so the next
  // showing starts on it; otherwise only a continue step stores its query
  // and COUNT is written back as read.
  bool remembersEverySearch = false;

  TableOpener statusTable = nullptr;  // lookup table of state colours; none for a plain grid
  QStringList statusColourFields{};   // the columns painted in the state's colours
  QString statusField{};              // the field whose text names the state

  QStringList gridFields;     // the grid's columns as designed
  QStringList gridTitles{};   // their titles; none: the field names
  // Columns that keep a background (0xRRGGBB) whatever the order.
  QList<std::pair<QString, quint32>> gridBackgrounds{};

  // The result: code, name, first and second phone; an empty name hands
  // back an empty text.
  QString codeField, nameField, phone1Field{}, phone2Field{};
};

// The job-seeker (TFormIkSupSeek), job-offer (TFormIkCliSeek) and placement
// (TFormIKSerSeek) dialogs. Process-wide constants.
const QuickSearchLedger& jobSeekerSearch();
const QuickSearchLedger& jobOfferSearch();
const QuickSearchLedger& placementSearch();
