/*
 * Turns the outcome of a restore into the Korean message for it, using carriage returns as line
 * breaks and working only from its arguments. restoreResultText is the way in: it puts what became
 * of an interrupted earlier restore in front, then outcomeText picks the wording by outcome. For a
 * finished restore, the sections on left-out files, kept settings, the identity list and documents
 * follow one another. Their helpers return an empty string when there is nothing to tell, so they
 * are joined without checks. Most refusals pass through notRestored, which adds the closing
 * sentence that nothing was restored.
 */
#include "office/backup/restore_messages.h"

#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "office/backup/restore_entry_checks.h"

#include <QDir>

namespace {

// The left-out files (and the documents a service holds that the folder
// lacks) and the kept settings a message lists before it counts the rest.
constexpr qsizetype kFilesNamedAtMost = 10;
// Counts lines, not settings: at 8 keys a line, 30 lines name at most 240 settings.
constexpr qsizetype kSettingLinesAtMost = 30;
// Keys of one file's section that share a line.
constexpr qsizetype kKeysOnALine = 8;

// Works on a copy because replace edits the string in place. Names with backslashes can then be
// split at the forward slash alone.
QString restoreMessagesSlashed(const QString& name) { return QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')); }

// Whole megabytes are rounded down and kilobytes rounded up, so a small size other than zero never
// reads as 0KB: 1 byte gives 1KB, 1572864 bytes give 1MB, and 1048575 bytes, one short of a
// megabyte, give 1024KB.
QString sizeText(qint64 bytes) {
  constexpr qint64 kMegabyte = 1024 * 1024;
  return bytes >= kMegabyte ? QString::number(bytes / kMegabyte) + QStringLiteral("MB")
                            : QString::number((bytes + 1023) / 1024) + QStringLiteral("KB");
}

// Taken, FolderList and Other share the general wording after the switch. leftOutLines, the
// caller, has already dropped journal and print form entries, which have sections of their own.
QString kindText(BackupEntryKind kind) {
  switch (kind) {
    case BackupEntryKind::SecretStore:
      return QStringLiteral("비밀정보 파일");
    case BackupEntryKind::PerPcSetting:
      return QStringLiteral("PC별 설정 파일");
    case BackupEntryKind::RequestJournal:
      return QStringLiteral("자금 요청 기록");
    case BackupEntryKind::OfficeForm:
      return QStringLiteral("인쇄 양식");
    case BackupEntryKind::Taken:
    case BackupEntryKind::FolderList:
    case BackupEntryKind::Other:
      break;
  }
  return QStringLiteral("백업에 들어가지 않는 파일");
}

// The names, one a line, up to the most a message lists, then the count of
// the rest in its counting word ("개" files, "건" documents).
QString namedLines(const QStringList& names, qsizetype atMost, const QString& countWord = QStringLiteral("개")) {
  // With 12 names and a ceiling of 10, ten lines are followed by one that counts the other 2; with
  // exactly 10 names there is no count line.
  QStringList lines;
  for (qsizetype i = 0; i < names.size() && i < atMost; ++i) lines.append(QStringLiteral("  ") + names[i]);
  if (names.size() > atMost) lines.append(QStringLiteral("  외 %1%2").arg(names.size() - atMost).arg(countWord));
  return lines.join(QLatin1Char('\r'));
}

// Skips the request journal and the print forms, which keptJournalLines and keptFormLines report
// with their own reasons; without the filter they would be named twice. When only those were left
// out, the heading is dropped too.
QString leftOutLines(const QList<LeftOutEntry>& leftOut) {
  QStringList names;
  for (const LeftOutEntry& entry : leftOut)
    if (entry.kind != BackupEntryKind::RequestJournal && entry.kind != BackupEntryKind::OfficeForm)
      names.append(entry.name + QStringLiteral(" (") + kindText(entry.kind) + u')');
  return names.isEmpty() ? QString()
                         : QStringLiteral("\r다음 파일은 백업에 들어가는 파일이 아니어서 복구하지 않았습니다.\r") +
                               namedLines(names, kFilesNamedAtMost) + u'\r';
}

// The request journal of the archive, which is never taken; empty when the
// archive holds none.
QString keptJournalLines(const QList<LeftOutEntry>& leftOut) {
  QStringList names;
  for (const LeftOutEntry& entry : leftOut)
    if (entry.kind == BackupEntryKind::RequestJournal) names.append(entry.name);
  if (names.isEmpty()) return {};
  return QStringLiteral("\r자금 요청 기록(%1)은 이 사무실이 서비스에 보낸 요청을 적은 것이어서 백업파일의 것을 "
                        "쓰지 않고 지금의 것을 그대로 두었습니다.\r")
      .arg(names.join(QStringLiteral(", ")));
}

// The archive's print forms, which are never taken; empty when the archive
// holds none.
QString keptFormLines(const QList<LeftOutEntry>& leftOut) {
  QStringList names;
  for (const LeftOutEntry& entry : leftOut)
    if (entry.kind == BackupEntryKind::OfficeForm) names.append(entry.name);
  if (names.isEmpty()) return {};
  return QStringLiteral("\r인쇄 양식은 문서에 이 사무소의 이름과 번호, 계좌를 적을 수 있는 이 사무소의 것이어서 "
                        "백업파일의 것을 쓰지 않았습니다.\r이 자료폴더의 양식이 있으면 그것을, 없으면 프로그램의 "
                        "기본 양식을 씁니다.\r") +
         namedLines(names, kFilesNamedAtMost) + u'\r';
}

// What became of the archive's list of identities, where the office must
// know: not merged, and why; empty when it was merged or there was none.
QString folderListLines(const FolderListMerge& list) {
  const QString file = QStringLiteral("백업파일의 사업자 정보 목록(SLFOLDER.ID)");
  // A failure text wins over the merge kind, which is then not looked at. Begun and PutBack give
  // no text, just as Merged and None do.
  if (!list.failure.isEmpty())
    return QStringLiteral("\r\r%1을 합치지 못했습니다.\r(%2)\r그 백업의 문서는 이 자료폴더가 보낸 적 없는 사업자 정보로 "
                          "나간 것으로 보일 수 있습니다. 원인을 고친 뒤 같은 백업을 다시 복구하십시오.")
        .arg(file, list.failure);
  switch (list.merge.kind) {
    case ArchivedListMerge::Kind::OtherFolder:
      return QStringLiteral("\r\r%1은 다른 자료폴더의 것이어서 합치지 않았습니다.\r그 백업의 문서 가운데 이 "
                            "자료폴더가 보낸 적 없는 사업자 정보로 나간 것은 어디로도 보내지 않습니다.")
          .arg(file);
    case ArchivedListMerge::Kind::Unnamed:
      return QStringLiteral("\r\r이 자료폴더의 고유번호(SLFOLDER.ID)가 없어 %1을 합치지 않았습니다.\r"
                            "자료폴더 전체 사본에 SLFOLDER.ID가 있으면 제자리에 두고, 없으면 관리자가 '송신 요청 "
                            "정리' 화면에서\r다시 봉인한 뒤 같은 백업을 다시 복구하십시오.")
          .arg(file);
    case ArchivedListMerge::Kind::None:
    case ArchivedListMerge::Kind::Merged:
    case ArchivedListMerge::Kind::Begun:
    case ArchivedListMerge::Kind::PutBack:
      break;
  }
  return {};
}

QString inUseText(const RestoreResult& result) {
  // For this outcome detail is a list joined with a comma and a space; each separator becomes a
  // line break with an indent, so every file stands on its own line. This list has no ceiling,
  // while the programs holding the folder are cut at ten.
  QString text = QStringLiteral("다음 파일을 다른 창이나 다른 PC에서 쓰고 있어 바꿀 수 없습니다.\r  ") +
                 QString(result.detail).replace(QStringLiteral(", "), QStringLiteral("\r  "));
  if (result.heldBy.isEmpty())
    text += QStringLiteral("\r\r이 자료폴더를 쓰는 다른 프로그램은 보이지 않습니다. 이 PC에서 열려 있는 창을 모두 "
                           "닫은 뒤 다시 복구하십시오.");
  else
    text += QStringLiteral("\r\r이 자료폴더를 쓰고 있는 프로그램:\r") + namedLines(result.heldBy, kFilesNamedAtMost) +
            QStringLiteral("\r\r이 프로그램들과 이 PC에서 열려 있는 창을 모두 닫은 뒤 다시 복구하십시오.");
  return text;
}

// The kept settings ("LOG/FILE.INI [SECTION] Key"), the keys of one file's
// section together ("  LOG/SLETAX.INI [ETAX] ID, NO, EMAIL"), up to the most
// lines a message lists, then the count of the keys left unnamed.
QString keptSettingLines(const QStringList& kept) {
  QStringList lines;
  qsizetype named = 0;
  QString section;
  QStringList keys;
  // Writes the collected keys as one line and empties the list. Once the line ceiling is reached
  // the keys are dropped without being added to named, which is how the closing line knows how
  // many went unnamed.
  const auto endLine = [&] {
    // The first setting always differs from the empty starting section, so the first call comes
    // with no keys and must not write a blank line.
    if (keys.isEmpty()) return;
    if (lines.size() < kSettingLinesAtMost) {
      lines.append(QStringLiteral("  ") + section + u' ' + keys.join(QStringLiteral(", ")));
      named += keys.size();
    }
    keys.clear();
  };
  for (const QString& setting : kept) {
    // The last space is the one before the key; the file and its section are themselves separated
    // by a space, so splitting at the first would cut the section off.
    const qsizetype space = setting.lastIndexOf(u' ');
    // Only neighbours are grouped, so the order of kept matters: a section that comes back later
    // starts a new line. Nine keys of one section make a line of 8 and a line of 1.
    if (setting.left(space) != section || keys.size() == kKeysOnALine) endLine();
    section = setting.left(space);
    keys.append(setting.mid(space + 1));
  }
  // The loop writes a group only when the next one begins, so the last group is still waiting
  // here.
  endLine();
  // With 250 keys of one section, the 30 lines name 240 and this line counts the other 10.
  if (named < kept.size()) lines.append(QStringLiteral("  외 %1개").arg(kept.size() - named));
  return lines.join(QLatin1Char('\r'));
}

// Unlike namedLines this has no ceiling: every file that could not be put back is named, since the
// user has to deal with each.
QString indentedLines(const QStringList& names) {
  return QStringLiteral("  ") + names.join(QStringLiteral("\r  "));
}

// Declared ahead because restoreResultText calls it before its body. The later unnamed namespace
// is the same one within this source file, so both refer to one function.
QString outcomeText(const RestoreResult& result, const QString& archivePath, const QString& dataFolder);

QString notRestored(const QString& archivePath, const QString& why) {
  return archivePath + QStringLiteral("\r\r") + why + QStringLiteral("\r자료를 복구하지 않았습니다.");
}

}  // namespace

// One row of an archive listing: file name, time, compressed (not unpacked) size, then folder. For
// "LOG/A.INI" the name is "A.INI" and the folder "LOG/". Without a slash lastIndexOf gives -1, so
// mid(0) takes the whole name and left(0) leaves the folder empty.
QString backupEntryLine(const archive::ZipEntry& entry) {
  const QString path = restoreMessagesSlashed(entry.name);
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return xPadRight(path.mid(slash + 1), 18) + entry.modified.toString(QStringLiteral("yyyy.MM.dd  HH:mm")) +
         xFormatMask(QString::number(entry.compressedSize), u"999,999,999") + QStringLiteral("  ") +
         xPadRight(path.left(slash + 1), 10);
}

// Empty when there was no journal, which restoreResultText relies on to add nothing in front of
// its message.
QString settledRestoreText(const FileSwap::Settled& settled) {
  switch (settled.kind) {
    case FileSwap::Settled::Kind::NoJournal:
      break;
    case FileSwap::Settled::Kind::Finished:
      return QStringLiteral("지난번 자료복구는 모든 파일을 넣은 뒤에 멈추었습니다. 복구된 자료는 그대로 두고\r"
                            "남은 작업폴더를 정리하였습니다.");
    case FileSwap::Settled::Kind::RolledBack:
      return QStringLiteral("지난번 자료복구가 파일을 넣는 도중에 멈추었습니다(프로그램 종료 또는 정전).\r"
                            "자료폴더를 복구 전 그대로 되돌렸습니다. 필요하면 복구를 다시 하십시오.");
    case FileSwap::Settled::Kind::Failed:
      return QStringLiteral("지난번 자료복구가 파일을 넣는 도중에 멈추었으나 다음 파일은 복구 전으로\r"
                            "되돌리지 못했습니다.\r%1\r복구 전의 파일은 %2 폴더에 남아 있습니다.")
          .arg(indentedLines(settled.notPutBack), QDir::toNativeSeparators(settled.workFolder));
  }
  return {};
}

QString restoredDocumentsText(const QList<RestoredDocuments>& documents) {
  QString text;
  for (const RestoredDocuments& done : documents) {
    // A failure does not end the entry: findings present beside it are still listed below.
    if (!done.failure.isEmpty())
      text += QStringLiteral("\r\r자금 요청 기록대로 %1의 문서를 맞추지 못했습니다.\r(%2)\r원인을 고친 뒤 같은 백업을 "
                             "다시 복구하십시오.")
                  .arg(done.what, done.failure);
    // Each finding is a heading, an optional way out, the names up to kRestoredNamesShown, and an
    // optional sheet. The sheet line gives the full count, because the names above it may have
    // been cut.
    for (const RestoredFinding& finding : done.findings)
      text += QStringLiteral("\r\r") + finding.heading + u'\r' +
              (finding.wayOut.isEmpty() ? QString() : finding.wayOut + u'\r') +
              namedLines(finding.names, kRestoredNamesShown, QStringLiteral("건")) +
              (finding.sheet.isEmpty() ? QString()
                                       : QStringLiteral("\r  %1건 모두: %2").arg(finding.names.size()).arg(finding.sheet));
  }
  return text;
}

QString restoreResultText(const RestoreResult& result, const QString& archivePath, const QString& dataFolder) {
  // For EarlierUnsettled, outcomeText already gives this text as the reason for refusing; adding
  // it here would show it twice.
  const QString earlier = result.outcome == RestoreOutcome::EarlierUnsettled ? QString()
                                                                              : settledRestoreText(result.earlier);
  const QString text = outcomeText(result, archivePath, dataFolder);
  return earlier.isEmpty() ? text : earlier + QStringLiteral("\r\r") + text;
}

namespace {

// What detail holds depends on the outcome: the files in use for InUse, an entry count for
// TooManyEntries, a byte count for TooLarge, names differing only in case for NotABackup. Code
// that fills a result must keep to the form its case reads.
QString outcomeText(const RestoreResult& result, const QString& archivePath, const QString& dataFolder) {
  switch (result.outcome) {
    case RestoreOutcome::Restored: {
      QString text = archivePath + QStringLiteral("으로부터 \r") + QString::number(result.fileCount) +
                     QStringLiteral("개의 파일을 복구하였습니다.\r");
      text += leftOutLines(result.leftOut) + keptJournalLines(result.leftOut) + keptFormLines(result.leftOut);
      // The middle of a sentence, shared by the kept and the absent settings; each adds its own
      // opening and ending, so a change here must fit both.
      const QString guarded = QStringLiteral("보내는 곳, 인증서, 비밀번호, 서비스가 쓰는 사무실의 아이디·번호·주소\r"
                                             "또는 이 PC의 것이어서 백업파일의 값을 쓰지 않고 ");
      if (!result.keptSettings.isEmpty())
        text += QStringLiteral("\r다음 설정은 ") + guarded + QStringLiteral("지금의 값을 그대로 두었습니다.\r") +
                keptSettingLines(result.keptSettings);
      // Values the folder never had are not "kept": they stay unset.
      if (!result.absentSettings.isEmpty())
        text += QStringLiteral("\r\r다음 설정은 ") + guarded +
                QStringLiteral("비워 두었습니다.\r이 자료폴더에는 값이 없으니 다시 입력하십시오.\r") +
                keptSettingLines(result.absentSettings);
      if (!result.takenBackSettings.isEmpty())
        text += QStringLiteral("\r\r다음 설정은 이 자료폴더에 없어 답하신 대로 백업파일의 값을 다시 썼습니다.\r") +
                keptSettingLines(result.takenBackSettings);
      text += folderListLines(result.folderList);
      text += restoredDocumentsText(result.documents);
      return text;
    }
    case RestoreOutcome::Running:
      return notRestored(archivePath, QStringLiteral("다른 곳에서 이 자료폴더의 복구가 진행 중입니다."));
    case RestoreOutcome::Stopped:
      return notRestored(archivePath, QStringLiteral("작업을 중단하였습니다"));
    case RestoreOutcome::EarlierUnsettled:
      return notRestored(archivePath, settledRestoreText(result.earlier));
    // The one outcome that shows the data folder instead of the archive path.
    case RestoreOutcome::ClientRefused:
      return QStringLiteral(
                 "이 작업은 서버(Server)에서만 가능합니다.  클라이언트(Client)에서\r관리프로그램을 완전히 종료하고 "
                 "서버 컴퓨터위치에서 복구작업을\r다시 시도하십시오\r\r") +
             dataFolder;
    case RestoreOutcome::WrongPassword:
      return notRestored(archivePath, QStringLiteral("백업파일의 암호가 맞지 않습니다."));
    case RestoreOutcome::Damaged:
      return notRestored(archivePath, result.entryName.isEmpty()
                                          ? QStringLiteral("백업파일이 손상되었습니다.")
                                          : QStringLiteral("백업파일이 손상되었습니다 (%1).").arg(result.entryName));
    case RestoreOutcome::UnsafeEntry:
      return notRestored(archivePath,
                         QStringLiteral("자료폴더 밖으로 풀리는 파일(%1)이 있습니다.").arg(result.entryName));
    case RestoreOutcome::LinkEntry:
      return notRestored(archivePath, QStringLiteral("링크(바로 가기)로 저장된 파일(%1)이 있습니다. 이 프로그램의 "
                                                     "백업파일이 아닙니다.")
                                          .arg(result.entryName));
    case RestoreOutcome::BadEntryName:
      return notRestored(archivePath, QStringLiteral("이름에 제어문자가 들어 있는 파일(%1)이 있습니다. 이 프로그램의 "
                                                     "백업파일이 아닙니다.")
                                          .arg(result.entryName));
    case RestoreOutcome::TooManyEntries:
      return notRestored(archivePath, QStringLiteral("백업파일에 파일이 %1개 들어 있어 복구할 수 있는 개수(%2개)를 "
                                                     "넘습니다. 이 프로그램의 백업파일이 아닙니다.")
                                          .arg(result.detail, QString::number(kRestoreEntryCeiling)));
    case RestoreOutcome::NotATable:
      return notRestored(archivePath, QStringLiteral("백업파일의 %1 파일은 온전한 자료 테이블이 아닙니다.\r(%2)")
                                          .arg(result.entryName, result.detail));
    case RestoreOutcome::BadSettings:
      return notRestored(archivePath, QStringLiteral("백업파일의 %1 파일은 설정 파일로 읽을 수 없습니다.\r(%2)")
                                          .arg(result.entryName, result.detail));
    case RestoreOutcome::InUse:
      return notRestored(archivePath, inUseText(result));
    case RestoreOutcome::NotABackup:
      return notRestored(archivePath,
                         result.detail.isEmpty()
                             ? QStringLiteral("이 프로그램의 백업파일이 아닙니다 (자료 테이블이 하나도 없습니다).")
                             : QStringLiteral("이 프로그램의 백업파일이 아닙니다 (대소문자만 다른 이름: %1).")
                                   .arg(result.detail));
    // detail must be a plain decimal number of bytes: "5242880" reads as 5MB, while text that is
    // no number converts to 0 and would read as 0KB.
    case RestoreOutcome::TooLarge:
      return notRestored(archivePath, QStringLiteral("백업파일이 손상되었습니다: %1 파일까지 풀면 복구할 수 있는 "
                                                     "크기(%2)를 넘습니다.\r(백업파일 크기의 %3배와 디스크 "
                                                     "여유공간 중 작은 쪽)")
                                          .arg(result.entryName, sizeText(result.detail.toLongLong()),
                                               QString::number(kRestoreCeilingFactor)));
    // Bypasses notRestored because its ending also says that the folder was put back as it was.
    case RestoreOutcome::RolledBack:
      return archivePath + QStringLiteral("\r\r%1 파일을 자료폴더에 넣을 수 없습니다 (%2).\r"
                                          "자료폴더를 복구 전 그대로 되돌렸습니다. 자료를 복구하지 않았습니다.")
                               .arg(result.entryName, result.detail);
    // Does not claim that nothing was restored, since some files could not be put back; it names
    // them and the folder holding the earlier copies. The four texts go into a single arg call,
    // which fills all places in one pass, so a percent sign and digit within a file name are not
    // taken for a place marker.
    case RestoreOutcome::RollbackFailed:
      return archivePath + QStringLiteral("\r\r%1 파일을 자료폴더에 넣을 수 없어 (%2) 복구를 멈추었으나\r"
                                          "다음 파일은 복구 전으로 되돌리지 못했습니다.\r%3\r"
                                          "복구 전의 파일은 %4 폴더에 남겨 두었습니다.")
                               .arg(result.entryName, result.detail, indentedLines(result.notPutBack),
                                    QDir::toNativeSeparators(result.keptFolder));
  }
  return {};
}

}  // namespace
