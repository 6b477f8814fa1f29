#include "foundation/journal/folder_identity.h"

#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "platform/text/cp949.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using namespace Qt::StringLiterals;

constexpr int kNameLength = 24;
constexpr qint64 kLongestFile = 64 * 1024;
const auto kLockWait = std::chrono::milliseconds(10000);

QString identityPath(const QString& dataFolder) {
  return fs::resolveCase(dataFolder + u'/' + QString::fromLatin1(kFolderIdentityFile));
}

bool isName(const QString& line) {
  static const QRegularExpression kName(u"^F[0-9A-Z]{%1}$"_s.arg(kNameLength));
  return kName.match(line).hasMatch();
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

QString newName() {
  static const char kLetters[] = "0123456789ABCDEFGHJKLMNPQRSTVWXZ";
  QString name = u"F"_s;
  for (int i = 0; i < kNameLength; ++i) name += QChar::fromLatin1(kLetters[QRandomGenerator::system()->bounded(32)]);
  return name;
}

void write(const QString& dataFolder, const FolderIdentity& identity) {
  QString text = identity.name + u"\r\n"_s;
  for (const QString& earlier : identity.earlierFingerprints) text += earlier + u"\r\n"_s;
  for (const auto& [service, under] : identity.wentOutUnder) text += service + u' ' + under + u"\r\n"_s;
  fs::writeRecordFile(identityPath(dataFolder), cp949::encode(text));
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

}  // namespace

bool FolderIdentity::holds(const QString& service, const QString& under) const {
  return wentOutUnder.contains(WentOut{service, under}) || earlierFingerprints.contains(earlierFingerprint(service, under));
}

std::optional<FolderIdentity> readFolderIdentity(const QString& dataFolder) {
  const std::optional<QByteArray> bytes = fs::readRecordFile(identityPath(dataFolder), kLongestFile);
  if (!bytes) return std::nullopt;
  QStringList lines = cp949::decode(*bytes).split(u'\n');
  for (QString& line : lines) line = line.trimmed();
  lines.removeAll(QString());
  if (lines.isEmpty() || !isName(lines.first())) return std::nullopt;
  FolderIdentity identity{lines.takeFirst(), {}, {}};
  for (const QString& line : lines) {
    if (isEarlierFingerprint(line)) {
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
  const FolderIdentity identity{newName(), wentOutUnder, {}};
  write(dataFolder, identity);
  return identity.name;
}

void noteWentOutUnder(const QString& dataFolder, const QString& service, const QString& under) {
  if (const std::optional<FolderIdentity> read = readFolderIdentity(dataFolder); read && read->holds(service, under))
    return;
  const FolderLock lock(dataFolder);
  std::optional<FolderIdentity> identity = readFolderIdentity(dataFolder);
  if (!identity) throw Failure(Failure::Kind::NotFound, identityPath(dataFolder) + u": 자료폴더의 고유번호가 없습니다"_s);
  if (identity->holds(service, under)) return;
  identity->wentOutUnder.append({service, under});
  write(dataFolder, *identity);
}

QStringList wentOutElsewhere(RequestJournal& journal, const std::optional<FolderIdentity>& folder) {
  QStringList lines;
  for (const auto& [service, under] : journal.identities())
    if (!folder || !folder->holds(service, under))
      lines.append(u"요청 기록에 이 자료폴더가 보낸 적 없는 사업자 정보로 나간 "_s + requestServiceWord(service) +
                   u" 요청이 있음 ("_s + under + u": 다른 사무소나 이 자료폴더를 복사해 만든 지점의 기록으로 보임)"_s);
  return lines;
}
