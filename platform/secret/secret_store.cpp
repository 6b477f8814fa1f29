#include "platform/secret/secret_store.h"

#include "platform/failure.h"
#include "platform/secret/secret_keyring.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>

// The fallback file: a first line naming the format, then one line per key,
// "key<TAB>value" with the value in base64 so any text fits on one line.
namespace {

const QByteArray kHeader = QByteArrayLiteral("PLACEON-SECRETS 1");

using SecretMap = QMap<QString, QString>;

QString filePath(const QString& folder) { return QDir(folder).filePath(SecretStore::fileName()); }

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

// A copy or an unpacking by another tool gives the file the usual mode
// (readable by all); every use of the store takes it back to the user's
// own before a secret is read from it or written to it.
void keepPrivate(const QString& path) {
  QFile file(path);
  if (!file.exists() || !(file.permissions() & kOthers)) return;
  if (!file.setPermissions(kOwnerOnly))
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("비밀정보 파일을 다른 사용자가 읽지 못하게 할 수 없습니다: %1").arg(path));
}

SecretMap readFile(const QString& path) {
  SecretMap secrets;
  QFile file(path);
  if (!file.exists()) return secrets;
  if (!file.open(QIODevice::ReadOnly))
    throw Failure(Failure::Kind::IoError, QStringLiteral("비밀정보 파일을 읽을 수 없습니다: %1").arg(path));
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.isEmpty() || lines.first() != kHeader)
    throw Failure(Failure::Kind::Corruption, QStringLiteral("비밀정보 파일이 손상되었습니다: %1").arg(path));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    const qsizetype tab = lines[i].indexOf('\t');
    if (tab <= 0)
      throw Failure(Failure::Kind::Corruption, QStringLiteral("비밀정보 파일이 손상되었습니다: %1").arg(path));
    secrets.insert(QString::fromUtf8(lines[i].left(tab)),
                   QString::fromUtf8(QByteArray::fromBase64(lines[i].mid(tab + 1))));
  }
  return secrets;
}

void writeFile(const QString& folder, const SecretMap& secrets) {
  const QString path = filePath(folder);
  const auto fail = [&path] {
    throw Failure(Failure::Kind::IoError, QStringLiteral("비밀정보 파일을 쓸 수 없습니다: %1").arg(path));
  };
  if (!QDir().mkpath(folder)) fail();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail();
  // The permissions apply to the temporary file before any secret is in it.
  if (!file.setPermissions(kOwnerOnly)) fail();
  QByteArray text = kHeader + '\n';
  for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
    text += it.key().toUtf8() + '\t' + it.value().toUtf8().toBase64() + '\n';
  if (file.write(text) != text.size() || !file.commit()) fail();
}

}  // namespace

SecretStore::SecretStore(const QString& fileFolder) : m_fileFolder(fileFolder) {}

QString SecretStore::fileName() { return QStringLiteral("SECRETS.DAT"); }

void SecretStore::keepFilePrivate() const { keepPrivate(filePath(m_fileFolder)); }

QString SecretStore::value(const QString& key, const QString& defaultValue) const {
  keepPrivate(filePath(m_fileFolder));
  if (const auto stored = secret_keyring::lookup(key)) return *stored;
  // A value written while no keyring answered lives in the file.
  return readFile(filePath(m_fileFolder)).value(key, defaultValue);
}

void SecretStore::setValue(const QString& key, const QString& value) {
  if (key.isEmpty() || key.contains(QLatin1Char('\t')) || key.contains(QLatin1Char('\n')))
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("비밀정보의 이름이 올바르지 않습니다."));
  keepPrivate(filePath(m_fileFolder));
  if (secret_keyring::store(key, value)) return;
  SecretMap secrets = readFile(filePath(m_fileFolder));
  secrets.insert(key, value);
  writeFile(m_fileFolder, secrets);
}
