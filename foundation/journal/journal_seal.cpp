#include "foundation/journal/journal_seal.h"

#include "foundation/journal/folder_identity.h"
#include "foundation/journal/journal_checked.h"
#include "foundation/journal/journal_contradictions.h"
#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// The seal as its file holds it: the folder it was written in (its name,
// folder_identity.h; a seal of an earlier version named the journal file
// by its number on disk, "@" and letters, and is never read for it), the rows the journal held when
// it was sealed last, the fingerprint of the last of them, the first
// row the seal vouches for (the rows before it were in the journal when an
// earlier version sealed it anew, and are not trusted), and the rows a
// person vouched for whatever the documents say of them.
struct Seal {
  QString folder;
  qint64 count = 0;
  QString fingerprint;
  qint64 trustedFrom = 1;
  qint64 vouchedThrough = 0;

  bool ofAnEarlierVersion() const { return folder.startsWith(u'@'); }
};

// The fingerprint a seal of an empty journal keeps.
const QString kNoRow = u"-"_s;

QString sealPath(const QString& dataFolder) {
  return fs::resolveCase(dataFolder + u'/' + QString::fromLatin1(kJournalSealFile));
}
QString journalPath(const QString& dataFolder) { return fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s); }

// "<folder> <count> <fingerprint> [<first row trusted> [<rows vouched
// for>]]"; none when the seal is missing or unreadable.
std::optional<Seal> readSeal(const QString& dataFolder) {
  constexpr qint64 kLongestSeal = 100;
  const std::optional<QByteArray> bytes = fs::readRecordFile(sealPath(dataFolder), kLongestSeal);
  if (!bytes) return std::nullopt;
  const QStringList parts = QString::fromLatin1(*bytes).trimmed().split(u' ');
  bool ok = false, fromOk = true, vouchedOk = true;
  const qint64 count = parts.value(1).toLongLong(&ok);
  const qint64 trustedFrom = parts.size() > 3 ? parts[3].toLongLong(&fromOk) : 1;
  const qint64 vouchedThrough = parts.size() > 4 ? parts[4].toLongLong(&vouchedOk) : 0;
  if (parts.size() < 3 || parts.size() > 5 || parts[0].size() < 2 || !ok || !fromOk || !vouchedOk)
    return std::nullopt;
  return Seal{parts[0], count, parts[2], trustedFrom, vouchedThrough};
}

void writeSeal(const QString& dataFolder, const Seal& seal) {
  QString text = seal.folder + u' ' + QString::number(seal.count) + u' ' + seal.fingerprint;
  if (seal.trustedFrom > 1 || seal.vouchedThrough > 0) text += u' ' + QString::number(seal.trustedFrom);
  if (seal.vouchedThrough > 0) text += u' ' + QString::number(seal.vouchedThrough);
  fs::writeRecordFile(sealPath(dataFolder), (text + u"\r\n"_s).toLatin1());
}

// Whether the journal's row numbered row is the one the seal saw there
// (none is, for a seal of an empty journal).
bool sealedRowStands(RequestJournal& journal, const Seal& seal) {
  if (seal.count == 0) return true;
  const std::optional<JournalEntry> sealed = journal.at(seal.count);
  return sealed && journalFingerprint(*sealed) == seal.fingerprint;
}

// Why seal cannot vouch for journal, read into reading; true when it can.
bool vouches(const QString& dataFolder, const Seal& seal, RequestJournal& journal, SealReading& reading) {
  const auto doubt = [&](SealDoubt why, const QString& words) {
    reading.doubt = why;
    reading.why = words;
    return false;
  };
  // A seal of an earlier version names the journal by a number the disk
  // gave its file, which another journal moved in or linked on the same
  // disk shows as well: it vouches for nothing.
  if (seal.ofAnEarlierVersion())
    return doubt(SealDoubt::EarlierVersion,
                 u"봉인(SLREQ.CHK)이 이전 방식(요청 기록 파일의 디스크 번호)이라 이 자료폴더의 기록인지 확인할 수 없음"_s);
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (!folder)
    return doubt(SealDoubt::NoFolderName, u"자료폴더의 고유번호("_s + QString::fromLatin1(kFolderIdentityFile) +
                                              u")가 없어 봉인(SLREQ.CHK)이 이 자료폴더의 것인지 알 수 없음"_s);
  if (seal.folder != folder->name)
    return doubt(SealDoubt::OtherFolder,
                 u"봉인(SLREQ.CHK)이 다른 자료폴더의 것임 (다른 곳의 요청 기록을 봉인과 함께 옮겨 온 것으로 보임)"_s);
  if (reading.rows < seal.count)
    return doubt(SealDoubt::Shorter, u"요청 기록이 봉인(SLREQ.CHK)보다 짧음 ("_s + QString::number(seal.count) +
                                         u"건 중 "_s + QString::number(reading.rows) +
                                         u"건만 있음: 지웠거나 이전 것으로 되돌린 기록)"_s);
  if (!sealedRowStands(journal, seal))
    return doubt(SealDoubt::LastRowOther,
                 u"봉인(SLREQ.CHK)의 마지막 요청이 요청 기록과 다름 (다른 곳의 기록이거나 고친 기록)"_s);
  // Rows a person vouched for, or this PC found agreeing already, are not
  // read again.
  const qint64 after = std::max(seal.vouchedThrough, journalCheckedThrough(dataFolder, journal));
  if (const QStringList against = documentContradictions(dataFolder, journal, after);
      !against.isEmpty()) {
    constexpr qsizetype kNamed = 5;
    QStringList named = against.first(std::min(kNamed, against.size()));
    if (against.size() > kNamed) named.append(u"외 %1건"_s.arg(against.size() - kNamed));
    return doubt(SealDoubt::Contradicted,
                 u"요청 기록(SLREQ.DBF)이 이 자료폴더의 문서와 맞지 않음 (같은 자료폴더의 다른 사본에서 "
                 u"요청 기록과 봉인을 옮겨 온 것으로 보임)\r"_s +
                     named.join(u'\r'));
  }
  return true;
}

}  // namespace

