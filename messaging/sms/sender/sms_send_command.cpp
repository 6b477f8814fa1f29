/*
 * Carries one send from the form to the provider's link and reports the outcome through the host.
 * run lets the link adjust or refuse the message first, then checks and sends the left pane,
 * singly or as a group, and after it the right one. Both group loops walk the same recipient table
 * and return a tally, which sendGroup completes before the link words its report. Nothing here
 * catches exceptions; that is left to the caller.
 */
#include "messaging/sms/sender/sms_send_command.h"

#include "messaging/sms/recipient_table.h"
#include "messaging/sms/sender/sms_send_rules.h"

// The link, host and table are held by reference and must outlive the command, while the profile
// is copied once here.
SmsSendCommand::SmsSendCommand(SmsProviderLink& link, SmsSendHost& host, const RecipientTable& recipients,
                               bool skipRepeats, SmsMessageOfKey messageOfKey)
    : m_link(link),
      m_host(host),
      m_recipients(recipients),
      m_skipRepeats(skipRepeats),
      m_messageOfKey(std::move(messageOfKey)),
      m_profile(link.profile()) {}

bool SmsSendCommand::run(const SmsSendForm& form) {
  SmsOutgoing left = form.message;
  if (!m_link.prepareSend(left, m_host)) return false;
  // After the link's checks, which may turn a send into a reserved one.
  if (left.reserved) {
    if (const std::optional<QString> refusal =
            smsReservationRefusal(left.date, left.time, QDateTime::currentDateTime())) {
      m_host.tell(*refusal);
      return false;
    }
  }

  bool ok = false;
  // A refused left pane doesn't return here: ok stays false and the right pane still gets its
  // turn.
  if (!refused({left.sender, left.text, form.recipient}, false)) {
    ok = isGroupRecipient(form.recipient) ? sendGroup(left)
                                          : sendPane(left, {form.recipient, form.label}, form, form.twoPane);
  }
  if (!form.twoPane) return ok;

  // Copied from left after prepareSend, so the link's changes to the shared values, such as a
  // reservation, hold for both panes.
  SmsOutgoing right = left;
  right.text = form.textRight;
  right.sender = form.senderRight;
  if (refused({right.sender, right.text, form.recipientRight}, true)) return false;
  // sendPane stands before && ok on purpose; the other way round, a failed left pane would keep
  // the right one from being sent.
  return sendPane(right, {form.recipientRight, form.recipientRight}, form, false) && ok;
}

bool SmsSendCommand::refused(const SmsPaneForm& pane, bool right) {
  const std::optional<QString> refusal = smsPaneRefusal(m_profile, pane, right);
  if (refusal) m_host.tell(*refusal);
  return refusal.has_value();
}

bool SmsSendCommand::sendPane(const SmsOutgoing& message, const SmsAddressee& to, const SmsSendForm& form,
                              bool quietSuccess) {
  const SmsSendResult result = m_link.send(message, to);
  // Returns before the closing step, since the right pane is still to be sent from this screen.
  if (quietSuccess) {
    if (!result.ok && !result.message.isEmpty()) m_host.tell(result.message);
    return result.ok;
  }
  if (!result.message.isEmpty()) m_host.tell(result.message);
  if (form.closeAfterSuccess && result.ok)
    m_host.closeScreen();
  else
    m_host.refreshBalance();
  return result.ok;
}

bool SmsSendCommand::sendGroup(const SmsOutgoing& message) {
  const int planned = m_recipients.plannedCount(m_skipRepeats);
  if (!m_link.beginGroup(message, planned, m_host)) return false;
  SmsGroupTally tally =
      m_profile.batchSize > 0 ? sendInBatches(message, m_profile.batchSize) : sendOneByOne(message);
  // Set after the loops because each returns a tally of its own, which would overwrite earlier
  // values.
  tally.planned = planned;
  tally.repeatsLeftOut = m_skipRepeats ? m_recipients.DupeCount() : 0;
  tally.numbersRefused = m_recipients.RefusedCount();
  m_host.tell(m_link.groupReport(message, tally));
  m_host.refreshBalance();
  return !tally.stopped && tally.failed == 0 && tally.unknown == 0 && tally.failures.isEmpty();
}

SmsGroupTally SmsSendCommand::sendOneByOne(const SmsOutgoing& message) {
  SmsGroupTally tally;
  const std::unique_ptr<SmsProgress> progress =
      m_host.startProgress(QStringLiteral("단체발송 처리중입니다."), m_recipients.Count());
  for (int i = 0; i < m_recipients.Count(); ++i) {
    // Asked before the skip test, so the bar also advances over entries left out, matching its
    // maximum of Count().
    if (!progress->step(i + 1)) {
      tally.stopped = true;
      break;
    }
    if (!m_recipients.isSent(i, m_skipRepeats)) continue;
    const RecipientEntry& entry = m_recipients.entry(i);
    SmsOutgoing personal = message;
    // Runs before smsPersonalised so that marks inside a per-key message are replaced too.
    if (m_messageOfKey) personal.text = m_messageOfKey(entry.Key, personal.text);
    personal.text = smsPersonalised(personal.text, entry);
    ++tally.sent;
    const SmsSendResult result = m_link.send(personal, {entry.Phone, entry.Name, tally.sent});
    // Tested before ok so that an unanswered send is counted once; smsDelivered subtracts both
    // counts.
    if (result.unknown)
      ++tally.unknown;
    else if (!result.ok)
      ++tally.failed;
  }
  return tally;
}

SmsGroupTally SmsSendCommand::sendInBatches(const SmsOutgoing& message, int batchSize) {
  SmsGroupTally tally;
  tally.batched = true;
  QStringList batch;
  const auto post = [&] {
    // With 1000 numbers and batches of 500 the last post finds nothing left and must not send an
    // empty batch.
    if (batch.isEmpty()) return;
    const SmsSendResult result = m_link.sendBatch(message, batch);
    tally.sent += int(batch.size());
    tally.accepted += result.accepted;
    if (result.unknown)
      tally.unknown += int(batch.size());
    else if (!result.ok)
      tally.failures.append(result.message);
    batch.clear();
  };
  for (int i = 0; i < m_recipients.Count(); ++i) {
    if (!m_recipients.isSent(i, m_skipRepeats)) continue;
    batch.append(m_recipients.entry(i).Phone);
    if (batch.size() == batchSize) post();
  }
  post();
  return tally;
}
