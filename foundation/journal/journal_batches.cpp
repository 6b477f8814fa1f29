// The steps of a request's life for the many requests of one message, each
// step one update of the journal and of the documents' marks.

#include "foundation/journal/request_journal.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/journal_check.h"
#include "foundation/journal/journal_seal.h"
#include "foundation/tables/batched_writes.h"
#include "platform/dbf/table.h"

#include <QHash>

using namespace Qt::StringLiterals;

// Stamps the requests, closes the unsent rows they supersede, then appends one Opened row per
// request. Entries come back in the order of requests, each with the record number that writeEach
// later goes to.
QList<JournalEntry> RequestJournal::open(const QList<JournalRequest>& requests) {
  if (requests.isEmpty()) return {};
  QHash<QString, QString> noted;
  QList<std::pair<JournalRequest, JournalRequest>> stamped;
  for (const JournalRequest& request : requests) stamped.append(stampRequest(request, noted));
  QList<JournalEntry> superseded;
  {
    dbf::Table table;
    openTable(table);
    // Looked up before any new row is appended, so a request of this batch never finds another of
    // the same batch to supersede.
    for (const JournalRequest& request : requests) superseded += supersededBy(table, request);
  }
  for (JournalEntry& entry : superseded) closeUnsent(entry, supersededNote());

  QList<JournalEntry> entries;
  dbf::Table table;
  openTable(table);
  BatchedWrites writes(table);
  for (const auto& [request, stored] : stamped) {
    table.append();
    const QString opened = setOpenedRow(table, stored);
    table.commit();
    // The entry keeps the caller's request, but its under comes from the stamped copy that was
    // written to the row.
    entries.append({request, RequestState::Opened, {}, {}, opened, table.recNo(), stored.under});
    writes.rowWritten();
  }
  writes.finish();
  table.close();
  // The seal moves on as it would row by row: the first row of a journal
  // begun without its seal starts it.
  if (!entries.isEmpty()) {
    sealJournal(*this, entries.first());
    sealJournal(*this, entries.last());
  }
  for (const JournalEntry& entry : entries) reached(entry, "row");
  return entries;
}

// Marks the documents first, then moves to Sending only the rows whose document took the mark.
// With three entries and the second blocked, entries is left holding the first and third, and the
// second is returned, closed with a note.
QList<JournalEntry> RequestJournal::sending(QList<JournalEntry>& entries) {
  const QList<MarkChange> marked = markEach(entries, true);
  QHash<QString, JournalEntry> openByMark;  // read when a document carries another's mark
  QList<JournalEntry> going, refused;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const MarkChange& change = marked[i];
    // A document that already carries this row's own mark counts as marked, so it goes on.
    if (change.result != MarkSwap::Other || change.found == change.mark) {
      going.append(entries[i]);
      continue;
    }
    if (openByMark.isEmpty())
      for (const JournalEntry& open : unsettled()) openByMark.insert(journalRowMark(open), open);
    const auto other = openByMark.constFind(change.found);
    // A mark that no unsettled row explains stops the whole batch. No row of it is Sending yet:
    // those already marked are still Opened, which the journal check accepts with its own mark.
    if (other == openByMark.constEnd())
      throwJournalMismatch({{documentLabel(change.document) + u": 문서의 진행 중인 요청 표시("_s + change.found +
                             u")가 요청 기록(SLREQ.DBF)에 없음"_s}});
    refused.append(entries[i]);
    closeUnsent(refused.last(), u"다른 요청이 진행 중이라 보내지 않음 ("_s + requestServiceWord(other->request.service) +
                                    u' ' + requestKindWord(other->request.service, other->request.kind) + u')');
  }
  for (const JournalEntry& entry : going) reached(entry, "marked");
  // Written only after the marks: a run stopped in between leaves Opened rows with marks, which
  // the check accepts, while a Sending row without its mark would be a mismatch.
  writeEach(going, [](const JournalEntry& entry) { return RowWrite{RequestState::Sending, entry.answer, {}}; });
  for (const JournalEntry& entry : going) reached(entry, "sending");
  entries = going;
  return refused;
}

