// A child process of the bank-send tests: one send of DATE's file from the
// data folder PLACEON_HOME names, on a PC that lets a program hold at most
// OPEN-FILES files open at once. Answers "outcome N rows M" on stdout, then
// each message the send showed, one a line ('\r' as " / "); a Failure
// answers "fail" and its text.
//
//   bank_send_worker DATE OPEN-FILES
#include "cms/members/approval/approval_send.h"
#include "cms/members/records/cms_member_tables.h"
#include "platform/failure.h"
#include "tests/support/worker_answer.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: bank_send_worker DATE OPEN-FILES\n", stderr);
    return 2;
  }
  QCoreApplication app(argc, argv);
  const rlimit limit{rlim_t(std::atoi(argv[2])), rlim_t(std::atoi(argv[2]))};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
    std::perror("setrlimit");
    return 2;
  }
  registerCmsMemberTables();
  QStringList shown;
  ApprovalHooks hooks;
  hooks.message = [&shown](const QString& text) { shown.append(QString(text).replace(u'\r', QStringLiteral(" / "))); };
  TSLCashBankSend send(hooks);
  send.date = QString::fromLocal8Bit(argv[1]);
  try {
    const int outcome = send.Run();
    answerLine(QStringLiteral("outcome %1 rows %2").arg(outcome).arg(send.rowsToSend()));
  } catch (const Failure& failure) {
    answerLine(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  for (const QString& text : shown) answerLine(text);
  return 0;
}
