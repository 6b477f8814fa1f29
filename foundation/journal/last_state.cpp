#include "foundation/journal/last_state.h"

#include "foundation/journal/document_marks.h"

#include <QMap>

#include <algorithm>
#include <chrono>

namespace {

using namespace Qt::StringLiterals;

// How long the step waits for a document another run holds.
constexpr std::chrono::milliseconds kDocumentWait{2000};

bool allHold(const QList<BookingPlace>& places) {
  return std::all_of(places.cbegin(), places.cend(), [](const BookingPlace& place) { return place.holds(); });
}

// Whether a closed row of rows stands for the mark the document carries.
bool marksAClosedRow(const QList<JournalEntry>& rows, const QString& mark) {
  return !mark.isEmpty() && std::any_of(rows.cbegin(), rows.cend(), [&](const JournalEntry& entry) {
           return entry.isSettled() && journalRowMark(entry) == mark;
         });
}

// Why the restored document other, document renumbered, is not given its
// number back, for the life the journal holds from began on: empty when it
// is (the number given). The journal knows requests of its own under other,
// it carries a request's mark, or it is not what began sent.
// REQUIRES: other's lock is held.
QString takeNumberBack(RequestJournal& journal, const LastStateRules& rules, const QString& other,
                       const QString& document, const JournalEntry& began) {
  const QString dataFolder = journal.dataFolder();
  if (!journal.rowsOf(rules.service, other).isEmpty() || !readDocumentMark(dataFolder, other).mark.isEmpty())
    return u"복구한 자료에는 %1(으)로 있으나 그 번호로 보낸 요청도 있어 어느 것인지 알 수 없음"_s.arg(
        documentLabel(other));
  JournalEntry asRestored = began;
  asRestored.request.document = other;
  if (const QString why = rules.differs ? rules.differs(dataFolder, asRestored) : QString(); !why.isEmpty())
    return why;
  rules.renumber(dataFolder, other, document);
  return {};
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
  if (std::any_of(rows.cbegin(), rows.cend(), [](const JournalEntry& entry) { return !entry.isSettled(); })) {
    state.held.append(documentLabel(document));
    return;
  }
  QList<JournalEntry> life;
  for (const JournalEntry& entry : rows) {
    if (!journal.trusted(entry) || entry.answer.isEmpty() || !rules.setsState(entry)) continue;
    if (rules.begins(entry)) life.clear();
    life.append(entry);
  }
  if (life.isEmpty()) return;
  const QString held = rules.held ? rules.held(life.last()) : QString();
  QString label = documentLabel(document) + (held.isEmpty() ? QString() : u" ("_s + held + u')');
  if (!rules.exists(dataFolder, document)) {
    const std::optional<QString> other =
        rules.underAnotherNumber ? rules.underAnotherNumber(dataFolder, document) : std::nullopt;
    if (!other) {
      if (!held.isEmpty()) state.lacked.append(label);
      return;
    }
    const DocumentLock otherLock(dataFolder, rules.service, *other, kDocumentWait);
    if (!otherLock.isHeld()) {
      state.held.append(documentLabel(*other));
      return;
    }
    if (const QString why = takeNumberBack(journal, rules, *other, document, life.first()); !why.isEmpty()) {
      state.differing.append(label + u": "_s + why);
      return;
    }
    label += u" - 복구한 자료의 "_s + documentLabel(*other) + u"에 이 번호를 돌려줌"_s;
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
  if (mark.isEmpty() || stood == rows.end()) return false;
  // That request and every one closed after it, as they were booked.
  for (auto it = stood; it != rows.end(); ++it)
    if (it->isSettled() && !it->answer.isEmpty()) journal.bookAgain(*it, places(journal, *it));
  swapDocumentMark(journal.dataFolder(), document, mark, QString());
  return true;
}
