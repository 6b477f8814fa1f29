/*
 * Sends one mail to one recipient, or runs a whole list through a send function, and words the
 * results for the user. sendMailBatch() sorts each row into one of the counts and writes failures
 * to a file as they happen, while sendMailTo() checks the addresses, builds the message and hands
 * it to the SMTP client. The two are joined only by the MailSend signature and by Failure: a send
 * that returns normally counts as sent.
 */
#include "messaging/mail/mail_batch.h"

#include "messaging/mail/mail_account.h"

#include "foundation/settings/program_folder.h"
#include "foundation/net/peer_wait.h"

#include "platform/failure.h"
#include "platform/net/smtp_client.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The failure list, written line by line so that what was sent before a
// crash is still on record.
class FailureList {
 public:
  // Creates the folder and empties the old list. It throws when the file cannot be opened, which
  // in sendMailBatch() happens before the first mail.
  explicit FailureList(const QString& path) : m_file(path) {
    QDir().mkpath(QFileInfo(path).path());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail();
  }

  // Flushes after every line and checks both steps, since a buffered write can succeed and fail
  // later when the data reaches the disk.
  void writeLine(const QString& line) {
    const QByteArray bytes = cp949::encode(line) + "\r\n";
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) fail();
  }

 private:
  [[noreturn]] void fail() const {
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("실패 목록 파일을 쓸 수 없습니다: %1").arg(QDir::toNativeSeparators(m_file.fileName())));
  }

  QFile m_file;
};

}  // namespace

QString mailFailureListPath() { return programFolder() + QStringLiteral("DOC/PNERR.TXT"); }

QString mailFailureLine(const MailRow& row, bool unknown) {
  return (unknown ? QStringLiteral("[확인] ") : QStringLiteral("[실패] ")) +
         QStringLiteral("%1 %2 - %3").arg(row.number, 5).arg(row.name, row.address);
}

// Widths are CP949 bytes, so a Hangul syllable counts as 2. With width 10, "abcd efgh ij" breaks
// after "efgh": 4 + 1 + 4 is 9, but 9 + 1 + 2 is 12. Runs of blanks shrink to one, and an empty
// line stays empty. CRLF is replaced before the lone LF, or it would count as two breaks.
QString mailWrappedText(const QString& text, int width) {
  QStringList lines;
  for (const QString& given : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r').split(u'\r')) {
    QString line;
    for (const QString& word : given.split(u' ', Qt::SkipEmptyParts)) {
      if (!line.isEmpty() && cp949::byteWidth(line) + 1 + cp949::byteWidth(word) > width) {
        lines.append(line);
        line.clear();
      }
      line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines.append(line);
  }
  return lines.join(u'\r');
}

// simplified() turns line breaks and runs of white space into single blanks, which keeps a server
// reply of several lines on one line of the list.
QString mailFailureReason(const QString& reason) {
  QString line = reason.simplified();
  // The list is CP949: what it cannot hold becomes "?" rather than failing the list.
  for (QChar& c : line)
    if (cp949::firstUnencodable(QStringView(&c, 1)) >= 0) c = u'?';
  return QStringLiteral("       사유 : ") + line;
}

QString mailBatchSummary(const MailBatchCounts& counts) {
  QString summary = QStringLiteral("%1명에게 성공적으로 메일을 보냈습니다").arg(counts.sent);
  if (counts.failed > 0) summary += QStringLiteral("\r\n실패 : %1").arg(counts.failed);
  if (counts.unknown > 0)
    summary += QStringLiteral("\r\n결과 확인필요(응답없음) : %1\r\n"
                              "  메일서버가 받았을 수 있으니 다시 보내기 전에 받는 사람에게 확인하십시오")
                   .arg(counts.unknown);
  if (counts.blank > 0) summary += QStringLiteral("\r\n공백 : %1").arg(counts.blank);
  if (counts.left > 0) summary += QStringLiteral("\r\n중단 : %1").arg(counts.left);
  return summary;
}

// Reports the first problem found, the server name before the address. Port, user and password are
// not looked at.
QString mailAccountProblem(const MailAccount& account) {
  const QString settle = QStringLiteral("\r\r환경설정에서 메일계정을 확인하십시오.");
  if (account.Site.trimmed().isEmpty()) return QStringLiteral("SMTP 서버명이 지정되지 않았습니다.") + settle;
  if (!isMailAddress(account.Addr.trimmed()))
    return QStringLiteral("나의 메일주소(%1)가 올바르지 않습니다.").arg(account.Addr.trimmed()) + settle;
  return {};
}

// Checks both addresses before anything is built or sent. isMailAddress() admits ASCII characters
// only, so the toLatin1() calls below lose nothing.
void sendMailTo(const MailAccount& account, const net::SmtpOptions& options, const QString& subject,
                const QString& body, const MailRow& row, MailCharset charset) {
  const QString to = row.address.trimmed();
  if (!isMailAddress(to))
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("메일주소가 올바르지 않습니다: %1").arg(to));
  const QString from = account.Addr.trimmed();
  if (!isMailAddress(from))
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("나의 메일주소가 올바르지 않습니다: %1").arg(from));
  const MailMessage message{from, row.name.trimmed(), to, subject.trimmed(), body, charset};
  const net::SmtpAccount server = smtpAccountOf(account);
  const QByteArray mail = buildMailMessage(message, QDateTime::currentDateTime());
  awaitPeer(QStringLiteral("메일서버의 응답을 기다리는 중입니다... (%1)").arg(to), [&](const net::StopFlag& stop) {
    // The options are copied because the stop flag belongs to this one wait; the caller's options
    // must not keep a pointer to it.
    net::SmtpOptions waited = options;
    waited.stop = &stop;
    net::sendMail(server, from.toLatin1(), to.toLatin1(), mail, waited);
  });
}

// The list is opened first, so a path that cannot be written ends the call before any mail goes
// out. An exception from send that is not a Failure, or a failed write to the list, ends the
// batch.
MailBatchCounts sendMailBatch(const QList<MailRow>& rows, const MailSend& send, const QString& failureList,
                              const MailBatchProgress& progress) {
  FailureList list(failureList);
  MailBatchCounts counts;
  // Uses the same "@" test as the loop, so the number given to progress reaches this total when
  // the batch is not stopped.
  const int mails = int(std::count_if(rows.cbegin(), rows.cend(), [](const MailRow& row) { return row.address.contains(u'@'); }));
  int mail = 0;
  for (const MailRow& row : rows) {
    if (!row.address.contains(u'@')) {
      ++counts.blank;
      continue;
    }
    // Once left is above 0, progress is not asked again and the remaining addresses are just
    // counted. Stopping before the third of five mails gives left = 3; rows without "@" still
    // count as blank.
    if (counts.left > 0 || (progress && !progress(mail + 1, mails))) {
      ++counts.left;
      continue;
    }
    ++mail;
    try {
      send(row);
      ++counts.sent;
    } catch (const Failure& failure) {
      // The row's failure is its lines in the list; the batch goes on.
      const auto* peer = dynamic_cast<const net::PeerFailure*>(&failure);
      // A mail that went out whole may have been delivered although no answer came. Counting it
      // apart from the failures keeps the user from sending it twice unawares.
      const bool unknown = peer != nullptr && peer->requestSent();
      ++(unknown ? counts.unknown : counts.failed);
      list.writeLine(mailFailureLine(row, unknown));
      list.writeLine(mailFailureReason(failure.text()));
      list.writeLine(QString());
    }
  }
  list.writeLine(mailBatchSummary(counts));
  list.writeLine(QString());
  return counts;
}
