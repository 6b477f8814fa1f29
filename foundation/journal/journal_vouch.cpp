#include "foundation/journal/journal_vouch.h"

#include "foundation/audit/audit_log.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/folder_identity.h"
#include "foundation/journal/journal_check.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/text/cp949.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// What the office is told of a doubt: the audit log's code for it (five
// letters at most), the way out it has before a vouch (the line leading to
// the vouch), and what vouching means for it.
struct DoubtWords {
  QString code;
  QString wayOut;
  QString meaning;
};

DoubtWords wordsOf(SealDoubt doubt) {
  const QString noCopy = u"\r사본이 없으면 "_s;
  switch (doubt) {
    case SealDoubt::Missing:
      return {u"봉인없음"_s, u"봉인(SLREQ.CHK)의 사본이 있으면 제자리에 두세요."_s + noCopy,
              u"봉인이 없는 요청 기록이 다른 사무소나 지점에서 옮겨 온 것이 아닌지, 고친 것이 아닌지 확인하세요."_s};
    case SealDoubt::EarlierVersion:
      return {u"이전방식"_s, u"이 자료폴더의 요청 기록(SLREQ.DBF)이 맞으면\r"_s,
              u"봉인이 이전 방식이어서 요청 기록이 이 자료폴더의 것인지 알 수 없습니다. 다른 사무소나 지점의 "
              u"요청 기록을 옮겨 오거나 연결한 것이 아닌지 확인하세요."_s};
    case SealDoubt::NoFolderName:
      return {u"번호없음"_s, u"자료폴더 전체 사본에 SLFOLDER.ID가 있으면 제자리에 두세요."_s + noCopy,
              u"자료폴더의 고유번호(SLFOLDER.ID)를 새로 만듭니다. 자료폴더 전체 사본에 그 파일이 있으면 "
              u"봉인하지 말고 그것을 제자리에 두세요."_s};
    case SealDoubt::OtherFolder:
      return {u"다른폴더"_s,
              u"이 자료폴더의 요청 기록(SLREQ.DBF)과 봉인을 제자리에 두세요.\r옮겨 온 것이 이 자료폴더의 기록이면 "_s,
              u"봉인이 다른 자료폴더의 것입니다. 다른 사무소나 지점의 요청 기록을 옮겨 온 것이면 봉인하지 말고 "
              u"이 자료폴더의 요청 기록과 봉인을 제자리에 두세요."_s};
    case SealDoubt::Shorter:
      return {u"기록짧음"_s, u"이 자료폴더의 마지막 요청 기록(SLREQ.DBF)과 봉인을 제자리에 두세요."_s + noCopy,
              u"요청 기록이 봉인보다 %1건 짧습니다. 없어진 기록에 있던 요청의 문서를 백업에서 되돌리면 다시 보낼 수 "
              u"있습니다. 요청 기록을 이전 것으로 되돌린 것이 아닌지 확인하세요."_s};
    case SealDoubt::LastRowOther:
      return {u"끝행다름"_s, u"이 자료폴더의 마지막 요청 기록(SLREQ.DBF)과 봉인을 제자리에 두세요."_s + noCopy,
              u"봉인이 마지막으로 본 요청이 요청 기록에 없습니다. 봉인 뒤에 바뀐 기록에서 없어진 요청의 문서를 "
              u"백업에서 되돌리면 다시 보낼 수 있습니다. 요청 기록을 다른 사본으로 바꾸거나 고친 것이 아닌지 "
              u"확인하세요."_s};
    case SealDoubt::Contradicted:
      return {u"문서다름"_s,
              u"이 자료폴더의 요청 기록(SLREQ.DBF)과 봉인의 사본이 있으면 제자리에 두세요.\r"
              u"같은 자료폴더의 다른 사본에서는 돈이 오가는 작업을 하지 마세요.\r요청 기록의 사본이 없으면 "_s,
              u"요청 기록이 이 자료폴더의 문서와 맞지 않습니다. 같은 자료폴더의 다른 사본에서 요청 기록과 봉인을 "
              u"옮겨 온 것이면 봉인하지 말고 이 자료폴더의 요청 기록과 봉인을 제자리에 두세요. 봉인하면 지금 문서와 "
              u"맞지 않는 요청 기록은 그대로 둡니다."_s};
    case SealDoubt::None:
      break;
  }
  return {};
}

// The folder's list of what its requests went out under; for a folder
// without its name yet, the list a vouch begins it with: what the journal's
// rows went out under, each held against the codes the folder's documents
// of its service keep (sent_under.h), which the journal alone cannot forge.
// A service none of whose documents keeps a code has nothing to hold its
// rows against: the person vouches for them.
FolderIdentity folderWentOutUnder(const QString& dataFolder, RequestJournal& journal) {
  if (std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder)) return *folder;
  const QHash<QString, QSet<QString>> kept = sentUnderCodes(dataFolder);
  FolderIdentity begun;
  for (const auto& [service, under] : journal.identities())
    if (!kept.contains(service) || kept[service].contains(sentUnderCode(service, under)))
      begun.wentOutUnder.append({service, under});
  return begun;
}

// Appends the vouch's line to the log beside the seal.
void logVouch(const QString& dataFolder, const SealReading& vouched, const QString& folderName, const QString& who) {
  QFile log(fs::resolveCase(dataFolder + u'/' + QString::fromLatin1(kSealLogFile)));
  if (!log.open(QIODevice::Append))
    throw Failure(Failure::Kind::IoError, log.fileName() + u": "_s + log.errorString());
  const QString line = QDateTime::currentDateTime().toString(u"yyyy.MM.dd HH:mm:ss"_s) + u" 다시 봉인 - "_s + who +
                       u" - 요청 기록 "_s + QString::number(vouched.rows) + u"건, 자료폴더 "_s + folderName + u" - "_s +
                       vouched.why + u"\r\n"_s;
  if (log.write(cp949::encode(line)) < 0 || !log.flush())
    throw Failure(Failure::Kind::IoError, log.fileName() + u": "_s + log.errorString());
}

