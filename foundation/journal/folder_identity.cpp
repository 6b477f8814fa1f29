#include "foundation/journal/folder_identity.h"

#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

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

QString newName() {
  static const char kLetters[] = "0123456789ABCDEFGHJKLMNPQRSTVWXZ";
  QString name = u"F"_s;
  for (int i = 0; i < kNameLength; ++i) name += QChar::fromLatin1(kLetters[QRandomGenerator::system()->bounded(32)]);
  return name;
}

void write(const QString& dataFolder, const FolderIdentity& identity) {
  QSaveFile file(identityPath(dataFolder));
  if (!file.open(QIODevice::WriteOnly)) throw Failure(Failure::Kind::IoError, file.fileName() + u": "_s + file.errorString());
  QString text = identity.name + u"\r\n"_s;
  for (const QString& under : identity.wentOutUnder) text += under + u"\r\n"_s;
  file.write(text.toLatin1());
  if (!file.commit()) throw Failure(Failure::Kind::IoError, file.fileName() + u": "_s + file.errorString());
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

std::optional<FolderIdentity> readFolderIdentity(const QString& dataFolder) {
  QFile file(identityPath(dataFolder));
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) throw Failure(Failure::Kind::IoError, file.fileName() + u": "_s + file.errorString());
  QStringList lines = QString::fromLatin1(file.read(kLongestFile)).split(u'\n');
  for (QString& line : lines) line = line.trimmed();
  lines.removeAll(QString());
  if (lines.isEmpty() || !isName(lines.first())) return std::nullopt;
  return FolderIdentity{lines.takeFirst(), lines};
}

QString makeFolderIdentity(const QString& dataFolder, const QStringList& wentOutUnder) {
  if (const std::optional<FolderIdentity> made = readFolderIdentity(dataFolder)) return made->name;
  const FolderLock lock(dataFolder);
  // Another PC may have made it while this one waited for the lock.
  if (const std::optional<FolderIdentity> made = readFolderIdentity(dataFolder)) return made->name;
  const FolderIdentity identity{newName(), wentOutUnder};
  write(dataFolder, identity);
  return identity.name;
}

QString wentOutFingerprint(const QString& service, const QString& under) {
  quint32 hash = 2166136261u;
  for (const char byte : (service + u'|' + under).toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return u"U "_s + QString::number(hash, 36).toUpper().rightJustified(7, u'0');
}

void noteWentOutUnder(const QString& dataFolder, const QString& service, const QString& under) {
  const QString fingerprint = wentOutFingerprint(service, under);
  if (const std::optional<FolderIdentity> read = readFolderIdentity(dataFolder);
      read && read->wentOutUnder.contains(fingerprint))
    return;
  const FolderLock lock(dataFolder);
  std::optional<FolderIdentity> identity = readFolderIdentity(dataFolder);
  if (!identity) throw Failure(Failure::Kind::NotFound, identityPath(dataFolder) + u": 자료폴더의 고유번호가 없습니다"_s);
  if (identity->wentOutUnder.contains(fingerprint)) return;
  identity->wentOutUnder.append(fingerprint);
  write(dataFolder, *identity);
}

QStringList wentOutElsewhere(RequestJournal& journal, const QStringList& wentOutUnder) {
  QStringList lines;
  for (const auto& [service, under] : journal.identities())
    if (!wentOutUnder.contains(wentOutFingerprint(service, under)))
      lines.append(u"요청 기록에 이 자료폴더가 보낸 적 없는 사업자 정보로 나간 "_s + requestServiceWord(service) +
                   u" 요청이 있음 ("_s + under + u": 다른 사무소나 이 자료폴더를 복사해 만든 지점의 기록으로 보임)"_s);
  return lines;
}
