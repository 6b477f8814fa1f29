#include "foundation/journal/folder_identity.h"

#include "foundation/journal/journal_seal.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "platform/text/cp949.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using namespace Qt::StringLiterals;

constexpr int kNameLength = 24;
const auto kLockWait = std::chrono::milliseconds(10000);

QString identityPath(const QString& dataFolder) {
  return fs::resolveCase(dataFolder + u'/' + QString::fromLatin1(kFolderIdentityFile));
}

bool isName(const QString& line) {
  static const QRegularExpression kName(u"^F[0-9A-Z]{%1}$"_s.arg(kNameLength));
  return kName.match(line).hasMatch();
}

// A line naming a folder whose archive began this one's list:
// "< <name>".
const QString kCameFromMark = u"< "_s;
// A line of an administrator's same-service act: "& <service> <from> <to>".
const QString kSameServiceMark = u"& "_s;

std::optional<SameService> sameServiceOfLine(const QString& line) {
  const QStringList words = line.mid(kSameServiceMark.size()).split(u' ');
  if (words.size() != 3 || words.contains(QString())) return std::nullopt;
  return SameService{words[0], words[1], words[2]};
}

bool isEarlierFingerprint(const QString& line) {
  static const QRegularExpression kFingerprint(u"^U [0-9A-Z]{7}$"_s);
  return kFingerprint.match(line).hasMatch();
}

// The fingerprint a line of an earlier version kept of under of service.
QString earlierFingerprint(const QString& service, const QString& under) {
  quint32 hash = 2166136261u;
  for (const char byte : (service + u'|' + under).toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return u"U "_s + QString::number(hash, 36).toUpper().rightJustified(7, u'0');
}

// A line that keeps the whole of a part: "= <service> <part> <fields>".
const QString kWholeMark = u"= "_s;

// A field of a whole as its line keeps it: every character that could end
// the line, split it or not survive CP949 as '%' and its UTF-8 bytes in hex.
QString escapedWholeField(const QString& field) {
  QString kept;
  for (qsizetype at = 0; at < field.size();) {
    const qsizetype units = cp949::unitsAt(field, at);
    const QString character = field.mid(at, units);
    at += units;
    const QChar first = character.front();
    const bool plain = units == 1 && first != u'%' && first != u'|' && !first.isSpace() && first.unicode() >= 0x20 &&
                       first.unicode() != 0x7F && cp949::firstUnencodable(character) < 0;
    kept += plain ? character : QString::fromLatin1(character.toUtf8().toPercentEncoding());
  }
  return kept;
}

QString wholeFieldOf(const QString& kept) {
  return QString::fromUtf8(QByteArray::fromPercentEncoding(kept.toUtf8()));
}

QString wholeLine(const WholePart& whole) {
  QStringList fields;
  for (const QString& field : whole.fields) fields.append(escapedWholeField(field));
  return kWholeMark + whole.service + u' ' + whole.part + u' ' + fields.join(u'|');
}

// The whole a line keeps; none when the line is no such line.
std::optional<WholePart> wholeOfLine(const QString& line) {
  if (!line.startsWith(kWholeMark)) return std::nullopt;
  const QStringList words = line.mid(kWholeMark.size()).split(u' ');
  if (words.size() != 3 || words[0].isEmpty() || !words[1].contains(u'=')) return std::nullopt;
  WholePart whole{words[0], words[1], {}};
  for (const QString& field : words[2].split(u'|')) whole.fields.append(wholeFieldOf(field));
  return whole;
}

// The whole identity keeps of part of service: the first whose fields make
// the fingerprint part names.
const WholePart* wholeFor(const FolderIdentity& identity, const QString& service, const QString& part) {
  const QString name = part.section(u'=', 0, 0);
  // A host is kept by its own fingerprint (hostPart); any other part as the
  // identity keeps a long value.
  const auto makes = [&](const WholePart& whole) {
    const QString value = whole.fields.join(u'|');
    return name == u"H" ? u"H="_s + hostPart(value) == part : partStandsFor(name, part.section(u'=', 1), value);
  };
  for (const WholePart& whole : identity.wholeParts)
    if (whole.service == service && whole.part == part && makes(whole)) return &whole;
  return nullptr;
}

QString newName() {
  static const char kLetters[] = "0123456789ABCDEFGHJKLMNPQRSTVWXZ";
  QString name = u"F"_s;
  for (int i = 0; i < kNameLength; ++i) name += QChar::fromLatin1(kLetters[QRandomGenerator::system()->bounded(32)]);
  return name;
}

void write(const QString& dataFolder, const FolderIdentity& identity) {
  QString text = identity.name + u"\r\n"_s;
  for (const QString& folder : identity.cameFrom) text += kCameFromMark + folder + u"\r\n"_s;
  for (const QString& earlier : identity.earlierFingerprints) text += earlier + u"\r\n"_s;
  for (const auto& [service, under] : identity.wentOutUnder) text += service + u' ' + under + u"\r\n"_s;
  for (const WholePart& whole : identity.wholeParts) text += wholeLine(whole) + u"\r\n"_s;
  for (const SameService& same : identity.sameServices)
    text += kSameServiceMark + same.service + u' ' + same.from + u' ' + same.to + u"\r\n"_s;
  const QByteArray bytes = cp949::encode(text);
  // Past its ceiling no PC could read the file again.
  if (bytes.size() > kFolderIdentityCeiling)
    throw Failure(Failure::Kind::IoError, identityPath(dataFolder) + u": 자료폴더의 고유번호 파일이 최대 크기("_s +
                                              QString::number(kFolderIdentityCeiling) + u"바이트)를 넘게 되어 더 적지 않습니다"_s);
  fs::writeRecordFile(identityPath(dataFolder), bytes);
}

// The folder's lock, for what changes its file: two PCs never write it at once.
class FolderLock {
 public:
  explicit FolderLock(const QString& dataFolder) : m_lock(dataFolder, u"FOLDER"_s, u"ID"_s, kLockWait) {
    if (!m_lock.isHeld())
      throw Failure(Failure::Kind::Busy, u"자료폴더의 고유번호("_s + QString::fromLatin1(kFolderIdentityFile) +
                                             u")를 다른 PC에서 쓰고 있습니다. 잠시 뒤에 다시 하세요."_s);
  }

 private:
  DocumentLock m_lock;
};

// Whether the list of archived may join the list of folder: one names the
// other, or the folder whose archive began the other's.
bool sameFolderLine(const FolderIdentity& folder, const FolderIdentity& archived) {
  return archived.name == folder.name || folder.cameFrom.contains(archived.name) ||
         archived.cameFrom.contains(folder.name);
}

// Adds to into what from holds that it lacks: the identities, the earlier
// fingerprints, the folders its list came from and each whole that counts.
// Returns the identities added; changed tells whether anything was.
int addLacked(FolderIdentity& into, const FolderIdentity& from, bool& changed) {
  int added = 0;
  for (const WentOut& wentOut : from.wentOutUnder)
    if (!into.wentOutUnder.contains(wentOut)) {
      into.wentOutUnder.append(wentOut);
      ++added;
    }
  for (const QString& earlier : from.earlierFingerprints)
    if (!into.earlierFingerprints.contains(earlier)) {
      into.earlierFingerprints.append(earlier);
      ++added;
    }
  changed = added > 0;
  for (const QString& folder : from.cameFrom + QStringList{from.name})
    if (folder != into.name && !into.cameFrom.contains(folder)) {
      into.cameFrom.append(folder);
      changed = true;
    }
  for (const SameService& same : from.sameServices)
    if (!into.sameServices.contains(same)) {
      into.sameServices.append(same);
      changed = true;
    }
  for (const WholePart& whole : from.wholeParts) {
    const FolderIdentity alone{{}, {}, {}, {whole}, {}, {}};
    if (wholeFor(alone, whole.service, whole.part) && !wholeFor(into, whole.service, whole.part)) {
      into.wholeParts.append(whole);
      changed = true;
    }
  }
  return added;
}

}  // namespace