// What the check says after the vouch, for the person.
QString afterVouch(const QString& dataFolder) {
  const JournalCheck check = checkJournalAgainstDocuments(dataFolder);
  if (check.ok()) return u"이제 돈이 오가는 작업을 할 수 있습니다."_s;
  constexpr qsizetype kNamed = 5;
  QStringList named = check.mismatches.first(std::min(kNamed, check.mismatches.size()));
  if (check.mismatches.size() > kNamed) named.append(u"외 %1건"_s.arg(check.mismatches.size() - kNamed));
  return u"아직 맞지 않는 것이 있어 돈이 오가는 작업을 하지 않습니다:\r\r"_s + named.join(u'\r');
}

}  // namespace

QString sealWayOut(SealDoubt doubt) {
  if (doubt == SealDoubt::None) return {};
  return wordsOf(doubt).wayOut + u"관리자가 '송신 요청 정리' 화면(환경정보 메뉴)의\r"
                                 u"다시 봉인[F7]으로 지금의 요청 기록을 봉인합니다."_s;
}

QString vouchMeaning(const SealReading& reading) {
  if (reading.doubt == SealDoubt::None) return {};
  QString meaning = wordsOf(reading.doubt).meaning;
  if (reading.doubt == SealDoubt::Shorter) meaning = meaning.arg(reading.sealedRows - reading.rows);
  return meaning + u"\r\r봉인하면 지금의 요청 기록 "_s + QString::number(reading.rows) +
         u"건을 모두 이 자료폴더의 기록으로 믿습니다: 기록에 보낸 것으로 있는 요청의 문서는 백업에서 되돌려도 "
         u"기록대로 반영하고 다시 보내지 않습니다. 이 자료폴더가 보낸 적 없는 사업자 정보로 나간 요청이 있는 "
         u"기록은 봉인하지 않습니다."_s;
}

namespace {

// Writes who vouched, when and why to the audit log and beside the seal,
// once the seal stands.
void recordVouch(const QString& dataFolder, const SealReading& vouched, const QString& folderName, const QString& who) {
  {
    dbf::Table audit;
    xOpenSLEVENT(dataFolder, audit, true, false);
    xLogEvent(u"REQ"_s, u"봉인"_s, wordsOf(vouched.doubt).code, QString::number(vouched.rows) + u"건"_s, audit);
  }
  logVouch(dataFolder, vouched, folderName, who);
}

void refuseChanged(const SealReading& now, const SealReading& answered) {
  if (now.doubt == SealDoubt::None) throw Failure(Failure::Kind::NotFound, u"봉인이 이미 요청 기록을 확인합니다."_s);
  if (now.doubt != answered.doubt || now.rows != answered.rows || now.lastRow != answered.lastRow ||
      now.sealedRows != answered.sealedRows)
    throw Failure(Failure::Kind::InvalidArgument,
                  u"그 사이에 요청 기록이나 봉인이 바뀌었습니다. 새로고침하여 다시 확인하세요."_s);
}

}  // namespace

QString vouchForJournal(const QString& dataFolder, const SealReading& answered, const QString& who) {
  // A journal that is gone is begun anew, empty: the person vouched that
  // its rows are lost.
  if (!QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s))) {
    const SealReading now = readSealOfAMissingJournal(dataFolder);
    refuseChanged(now, answered);
    beginJournalAnew(dataFolder);
    recordVouch(dataFolder, now, makeFolderIdentity(dataFolder), who);
    return u"요청 기록을 새로 시작하고 봉인하였습니다. 없어진 요청 기록 "_s + QString::number(now.sealedRows) +
           u"건에 있던 요청의 문서를 백업에서 되돌리면 다시 보낼 수 있습니다.\r\r"_s + afterVouch(dataFolder);
  }
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  const SealReading now = readJournalSeal(dataFolder, journal);
  refuseChanged(now, answered);
  const FolderIdentity wentOut = folderWentOutUnder(dataFolder, journal);
  if (const QStringList elsewhere = wentOutElsewhere(journal, wentOut); !elsewhere.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument,
                  u"이 요청 기록은 봉인하지 않습니다.\r\r"_s + elsewhere.join(u'\r') +
                      u"\r\r이 자료폴더의 요청 기록(SLREQ.DBF)과 봉인을 제자리에 두세요.\r"_s
                      u"요청 기록이 이 자료폴더의 것이고 자료폴더의 고유번호(SLFOLDER.ID)가 다른 곳의 것으로 "_s
                      u"바뀌었으면,\r이 자료폴더의 SLFOLDER.ID를 제자리에 두거나, 사본이 없으면 그 파일을 치운 뒤 "_s
                      u"다시 봉인하세요."_s);
  const QString folderName = makeFolderIdentity(dataFolder, wentOut.wentOutUnder);
  // The seal first: the logs tell of a vouch that took.
  reachJournalPoint(u"SEAL.vouch.sealing"_s);
  writeVouchedSeal(dataFolder, now);
  recordVouch(dataFolder, now, folderName, who);
  return u"요청 기록 "_s + QString::number(now.rows) + u"건을 이 자료폴더의 기록으로 다시 봉인하였습니다.\r\r"_s +
         afterVouch(dataFolder);
}