SealReading readJournalSeal(const QString& dataFolder, RequestJournal& journal) {
  SealReading reading;
  reading.rows = journal.rowCount();
  if (const std::optional<JournalEntry> last = journal.at(reading.rows)) reading.lastRow = journalFingerprint(*last);
  const std::optional<Seal> seal = readSeal(dataFolder);
  if (!seal) {
    if (reading.rows == 0) {
      reading.due = true;
      return reading;
    }
    reading.doubt = SealDoubt::Missing;
    reading.why = u"봉인(SLREQ.CHK)이 없어 요청 기록 "_s + QString::number(reading.rows) +
                  u"건이 이 자료폴더의 기록인지 알 수 없음 (봉인을 지웠거나 다른 곳의 기록을 옮겨 온 것으로 보임)"_s;
    return reading;
  }
  reading.sealedRows = seal->count;
  vouches(dataFolder, *seal, journal, reading);
  return reading;
}

SealReading readJournalSeal(const QString& dataFolder) {
  if (!QFileInfo::exists(journalPath(dataFolder))) return readSealOfAMissingJournal(dataFolder);
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  return readJournalSeal(dataFolder, journal);
}

void writeDueSeal(const QString& dataFolder, const SealReading& reading) {
  if (reading.due) writeSeal(dataFolder, {makeFolderIdentity(dataFolder), 0, kNoRow, 1});
}

void sealJournal(RequestJournal& journal, const JournalEntry& last) {
  const QString dataFolder = journal.dataFolder();
  const std::optional<Seal> seal = readSeal(dataFolder);
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  // Sealing onto a seal that does not vouch for the rows before would vouch
  // for rows nobody held against the documents (a settle by hand writes
  // rows while the runs stop): such a seal is left for a person.
  if (!folder || (seal ? seal->folder != folder->name || seal->count > last.row || !sealedRowStands(journal, *seal)
                       : last.row != 1))
    return;
  writeSeal(dataFolder, {folder->name, last.row, journalFingerprint(last), seal ? seal->trustedFrom : 1,
                         seal ? seal->vouchedThrough : 0});
}

std::optional<QString> sealedFolderName(const QString& dataFolder) {
  const std::optional<Seal> seal = readSeal(dataFolder);
  if (!seal || seal->ofAnEarlierVersion()) return std::nullopt;
  return seal->folder;
}

void startJournalSeal(const QString& dataFolder) { writeSeal(dataFolder, {makeFolderIdentity(dataFolder), 0, kNoRow, 1}); }

SealReading readSealOfAMissingJournal(const QString& dataFolder) {
  SealReading reading;
  const std::optional<Seal> seal = readSeal(dataFolder);
  if (!seal || seal->count == 0) return reading;
  reading.doubt = SealDoubt::Shorter;
  reading.sealedRows = seal->count;
  reading.why = u"요청 기록(SLREQ.DBF)이 없음 (봉인(SLREQ.CHK)은 요청 기록 "_s + QString::number(seal->count) +
                u"건을 확인함: 지웠거나 옮긴 기록)"_s;
  return reading;
}

void writeVouchedSeal(const QString& dataFolder, const SealReading& reading) {
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (!folder) throw Failure(Failure::Kind::NotFound, u"자료폴더의 고유번호가 없습니다"_s);
  writeSeal(dataFolder, {folder->name, reading.rows, reading.rows > 0 ? reading.lastRow : kNoRow, 1,
                         reading.doubt == SealDoubt::Contradicted ? reading.rows : 0});
}

qint64 journalTrustedFrom(const QString& dataFolder) {
  const std::optional<Seal> seal = readSeal(dataFolder);
  if (!seal) return 1;
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  return folder && seal->folder == folder->name ? seal->trustedFrom : std::numeric_limits<qint64>::max();
}
