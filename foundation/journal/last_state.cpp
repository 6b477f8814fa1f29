/*
 * Replays closed journal rows into documents that a restore took back in time, sending nothing.
 * bringToLastState lists the service's documents from the journal and hands them one by one to
 * bringDocument, which takes the document's lock, picks the rows of its current life, and either
 * books them again or names the document in the LastState they share. bookMarkFromItsRow does the
 * narrower job for one marked document and relies on its caller's lock. In both, booking comes
 * before the mark is removed, so a failure in between leaves the mark for another try.
 */
#include "foundation/journal/last_state.h"

#include "foundation/journal/document_marks.h"

#include <QMap>

#include <algorithm>
#include <chrono>

namespace {

using namespace Qt::StringLiterals;

// How long the step waits for a document another run holds.
constexpr std::chrono::milliseconds kDocumentWait{2000};

// True for an empty list, so a row with no places to write counts as already shown.
bool allHold(const QList<BookingPlace>& places) {
  return std::all_of(places.cbegin(), places.cend(), [](const BookingPlace& place) { return place.holds(); });
}

// Whether a closed row of rows stands for the mark the document carries.
bool marksAClosedRow(const QList<JournalEntry>& rows, const QString& mark) {
  return !mark.isEmpty() && std::any_of(rows.cbegin(), rows.cend(), [&](const JournalEntry& entry) {
           return entry.isSettled() && journalRowMark(entry) == mark;
         });
}

// Brings document to the journal's last state by rules, under its lock.
void bringDocument(RequestJournal& journal, const LastStateRules& rules, const QString& document, LastState& state) {
  const QString dataFolder = journal.dataFolder();
  const DocumentLock lock(dataFolder, rules.service, document, kDocumentWait);
  if (!lock.isHeld()) {
    state.held.append(documentLabel(document));
    return;
  }
  // Read again under the lock: a run may have booked it meanwhile.
  const QList<JournalEntry> rows = journal.rowsOf(rules.service, document);
  // One open row holds back the whole document, since the run that finishes it still has to book
  // it.
  if (std::any_of(rows.cbegin(), rows.cend(), [](const JournalEntry& entry) { return !entry.isSettled(); })) {
    state.held.append(documentLabel(document));
    return;
  }
  QList<JournalEntry> life;
  for (const JournalEntry& entry : rows) {
    if (!journal.trusted(entry) || entry.answer.isEmpty() || !rules.setsState(entry)) continue;
    // A later beginning drops what came before: issue, cancel, issue leaves only the second issue.
    if (rules.begins(entry)) life.clear();
    life.append(entry);
  }
  if (life.isEmpty()) return;
  const QString held = rules.held ? rules.held(life.last()) : QString();
  const QString label = documentLabel(document) + (held.isEmpty() ? QString() : u" ("_s + held + u')');
  if (!rules.exists(dataFolder, document)) {
    // Without a word for what the service holds, a missing document is passed over silently.
    if (!held.isEmpty()) state.lacked.append(label);
    return;
  }
  if (const QString why = rules.differs ? rules.differs(dataFolder, life.first()) : QString(); !why.isEmpty()) {
    state.differing.append(label + u": "_s + why);
    return;
  }
  const QString mark = readDocumentMark(dataFolder, document).mark;
  const bool putBackInFlight = marksAClosedRow(rows, mark);
  JournalEntry last = life.last();
  const std::optional<bool> told = rules.shows ? rules.shows(dataFolder, last) : std::nullopt;
  const bool shown = told ? *told : allHold(rules.places(journal, last));
  // A document already in its last state is still booked when it carries a closed row's mark,
  // because the mark has to go.
  if (shown && !putBackInFlight) return;
  for (JournalEntry& entry : life) journal.bookAgain(entry, rules.places(journal, entry));
  if (putBackInFlight) swapDocumentMark(dataFolder, document, mark, QString());
  state.booked.append(label);
}

}  // namespace

LastState bringToLastState(const QString& dataFolder, const LastStateRules& rules) {
  LastState state;
  if (!requestJournalExists(dataFolder)) return state;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  // Each document once, in the order of its last row.
  QMap<QString, qint64> lastRow;
  for (const JournalEntry& entry : journal.all(rules.service))
    lastRow[entry.request.document] = std::max(lastRow.value(entry.request.document), entry.row);
  // Keyed by row, the map sorts itself: A with rows 2 and 9 and B with row 5 gives B, then A.
  QMap<qint64, QString> documents;
  for (auto it = lastRow.cbegin(); it != lastRow.cend(); ++it) documents.insert(it.value(), it.key());
  for (const QString& document : std::as_const(documents)) bringDocument(journal, rules, document, state);
  return state;
}

bool bookMarkFromItsRow(RequestJournal& journal, const QString& service, const QString& document, const QString& mark,
                        const std::function<QList<BookingPlace>(RequestJournal&, JournalEntry&)>& places) {
  QList<JournalEntry> rows = journal.rowsOf(service, document);
  const auto stood = std::find_if(rows.begin(), rows.end(), [&](const JournalEntry& entry) {
    return entry.isSettled() && journalRowMark(entry) == mark;
  });
  // Closed rows before the marked one stay untouched: with rows 4, 6 and 9 and the mark of 6, only
  // 6 and 9 are booked.
  if (mark.isEmpty() || stood == rows.end()) return false;
  // That request and every one closed after it, as they were booked.
  for (auto it = stood; it != rows.end(); ++it)
    if (it->isSettled() && !it->answer.isEmpty()) journal.bookAgain(*it, places(journal, *it));
  swapDocumentMark(journal.dataFolder(), document, mark, QString());
  return true;
}