bool FolderIdentity::holds(const QString& service, const QString& under) const {
  return wentOutUnder.contains(WentOut{service, under}) || earlierFingerprints.contains(earlierFingerprint(service, under));
}

std::optional<QStringList> FolderIdentity::wholeOf(const QString& service, const QString& identity,
                                                   const QString& name) const {
  for (const QString& part : identity.split(u';', Qt::SkipEmptyParts))
    if (part.section(u'=', 0, 0) == name) {
      const WholePart* whole = wholeFor(*this, service, part);
      return whole ? std::optional(whole->fields) : std::nullopt;
    }
  return std::nullopt;
}

std::optional<FolderIdentity> readFolderIdentity(const QString& dataFolder) {
  const std::optional<QByteArray> bytes = fs::readRecordFile(identityPath(dataFolder), kFolderIdentityCeiling);
  return bytes ? folderIdentityOf(*bytes) : std::nullopt;
}

std::optional<FolderIdentity> folderIdentityOf(const QByteArray& bytes) {
  QStringList lines = cp949::decode(bytes).split(u'\n');
  for (QString& line : lines) line = line.trimmed();
  lines.removeAll(QString());
  if (lines.isEmpty() || !isName(lines.first())) return std::nullopt;
  FolderIdentity identity{lines.takeFirst(), {}, {}, {}, {}, {}};
  for (const QString& line : lines) {
    if (line.startsWith(kWholeMark)) {
      if (std::optional<WholePart> whole = wholeOfLine(line)) identity.wholeParts.append(*whole);
    } else if (line.startsWith(kSameServiceMark)) {
      if (const std::optional<SameService> same = sameServiceOfLine(line)) identity.sameServices.append(*same);
    } else if (line.startsWith(kCameFromMark)) {
      if (const QString folder = line.mid(kCameFromMark.size()); isName(folder) && !identity.cameFrom.contains(folder))
        identity.cameFrom.append(folder);
    } else if (isEarlierFingerprint(line)) {
      identity.earlierFingerprints.append(line);
    } else if (const qsizetype space = line.indexOf(u' '); space > 0) {
      const WentOut wentOut{line.left(space), line.mid(space + 1)};
      if (!identity.wentOutUnder.contains(wentOut)) identity.wentOutUnder.append(wentOut);
    }
  }
  return identity;
}

