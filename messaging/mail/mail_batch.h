#pragma once

#include "messaging/mail/mail_address_list.h"
#include "messaging/mail/mail_message.h"

#include <QList>
#include <QString>

#include <functional>

namespace net {
struct SmtpOptions;
}
struct MailAccount;

// Sending the sender's list: one mail, over one connection, per row that
// holds an address, with a failure list of the rows that failed.

struct MailBatchCounts {
  int sent = 0;
  int failed = 0;
  int unknown = 0;  // mails that went out whole without the server's answer
  int blank = 0;  // rows without "@"
  int left = 0;   // rows with "@" not tried because the batch was stopped
};

// The failure list, rewritten by every batch: "PNERR.TXT" in the DOC
// folder of the program folder.
QString mailFailureListPath();

// "[실패] " + the row number right-aligned in 5 + " " + name + " - " + address;
// with unknown, "[확인] " in place of "[실패] " (a mail that went out without
// the server's answer).
QString mailFailureLine(const MailRow& row, bool unknown = false);

// text broken into lines of at most width CP949 bytes at its blanks, joined
// by CR, so a long failure reads whole in a message box; a word wider than
// width stands on a line of its own. Existing line breaks stay.
QString mailWrappedText(const QString& text, int width = 100);

// The line under a failure line: "       사유 : " + why the send failed (the
// server's reply as the mail client reports it), on one line, what CP949
// cannot hold as "?".
QString mailFailureReason(const QString& reason);

// successes + "명에게 성공적으로 메일을 보냈습니다", then "\r\n실패 : n",
// "\r\n결과 확인필요(응답없음) : n" with what to do about them,
// "\r\n공백 : n" and "\r\n중단 : n" for the counts that are not 0.
QString mailBatchSummary(const MailBatchCounts& counts);

// What is wrong with the account for sending, for the user; empty when
// nothing is: the SMTP host is blank, or the own address is not an address.
QString mailAccountProblem(const MailAccount& account);

// Sends one mail of subject and body to row's address and name from the
// account's own address, awaiting the server through awaitPeer
// (foundation/net/peer_wait.h). Throws Failure: InvalidArgument for a
// recipient or own address that cannot be one (isMailAddress) or text the
// character set cannot hold; the SMTP client's IoError when the server did
// not take it, a net::PeerFailure when the connection or the time failed or
// the user stopped (its requestSent() when the mail had gone out whole: the
// result is unknown).
void sendMailTo(const MailAccount& account, const net::SmtpOptions& options, const QString& subject,
                const QString& body, const MailRow& row, MailCharset charset = MailCharset::EucKr);

// Sends one mail of a row; throws Failure when it did not go.
using MailSend = std::function<void(const MailRow& row)>;
// Called before each mail with its number among the mails (from 1) and
// their number; false stops the batch.
using MailBatchProgress = std::function<bool(int mail, int mails)>;

// Sends through send to every row whose address holds "@" (the others
// count as blank), in order; a failure fails that row only and the batch
// goes on; a mail sent without an answer counts as unknown. Rewrites the
// failure list at failureList (CP949, CRLF lines; its folder is created):
// a failure line, the reason and an empty line for each row that failed or
// is unknown, then the summary and an empty line.
// Throws Failure(IoError) when the failure list cannot be written; nothing
// is sent when it cannot be created.
MailBatchCounts sendMailBatch(const QList<MailRow>& rows, const MailSend& send, const QString& failureList,
                              const MailBatchProgress& progress = {});
