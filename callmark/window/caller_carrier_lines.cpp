/*
 * Ties the carriers' receivers to the call window: what they hand over is recorded through the
 * window's recorder, and their line states, captions and notes are shown by it. For the first read
 * of the call log it also builds one row test per line logged in, and once that read is done turns
 * each line's newest call and the login time into notes. The names and the tests must stay in
 * step, since the results come back by position.
 */
#include "callmark/window/caller_window.h"

#include "callmark/carriers/carrier_lines.h"
#include "callmark/carriers/session_gap.h"
#include "callmark/carriers/usage_notices.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(carrierSessions, "callmark.carriers")

}  // namespace

void TFormSLCallerMain::attachCarrierLines() {
  const auto recordCall = [this](const IncomingCall& call) { recordFromReceiver([&] { RecordIncomingCall(call); }); };
  const auto lineState = [this](const QString& text) { lineStateChanged(text); };
  m_carriers->attach(
      {KtCallReceiver::Hooks{recordCall,
                             [this](const IncomingSms& sms) { recordFromReceiver([&] { RecordIncomingSms(sms); }); },
                             [this](const QString& caption) { setWindowTitle(caption); }, &SendKtLineNotice, lineState,
                             // Before the first read of the log, that read fetches.
                             [this] {
                               if (m_sessionGapNoted) fetchMissedCalls();
                             },
                             [this](const QString& text) { showStatus(text); }},
       LgCallReceiver::Hooks{recordCall, [this](const QStringList& lines) { addNote(lines); }, lineState}},
      arrivalKeeper());
}

// The set held before is destroyed here, so receiver pointers taken from ktReceiver() or
// lgReceiver() earlier must not be used after. The new set has none of the window's hooks until
// attachCarrierLines() gives them.
void TFormSLCallerMain::adoptCarrierLines(std::unique_ptr<CarrierLines> lines) {
  m_carriers = std::move(lines);
  attachCarrierLines();
}

KtCallReceiver* TFormSLCallerMain::ktReceiver() const { return &m_carriers->kt(); }

LgCallReceiver* TFormSLCallerMain::lgReceiver() const { return &m_carriers->lg(); }

QList<LineTest> TFormSLCallerMain::sessionGapLines(QStringList& names) {
  // The rows of this run's own calls tell nothing of the time before.
  const CallIntake* intake = &m_recorder->intake();
  // Captured by value, as the tests outlive this call: startFirstRead() hands them to a read on
  // another thread. The intake they point to must last until that read ends.
  const auto earlier = [intake](const dbf::Table& row) { return !intake->keptKey(row.text(u"CIDSNUM").trimmed()); };
  QList<LineTest> lines;
  if (ktReceiver()->isLoggedIn()) {
    names << QStringLiteral("KT OPEN API");
    lines << unlessHeldElsewhere(ktReceiver()->heldElsewhereAtLogin(), [earlier](const dbf::Table& row) {
      return row.text(u"CIDSNUM").startsWith(u'q') && earlier(row);
    });
  }
  for (int line = 1; line <= kLgLineCount; ++line) {
    if (!lgReceiver()->isLoggedIn(line)) continue;
    const QString label = lgReceiver()->label(line);
    names << QStringLiteral("LG U+ 전화번호(") + label + u')';
    // LG lines are told apart by the row's line label, trimmed on both sides so that padding does
    // not count; the KT test goes by the key's first letter instead.
    lines << [label = label.trimmed(), earlier](const dbf::Table& row) {
      return row.text(u"CIDLINE").trimmed() == label && earlier(row);
    };
  }
  return lines;
}

void TFormSLCallerMain::noteSessionGaps(const QStringList& names, const QList<QDateTime>& newest) {
  const QDateTime login = m_carriers->loginTime();
  QStringList notes;
  // Stops at the shorter list, so a line without a result gets no note. An empty note is dropped
  // below.
  for (qsizetype i = 0; i < names.size() && i < newest.size(); ++i)
    notes << sessionGapNote(names[i], newest[i], login);
  notes.removeAll(QString());
  for (const QString& note : notes) qCInfo(carrierSessions).noquote() << note.trimmed();
  if (!notes.isEmpty()) addNote(notes);
}

void TFormSLCallerMain::fetchMissedCalls() {
  if (!ktReceiver()->isLoggedIn()) return;
  // Kept on this PC as they come, confirmed to the carrier once kept, and
  // written into the log with the calls that wait: never held by the log.
  if (ktReceiver()->fetchMissed(*m_recorder) > 0) writeWaitingCalls();
}
