#include "foundation/journal/journal_checked.h"

#include "foundation/journal/folder_identity.h"
#include "foundation/journal/request_journal.h"
#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

#include <QCryptographicHash>
#include <QDir>

namespace {

using namespace Qt::StringLiterals;

QString checkedFile() { return perPcSettingsFile(u"SLREQSEEN.INI"_s); }

// The section of the folder: its name and where this PC reaches it (two
// copies of one folder each keep their own); nothing when it has no name.
QString folderSection(const QString& dataFolder) {
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (!folder) return {};
  const QByteArray path = QDir(dataFolder).canonicalPath().toUtf8();
  return folder->name + u'-' + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

// The row as checked: what the journal's seal fingerprints of it, and its
// state, answer and note (another journal's row under the same request,
// written in the same second, answered otherwise).
QString checkedRow(const JournalEntry& entry) {
  const QByteArray row = (journalFingerprint(entry) + u'|' + requestStateCode(entry.state) + u'|' + entry.answer +
                          u'|' + entry.note)
                             .toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(row, QCryptographicHash::Sha256).toHex().left(32));
}

}  // namespace

qint64 journalCheckedThrough(const QString& dataFolder, RequestJournal& journal) {
  const QString name = folderSection(dataFolder);
  if (name.isEmpty()) return 0;
  const QString file = checkedFile();
  const qint64 row = ini::readValue(file, name, u"Row"_s, QString()).toLongLong();
  const std::optional<JournalEntry> entry = journal.at(row);
  return entry && checkedRow(*entry) == ini::readValue(file, name, u"Fingerprint"_s, QString()) ? row : 0;
}

void noteJournalChecked(const QString& dataFolder, const JournalEntry& last) {
  const QString name = folderSection(dataFolder);
  if (name.isEmpty()) return;
  ini::writeValues(checkedFile(), {{name, u"Row"_s, QString::number(last.row)},
                                   {name, u"Fingerprint"_s, checkedRow(last)}});
}
