/*
 * Finds the date of an archive's data and words the restore question with it, an invalid date
 * being shown as unknown.
 */
#include "office/backup/restore_question.h"

QDateTime archiveDataTime(const QList<archive::ZipEntry>& entries) {
  QDateTime newest;
  for (const archive::ZipEntry& entry : entries)
    if (!entry.name.endsWith(u'/') && (!newest.isValid() || entry.modified > newest)) newest = entry.modified;
  return newest;
}

QString restoreQuestion(const QString& archivePath, const QDateTime& dataTime, const QString& dataFolder) {
  const QString date =
      dataTime.isValid() ? dataTime.toString(QStringLiteral("yyyy.MM.dd HH:mm")) : QStringLiteral("알 수 없음");
  // The three-argument arg fills all places in one pass, so a "%2" inside archivePath stays as it
  // is.
  return QStringLiteral("백업파일 %1\r( 보관일자 %2 ) 의 자료로 복구합니다.\r\r"
                        "자료폴더 %3 의 현재 자료는 모두 백업파일의 자료로 바뀌며 되돌릴 수 없습니다.\r\r"
                        "확실히 복구하겠습니까 ?")
      .arg(archivePath, date, dataFolder);
}