// Leaves the documents' marks in place, since an Answered row must still have its own; book takes
// them off.
void RequestJournal::answer(QList<JournalEntry>& entries, const std::function<QString(const JournalEntry&)>& answerOf) {
  writeEach(entries,
            [&](const JournalEntry& entry) { return RowWrite{RequestState::Answered, answerOf(entry), {}}; });
  for (const JournalEntry& entry : entries) reached(entry, "answer");
}

void RequestJournal::beginBooking(QList<JournalEntry>& entries) {
  writeEach(entries, [](const JournalEntry& entry) -> std::optional<RowWrite> {
    // A row already Finishing is passed over, so book can follow an earlier beginBooking without
    // writing it twice.
    if (entry.state == RequestState::Finishing) return std::nullopt;
    return RowWrite{RequestState::Finishing, entry.answer, entry.note};
  });
}

// Finishing is the state in which the mark may be there or gone, so the marks come off between the
// two writes. Closing first could leave a mark with no open row, and clearing first an Answered
// row without its mark; the check reports both.
void RequestJournal::book(QList<JournalEntry>& entries, const QString& outcome) {
  beginBooking(entries);
  for (const JournalEntry& entry : entries) reached(entry, "booked");
  markEach(entries, false);
  writeEach(entries, [&](const JournalEntry& entry) { return RowWrite{RequestState::Closed, entry.answer, outcome}; });
}

void RequestJournal::closeUnsent(QList<JournalEntry>& entries, const QString& note) {
  // The document's mark goes under Finishing: a run stopped between the two
  // finds a row that may have lost its mark.
  writeEach(entries, [](const JournalEntry& entry) -> std::optional<RowWrite> {
    // Opened needs no step through Finishing, because the check accepts it with or without its
    // mark.
    if (entry.state == RequestState::Opened || entry.state == RequestState::Finishing) return std::nullopt;
    return RowWrite{RequestState::Finishing, entry.answer, entry.note};
  });
  markEach(entries, false);
  writeEach(entries, [&](const JournalEntry& entry) { return RowWrite{RequestState::Closed, entry.answer, note}; });
}

void RequestJournal::leaveOpen(QList<JournalEntry>& entries, const QString& note) {
  writeEach(entries, [&](const JournalEntry& entry) {
    // An Opened row is raised to Sending because Opened means never sent and would be closed as
    // unsent; any other state stays, and only the note changes.
    return RowWrite{entry.state == RequestState::Opened ? RequestState::Sending : entry.state, entry.answer, note};
  });
}

// Asks change for each entry's next row and writes those it gives; for nullopt both row and entry
// stay as they were.
void RequestJournal::writeEach(QList<JournalEntry>& entries,
                               const std::function<std::optional<RowWrite>(const JournalEntry&)>& change) {
  if (entries.isEmpty()) return;
  QList<std::pair<qsizetype, RowWrite>> written;  // by entry, as the row took it
  {
    dbf::Table table;
    openTable(table);
    BatchedWrites writes(table);
    for (qsizetype i = 0; i < entries.size(); ++i) {
      std::optional<RowWrite> next = change(entries[i]);
      if (!next) continue;
      table.go(entries[i].row);
      // The note is taken back as setStateOfRow returns it, so the entry later shows what the row
      // holds.
      next->note = setStateOfRow(table, entries[i], next->state, next->answer, next->note);
      table.commit();
      written.append({i, *next});
      writes.rowWritten();
    }
    writes.finish();
  }
  // Entries change only after every write has finished; if one throws, they all keep their earlier
  // state, even where a row was already committed.
  for (const auto& [i, row] : written) {
    entries[i].state = row.state;
    entries[i].answer = row.answer;
    entries[i].note = row.note;
  }
}

// Swaps each document from no mark to its row's own, or back when mark is false. No entry is
// skipped, so change i belongs to entry i, which sending relies on.
QList<MarkChange> RequestJournal::markEach(const QList<JournalEntry>& entries, bool mark) {
  QList<MarkChange> changes;
  for (const JournalEntry& entry : entries) {
    const QString own = journalRowMark(entry);
    changes.append({entry.request.document, mark ? QString() : own, mark ? own : QString()});
  }
  swapDocumentMarks(m_dataFolder, changes);
  return changes;
}
