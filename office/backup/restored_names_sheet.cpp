/*
 * Collects the names of findings too long for the box into a single workbook and notes its path in
 * each of them. With no such finding it returns before touching the disk.
 */
#include "office/backup/restored_names_sheet.h"

#include "foundation/settings/program_folder.h"
#include "platform/failure.h"
#include "platform/sheet/sheet_writer.h"

#include <QDateTime>
#include <QDir>

void offerNamesAsASheet(QList<RestoredDocuments>& documents) {
  QList<QStringList> rows{{QStringLiteral("서비스"), QStringLiteral("확인할 내용"), QStringLiteral("자료")}};
  QList<RestoredFinding*> offered;
  for (RestoredDocuments& done : documents)
    for (RestoredFinding& finding : done.findings) {
      // Ten names make no sheet; eleven put all eleven in it, the shown ones too.
      if (finding.names.size() <= kRestoredNamesShown) continue;
      for (const QString& name : finding.names) rows.append({done.what, finding.heading, name});
      // The pointers hold because neither list is resized before the paths are set.
      offered.append(&finding);
    }
  if (offered.isEmpty()) return;
  const QString folder = programFolder() + QStringLiteral("DOC");
  const QString path = folder + QStringLiteral("/PELNOR-복구확인") +
                       QDateTime::currentDateTime().toString(QStringLiteral("-yy-MM-dd-HHmmss")) +
                       QStringLiteral(".xlsx");
  try {
    QDir().mkpath(folder);
    sheet::writeXlsx(path, rows);
  } catch (const Failure&) {
    // The restore is done; its box names and counts them as ever.
    return;
  }
  for (RestoredFinding* finding : offered) finding->sheet = QDir::toNativeSeparators(path);
}
