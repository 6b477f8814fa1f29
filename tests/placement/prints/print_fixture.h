#pragma once

// A ledger data folder whose "sys" folder gets test templates, and the
// print-job dialog answered without a person.
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

#include <QDate>

class LedgerPrintTest : public LedgerFolderTest {
 protected:
  static QString golden(const QString& name) { return QStringLiteral(PLACEMENT_GOLDEN_DIR "/") + name; }

  // Copies the test template named source into the data folder's "sys"
  // folder as name + ".txt".
  void useTemplate(const QString& name, const QString& source) {
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    QFile file(dataFolder() + QStringLiteral("/sys/") + name + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytesOf(golden(source)));
  }

  // Queues a run to a text file of linesPerPage lines a page; its path.
  QString queueText(int linesPerPage = 66, int copies = 1, const QString& scope = QStringLiteral("처음부터")) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = scope;
    job.copies = copies;
    job.linesPerPage = linesPerPage;
    job.textFileName = root() + QStringLiteral("/printed%1.txt").arg(++m_runs);
    jobs.queue(job);
    return job.textFileName;
  }

  static const QDate kToday;

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;

 private:
  int m_runs = 0;
};

inline const QDate LedgerPrintTest::kToday{2024, 3, 5};
