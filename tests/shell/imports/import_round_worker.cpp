// A child process of the import round test: answers "ready", waits until
// the file GO exists, then runs the registered import IMPORT of the sheet
// file SHEET in MODE ("skip" when not given) on DATA-FOLDER's books of
// MONTH, and prints every message and then "ran" or "not ran", one line
// each. Every question is answered ANSWER ("yes" or "no"), but one holding
// the text PLACEON_ANSWER_NO_TO names, answered no. MONTH "-" is none.
//
//   import_round_worker DATA-FOLDER IMPORT MONTH SHEET ANSWER GO [MODE]
//
// With PLACEON_STOP_AT naming a point of the run ("import.3.written", or
// "question": the first question the run asks), the process ends there at
// once, as if killed; with PLACEON_DIE_AT_WRITE n, at the n-th change of a
// file PLACEON_WRITE_FILES names (comma-separated), before it is made. With
// 0 there, it prints "writes N", the changes it made, before its last line.
#include "shell/imports/every_import.h"

#include "cms/billing/billing_tables.h"
#include "cms/members/records/cms_member_tables.h"
#include "companies/ledger/company_table_layouts.h"
#include "foundation/excel/sheet_import.h"
#include "organiser/organiser_tables.h"
#include "placement/ledger/placement_table_layouts.h"
#include "platform/dbf/write_fault.h"
#include "platform/failure.h"
#include "tests/support/stop_at_named_point.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

void say(const QString& text) {
  for (const QString& line : text.split(u'\r')) std::puts(line.toUtf8().constData());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc != 7 && argc != 8) {
    std::fputs("usage: import_round_worker DATA-FOLDER IMPORT MONTH SHEET ANSWER GO [MODE]\n", stderr);
    return 2;
  }
  registerPlacementTables();
  registerCompanyTables();
  registerCmsMemberTables();
  registerCmsBillingTables();
  registerOrganiserTables();
  setImportPointHook(stopAtNamedPoint);
  const QString dataFolder = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromUtf8(argv[2]);
  // "-": none.
  const QString month = qstrcmp(argv[3], "-") == 0 ? QString() : QString::fromLocal8Bit(argv[3]);
  const QString sheet = QString::fromLocal8Bit(argv[4]);
  const bool answer = qstrcmp(argv[5], "yes") == 0;
  const QString mode = argc == 8 ? QString::fromLatin1(argv[7]) : QStringLiteral("skip");
  say(QStringLiteral("ready"));
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(QString::fromLocal8Bit(argv[6])) && waited.elapsed() < 60'000) QThread::msleep(1);
  try {
    for (const RegisteredImport& import : everyImport()) {
      if (import.name != name) continue;
      const std::unique_ptr<ImportSession> session = import.open(dataFolder, month);
      const QString answeredNo = qEnvironmentVariable("PLACEON_ANSWER_NO_TO");
      const ImportDialogue dialogue{[answer, answeredNo](const QString& question) {
                                      say(question);
                                      stopAtNamedPoint(QStringLiteral("question"));
                                      return answer && (answeredNo.isEmpty() || !question.contains(answeredNo));
                                    },
                                    say};
      const QStringList written = qEnvironmentVariable("PLACEON_WRITE_FILES").split(u',', Qt::SkipEmptyParts);
      if (!written.isEmpty()) dbf::WriteFault::armDeath(written, qEnvironmentVariableIntValue("PLACEON_DIE_AT_WRITE"));
      const SheetImportResult result = runSheetImport(dataFolder, session->sheetImport(), sheetFileRows(sheet), mode, dialogue);
      if (!written.isEmpty()) say(QStringLiteral("writes %1").arg(dbf::WriteFault::counted()));
      say(result.ran ? QStringLiteral("ran") : QStringLiteral("not ran"));
      return 0;
    }
    say(QStringLiteral("no import ") + name);
    return 2;
  } catch (const Failure& failure) {
    say(QStringLiteral("fail ") + failure.text());
    return 1;
  }
}