QString makeFolderIdentity(const QString& dataFolder, const QList<WentOut>& wentOutUnder) {
  if (const std::optional<FolderIdentity> made = readFolderIdentity(dataFolder)) return made->name;
  const FolderLock lock(dataFolder);
  // Another PC may have made it while this one waited for the lock.
  if (const std::optional<FolderIdentity> made = readFolderIdentity(dataFolder)) return made->name;
  const FolderIdentity identity{newName(), wentOutUnder, {}, {}, {}, {}};
  write(dataFolder, identity);
  return identity.name;
}

void noteWentOutUnder(const QString& dataFolder, const QString& service, const QString& under) {
  // Held whole already; one an earlier version held by its fingerprint
  // only is written whole now.
  const WentOut wentOut{service, under};
  if (const std::optional<FolderIdentity> read = readFolderIdentity(dataFolder);
      read && read->wentOutUnder.contains(wentOut))
    return;
  const FolderLock lock(dataFolder);
  std::optional<FolderIdentity> identity = readFolderIdentity(dataFolder);
  if (!identity) throw Failure(Failure::Kind::NotFound, identityPath(dataFolder) + u": 자료폴더의 고유번호가 없습니다"_s);
  if (identity->wentOutUnder.contains(wentOut)) return;
  identity->wentOutUnder.append({service, under});
  write(dataFolder, *identity);
}

void noteSameService(const QString& dataFolder, const SameService& same) {
  const FolderLock lock(dataFolder);
  std::optional<FolderIdentity> identity = readFolderIdentity(dataFolder);
  if (!identity) throw Failure(Failure::Kind::NotFound, identityPath(dataFolder) + u": 자료폴더의 고유번호가 없습니다"_s);
  if (identity->sameServices.contains(same)) return;
  identity->sameServices.append(same);
  write(dataFolder, *identity);
}

void keepWholePart(const QString& dataFolder, const QString& service, const QString& name, const QStringList& fields) {
  const QString value = fields.join(u'|');
  const QString part = name == u"H" ? u"H="_s + hostPart(value) : requestIdentity({{name, value}});
  if (const std::optional<FolderIdentity> read = readFolderIdentity(dataFolder); !read || wholeFor(*read, service, part))
    return;
  const FolderLock lock(dataFolder);
  std::optional<FolderIdentity> identity = readFolderIdentity(dataFolder);
  if (!identity || wholeFor(*identity, service, part)) return;
  identity->wholeParts.append({service, part, fields});
  write(dataFolder, *identity);
}

QStringList wentOutElsewhere(RequestJournal& journal, const std::optional<FolderIdentity>& folder, qint64 after) {
  QStringList lines;
  for (const auto& [service, under] : journal.identities(after))
    if (!folder || !folder->holds(service, under))
      lines.append(u"요청 기록에 이 자료폴더가 보낸 적 없는 사업자 정보로 나간 "_s + requestServiceWord(service) +
                   u" 요청이 있음 ("_s + under + u": 다른 사무소나 이 자료폴더를 복사해 만든 지점의 기록으로 보임)"_s);
  return lines;
}

ArchivedListMerge mergeArchivedFolderList(const QString& dataFolder, const QByteArray& archived) {
  using Kind = ArchivedListMerge::Kind;
  const std::optional<FolderIdentity> theirs = folderIdentityOf(archived);
  if (!theirs) return {Kind::None, 0};
  const FolderLock lock(dataFolder);
  std::optional<FolderIdentity> own = readFolderIdentity(dataFolder);
  if (own) {
    if (!sameFolderLine(*own, *theirs)) return {Kind::OtherFolder, 0};
    bool changed = false;
    const int added = addLacked(*own, *theirs, changed);
    if (changed) write(dataFolder, *own);
    return {Kind::Merged, added};
  }
  // A folder that lost its list while its seal still names the folder the
  // archive was made in gets its own list back, name and all.
  if (const std::optional<QString> sealed = sealedFolderName(dataFolder); sealed && *sealed == theirs->name) {
    write(dataFolder, *theirs);
    return {Kind::PutBack, int(theirs->wentOutUnder.size() + theirs->earlierFingerprints.size())};
  }
  // A journal or seal without the folder's name: a vouch names the folder,
  // never an archive.
  if (requestJournalExists(dataFolder) ||
      QFileInfo::exists(fs::resolveCase(dataFolder + u'/' + QString::fromLatin1(kJournalSealFile))))
    return {Kind::Unnamed, 0};
  // A folder begun anew (its disk lost) takes a name of its own, and the
  // list of the archive it came from.
  FolderIdentity begun{newName(), {}, {}, {}, {}, {}};
  bool changed = false;
  const int added = addLacked(begun, *theirs, changed);
  write(dataFolder, begun);
  return {Kind::Begun, added};
}
